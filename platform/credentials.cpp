// The credential store: see credentials.h.
#include "platform/credentials.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/options.h"

#if TOVALI_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace {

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
  Store& store = TheStore();
  if (store.memoryOnly || store.keyringFailed) return false;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus != nullptr && *bus != '\0' && !EGetProcessOptions().headless;
}

// A failing keyring is given up for the rest of the run, so that a broken
// service costs one wait, not one per call.
bool Failed(GError* error) {
  if (error == nullptr) return false;
  std::fprintf(stderr, "tovali: the keyring cannot be used (%s); passwords are kept until the program ends\n",
               error->message != nullptr ? error->message : "unknown error");
  g_error_free(error);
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
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "profile", profile.c_str(), "service",
                                               service.c_str(), nullptr);
    if (!Failed(error)) {
      if (found == nullptr) return false;
      *secret = found;
      secret_password_free(found);
      return true;
    }
  }
#endif
  auto it = store.memory.find({profile, service});
  if (it == store.memory.end()) return false;
  *secret = it->second;
  return true;
}

bool ECredentialStore(const std::string& profile, const std::string& service, const std::string& secret) {
  Store& store = TheStore();
#if TOVALI_HAVE_LIBSECRET
  if (UseKeyring()) {
    GError* error = nullptr;
    if (secret.empty()) {
      secret_password_clear_sync(Schema(), nullptr, &error, "profile", profile.c_str(), "service", service.c_str(),
                                 nullptr);
    } else {
      std::string label = "Tovali password for " + service;
      secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                 &error, "profile", profile.c_str(), "service", service.c_str(), nullptr);
    }
    if (!Failed(error)) {
      store.memory.erase({profile, service});
      return true;
    }
  }
#endif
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
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "profile", profile.c_str(), nullptr);
    Failed(error);
  }
#endif
  for (auto it = store.memory.begin(); it != store.memory.end();) {
    it = it->first.first == profile ? store.memory.erase(it) : std::next(it);
  }
}

void ECredentialUseMemoryOnly(bool memoryOnly) {
  Store& store = TheStore();
  store.memoryOnly = memoryOnly;
  store.memory.clear();
}

const char* ECredentialBackend() { return UseKeyring() ? "keyring" : "memory"; }
