// Where the download's FTP password comes from: the desktop keyring, else the user, kept in
// memory for the run. Never the profile file.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/keyring.h"
#include "base/result.h"

// The account of an FTP login, as the keyring and the password prompt name it: "user@host";
// empty for an anonymous login (no user) or without a server.
std::string FtpAccount(const std::string& user, const std::string& host);
// The account's password as the keyring keeps it ("ftp:user@host"), and its writing there.
IKeyring::ReadResult ReadAccountPassword(IKeyring& keyring, const std::string& account, std::string& secret);
bool WriteAccountPassword(IKeyring& keyring, const std::string& account, const std::string& secret);
// Once a password is held, the process writes no core file (and no debugger may attach to read
// it): for the rest of the run, as the window keeps passwords for the run.
void KeepSecretsOutOfCoreFiles();
// Overwrites the secret's bytes, so that a freed buffer keeps no copy, and empties it.
void WipeSecret(std::string& secret);

// Asks the user for the password of an account; nothing when the user cancels.
class IPasswordPrompt {
public:
    virtual ~IPasswordPrompt() = default;
    virtual std::optional<std::string> Ask(const std::string& account) = 0;
};

// What the update chooser asks for an account (FtpAccount).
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

// What may become of a password the server took.
enum class KeyringOffer {
    None,  // it came from the keyring, was offered already, or no keyring answers
    Ask,   // typed in: the user may have it stored, once, with StoreInKeyring
};
struct KeyringWriteFailed {
    std::string account;
};

// The keyring first, then the user. A password typed in is offered to the keyring only once
// the server has taken it, so a typo is never stored; a refused one is asked again. Accepted
// here stores nothing: the window asks the user first (OfferOnAcceptance, StoreInKeyring).
class CFtpPasswordSource : public IFtpPasswordSource {
public:
    CFtpPasswordSource(IKeyring& keyring, IPasswordPrompt& prompt) : keyring_(keyring), prompt_(prompt) {}

    std::optional<std::string> Password(const std::string& account) override;
    void Accepted(const std::string& account) override { OfferOnAcceptance(account); }
    // The server took the account's password: whether to offer it to the keyring (once a run).
    KeyringOffer OfferOnAcceptance(const std::string& account);
    // Writes the account's password into the keyring.
    Result<void, KeyringWriteFailed> StoreInKeyring(const std::string& account);
    void Rejected(const std::string& account) override;
    void Forget(const std::string& account) override {
        known_.erase(account);
        keyringRefused_.erase(account);
    }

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
