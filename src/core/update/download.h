// The download of a fresh history file over FTP, and where its settings come from.
#pragma once

#include <memory>
#include <string>

#include "base/file_exception.h"
#include "base/game.h"
#include "base/history_lock.h"
#include "base/result.h"
#include "core/history/history.h"
#include "core/update/transfer.h"

class IProfile;
class CReplacementFile;

enum class FtpTls {
    Try,      // TLS when the server offers it, else plain FTP; a login with a password needs TLS
    Require,  // TLS or no transfer at all
    Off,      // plain FTP, the password in clear
};

// The server, the account and the bounds of one transfer.
struct FtpSettings : TransferBounds {
    std::string host;      // "host" or "host:port"; without a port the FTP default
    std::string user;      // empty: anonymous login
    std::string password;  // never stored in the profile
    FtpTls tls = FtpTls::Try;
    std::string caFile;  // PEM file of a private certificate authority; empty: the system's
};

// Why a download or a check of the server failed.
enum class DownloadFault {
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
    TimeLimit,  // still going after maxSeconds
    Broken,     // any other failure of the transfer
    Cancelled,
    LocalFile,  // the local file could not be read, written or replaced (file says why)
    Busy,       // another writer kept the history's lock past the wait
    Empty,
    NotHistory,  // notHistory says why
    Truncated,
    RewritesPast,  // the known draws are not all there, the same and in the same order
};

// Why a received file is no history.
enum class NotHistoryCause {
    NoDraw,          // none of its lines is a draw
    FutureDraw,      // a draw dated after today (badDraw)
    OlderThanKnown,  // a new draw older than the newest known one (badDraw)
};

// Why a text is no FtpHost.
enum class HostProblem {
    None,
    Empty,
    BadCharacter,  // a character no host name holds (a "/", "@", a blank ...)
    BadName,       // an empty, too long or badly hyphenated label
    NotAnAddress,  // digits that are no dotted IPv4 address ("2130" would be 0.0.8.82)
    BadIPv6,       // what is between the brackets is no IPv6 address
    BadPort,       // not a port from 1 to 65535
};
// "name", "a.b.c.d", "[v6]", each with an optional ":port", and nothing that could change
// the URL or be read as another address.
HostProblem CheckFtpHost(const std::string& host);

// What a session with the server went through, as far as it went: the bounds in force and
// the account it ran with, and what it carried. The value of a download that succeeded.
struct DownloadFigures : TransferBounds {
    std::string host;
    bool password = false;  // the login carried a password
    bool usedTls = false;   // the whole session ran over TLS
    long long bytes = 0;    // bytes received; for the check of the server, the size it told
    long draws = 0;         // draws in the file received
    long currentDraws = 0;  // draws in the file it would replace
};

// A failed download or check: its kind, the figures up to the failure, and what each kind
// needs to be told.
struct DownloadError : DownloadFigures {
    DownloadFault kind = DownloadFault::Broken;
    // The setting at fault for bad settings ("FtpHost", "account") or an unreadable
    // certificate authority ("FtpCaFile"); libcurl's own words for a broken transfer.
    std::string detail;
    HostProblem hostProblem = HostProblem::None;  // for BadSettings of FtpHost
    FileError file;                               // what was wrong with a local file, for LocalFile and Busy
    NotHistoryCause notHistory = NotHistoryCause::NoDraw;
    DrawKey badDraw;  // the draw that makes the file no history
    // For RewritesPast: how many known draws differ, the first one (its place, 1-based, and
    // both files' draw there; receivedDraw.date is 0 when the received file ends before).
    long differing = 0;
    long firstDiffering = 0;
    DrawKey knownDraw, receivedDraw;
    int curlCode = 0;       // CURLcode, 0 when curl was not the cause
    long responseCode = 0;  // last FTP reply code, 0 when none
};

using DownloadResult = Result<DownloadFigures, DownloadError>;

// Logs in with the settings and checks that "/LOTO" is there, transferring nothing; on success
// bytes holds its size when the server tells it.
DownloadResult CheckFtpServer(const FtpSettings& settings, DownloadProgress* progress = nullptr);

inline bool IsValidFtpHost(const std::string& host) {
    return CheckFtpHost(host) == HostProblem::None;
}

// One download: Fetch() brings "/LOTO" into a temporary file beside the target and checks that
// it is a history; then, under the history's lock, CompareWithCurrent() checks that it extends
// the file in place and Commit() puts it there, the replaced file kept as "<name>.bak". On
// failure or without Commit() the target is left untouched and the temporary file removed.
class CHistoryDownload {
public:
    // today: the local date as YYYYMMDD.
    CHistoryDownload(const Game& game, FtpSettings settings, std::string targetPath, std::int32_t today);
    ~CHistoryDownload();

    // May run on any thread; takes no lock.
    DownloadResult Fetch(DownloadProgress* progress = nullptr);
    // Reads the file in place again (under the lock): RewritesPast can still be committed.
    DownloadResult CompareWithCurrent();
    DownloadResult Commit();
    // The file the download replaces (a link's target).
    const std::string& TargetPath() const { return target_; }

private:
    // A failure of this download, with the figures so far; GiveUp also removes the temporary file.
    DownloadError Failure(DownloadFault kind, std::string detail = {}) const;
    DownloadResult GiveUp(DownloadError error);
    // The steps of Fetch: the temporary file, the checks of what arrived.
    Result<void, DownloadError> PrepareTarget();
    DownloadResult CheckReceived();

    const Game& game_;
    FtpSettings settings_;
    std::string target_;
    std::int32_t today_;
    std::unique_ptr<CReplacementFile> file_;
    DownloadFigures figures_;
    // What the last step gave: a RewritesPast failure can still be committed.
    DownloadResult state_;
};

// Fetches, takes the history's lock (waiting as wait says) and commits in one go; allowRewrite
// also commits a file that does not extend the history.
DownloadResult DownloadHistoryFile(const Game& game, const FtpSettings& settings,
                                   const std::string& targetPath, bool allowRewrite = false,
                                   const LockWait& wait = {});

// The local date of the clock as YYYYMMDD.
std::int32_t TodayKey();
// The file a download fetches from the server's root: "LOTO", "LOTO2008".
std::string RemoteHistoryName(const Game& game);

// Section FTP: FtpHost, FtpUser, FtpTls ("try", the default, "require" or "off"; any other
// text counts as "require"), FtpCaFile, and the bounds FtpMaxBytes, FtpLowSpeedSeconds,
// FtpConnectTimeout and FtpMaxSeconds. The password is left empty: the caller takes it from its secret store.
FtpSettings ReadFtpSettings(IProfile& profile);

// The password given in the environment variable TIRELUNE_FTP_PASSWORD; empty when unset.
std::string FtpPasswordFromEnvironment();

// The history file's name as the program uses it (GENERAL/SOURCE, or the game's default name),
// made absolute against the current working directory.
std::string HistoryTargetPath(IProfile& profile, const Game& game);
// fileName made absolute against the current working directory (as it is when that fails).
std::string AbsolutePath(const std::string& fileName);
