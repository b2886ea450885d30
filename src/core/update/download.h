// The download of a fresh history file over FTP, and where its settings come from.
#pragma once

#include <atomic>
#include <memory>
#include <string>

class IProfile;
class CReplacementFile;

enum class FtpTls {
    Try,      // TLS when the server offers it, else plain FTP; a login with a password needs TLS
    Require,  // TLS or no transfer at all
    Off,      // plain FTP, the password in clear
};

struct FtpSettings {
    std::string host;      // "host" or "host:port"; without a port the FTP default
    std::string user;      // empty: anonymous login
    std::string password;  // never stored in the profile
    FtpTls tls = FtpTls::Try;
    std::string caFile;  // PEM file of a private certificate authority; empty: the system's

    // Bounds of one transfer.
    long long maxBytes = 64LL * 1024 * 1024;
    long lowSpeedBytes = 1024;  // per second, ...
    long lowSpeedSeconds = 30;  // ... over this long, or the transfer is abandoned
    long connectTimeout = 30;   // seconds for the server to answer
};

enum class DownloadError {
    None,
    NoServer,     // no FtpHost in the settings
    BadSettings,  // a host or account text that cannot be used
    HostNotFound,
    ConnectionRefused,
    ServerSilent,  // no answer within connectTimeout
    TlsRefused,    // TLS asked for and refused by the server: nothing else was sent
    TlsFailed,     // handshake or certificate check failed
    LoginRefused,
    NoRemoteFile,
    TooLarge,
    TooSlow,
    Broken,  // any other failure of the transfer
    Cancelled,
    LocalFile,  // the local file could not be written or replaced
    Empty,
    NotHistory,
    Truncated,
    FewerDraws,
};

struct DownloadResult {
    bool ok = false;
    DownloadError error = DownloadError::None;
    // File name and system error of a local failure; curl's words for a broken transfer;
    // the setting at fault for bad settings or an unreadable certificate authority.
    std::string detail;
    std::string host;
    bool password = false;  // the login carried a password
    bool usedTls = false;   // the whole session ran over TLS
    long long bytes = 0;    // bytes received
    long draws = 0;         // draws in the file received
    long currentDraws = 0;  // draws in the file it would replace
    int curlCode = 0;       // CURLcode, 0 when curl was not the cause
    long responseCode = 0;  // last FTP reply code, 0 when none
    // The bounds in force, for the cause.
    long long maxBytes = 0;
    long lowSpeedBytes = 0, lowSpeedSeconds = 0, connectTimeout = 0;
};

// Shared between the transfer and whoever watches it (another thread may read and cancel).
struct DownloadProgress {
    std::atomic<long long> received{0};
    std::atomic<long long> total{0};  // 0 while unknown (the server gave no SIZE)
    std::atomic<bool> cancel{false};
};

// Logs in with the settings and checks that "/LOTO" is there, transferring nothing; on success
// bytes holds its size when the server tells it.
DownloadResult CheckFtpServer(const FtpSettings& settings, DownloadProgress* progress = nullptr);

// "name", "name:port", "[v6]" or "[v6]:port", and nothing that could change the URL.
bool IsValidFtpHost(const std::string& host);

// One download: Fetch() brings "/LOTO" into a temporary file beside the target and checks that
// it is a history; Commit() puts it in place. On failure or without Commit() the target is left
// untouched and the temporary file removed.
class CHistoryDownload {
public:
    CHistoryDownload(FtpSettings settings, std::string targetPath, int currentYear);
    ~CHistoryDownload();

    // May run on any thread. A file with fewer draws than the target gives FewerDraws, and can
    // still be committed.
    DownloadResult Fetch(DownloadProgress* progress = nullptr);
    DownloadResult Commit();

private:
    // The steps of Fetch: the temporary file and the draws of the file it would replace; the
    // checks of what arrived; a failure, which removes the temporary file.
    DownloadError PrepareTarget(std::string& detail);
    DownloadResult CheckReceived();
    DownloadResult GiveUp(DownloadError error, std::string detail = {});

    FtpSettings settings_;
    std::string target_;
    int currentYear_;
    long currentDraws_ = 0;
    std::unique_ptr<CReplacementFile> file_;
    DownloadResult result_;
};

// Fetches and commits in one go; allowFewer also commits a file with fewer draws.
DownloadResult DownloadHistoryFile(const FtpSettings& settings, const std::string& targetPath,
                                   bool allowFewer = false);

struct HistoryCount {
    bool readable = false;
    long draws = 0;  // lines the loader accepts
    bool endsWithLineEnd = false;
};
// Counts the draws of a history file as the loader reads them.
HistoryCount CountHistoryDraws(const std::string& path, int currentYear);

// Section FTP: FtpHost, FtpUser, FtpTls ("try", the default, "require" or "off"; any other
// text counts as "require"), FtpCaFile, and the bounds FtpMaxBytes, FtpLowSpeedSeconds and
// FtpConnectTimeout. The password is left empty: the caller takes it from its secret store.
FtpSettings ReadFtpSettings(IProfile& profile);

// The password given in the environment variable TIRELUNE_FTP_PASSWORD; empty when unset.
std::string FtpPasswordFromEnvironment();

// The history file's name as the program uses it (GENERAL/SOURCE, or "loto"), made absolute
// against the current working directory.
std::string HistoryTargetPath();
