/*
 * Finds an account's password in memory, then in the keyring, then by asking the user. Password()
 * records the answer in known_, and the caller reports the login's outcome through Accepted() or
 * Rejected(), which offer a typed password to the keyring or drop a refused one.
 */
#include "update/password_store.h"

#include "framework/services.h"

std::optional<std::string> CFtpPasswordSource::Password(const std::string& account) {
    if (auto it = known_.find(account); it != known_.end()) return it->second.password;
    bool keyringUsable = true;
    // Once its password was refused, the keyring is not read again. keyringUsable then stays true,
    // so a newly typed password can replace the old one there.
    if (!keyringRefused_.count(account)) {
        std::string secret;
        const IKeyring::ReadResult read = keyring_.Read(KeyringKey(account), secret);
        if (read == IKeyring::ReadResult::Found) {
            known_[account] = {secret, false, true};
            return secret;
        }
        // Empty means the keyring answered and can be offered a password; Unreachable rules that
        // out.
        keyringUsable = read == IKeyring::ReadResult::Empty;
    }
    std::optional<std::string> typed = prompt_.Ask(account);
    if (!typed) return std::nullopt;
    known_[account] = {*typed, true, keyringUsable};
    return typed;
}

void CFtpPasswordSource::Accepted(const std::string& account) {
    auto it = known_.find(account);
    if (it == known_.end() || !it->second.typed) return;
    it->second.typed = false;  // offered once per run
    if (!it->second.keyringUsable) return;
    if (App().messages->MessageBox("Voulez-vous enregistrer ce mot de passe dans le trousseau de clés de "
                                   "votre session ?\nTirelune n'aura plus à vous le demander.",
                                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The keyring now holds a password the server took, so it may be read again.
    if (keyring_.Write(KeyringKey(account), it->second.password))
        keyringRefused_.erase(account);
    else
        App().messages->MessageBox("Le mot de passe n'a pas pu être enregistré dans le trousseau de clés.",
                                   MB_OK | MB_ICONEXCLAMATION);
}

void CFtpPasswordSource::Rejected(const std::string& account) {
    auto it = known_.find(account);
    if (it == known_.end()) return;
    if (!it->second.typed) keyringRefused_.insert(account);
    known_.erase(it);
}
