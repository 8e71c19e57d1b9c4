// libcurl, opened the first time the network is used.
//
// The transport (net.cpp) calls libcurl's functions by their own names; the
// program does not link the library but defines those few functions here,
// each handing the call on to the library once it is loaded. libcurl and
// what it needs (TLS, name lookup, compression, authentication) are some
// thirty shared libraries that every start would otherwise map and relocate,
// though only publishing and the top lists use them. A machine without the
// library plays as before and says why when the player first publishes: the
// request then fails as an unreachable server would.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace {

struct CurlLibrary {
  CURLcode (*globalInit)(long) = nullptr;
  CURLM* (*multiInit)() = nullptr;
  CURLMcode (*multiCleanup)(CURLM*) = nullptr;
  CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
  CURLMcode (*multiPoll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
  CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
  CURL* (*easyInit)() = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
  bool loaded = false;
};

template <typename Function>
bool Bind(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

// The library's ABI has been "libcurl.so.4" since 2006.
constexpr const char* kLibraryName = "libcurl.so.4";

const CurlLibrary& Curl() {
  static const CurlLibrary curl = [] {
    CurlLibrary c;
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      std::fprintf(stderr, "tovali: publishing and the top lists need libcurl, which cannot be loaded (%s)\n",
                   why != nullptr ? why : kLibraryName);
      return c;
    }
    c.loaded = Bind(library, "curl_global_init", &c.globalInit) && Bind(library, "curl_multi_init", &c.multiInit) &&
               Bind(library, "curl_multi_cleanup", &c.multiCleanup) &&
               Bind(library, "curl_multi_add_handle", &c.multiAddHandle) &&
               Bind(library, "curl_multi_remove_handle", &c.multiRemoveHandle) &&
               Bind(library, "curl_multi_perform", &c.multiPerform) && Bind(library, "curl_multi_poll", &c.multiPoll) &&
               Bind(library, "curl_multi_info_read", &c.multiInfoRead) && Bind(library, "curl_easy_init", &c.easyInit) &&
               Bind(library, "curl_easy_cleanup", &c.easyCleanup) && Bind(library, "curl_easy_setopt", &c.easySetopt) &&
               Bind(library, "curl_slist_append", &c.slistAppend) &&
               Bind(library, "curl_slist_free_all", &c.slistFreeAll);
    if (!c.loaded) {
      std::fprintf(stderr, "tovali: the installed libcurl is older than publishing needs (7.85 or later)\n");
    }
    return c;
  }();
  return curl;
}

}  // namespace

// Every call but the first can rely on the library: the transport goes no
// further when curl_global_init fails.
extern "C" {

CURLcode curl_global_init(long flags) {
  const CurlLibrary& curl = Curl();
  return curl.loaded ? curl.globalInit(flags) : CURLE_FAILED_INIT;
}

CURLM* curl_multi_init(void) { return Curl().loaded ? Curl().multiInit() : nullptr; }

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return Curl().loaded ? Curl().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  return Curl().loaded ? Curl().multiAddHandle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  return Curl().loaded ? Curl().multiRemoveHandle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return Curl().loaded ? Curl().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
  return Curl().loaded ? Curl().multiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  return Curl().loaded ? Curl().multiInfoRead(multi, left) : nullptr;
}

CURL* curl_easy_init(void) { return Curl().loaded ? Curl().easyInit() : nullptr; }

void curl_easy_cleanup(CURL* easy) {
  if (Curl().loaded) Curl().easyCleanup(easy);
}

// The option's number says the type of its value, as libcurl itself reads it.
// libcurl declares the option as its enum, and va_start after a parameter of
// a promoted type is undefined: the symbol is defined here under another
// name, with the option as the int every ABI the game builds for passes it as.
extern "C" CURLcode TovaliCurlEasySetopt(CURL* easy, int option, ...) __asm__("curl_easy_setopt");
extern "C" CURLcode TovaliCurlEasySetopt(CURL* easy, int option, ...) {
  if (!Curl().loaded) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = Curl().easySetopt(easy, static_cast<CURLoption>(option), va_arg(values, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    result = Curl().easySetopt(easy, static_cast<CURLoption>(option), va_arg(values, curl_off_t));
  } else {
    // Objects, callbacks and blobs all travel as one pointer.
    result = Curl().easySetopt(easy, static_cast<CURLoption>(option), va_arg(values, void*));
  }
  va_end(values);
  return result;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  return Curl().loaded ? Curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (Curl().loaded) Curl().slistFreeAll(list);
}

}  // extern "C"
