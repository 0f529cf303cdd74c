#pragma once
// The transfer library's functions the layer calls, from libcurl.so.4 opened at the first transfer
// (a start that fetches nothing loads neither it nor its TLS, Kerberos, LDAP and SSH libraries).
// Only the layer's transfer code includes this.

#include <curl/curl.h>

namespace plat {

struct TCurlApi {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_share_init) share_init;
    decltype(&::curl_share_cleanup) share_cleanup;
    decltype(&::curl_share_setopt) share_setopt;
};

// The library opened, its functions bound and curl_global_init done, on the first call (from any
// thread); null when any of that failed, which is logged once with the reason.
const TCurlApi* Curl();

} // namespace plat
