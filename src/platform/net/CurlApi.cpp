#include "platform/net/CurlApi.h"

#include "platform/classes/Log.h"
#include "platform/classes/SharedLibrary.h"

#include <atomic>
#include <mutex>

namespace plat {

namespace {

struct TCurlState {
    std::mutex Lock;
    std::unique_ptr<TSharedLibrary> Library;
    TCurlApi Api {};
    std::atomic<bool> Loaded { false };
    bool Unavailable = false; // once failed, not tried again (the reason is logged once)
    bool Keep = false;
    int Holds = 0;
};

TCurlState& State()
{
    // Never destroyed: holds may still go while the program ends.
    static TCurlState* const state = new TCurlState;
    return *state;
}

bool Bind(TSharedLibrary& library, TCurlApi& api)
{
    return library.Bind(api.global_init, "curl_global_init")
        && library.Bind(api.global_cleanup, "curl_global_cleanup")
        && library.Bind(api.easy_init, "curl_easy_init")
        && library.Bind(api.easy_cleanup, "curl_easy_cleanup")
        && library.Bind(api.easy_setopt, "curl_easy_setopt")
        && library.Bind(api.easy_getinfo, "curl_easy_getinfo")
        && library.Bind(api.easy_pause, "curl_easy_pause")
        && library.Bind(api.slist_append, "curl_slist_append")
        && library.Bind(api.slist_free_all, "curl_slist_free_all")
        && library.Bind(api.multi_init, "curl_multi_init")
        && library.Bind(api.multi_cleanup, "curl_multi_cleanup")
        && library.Bind(api.multi_add_handle, "curl_multi_add_handle")
        && library.Bind(api.multi_remove_handle, "curl_multi_remove_handle")
        && library.Bind(api.multi_perform, "curl_multi_perform")
        && library.Bind(api.multi_poll, "curl_multi_poll")
        && library.Bind(api.multi_info_read, "curl_multi_info_read")
        && library.Bind(api.share_init, "curl_share_init")
        && library.Bind(api.share_cleanup, "curl_share_cleanup")
        && library.Bind(api.share_setopt, "curl_share_setopt");
}

// Under the lock.
void Load(TCurlState& s)
{
    s.Library = std::make_unique<TSharedLibrary>("libcurl.so.4");
    if (!Bind(*s.Library, s.Api)) {
        s.Library->ReportMissing("The transfer library (HTTP, HTTPS, FTP)");
        s.Unavailable = true;
        return;
    }
    if (s.Api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        LogError("The transfer library (HTTP, HTTPS, FTP) is not available: curl_global_init failed");
        s.Unavailable = true;
        return;
    }
    s.Loaded = true;
}

// Under the lock, with no hold left.
void Unload(TCurlState& s)
{
    if (!s.Loaded || s.Keep)
        return;
    s.Api.global_cleanup();
    s.Loaded = false;
    s.Api = {};
    s.Library->Close();
    s.Library.reset();
}

} // namespace

std::shared_ptr<const TCurlApi> HoldCurl()
{
    TCurlState& s = State();
    const std::lock_guard<std::mutex> guard(s.Lock);
    if (!s.Loaded && !s.Unavailable)
        Load(s);
    if (!s.Loaded)
        return nullptr;
    ++s.Holds;
    return std::shared_ptr<const TCurlApi>(&s.Api, [](const TCurlApi*) {
        TCurlState& state = State();
        const std::lock_guard<std::mutex> release(state.Lock);
        if (--state.Holds == 0)
            Unload(state);
    });
}

const TCurlApi* Curl()
{
    TCurlState& s = State();
    return s.Loaded ? &s.Api : nullptr;
}

void KeepCurlLoaded()
{
    TCurlState& s = State();
    const std::lock_guard<std::mutex> guard(s.Lock);
    s.Keep = true;
}

bool LookUpMayStillRun(bool EndedByLibrary, CURLcode Result, curl_off_t ConnectTime, long Redirects)
{
    if (ConnectTime > 0 && Redirects == 0)
        return false;
    if (!EndedByLibrary)
        return true;
    // Results that only come once the last look-up has answered.
    return Result != CURLE_OK && Result != CURLE_COULDNT_CONNECT && Result != CURLE_COULDNT_RESOLVE_HOST
        && Result != CURLE_COULDNT_RESOLVE_PROXY;
}

} // namespace plat
