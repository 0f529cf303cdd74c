/*
 * Opens the root handle on which requests share curl's connections, DNS answers and TLS sessions,
 * and frees that share when the session is destroyed. Open fails early when the curl functions are
 * not available, and time-outs of zero or less are turned into the default when they are asked
 * for, not when they are stored.
 */
#include "platform/net/InternetSession.h"

#include "platform/net/CurlApi.h"
#include "platform/net/InetErrors.h"

#include <cstdlib>
#include <mutex>

namespace plat {

TInternetSession::TInternetSession(const TInternetOptions& Options)
    : FOptions(Options)
{
    if (const char* ca = std::getenv("TESSALY_CA_FILE"))
        FCAFile = ca;
}

std::shared_ptr<TInternetSession> TInternetSession::Open(const TInternetOptions& Options)
{
    if (!Curl()) {
        SetInternetLastError(inetInternalError);
        return nullptr;
    }
    std::shared_ptr<TInternetSession> session(new TInternetSession(Options));
    CURLSH* share = Curl()->share_init();
    if (!share) {
        SetInternetLastError(inetInternalError);
        return nullptr;
    }
    Curl()->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    Curl()->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    Curl()->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    session->FShare = share;
    return session;
}

TInternetSession::~TInternetSession()
{
    // FShare is still null when share_init failed in Open; the session dropped there must not
    // reach share_cleanup.
    if (FShare)
        Curl()->share_cleanup(static_cast<CURLSH*>(FShare));
}

int TInternetSession::ConnectTimeoutMs() const
{
    return FOptions.ConnectTimeoutMs > 0 ? FOptions.ConnectTimeoutMs : kDefaultTimeoutMs;
}

int TInternetSession::ReceiveTimeoutMs() const
{
    return FOptions.ReceiveTimeoutMs > 0 ? FOptions.ReceiveTimeoutMs : kDefaultTimeoutMs;
}

} // namespace plat
