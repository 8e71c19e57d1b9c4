// The credential store as a headless run meets it: never the desktop's
// keyring, whose answers depend on a service outside the run (its prompt,
// its pace, what it holds), so secrets stay in memory for the run.
#include "platform/credentials.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/options.h"

namespace {

TEST(Credentials, AHeadlessRunKeepsSecretsInMemoryEvenWithASessionBus) {
  const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = before != nullptr ? before : "";
  // A session bus named, as a desktop session has (none listens there).
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tovali-test-bus", 1);
  EGetProcessOptions().headless = true;
  ECredentialUseMemoryOnly(false);
  EXPECT_STREQ(ECredentialBackend(), "memory");
  ASSERT_TRUE(ECredentialStore("{PROFILE}", "twitter", "pa55"));
  std::string secret;
  ASSERT_TRUE(ECredentialLookup("{PROFILE}", "twitter", &secret));
  EXPECT_EQ(secret, "pa55");
  ECredentialForgetProfile("{PROFILE}");
  EXPECT_FALSE(ECredentialLookup("{PROFILE}", "twitter", &secret));
  EGetProcessOptions().headless = false;
  if (before != nullptr) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
