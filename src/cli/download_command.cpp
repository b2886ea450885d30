// Command "download": a fresh history file from the FTP server of section [FTP].
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "base/keyring.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/update/download.h"
#include "core/update/password_store.h"

namespace {

// The desktop keyring as an IKeyring, without the window's wait cursor.
class CKeyringSecrets : public IKeyring {
public:
    // Hands the keyring's outcome on as it is, without a message or a fallback of its own.
    ReadResult Read(const std::string& key, std::string& secret) override {
        return ReadKeyringSecret(key, secret);
    }
    bool Write(const std::string& key, const std::string& secret) override {
        return WriteKeyringSecret(key, secret);
    }
};

// The cause of a failed download in the companion's words.
std::string FailureReason(const DownloadError& r) {
    // Prepared once for the cases below. The reply part is empty when the code is 0, so a fault
    // without a server reply leaves no empty brackets; code 530 gives " (server reply 530)".
    const std::string server = "FTP server \"" + r.host + "\"";
    const std::string reply = r.responseCode ? " (server reply " + std::to_string(r.responseCode) + ")" : "";
    switch (r.kind) {
        case DownloadFault::NoServer:
            return "no FTP server is set: give it as FtpHost in section [FTP] of the settings file";
        case DownloadFault::BadSettings:
            // detail names the refused setting; anything other than FtpHost gets the words for the
            // user name or password.
            if (r.detail == "FtpHost")
                return "FtpHost \"" + r.host +
                       "\" is not a host name with an optional :port: " + HostProblemReason(r.hostProblem);
            return "the FTP user name or password holds a control character";
        case DownloadFault::HostNotFound:
            return server + " not found: the name is unknown";
        case DownloadFault::ConnectionRefused:
            return server + " refuses the connection or cannot be reached";
        case DownloadFault::ServerSilent:
            return server + " does not answer (nothing in " + std::to_string(r.connectTimeout) + " s)";
        case DownloadFault::TlsRefused:
            // The same refusal has two explanations: with a password, that it was not sent;
            // without one, that the settings insist on TLS.
            if (r.password)
                return server + " refuses TLS: the password was not sent (FtpTls=off sends it in clear)";
            return server + " refuses TLS, which the settings require (FtpTls=require)";
        case DownloadFault::TlsFailed:
            // A local file that cannot be read is told apart from a certificate that failed, since
            // the remedy differs.
            if (r.detail == "FtpCaFile") return "the certificate authority file (FtpCaFile) cannot be read";
            return "the TLS connection with \"" + r.host +
                   "\" failed: its certificate could not be verified (a private authority goes in FtpCaFile)";
        case DownloadFault::LoginRefused:
            return server + " refuses the user name or the password" + reply;
        case DownloadFault::NoRemoteFile:
            return "no file /LOTO on " + server + reply;
        case DownloadFault::TooLarge:
            return "the server's file is larger than the " + std::to_string(r.maxBytes) +
                   " bytes allowed (FtpMaxBytes): the download was stopped";
        case DownloadFault::TooSlow:
            return "the transfer was too slow (under " + std::to_string(r.lowSpeedBytes) +
                   " bytes per second for " + std::to_string(r.lowSpeedSeconds) + " s) and was abandoned";
        case DownloadFault::TimeLimit:
            return "the download was still going after " + std::to_string(r.maxSeconds) +
                   " s (FtpMaxSeconds) and was abandoned";
        // The general case: it passes on the detail and libcurl's code, as there are no fixed
        // words for the cause.
        case DownloadFault::Broken:
            return "the transfer from \"" + r.host + "\" failed" + reply + ": " + r.detail + " (libcurl " +
                   std::to_string(r.curlCode) + ")";
        case DownloadFault::Cancelled:
            return "the download was cancelled";
        case DownloadFault::LocalFile:
            return "the history file could not be written: " + DescribeFileError(r.file);
        // Told apart from LocalFile: here another writer held the file, so trying again later may
        // be enough.
        case DownloadFault::Busy:
            return "another program kept writing the history file \"" + r.file.fileName +
                   "\": it was not replaced";
        case DownloadFault::Empty:
            return "the file received is empty";
        case DownloadFault::NotHistory:
            // The two causes that concern a single draw quote it; the rest share the last line.
            if (r.notHistory == NotHistoryCause::FutureDraw)
                return "the file received is no history file: it holds a draw dated after today, " +
                       CliDrawText(r.badDraw);
            if (r.notHistory == NotHistoryCause::OlderThanKnown)
                return "the file received is no history file: a new draw, " + CliDrawText(r.badDraw) +
                       ", is older than the newest known draw";
            return "the file received is no history file: none of its lines is a draw";
        case DownloadFault::Truncated:
            return "the file received is incomplete: its last line is cut short";
        // Gives the extent and the first place of the difference, so the user can judge whether to
        // replace the file. A received draw with date 0 stands for no draw at that place and
        // prints as "none".
        case DownloadFault::RewritesPast:
            return "the file received does not extend the history file: " + std::to_string(r.differing) +
                   " of its " + std::to_string(r.currentDraws) +
                   " known draws differ or are missing, the first is draw " +
                   std::to_string(r.firstDiffering) + ", " + CliDrawText(r.knownDraw) + " (received: " +
                   (r.receivedDraw.date ? CliDrawText(r.receivedDraw) : std::string("none")) +
                   "); the history file was kept";
    }
    return {};
}

// Settles the password, runs the download under the history lock's wait and turns the result into
// one line and a status. The password is looked for first in the environment, then in the keyring;
// if neither gives one, settings keeps what ReadFtpSettings put there.
int RunDownload(CliContext& context, const CliArgs& args) {
    // --allow-fewer: its older name, from when only a shorter file was refused.
    const bool allowRewrite = args.Has("--allow-rewrite") || args.Has("--allow-fewer");
    FtpSettings settings = ReadFtpSettings(*App().profile);
    // Before any password is read in.
    if (std::getenv("TIRELUNE_FTP_PASSWORD") || !settings.user.empty()) KeepSecretsOutOfCoreFiles();
    // The environment first (scripts), then the keyring the window stores the password in.
    if (std::getenv("TIRELUNE_FTP_PASSWORD")) {
        // Chosen by the variable's presence and not its content: even when set to nothing, it
        // keeps the keyring from being asked.
        settings.password = FtpPasswordFromEnvironment();
    } else if (const std::string account = FtpAccount(settings.user, settings.host); !account.empty()) {
        // Reached only with an account to look up; an empty account name skips the keyring
        // altogether.
        CKeyringSecrets keyring;
        std::string secret;
        // Any outcome but Found leaves the password alone and prints nothing, so a missing or
        // locked keyring does not stop a download.
        if (ReadAccountPassword(keyring, account, secret) == IKeyring::ReadResult::Found)
            settings.password = secret;
        // Wiped whatever the outcome, since settings now has its own copy and this one is no
        // longer needed.
        WipeSecret(secret);
    }
    // Resolved once, so the lock message, the download and the final line all name the same file.
    const std::string target = AbsolutePath(context.HistoryName());
    const DownloadResult result =
        DownloadHistoryFile(*context.game, settings, target, allowRewrite, context.LockWaitFor(target));
    // Placed before the result is tested, so the failure return passes through it as well; nothing
    // below needs the password.
    WipeSecret(settings.password);
    // The whole reason is escaped, as it can contain text from the settings, the server or the
    // received file. The hint is added for RewritesPast alone, the one refusal it names
    // --allow-rewrite for.
    if (!result)
        return context.Fail(
            PrintableText(FailureReason(result.error())) +
            (result.error().kind == DownloadFault::RewritesPast ? " (--allow-rewrite replaces it)" : ""));
    *context.out << result->bytes << " bytes, " << result->draws << " draws written to "
                 << PrintableText(target) << '\n';
    return kCliOk;
}

// Both are flags without a value and have the same effect in RunDownload. The older one is
// accepted but not shown in the synopsis, so scripts that use it go on working.
const CliOption kDownloadOptions[] = {{"--allow-rewrite", CliOption::Value::None},
                                      {"--allow-fewer", CliOption::Value::None}};

}  // namespace

// extern gives the constant external linkage, which the command table needs to refer to it from
// another source file; a const object at namespace scope is otherwise local to its own.
extern const CliCommand kDownloadCommand{
    "download",
    "download [--allow-rewrite]",
    "replaces the history file by /LOTO from the server of section [FTP] "
    "(password: TIRELUNE_FTP_PASSWORD, else the desktop keyring), keeping the "
    "old one as <name>.bak; a file that does not extend the history (the known draws "
    "the same, in the same order, then new ones) only with --allow-rewrite",
    {.options = kDownloadOptions},
    RunDownload};
