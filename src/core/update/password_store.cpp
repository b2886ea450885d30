/*
 * Finds an account's password and decides whether the keyring may be offered it. Password looks in
 * memory, then in the keyring, then asks the user, and keeps the answer in known_ until Rejected
 * or Forget drops it. The typed flag of that entry steers the rest: OfferOnAcceptance offers only
 * an entry that has it, and Rejected bars the keyring for an account whose entry lacks it.
 */
#include "core/update/password_store.h"

#include <string.h>
#include <sys/prctl.h>

void KeepSecretsOutOfCoreFiles() {
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void WipeSecret(std::string& secret) {
    if (!secret.empty()) ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

namespace {

std::string KeyringKey(const std::string& account) {
    return "ftp:" + account;
}

}  // namespace

std::string FtpAccount(const std::string& user, const std::string& host) {
    return user.empty() || host.empty() ? std::string() : user + "@" + host;
}

IKeyring::ReadResult ReadAccountPassword(IKeyring& keyring, const std::string& account, std::string& secret) {
    return keyring.Read(KeyringKey(account), secret);
}

bool WriteAccountPassword(IKeyring& keyring, const std::string& account, const std::string& secret) {
    return keyring.Write(KeyringKey(account), secret);
}

std::optional<std::string> CFtpPasswordSource::Password(const std::string& account) {
    if (auto it = known_.find(account); it != known_.end()) return it->second.password;
    bool keyringUsable = true;
    // Once refused, the keyring's password is skipped, or each retry would return it again.
    // keyringUsable stays true then, because that keyring did answer earlier.
    if (!keyringRefused_.count(account)) {
        std::string secret;
        KeepSecretsOutOfCoreFiles();  // before the secret is read in
        const IKeyring::ReadResult read = ReadAccountPassword(keyring_, account, secret);
        if (read == IKeyring::ReadResult::Found) {
            known_[account] = {secret, false, true};
            return secret;
        }
        // Empty means a keyring that answered but holds no password for the account, so a typed
        // one may be offered to it; other failures rule the offer out.
        keyringUsable = read == IKeyring::ReadResult::Empty;
    }
    KeepSecretsOutOfCoreFiles();  // from the first key typed
    std::optional<std::string> typed = prompt_.Ask(account);
    if (!typed) return std::nullopt;
    known_[account] = {*typed, true, keyringUsable};
    return typed;
}

KeyringOffer CFtpPasswordSource::OfferOnAcceptance(const std::string& account) {
    auto it = known_.find(account);
    if (it == known_.end() || !it->second.typed) return KeyringOffer::None;
    it->second.typed = false;  // offered once per run
    return it->second.keyringUsable ? KeyringOffer::Ask : KeyringOffer::None;
}

Result<void, KeyringWriteFailed> CFtpPasswordSource::StoreInKeyring(const std::string& account) {
    auto it = known_.find(account);
    if (it == known_.end() || !WriteAccountPassword(keyring_, account, it->second.password))
        return Fail(KeyringWriteFailed{account});
    // The keyring now holds the newer password, so the next lookup may read it again.
    keyringRefused_.erase(account);
    return {};
}

void CFtpPasswordSource::Rejected(const std::string& account) {
    auto it = known_.find(account);
    if (it == known_.end()) return;
    if (!it->second.typed) keyringRefused_.insert(account);
    known_.erase(it);
}
