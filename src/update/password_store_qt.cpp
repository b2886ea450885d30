/*
 * Connects the password source to the desktop: one class runs QtKeychain jobs, the other asks in
 * an input dialog, and FtpPasswordSource() joins both into one shared source. QtKeychain answers
 * asynchronously, so RunJob spins a local event loop until the job ends or the timeout passes.
 * Built without QtKeychain, reads report Unreachable and writes fail, which sends the source on to
 * the user.
 */
#include "update/password_store_qt.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include "framework/dialog.h"

#if TIRELUNE_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace {

#if TIRELUNE_HAVE_KEYCHAIN
const QString kService = QStringLiteral("tirelune");
constexpr int kKeyringTimeoutMs = 5000;

// Runs a keyring job to its end, or until the timeout: a keyring that does not answer must
// not hold the chooser. Clicks wait meanwhile, so no second download starts under us.
QKeychain::Error RunJob(QKeychain::Job& job, QString* text) {
    QEventLoop loop;
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    // The loop is the connection's context: a job that ends after the timeout finds no one.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        error = done->error();
        if (text) {
            // The text is taken inside the handler because the job deletes itself once done.
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) *text = read->textData();
        }
        loop.quit();
    });
    // With the loop as context, the timer does nothing if the loop is gone before it fires.
    QTimer::singleShot(kKeyringTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A job may finish inside start(). Its quit() would then come before exec() and be lost, and
    // the loop would run on until the timeout.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished ? error : QKeychain::OtherError;
}
#endif

}  // namespace

IKeyring::ReadResult CDesktopKeyring::Read(const std::string& key, std::string& secret) {
#if TIRELUNE_HAVE_KEYCHAIN
    CWaitCursor wait;
    auto* job = new QKeychain::ReadPasswordJob(kService);  // deletes itself when done
    job->setKey(QString::fromStdString(key));
    // Keeps QtKeychain from falling back to plain text storage when no keyring is there.
    job->setInsecureFallback(false);
    QString text;
    switch (RunJob(*job, &text)) {
        case QKeychain::NoError:
            // An empty secret counts as none, so the user gets asked.
            if (text.isEmpty()) return ReadResult::Empty;
            secret = text.toStdString();
            return ReadResult::Found;
        case QKeychain::EntryNotFound:
            return ReadResult::Empty;
        default:
            // A timeout ends here too, as RunJob reports it as OtherError.
            return ReadResult::Unreachable;
    }
#else
    (void)key;
    (void)secret;
    return ReadResult::Unreachable;
#endif
}

bool CDesktopKeyring::Write(const std::string& key, const std::string& secret) {
#if TIRELUNE_HAVE_KEYCHAIN
    CWaitCursor wait;
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    job->setTextData(QString::fromStdString(secret));
    return RunJob(*job, nullptr) == QKeychain::NoError;
#else
    (void)key;
    (void)secret;
    return false;
#endif
}

std::optional<std::string> CPasswordDialogPrompt::Ask(const std::string& account) {
    QInputDialog dialog(QApplication::activeWindow(),
                        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QStringLiteral("Tirelune"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                               Qt::ImhHiddenText);
    dialog.setLabelText(QString::fromStdString("Tapez le mot de passe du compte FTP " + account + " :"));
    // Our own texts: the French Qt translations may not be installed.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // Cancelling gives no value, while OK on an empty field gives an empty password; callers treat
    // the two differently.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

// Returns the pointer by reference, so a caller can put another source in its place. The objects
// are built at the first call, the keyring and prompt before the source that refers to them, and
// typed passwords last from one chooser to the next.
IFtpPasswordSource*& FtpPasswordSource() {
    static CDesktopKeyring keyring;
    static CPasswordDialogPrompt prompt;
    static CFtpPasswordSource desktop(keyring, prompt);
    static IFtpPasswordSource* source = &desktop;
    return source;
}
