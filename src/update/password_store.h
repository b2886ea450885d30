// Where the download's FTP password comes from: the desktop keyring, else the user, kept in
// memory for the run. Never the profile file.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

// The desktop's secret store, one secret per key.
class IKeyring {
public:
    enum class ReadResult { Found, Empty, Unreachable };
    virtual ~IKeyring() = default;
    virtual ReadResult Read(const std::string& key, std::string& secret) = 0;
    virtual bool Write(const std::string& key, const std::string& secret) = 0;
};

// Asks the user for the password of an account; nothing when the user cancels.
class IPasswordPrompt {
public:
    virtual ~IPasswordPrompt() = default;
    virtual std::optional<std::string> Ask(const std::string& account) = 0;
};

// What the update chooser asks for an account ("user@host").
class IFtpPasswordSource {
public:
    virtual ~IFtpPasswordSource() = default;
    // Nothing when the user cancelled: no download then.
    virtual std::optional<std::string> Password(const std::string& account) = 0;
    // The server took the password, or refused it.
    virtual void Accepted(const std::string& account) = 0;
    virtual void Rejected(const std::string& account) = 0;
    // The settings changed the account's password: what is known of it is stale.
    virtual void Forget(const std::string&) {}
};

// The keyring first, then the user. A password typed in is offered to the keyring only once
// the server has taken it, so a typo is never stored; a refused one is asked again.
class CFtpPasswordSource : public IFtpPasswordSource {
public:
    CFtpPasswordSource(IKeyring& keyring, IPasswordPrompt& prompt) : keyring_(keyring), prompt_(prompt) {}

    std::optional<std::string> Password(const std::string& account) override;
    void Accepted(const std::string& account) override;
    void Rejected(const std::string& account) override;
    void Forget(const std::string& account) override {
        known_.erase(account);
        keyringRefused_.erase(account);
    }

    static std::string KeyringKey(const std::string& account) { return "ftp:" + account; }

private:
    struct Entry {
        std::string password;
        bool typed = false;          // came from the user, not from the keyring
        bool keyringUsable = false;  // the keyring answered when it was read
    };
    IKeyring& keyring_;
    IPasswordPrompt& prompt_;
    std::map<std::string, Entry> known_;
    std::set<std::string> keyringRefused_;  // accounts whose keyring password the server refused
};
