// The credential store: secrets a profile needs (a service password) kept
// outside the profile file. The desktop's Secret Service holds them when the
// session has one (libsecret over the session bus); otherwise, or once the
// service fails, they are held in memory until the program ends. Calls may
// wait on the keyring (a prompt included), so callers use them only when a
// profile loads or closes, never within a frame of play.
#pragma once

#include <string>

// An entry is named by the profile's identifier and the service's key.
// Lookup: true and the secret when there is one.
bool ECredentialLookup(const std::string& profile, const std::string& service, std::string* secret);
// Stores the secret, or removes the entry when it is empty. False when
// nothing could keep it (then it is not kept anywhere).
bool ECredentialStore(const std::string& profile, const std::string& service, const std::string& secret);
// Removes every entry of a profile (the profile was deleted).
void ECredentialForgetProfile(const std::string& profile);
// Tests and headless runs: never reach the session's keyring, keep secrets
// in memory only. Also empties the memory store.
void ECredentialUseMemoryOnly(bool memoryOnly);
// Where secrets go now: "keyring" or "memory".
const char* ECredentialBackend();
