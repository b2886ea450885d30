// The desktop keyring (the Secret Service, through QtKeychain), used synchronously: each call
// waits for the answer a few seconds at most, so a keyring that does not answer holds nothing up.
// Service "tirelune"; the key names the account ("ftp:user@host"). The two functions are the
// desktop adapter's (tirelune_keyring).
#pragma once

#include <string>

// The desktop's secret store, one secret per key.
class IKeyring {
public:
    enum class ReadResult { Found, Empty, Unreachable };
    virtual ~IKeyring() = default;
    virtual ReadResult Read(const std::string& key, std::string& secret) = 0;
    virtual bool Write(const std::string& key, const std::string& secret) = 0;
};

IKeyring::ReadResult ReadKeyringSecret(const std::string& key, std::string& secret);
bool WriteKeyringSecret(const std::string& key, const std::string& secret);
