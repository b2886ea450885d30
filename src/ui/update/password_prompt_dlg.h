// The desktop side of the FTP password: the session keyring through QtKeychain and a masked
// prompt, and the password source the update chooser uses.
#pragma once

#include "core/update/password_store.h"

// Service "tirelune"; the key names the account ("ftp:user@host"). With no keyring built in,
// or none answering within a few seconds, it counts as unreachable.
class CDesktopKeyring : public IKeyring {
public:
    ReadResult Read(const std::string& key, std::string& secret) override;
    bool Write(const std::string& key, const std::string& secret) override;
};

class CPasswordDialogPrompt : public IPasswordPrompt {
public:
    std::optional<std::string> Ask(const std::string& account) override;
};

// The desktop's source: the core's, with the window's question before a typed password that
// the server took goes into the keyring, and its message when the keyring refuses it.
class CAskingPasswordSource : public CFtpPasswordSource {
public:
    using CFtpPasswordSource::CFtpPasswordSource;
    void Accepted(const std::string& account) override;
};

// The source in force: by default the keyring, then the prompt, for the whole run.
IFtpPasswordSource*& FtpPasswordSource();
// The keyring in force (the desktop's by default), where the settings store the password.
IKeyring*& FtpKeyring();

class ScopedFtpKeyring {
public:
    explicit ScopedFtpKeyring(IKeyring& keyring) : saved_(FtpKeyring()) { FtpKeyring() = &keyring; }
    ~ScopedFtpKeyring() { FtpKeyring() = saved_; }
    ScopedFtpKeyring(const ScopedFtpKeyring&) = delete;
    ScopedFtpKeyring& operator=(const ScopedFtpKeyring&) = delete;

private:
    IKeyring* saved_;
};

// Puts another source in place for the life of the object.
class ScopedFtpPasswordSource {
public:
    explicit ScopedFtpPasswordSource(IFtpPasswordSource& source) : saved_(FtpPasswordSource()) {
        FtpPasswordSource() = &source;
    }
    ~ScopedFtpPasswordSource() { FtpPasswordSource() = saved_; }
    ScopedFtpPasswordSource(const ScopedFtpPasswordSource&) = delete;
    ScopedFtpPasswordSource& operator=(const ScopedFtpPasswordSource&) = delete;

private:
    IFtpPasswordSource* saved_;
};
