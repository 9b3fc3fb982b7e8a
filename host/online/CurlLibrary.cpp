/*
 * Opens libcurl at run time, fills a table of function pointers from it by name and runs its
 * global initialisation. Callers reach that table through curlLibrary(), which gives null when one
 * of these steps fails. A function-local static keeps the outcome, so the work is done once and a
 * failure is final for the process.
 */
#include "host/online/CurlLibrary.h"

#include <dlfcn.h>

#include "engine/base/Log.h"

namespace online {
namespace {

// The library's own soname first; the development link as a last resort.
constexpr const char* kLibraryNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};

// Function is deduced from the table's field, so the looked-up address is cast to exactly the type
// declared there.
template <typename Function>
bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) eng::log("Online", "the HTTP library has no %s", name);
    return function != nullptr;
}

const CurlLibrary* open() {
    void* library = nullptr;
    for (const char* name : kLibraryNames)
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (library == nullptr) {
        eng::log("Online", "the HTTP library (libcurl) could not be opened: %s", dlerror());
        return nullptr;
    }
    // Static, because the returned pointer must outlive this call.
    static CurlLibrary curl;
    // The && chain stops at the first missing function, so the log names that one alone.
    const bool complete =
        bind(library, "curl_global_init", curl.globalInit) && bind(library, "curl_easy_init", curl.easyInit) &&
        bind(library, "curl_easy_cleanup", curl.easyCleanup) && bind(library, "curl_easy_setopt", curl.easySetopt) &&
        bind(library, "curl_easy_getinfo", curl.easyGetinfo) &&
        bind(library, "curl_easy_strerror", curl.easyStrerror) &&
        bind(library, "curl_slist_append", curl.slistAppend) &&
        bind(library, "curl_slist_free_all", curl.slistFreeAll) && bind(library, "curl_multi_init", curl.multiInit) &&
        bind(library, "curl_multi_cleanup", curl.multiCleanup) &&
        bind(library, "curl_multi_add_handle", curl.multiAddHandle) &&
        bind(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
        bind(library, "curl_multi_perform", curl.multiPerform) &&
        bind(library, "curl_multi_info_read", curl.multiInfoRead) &&
        bind(library, "curl_multi_poll", curl.multiPoll) && bind(library, "curl_multi_wakeup", curl.multiWakeup);
    if (!complete) return nullptr;
    // Has to succeed before the table is handed out; the static in curlLibrary() keeps it to one
    // call even when threads race for it.
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        eng::log("Online", "the HTTP library did not start");
        return nullptr;
    }
    return &curl;
}

}  // namespace

const CurlLibrary* curlLibrary() {
    static const CurlLibrary* const library = open();
    return library;
}

}  // namespace online
