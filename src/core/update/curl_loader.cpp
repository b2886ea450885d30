// libcurl, loaded when the download first needs it: a start that downloads nothing (every start
// of the window, every command of the companion but the download) maps none of curl's twenty-odd
// libraries. These are the functions the download calls, with curl's own names and types; each
// loads the library once and hands the call on. Without the library they fail as curl does
// when it cannot start.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

// curl's signatures put an enum before the "...", as curl's own definitions do; the enums are
// int-sized, so va_start is sound here whatever clang fears of their promotion.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {

struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_version_info) versionInfo = nullptr;
    bool loaded = false;
};

const CurlFunctions& Curl() {
    static CurlFunctions functions;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        CurlFunctions f;
        auto get = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            return slot != nullptr;
        };
        f.loaded = get(f.globalInit, "curl_global_init") && get(f.easyInit, "curl_easy_init") &&
                   get(f.easyCleanup, "curl_easy_cleanup") && get(f.easyPerform, "curl_easy_perform") &&
                   get(f.easySetopt, "curl_easy_setopt") && get(f.easyGetinfo, "curl_easy_getinfo") &&
                   get(f.easyStrerror, "curl_easy_strerror") && get(f.versionInfo, "curl_version_info");
        if (f.loaded) functions = f;  // the library stays loaded for the life of the program
    });
    return functions;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    return Curl().loaded ? Curl().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    return Curl().loaded ? Curl().easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    if (Curl().loaded) Curl().easyCleanup(curl);
}

CURLcode curl_easy_perform(CURL* curl) {
    return Curl().loaded ? Curl().easyPerform(curl) : CURLE_FAILED_INIT;
}

// The one argument after the option is of the option's type, which its number range tells.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    if (!Curl().loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = Curl().easySetopt(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        code = Curl().easySetopt(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        code = Curl().easySetopt(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        code = Curl().easySetopt(curl, option, va_arg(args, curl_off_t));
    else
        code = Curl().easySetopt(curl, option, va_arg(args, void*));
    va_end(args);
    return code;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    if (!Curl().loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return Curl().easyGetinfo(curl, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    return Curl().loaded ? Curl().easyStrerror(code) : "libcurl (libcurl.so.4) could not be loaded";
}

curl_version_info_data* curl_version_info(CURLversion age) {
    static curl_version_info_data none{};
    return Curl().loaded ? Curl().versionInfo(age) : &none;
}

}  // extern "C"
