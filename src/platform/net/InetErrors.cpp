/*
 * Holds the last transport error as a pair, number and server answer, for each thread, and maps
 * numbers to fixed texts. SetInternetLastError writes both halves together and the two getters
 * read them back. InternetErrorText depends only on its argument and the table.
 */
#include "platform/net/InetErrors.h"

namespace plat {

namespace {

// Being thread_local, these need no lock, but a failure must be read on the thread where it
// happened.
thread_local int tLastError = 0;
thread_local std::string tLastResponse;

struct ErrorText {
    int code;
    const char* text;
};

// Searched from the top by number, so the order is free. Of TInetError's values only inetNoError
// has no entry, and its text is therefore empty.
constexpr ErrorText kTexts[] = {
    { inetInvalidHandle, "The handle is invalid." },
    { inetNoMoreFiles, "There are no more files." },
    { inetTimeout, "The operation timed out" },
    { inetExtendedError, "An extended error was returned from the server." },
    { inetInternalError, "An internal error occurred." },
    { inetInvalidUrl, "The URL is invalid." },
    { inetUnrecognizedScheme, "The URL scheme could not be recognized, or is not supported." },
    { inetNameNotResolved, "The server name or address could not be resolved" },
    { inetIncorrectPassword, "The password is incorrect or was refused by the server." },
    { inetOperationCancelled, "The operation was cancelled." },
    { inetCannotConnect, "A connection with the server could not be established" },
    { inetConnectionAborted, "The connection with the server was terminated abnormally" },
    { inetConnectionReset, "The connection with the server was reset" },
    { inetCertDateInvalid, "The date in the certificate is invalid or has expired" },
    { inetCertNameInvalid, "The host name in the certificate is invalid or does not match" },
    { inetInvalidCA, "The certificate authority is invalid or incorrect" },
    { inetInvalidServerResponse, "The server returned an invalid or unrecognized response" },
    { inetRedirectFailed,
        "The redirection failed because either the scheme changed or all attempts made to redirect "
        "failed." },
    { inetSecureChannelError, "An error occurred in the secure channel support" },
};

} // namespace

int InternetLastError()
{
    return tLastError;
}

std::string InternetLastResponseInfo()
{
    return tLastResponse;
}

void SetInternetLastError(int Code, const std::string& ResponseInfo)
{
    // Both are overwritten on each call: leaving out ResponseInfo clears the previous answer line,
    // so it can't be taken for part of the new error.
    tLastError = Code;
    tLastResponse = ResponseInfo;
}

std::string InternetErrorText(int Code)
{
    for (const ErrorText& entry : kTexts)
        if (entry.code == Code)
            return entry.text;
    return std::string();
}

} // namespace plat
