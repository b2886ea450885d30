// The keyring module (tirelune-keyring.so), loaded by keyring_loader.cpp at the first use: the
// Secret Service through QtKeychain.
#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "base/keyring.h"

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

// The module's two entry points, found by name.
extern "C" __attribute__((visibility("default"))) int TireluneReadKeyringSecret(const std::string& key,
                                                                                std::string& secret);
extern "C" __attribute__((visibility("default"))) bool TireluneWriteKeyringSecret(const std::string& key,
                                                                                  const std::string& secret);

int TireluneReadKeyringSecret(const std::string& key, std::string& secret) {
    EnsureApplication();
    auto* job = new QKeychain::ReadPasswordJob(kService);  // deletes itself when done
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    QString text;
    switch (RunJob(*job, &text)) {
        case QKeychain::NoError:
            if (text.isEmpty()) return static_cast<int>(IKeyring::ReadResult::Empty);
            secret = text.toStdString();
            return static_cast<int>(IKeyring::ReadResult::Found);
        case QKeychain::EntryNotFound:
            return static_cast<int>(IKeyring::ReadResult::Empty);
        default:
            return static_cast<int>(IKeyring::ReadResult::Unreachable);
    }
}

bool TireluneWriteKeyringSecret(const std::string& key, const std::string& secret) {
    EnsureApplication();
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    job->setTextData(QString::fromStdString(secret));
    return RunJob(*job, nullptr) == QKeychain::NoError;
}
