#pragma once
// The error numbers of the Internet transport, kept per thread like the system's last error: each
// failing call sets the number and, for a server's refusal, the server's own last answer line.

#include <string>

namespace plat {

// The numbers the update component reports (the system's Internet error numbers).
enum TInetError : int {
    inetNoError = 0,
    inetInvalidHandle = 6,
    inetNoMoreFiles = 18,
    inetTimeout = 12002,
    inetExtendedError = 12003,
    inetInternalError = 12004,
    inetInvalidUrl = 12005,
    inetUnrecognizedScheme = 12006,
    inetNameNotResolved = 12007,
    inetIncorrectPassword = 12014,
    inetOperationCancelled = 12017,
    inetCannotConnect = 12029,
    inetConnectionAborted = 12030,
    inetConnectionReset = 12031,
    inetCertDateInvalid = 12037,
    inetCertNameInvalid = 12038,
    inetInvalidCA = 12045,
    inetInvalidServerResponse = 12152,
    inetRedirectFailed = 12156,
    inetSecureChannelError = 12157,
};

// The calling thread's last error number (0 = none).
int InternetLastError();
// The server's last answer line that went with an extended error (12003); empty when none.
std::string InternetLastResponseInfo();
void SetInternetLastError(int Code, const std::string& ResponseInfo = std::string());
// The plain text of an error number; empty for a number without text.
std::string InternetErrorText(int Code);

} // namespace plat
