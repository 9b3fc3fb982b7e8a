#pragma once
// libcurl, opened when the first HTTP post is made rather than linked: it and
// the two dozen libraries it needs (TLS, Kerberos, LDAP, SSH, HTTP/2, ...)
// would otherwise be mapped and relocated before the window can open, while
// most sessions post little or nothing.
#include <curl/curl.h>

namespace online {

struct CurlLibrary {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL* easy);
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easyStrerror)(CURLcode code);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* remaining);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready);
    CURLMcode (*multiWakeup)(CURLM* multi);
};

// The library, opened and initialised on the first call (thread-safe); null,
// after one log line, when it is missing or lacks a function. It stays loaded.
const CurlLibrary* curlLibrary();

}  // namespace online
