// The download of a fresh history file over FTP, and where its settings come from.
#pragma once

#include <string>

class IProfile;

enum class FtpTls {
    Try,      // TLS when the server offers it, else plain FTP
    Require,  // TLS or no transfer at all
    Off,      // plain FTP
};

struct FtpSettings {
    std::string host;      // "host" or "host:port"; without a port the FTP default
    std::string user;      // empty: anonymous login
    std::string password;  // never stored in the profile
    FtpTls tls = FtpTls::Try;
};

struct DownloadResult {
    bool ok = false;
    std::string cause;      // why it failed, in a line of text; empty on success
    long bytes = 0;         // size of the new history file on success
    int curlCode = 0;       // CURLcode, 0 when curl was not the cause
    long responseCode = 0;  // last FTP reply code, 0 when none
};

// Fetches "/LOTO" from the server root in binary, active mode and puts it in place of
// targetPath only when the whole file arrived; on any failure targetPath is left untouched.
DownloadResult DownloadHistoryFile(const FtpSettings& settings, const std::string& targetPath);

// Section FTP, keys FtpHost, FtpUser and FtpTls ("try", the default, "require" or "off"; any
// other text counts as "require"). The password is left empty: the caller takes it from its
// own secret store.
FtpSettings ReadFtpSettings(IProfile& profile);

// The password given in the environment variable TIRELUNE_FTP_PASSWORD; empty when unset.
std::string FtpPasswordFromEnvironment();

// The history file's name as the program uses it (GENERAL/SOURCE, or "loto"), made absolute
// against the current working directory.
std::string HistoryTargetPath();
