// The desktop keyring (the Secret Service, through QtKeychain), used synchronously: each call
// waits for the answer a few seconds at most, so a keyring that does not answer holds nothing up.
// Service "tirelune"; the key names the account ("ftp:user@host").
#pragma once

#include <string>

#include "update/password_store.h"

IKeyring::ReadResult ReadKeyringSecret(const std::string& key, std::string& secret);
bool WriteKeyringSecret(const std::string& key, const std::string& secret);

// The same as an IKeyring, for whoever holds one.
class CKeyringSecrets : public IKeyring {
public:
    ReadResult Read(const std::string& key, std::string& secret) override {
        return ReadKeyringSecret(key, secret);
    }
    bool Write(const std::string& key, const std::string& secret) override {
        return WriteKeyringSecret(key, secret);
    }
};
