#include "platform/net/InternetSession.h"

#include "platform/net/InetErrors.h"

#include <cstdlib>
#include <curl/curl.h>
#include <mutex>

namespace plat {

namespace {

bool GlobalInit()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace

TInternetSession::TInternetSession(const TInternetOptions& Options)
    : FOptions(Options)
{
    if (const char* ca = std::getenv("TESSALY_CA_FILE"))
        FCAFile = ca;
}

std::shared_ptr<TInternetSession> TInternetSession::Open(const TInternetOptions& Options)
{
    if (!GlobalInit()) {
        SetInternetLastError(inetInternalError);
        return nullptr;
    }
    std::shared_ptr<TInternetSession> session(new TInternetSession(Options));
    CURLSH* share = curl_share_init();
    if (!share) {
        SetInternetLastError(inetInternalError);
        return nullptr;
    }
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    session->FShare = share;
    return session;
}

TInternetSession::~TInternetSession()
{
    if (FShare)
        curl_share_cleanup(static_cast<CURLSH*>(FShare));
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
