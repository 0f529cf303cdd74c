/*
 * Opens libcurl at run time and gives the transfer code one shared table of its functions. Curl
 * runs Load a single time and keeps its result, so a failure is also final: later calls return
 * null without another attempt.
 */
#include "platform/net/CurlApi.h"

#include "platform/classes/Log.h"
#include "platform/classes/SharedLibrary.h"

namespace plat {

namespace {

// The library and the table are static because the returned pointer, and the functions it leads
// to, are used long after this returns.
const TCurlApi* Load()
{
    static TSharedLibrary library("libcurl.so.4");
    static TCurlApi api {};
    // The chain stops at the first name that cannot be bound, and a partly filled table is never
    // handed out.
    const bool bound = library.Bind(api.global_init, "curl_global_init")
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
    if (!bound) {
        library.ReportMissing("The transfer library (HTTP, HTTPS, FTP)");
        return nullptr;
    }
    // Must succeed before any other libcurl function is used, so the table is returned only after
    // it.
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        LogError("The transfer library (HTTP, HTTPS, FTP) is not available: curl_global_init failed");
        return nullptr;
    }
    return &api;
}

} // namespace

const TCurlApi* Curl()
{
    // Once, whichever thread transfers first; the others wait for it.
    static const TCurlApi* const api = Load();
    return api;
}

} // namespace plat
