#include "update/keyring.h"

#if TIRELUNE_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace {

const QString kService = QStringLiteral("tirelune");
constexpr int kKeyringTimeoutMs = 5000;

// The keyring talks over D-Bus, which needs an application object; the companion has none.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tirelune-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Runs a keyring job to its end, or until the timeout. User input waits meanwhile, so no
// second command starts under us.
QKeychain::Error RunJob(QKeychain::Job& job, QString* text) {
    QEventLoop loop;
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    // The loop is the connection's context: a job that ends after the timeout finds no one.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        error = done->error();
        if (text) {
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) *text = read->textData();
        }
        loop.quit();
    });
    QTimer::singleShot(kKeyringTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished ? error : QKeychain::OtherError;
}

}  // namespace

IKeyring::ReadResult ReadKeyringSecret(const std::string& key, std::string& secret) {
    EnsureApplication();
    auto* job = new QKeychain::ReadPasswordJob(kService);  // deletes itself when done
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    QString text;
    switch (RunJob(*job, &text)) {
        case QKeychain::NoError:
            if (text.isEmpty()) return IKeyring::ReadResult::Empty;
            secret = text.toStdString();
            return IKeyring::ReadResult::Found;
        case QKeychain::EntryNotFound:
            return IKeyring::ReadResult::Empty;
        default:
            return IKeyring::ReadResult::Unreachable;
    }
}

bool WriteKeyringSecret(const std::string& key, const std::string& secret) {
    EnsureApplication();
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    job->setTextData(QString::fromStdString(secret));
    return RunJob(*job, nullptr) == QKeychain::NoError;
}

#else

IKeyring::ReadResult ReadKeyringSecret(const std::string&, std::string&) {
    return IKeyring::ReadResult::Unreachable;
}
bool WriteKeyringSecret(const std::string&, const std::string&) {
    return false;
}

#endif
