/*
 * Connects the FTP password logic to the desktop: keyring calls run under a wait cursor, and a
 * masked dialog asks when a password must be typed. After a login the server took, the source may
 * ask whether to keep the password. Two accessors return references to static pointers, so the
 * scoped helpers can swap the keyring or source in force and put the old one back.
 */
#include "ui/update/password_prompt_dlg.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "base/keyring.h"
#include "ui/framework/dialog.h"
#include "ui/res/messages.h"

IKeyring::ReadResult CDesktopKeyring::Read(const std::string& key, std::string& secret) {
    CWaitCursor wait;
    return ReadKeyringSecret(key, secret);
}

bool CDesktopKeyring::Write(const std::string& key, const std::string& secret) {
    CWaitCursor wait;
    return WriteKeyringSecret(key, secret);
}

std::optional<std::string> CPasswordDialogPrompt::Ask(const std::string& account) {
    QInputDialog dialog(QApplication::activeWindow(),
                        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QStringLiteral("Tirelune"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                               Qt::ImhHiddenText);
    dialog.setLabelText(QString::fromStdString("Tapez le mot de passe du compte FTP " + account + "\u00a0:"));
    // Our own texts: the French Qt translations may not be installed.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // Cancelling gives nullopt, while OK on an empty field gives an empty string, so callers can
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

void CAskingPasswordSource::Accepted(const std::string& account) {
    // The question is shown only when the core's answer is Ask, and nothing is stored without a
    // yes.
    if (OfferOnAcceptance(account) != KeyringOffer::Ask || !AskToStorePassword()) return;
    if (!StoreInKeyring(account)) SayPasswordNotStored();
}

namespace {

CDesktopKeyring& TheDesktopKeyring() {
    static CDesktopKeyring keyring;
    return keyring;
}

}  // namespace

IKeyring*& FtpKeyring() {
    static IKeyring* keyring = &TheDesktopKeyring();
    return keyring;
}

IFtpPasswordSource*& FtpPasswordSource() {
    static CPasswordDialogPrompt prompt;
    // Bound to the desktop keyring itself, not to FtpKeyring(): swapping that pointer does not
    // change where this source looks. It keeps references to both statics, so prompt is declared
    // first and outlives it.
    static CAskingPasswordSource desktop(TheDesktopKeyring(), prompt);
    static IFtpPasswordSource* source = &desktop;
    return source;
}
