// The credential store: see credentials.h.
#include "platform/credentials.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/options.h"

#if TOVALI_HAVE_LIBSECRET
#include <dlfcn.h>
#include <libsecret/secret.h>
#endif

namespace {

// Shared by every entry point: memoryOnly is set only by ECredentialUseMemoryOnly, keyringFailed
// is latched once the keyring library is missing or a call fails, and memory maps a (profile,
// service) pair to its secret.
struct Store {
  bool memoryOnly = false;
  bool keyringFailed = false;
  std::map<std::pair<std::string, std::string>, std::string> memory;
};

Store& TheStore() {
  static Store store;
  return store;
}

#if TOVALI_HAVE_LIBSECRET
// The keyring library, opened the first time a secret is asked for: it and
// what it needs (the session bus and its helpers) are over a dozen shared
// libraries, loaded for every start though most never touch a password. A
// machine without it keeps passwords in memory, as without a keyring.
struct Keyring {
  GHashTable* (*newTable)(GHashFunc, GEqualFunc) = nullptr;
  void (*insert)(GHashTable*, gpointer, gpointer) = nullptr;
  void (*unref)(GHashTable*) = nullptr;
  guint (*strHash)(gconstpointer) = nullptr;
  gboolean (*strEqual)(gconstpointer, gconstpointer) = nullptr;
  void (*freeError)(GError*) = nullptr;
  gchar* (*lookup)(const SecretSchema*, GHashTable*, GCancellable*, GError**) = nullptr;
  gboolean (*store)(const SecretSchema*, GHashTable*, const gchar*, const gchar*, const gchar*, GCancellable*,
                    GError**) = nullptr;
  gboolean (*clear)(const SecretSchema*, GHashTable*, GCancellable*, GError**) = nullptr;
  void (*freePassword)(gchar*) = nullptr;
  bool loaded = false;
};

template <typename Function>
bool Bind(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

// The lambda runs once, on the first call, and C++ makes that start safe across threads. On any
// failure the returned Keyring has loaded false and possibly some pointers bound, so callers test
// loaded and nothing else.
const Keyring& TheKeyring() {
  static const Keyring keyring = [] {
    Keyring k;
    void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      std::fprintf(stderr, "tovali: the keyring library cannot be loaded (%s); passwords are kept until the program ends\n",
                   why != nullptr ? why : "libsecret-1.so.0");
      return k;
    }
    // The table and error helpers come from the library's own dependencies.
    k.loaded = Bind(library, "g_hash_table_new", &k.newTable) && Bind(library, "g_hash_table_insert", &k.insert) &&
               Bind(library, "g_hash_table_unref", &k.unref) && Bind(library, "g_str_hash", &k.strHash) &&
               Bind(library, "g_str_equal", &k.strEqual) && Bind(library, "g_error_free", &k.freeError) &&
               Bind(library, "secret_password_lookupv_sync", &k.lookup) &&
               Bind(library, "secret_password_storev_sync", &k.store) &&
               Bind(library, "secret_password_clearv_sync", &k.clear) &&
               Bind(library, "secret_password_free", &k.freePassword);
    if (!k.loaded) {
      std::fprintf(stderr, "tovali: the keyring library lacks a function it should have; passwords are kept until the "
                           "program ends\n");
    }
    return k;
  }();
  return keyring;
}

// The attributes of an entry: the profile, and the service unless null.
class Attributes {
 public:
  // The table is made with plain string hash and equality and no free functions, so it holds
  // borrowed pointers: the literal names and profile's and service's buffers, which must outlive
  // this object. Unref then frees only the table.
  Attributes(const Keyring& keyring, const std::string& profile, const std::string* service)
      : keyring_(keyring), table_(keyring.newTable(keyring.strHash, keyring.strEqual)) {
    keyring_.insert(table_, const_cast<char*>("profile"), const_cast<char*>(profile.c_str()));
    if (service != nullptr) keyring_.insert(table_, const_cast<char*>("service"), const_cast<char*>(service->c_str()));
  }
  ~Attributes() { keyring_.unref(table_); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  GHashTable* Get() const { return table_; }

 private:
  const Keyring& keyring_;
  GHashTable* table_;
};

// Lists both attribute names, so a lookup or clear may give either one; the entry with a null name
// ends the list.
const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.kestrotovali.ServicePassword",
      SECRET_SCHEMA_NONE,
      {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Without a session bus the library would try to start one: ask the
// keyring only where a desktop session offers it.
bool UseKeyring() {
  // The cheap tests come first, so a memory-only or headless run, or one with no session bus,
  // never opens the library.
  Store& store = TheStore();
  if (store.memoryOnly || store.keyringFailed) return false;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0' || EGetProcessOptions().headless) return false;
  // A library that would not load or bind is not tried again: the latch makes later calls return
  // at the first test.
  if (TheKeyring().loaded) return true;
  store.keyringFailed = true;
  return false;
}

// A failing keyring is given up for the rest of the run, so that a broken
// service costs one wait, not one per call.
bool Failed(GError* error) {
  // A null error means the call worked. Otherwise the error is freed here, so callers must not use
  // it afterwards.
  if (error == nullptr) return false;
  std::fprintf(stderr, "tovali: the keyring cannot be used (%s); passwords are kept until the program ends\n",
               error->message != nullptr ? error->message : "unknown error");
  TheKeyring().freeError(error);
  TheStore().keyringFailed = true;
  return true;
}
#else
bool UseKeyring() { return false; }
#endif

}  // namespace

bool ECredentialLookup(const std::string& profile, const std::string& service, std::string* secret) {
  Store& store = TheStore();
#if TOVALI_HAVE_LIBSECRET
  if (UseKeyring()) {
    const Keyring& keyring = TheKeyring();
    GError* error = nullptr;
    Attributes attributes(keyring, profile, &service);
    gchar* found = keyring.lookup(Schema(), attributes.Get(), nullptr, &error);
    if (!Failed(error)) {
      // The keyring answered and has no such entry. The memory map is not consulted, since secrets
      // go to the keyring while it is in use.
      if (found == nullptr) return false;
      *secret = found;
      keyring.freePassword(found);
      return true;
    }
  }
#endif
  // Reached when the keyring is not used or has just failed; in the second case the entry may have
  // been stored in memory earlier in the run.
  auto it = store.memory.find({profile, service});
  if (it == store.memory.end()) return false;
  *secret = it->second;
  return true;
}

bool ECredentialStore(const std::string& profile, const std::string& service, const std::string& secret) {
  Store& store = TheStore();
#if TOVALI_HAVE_LIBSECRET
  if (UseKeyring()) {
    const Keyring& keyring = TheKeyring();
    GError* error = nullptr;
    Attributes attributes(keyring, profile, &service);
    // An empty secret removes the entry instead of storing an empty password.
    if (secret.empty()) {
      keyring.clear(Schema(), attributes.Get(), nullptr, &error);
    } else {
      std::string label = "Tovali password for " + service;
      keyring.store(Schema(), attributes.Get(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                    &error);
    }
    if (!Failed(error)) {
      // Drops any copy made while the keyring was unavailable; otherwise a later keyring failure
      // would send lookups to memory and bring back that older secret.
      store.memory.erase({profile, service});
      return true;
    }
  }
#endif
  // Also the path after a keyring failure, so the secret is still kept for this run. Every path
  // returns true.
  if (secret.empty()) {
    store.memory.erase({profile, service});
  } else {
    store.memory[{profile, service}] = secret;
  }
  return true;
}

void ECredentialForgetProfile(const std::string& profile) {
  Store& store = TheStore();
#if TOVALI_HAVE_LIBSECRET
  if (UseKeyring()) {
    const Keyring& keyring = TheKeyring();
    GError* error = nullptr;
    // Only the profile attribute is given, so the clear matches that profile's entries for every
    // service.
    Attributes attributes(keyring, profile, nullptr);
    keyring.clear(Schema(), attributes.Get(), nullptr, &error);
    Failed(error);
  }
#endif
  // The memory map is emptied of the profile whether or not the keyring was used or failed. erase
  // returns the next iterator, which keeps the loop valid.
  for (auto it = store.memory.begin(); it != store.memory.end();) {
    it = it->first.first == profile ? store.memory.erase(it) : std::next(it);
  }
}

void ECredentialUseMemoryOnly(bool memoryOnly) {
  Store& store = TheStore();
  store.memoryOnly = memoryOnly;
  // The map is emptied on both switches, so secrets kept before a switch never reach the new mode.
  store.memory.clear();
}

// Asking may load the keyring library and latch a failure, as any other call would.
const char* ECredentialBackend() { return UseKeyring() ? "keyring" : "memory"; }
