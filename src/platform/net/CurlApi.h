#pragma once
// The transfer library's functions the layer calls, from libcurl.so.4 opened at the first transfer
// (a start that fetches nothing loads neither it nor its TLS, Kerberos, LDAP and SSH libraries) and
// closed again when the last session goes: the start-up's one update check then leaves about 4 MB
// less behind. Only the layer's transfer code includes this.

#include <curl/curl.h>

#include <memory>

namespace plat {

struct TCurlApi {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_global_cleanup) global_cleanup;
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

// A hold on the library (any thread): opened, bound and curl_global_init done when no hold exists
// yet; closed when the last hold goes, unless KeepCurlLoaded was called. Null when the library or one
// of its functions is missing or its initialisation failed, which is logged once and stays so.
std::shared_ptr<const TCurlApi> HoldCurl();

// The table of the loaded library, for code that works under a hold (a session keeps one).
const TCurlApi* Curl();

// The library stays loaded for the rest of the run: a transfer was left while its name look-up may
// still run on a thread of the library's own, which is not waited for.
void KeepCurlLoaded();

// Whether a transfer that ends this way may have left its name look-up running. EndedByLibrary: the
// library reported the transfer done with Result (else the layer gave it up); ConnectTime: the
// library's connect time so far (0: not connected); Redirects: the redirects it followed. A look-up
// that answered was waited for; one still running is left behind only when the transfer ends before
// the answer, which a connection made (before any redirect) or a result that comes after the answer
// rules out.
bool LookUpMayStillRun(bool EndedByLibrary, CURLcode Result, curl_off_t ConnectTime, long Redirects);

} // namespace plat
