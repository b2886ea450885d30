// Commands "download" and "import" of the command-line companion.
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "app/cli.h"
#include "framework/services.h"
#include "res/strings.h"
#include "update/download.h"
#include "update/import.h"
#include "update/keyring.h"

namespace {

int RunDownload(CliContext& context) {
    std::vector<std::string> args = context.args;
    const auto fewer = std::find(args.begin(), args.end(), "--allow-fewer");
    const bool allowFewer = fewer != args.end();
    // Takes out one occurrence only; a second "--allow-fewer" is left over and refused as an
    // unexpected argument.
    if (allowFewer) args.erase(fewer);
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());
    FtpSettings settings = ReadFtpSettings(*App().profile);
    // The environment first (scripts), then the keyring the window stores the password in.
    if (std::getenv("TIRELUNE_FTP_PASSWORD")) {
        // A variable that is set but empty also takes this branch, and the keyring is not read.
        settings.password = FtpPasswordFromEnvironment();
    } else if (!settings.user.empty()) {
        std::string secret;
        // The account must be put together as the update chooser does it, or the password stored
        // there is not found: user u on host h gives "ftp:u@h".
        const std::string key = CFtpPasswordSource::KeyringKey(settings.user + "@" + settings.host);
        // Any other answer leaves the password as ReadFtpSettings gave it, and the download is
        // tried with that; this command asks no question.
        if (ReadKeyringSecret(key, secret) == IKeyring::ReadResult::Found) settings.password = secret;
    }
    const std::string target = HistoryTargetPath();
    DownloadResult result = DownloadHistoryFile(settings, target, allowFewer);
    if (!result.ok) {
        *context.err << LoadString(IDS_DOWNLOAD_FAILED) << '\n' << PrintableText(DownloadFailureCause(result));
        // Names the option that lifts this refusal, and only for this cause.
        if (result.error == DownloadError::FewerDraws) *context.err << " (--allow-fewer)";
        *context.err << '\n';
        return kCliFailure;
    }
    *context.out << result.bytes << " bytes, " << result.draws << " draws written to " << target << '\n';
    return kCliOk;
}

int RunImport(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string output;
    TakeOption(args, "--output", output);
    if (args.empty()) return context.Usage("missing FILE, the operator's archive");
    // With the option taken out, exactly one argument may remain, the archive.
    if (args.size() > 1) return context.Usage("unexpected argument " + args[1]);
    if (output.empty()) output = HistoryTargetPath();
    ImportResult result = ImportOperatorArchive(args[0], output);
    if (!result.ok) {
        *context.err << "tirelune-cli import: " << args[0];
        if (result.lineNumber > 0) *context.err << ", line " << result.lineNumber;
        *context.err << ": " << PrintableText(result.message) << "; nothing written\n";
        return kCliFailure;
    }
    *context.out << result.draws << " draws written to " << output << '\n';
    return kCliOk;
}

// Constructed at program start. RunDownload is named nowhere else here, so the command is reached
// through this object; the same holds for RunImport below.
const CliRegistrar download({"download", "download [--allow-fewer]",
                             "replaces the history file by /LOTO from the server of section [FTP] "
                             "(password: TIRELUNE_FTP_PASSWORD, else the desktop keyring); a file "
                             "with fewer draws than the current one only with --allow-fewer",
                             RunDownload});
const CliRegistrar import({"import", "import FILE [--output PATH]",
                           "writes the history file from the lottery operator's archive FILE", RunImport});

}  // namespace
