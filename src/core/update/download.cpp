#include "core/update/download.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/dates.h"
#include "base/profile.h"
#include "base/replace_file.h"
#include "base/services.h"
#include "core/history/history.h"
#include "core/update/draw_line.h"

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A host name's labels (letters, digits, "-" and "_", none empty or over 63, no "-" at either
// end), or a dotted IPv4 address written plainly. A name whose last label is all digits, or
// "0x" hex, is read by the resolver as an address of another form: refused.
HostProblem CheckHostName(std::string_view name) {
    if (name.size() > 253) return HostProblem::BadName;
    std::vector<std::string_view> labels;
    for (std::size_t start = 0;;) {
        const std::size_t dot = name.find('.', start);
        labels.push_back(name.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    for (std::string_view label : labels) {
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                return HostProblem::BadCharacter;
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return HostProblem::BadName;
    }
    const std::string_view last = labels.back();
    const bool hex = last.size() > 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
                     std::all_of(last.begin() + 2, last.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!AllDigits(last) && !hex) return HostProblem::None;
    // Numeric: only the four decimal parts of 0..255, without leading zeros (which are octal).
    if (labels.size() != 4) return HostProblem::NotAnAddress;
    for (std::string_view part : labels)
        if (!AllDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0') ||
            std::stoi(std::string(part)) > 255)
            return HostProblem::NotAnAddress;
    return HostProblem::None;
}

HostProblem CheckHost(const std::string& host) {
    if (host.empty()) return HostProblem::Empty;
    std::size_t i = 0;
    if (host[0] == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos) return HostProblem::BadIPv6;
        const std::string inside = host.substr(1, close - 1);
        in6_addr address{};
        if (inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos ||
            ::inet_pton(AF_INET6, inside.c_str(), &address) != 1)
            return HostProblem::BadIPv6;
        i = close + 1;
    } else {
        i = std::min(host.find(':'), host.size());
        if (const HostProblem name = CheckHostName(std::string_view(host).substr(0, i));
            name != HostProblem::None)
            return name;
    }
    if (i == host.size()) return HostProblem::None;
    if (host[i] != ':') return HostProblem::BadCharacter;
    const std::string port = host.substr(i + 1);
    if (!AllDigits(port) || port.size() > 5 || std::stol(port) < 1 || std::stol(port) > 65535)
        return HostProblem::BadPort;
    return HostProblem::None;
}

// Account texts go into FTP commands as they are: a line break in them would add a command.
bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

struct Sink {
    CReplacementFile* file;
    DownloadProgress* progress;
    long long maxBytes;
    long long bytes = 0;
    int error = 0;  // errno of a failed local write
    bool tooLarge = false;
};

size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // Without SIZE from the server, curl cannot refuse a file that is too large: we stop it.
    if (sink->bytes + static_cast<long long>(n) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    if (!sink->file) return n;  // the check of the server: curl tells the size as text
    if (!sink->file->Write(data, n)) {
        sink->error = errno;
        return 0;
    }
    sink->bytes += static_cast<long long>(n);
    if (sink->progress) sink->progress->received = sink->bytes;
    return n;
}

// Called by curl at least once a second, also while nothing arrives: the place to cancel.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    if (!sink->progress) return 0;
    if (dltotal > 0) sink->progress->total = dltotal;
    return sink->progress->cancel ? 1 : 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyHandle {
    CURL* curl = curl_easy_init();
    ~EasyHandle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

DownloadError ErrorOfCurl(CURLcode code, const Sink& sink, bool transferStarted) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return DownloadError::HostNotFound;
        case CURLE_COULDNT_CONNECT:
            return DownloadError::ConnectionRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return transferStarted || sink.bytes > 0 ? DownloadError::TooSlow : DownloadError::ServerSilent;
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return DownloadError::ServerSilent;
        case CURLE_USE_SSL_FAILED:
            return DownloadError::TlsRefused;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return DownloadError::TlsFailed;
        case CURLE_LOGIN_DENIED:
            return DownloadError::LoginRefused;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_REMOTE_ACCESS_DENIED:
            return DownloadError::NoRemoteFile;
        case CURLE_FILESIZE_EXCEEDED:
            return DownloadError::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK:
            return DownloadError::Cancelled;
        case CURLE_WRITE_ERROR:
            if (sink.tooLarge) return DownloadError::TooLarge;
            if (sink.error) return DownloadError::LocalFile;
            if (sink.progress && sink.progress->cancel) return DownloadError::Cancelled;
            return DownloadError::Broken;
        default:
            return DownloadError::Broken;
    }
}

// What the result tells beside its error: curl's own words for a broken transfer, the
// setting at fault for an unreadable certificate authority.
std::string DetailOfCurl(CURLcode code, DownloadError error) {
    if (error == DownloadError::Broken) return curl_easy_strerror(code);
    if (error == DownloadError::TlsFailed && code == CURLE_SSL_CACERT_BADFILE) return "FtpCaFile";
    return {};
}

// Sets what every session with the server shares: address, account, TLS, bounds, progress.
curl_usessl SetUpSession(CURL* curl, const FtpSettings& settings, const std::string& url, Sink* sink) {
    const bool password = !settings.user.empty();
    // A password never goes out in clear unless the user asked for plain FTP.
    const curl_usessl useSsl = settings.tls == FtpTls::Off                   ? CURLUSESSL_NONE
                               : settings.tls == FtpTls::Require || password ? CURLUSESSL_ALL
                                                                             : CURLUSESSL_TRY;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    if (password) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(useSsl));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // Active mode; but libcurl before 8.0 never secures an active data connection (it waits
    // forever), so a session that may use TLS goes passive there.
    if (useSsl == CURLUSESSL_NONE || curl_version_info(CURLVERSION_NOW)->version_num >= 0x080000)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // A dead, silent or trickling server must not hold the program.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, settings.connectTimeout * 1000);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, settings.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, settings.maxSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, sink);
    return useSsl;
}

// The received file is read with every year up to this one: a draw of a later year than the
// current one is no line to pass over, but a draw after today.
constexpr int kLastReadYear = 9999;

// A timeout of the whole download, not of a slow stretch.
bool RanOutOfTime(CURL* curl, const FtpSettings& settings) {
    curl_off_t total = 0;
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &total);
    return total >= static_cast<curl_off_t>(settings.maxSeconds) * 1000000 - 200000;
}

DownloadResult StartResult(const FtpSettings& settings) {
    DownloadResult result;
    result.host = settings.host;
    result.password = !settings.user.empty();
    result.maxBytes = settings.maxBytes;
    result.lowSpeedBytes = settings.lowSpeedBytes;
    result.lowSpeedSeconds = settings.lowSpeedSeconds;
    result.connectTimeout = settings.connectTimeout;
    result.maxSeconds = settings.maxSeconds;
    return result;
}

// What can be told before any connection.
DownloadError CheckSettings(const FtpSettings& settings, std::string& detail, HostProblem& hostProblem) {
    if (settings.host.empty()) return DownloadError::NoServer;
    hostProblem = CheckHost(settings.host);
    if (hostProblem != HostProblem::None) {
        detail = "FtpHost";
        return DownloadError::BadSettings;
    }
    if (HasControlCharacter(settings.user) || HasControlCharacter(settings.password)) {
        detail = "account";
        return DownloadError::BadSettings;
    }
    return DownloadError::None;
}

}  // namespace

HostProblem CheckFtpHost(const std::string& host) {
    return CheckHost(host);
}

std::int32_t TodayKey() {
    const std::time_t now = App().clock->Now();
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

DownloadResult CheckFtpServer(const FtpSettings& settings, DownloadProgress* progress) {
    DownloadResult result = StartResult(settings);
    result.error = CheckSettings(settings, result.detail, result.hostProblem);
    if (result.error != DownloadError::None) return result;
    InitCurlOnce();
    EasyHandle easy;
    if (!easy.curl) {
        result.error = DownloadError::Broken;
        return result;
    }
    Sink sink{nullptr, progress, settings.maxBytes};
    const curl_usessl useSsl =
        SetUpSession(easy.curl, settings, "ftp://" + settings.host + "/%2FLOTO", &sink);
    // Login and SIZE of the file, nothing transferred.
    curl_easy_setopt(easy.curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(easy.curl);
    curl_easy_getinfo(easy.curl, CURLINFO_RESPONSE_CODE, &result.responseCode);
    result.usedTls = useSsl == CURLUSESSL_ALL;
    if (code != CURLE_OK) {
        result.curlCode = code;
        result.error = ErrorOfCurl(code, sink, false);
        if (code == CURLE_OPERATION_TIMEDOUT && RanOutOfTime(easy.curl, settings))
            result.error = DownloadError::TimeLimit;
        result.detail = DetailOfCurl(code, result.error);
        return result;
    }
    curl_off_t size = -1;
    curl_easy_getinfo(easy.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    result.bytes = size > 0 ? size : 0;
    result.ok = true;
    return result;
}

CHistoryDownload::CHistoryDownload(const Game& game, FtpSettings settings, std::string targetPath,
                                   std::int32_t today)
    : game_(game), settings_(std::move(settings)), target_(std::move(targetPath)), today_(today) {}

CHistoryDownload::~CHistoryDownload() = default;

DownloadResult CHistoryDownload::GiveUp(DownloadError error, std::string detail) {
    file_.reset();
    result_.ok = false;
    result_.error = error;
    result_.detail = std::move(detail);
    return result_;
}

DownloadError CHistoryDownload::PrepareTarget(std::string& detail) {
    try {
        // Refuses at once a target that is no regular file (a FIFO, a device, a folder, a
        // broken link); a link's target is what is replaced.
        file_ = std::make_unique<CReplacementFile>(target_);
    } catch (const CFileException& e) {
        detail = e.what();
        result_.file = e.Error();
        return DownloadError::LocalFile;
    }
    target_ = file_->TargetPath();
    CReplacementFile::RemoveStale(target_);
    return DownloadError::None;
}

DownloadResult CHistoryDownload::CheckReceived() {
    // By the loader's rules, streamed: a line of any length costs one block of memory. Years
    // after this one are read too, to be refused as draws after today.
    CDrawReader received(game_, file_->TempPath(), kLastReadYear);
    long draws = 0;
    DrawKey draw;
    while (received.Next(draw)) {
        ++draws;
        if (draw.date > today_ && result_.notHistory != NotHistoryCause::FutureDraw) {
            result_.notHistory = NotHistoryCause::FutureDraw;
            result_.badDraw = draw;
        }
    }
    result_.draws = draws;
    result_.today = today_;
    if (!received.IsOpen() || received.Failed()) {
        result_.file = FileError{FileFault::ReadFailed, file_->TempPath(), received.Problem().osError, 0};
        return GiveUp(DownloadError::LocalFile, file_->TempPath());
    }
    if (result_.notHistory == NotHistoryCause::FutureDraw) return GiveUp(DownloadError::NotHistory);
    if (draws == 0) return GiveUp(DownloadError::NotHistory);
    if (!received.EndsWithLineEnd()) return GiveUp(DownloadError::Truncated);
    result_.ok = true;
    return result_;
}

DownloadResult CHistoryDownload::Fetch(DownloadProgress* progress) {
    result_ = StartResult(settings_);
    std::string detail;
    if (const DownloadError error = CheckSettings(settings_, detail, result_.hostProblem);
        error != DownloadError::None)
        return GiveUp(error, detail);
    if (const DownloadError error = PrepareTarget(detail); error != DownloadError::None)
        return GiveUp(error, detail);

    // The URL holds no account: user and password go to curl apart, so no text of theirs can
    // change the address.
    const std::string url = "ftp://" + settings_.host + "/%2F" + RemoteHistoryName(game_);
    InitCurlOnce();
    EasyHandle easy;
    if (!easy.curl) return GiveUp(DownloadError::Broken);
    CURL* curl = easy.curl;
    Sink sink{file_.get(), progress, settings_.maxBytes};
    const curl_usessl useSsl = SetUpSession(curl, settings_, url, &sink);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result_.responseCode);
    result_.bytes = sink.bytes;
    result_.usedTls = useSsl == CURLUSESSL_ALL;
    if (code != CURLE_OK) {
        // Not CURLOPT_ERRORBUFFER: in active mode curl 7.88 leaves an unrelated text there.
        result_.curlCode = code;
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        DownloadError error = ErrorOfCurl(code, sink, pretransfer > 0);
        if (code == CURLE_OPERATION_TIMEDOUT && RanOutOfTime(curl, settings_))
            error = DownloadError::TimeLimit;
        if (error == DownloadError::LocalFile) {
            result_.file = FileError{FileFault::CannotWrite, file_->TempPath(), sink.error, 0};
            return GiveUp(error, file_->TargetPath() + " : " + std::strerror(sink.error));
        }
        return GiveUp(error, DetailOfCurl(code, error));
    }
    if (sink.bytes == 0) return GiveUp(DownloadError::Empty);
    return CheckReceived();
}

DownloadResult CHistoryDownload::CompareWithCurrent() {
    if (!file_ || !result_.ok) return result_;
    result_.differing = 0;
    result_.firstDiffering = 0;
    result_.currentDraws = 0;
    result_.newestKnown = 0;
    CDrawReader current(game_, target_, today_ / 10000);
    const bool exists = current.IsOpen() || !(current.Problem().kind == LoadError::Kind::CannotOpen &&
                                              current.Problem().osError == ENOENT);
    if (exists && !current.IsOpen()) {
        const LoadError problem = current.Problem();
        const FileFault fault = problem.kind == LoadError::Kind::Directory    ? FileFault::Directory
                                : problem.kind == LoadError::Kind::NotRegular ? FileFault::NotRegular
                                                                              : FileFault::CannotOpen;
        result_.file = FileError{fault, target_, problem.osError, 0};
        return GiveUp(DownloadError::LocalFile, DescribeFileError(result_.file));
    }
    CDrawReader received(game_, file_->TempPath(), kLastReadYear);
    DrawKey known, got;
    long place = 0;
    bool more = true;
    // The received file must hold every known draw, the same, in the same place.
    while (exists && current.Next(known)) {
        ++place;
        more = more && received.Next(got);
        result_.newestKnown = std::max(result_.newestKnown, known.date);
        if (more && KeepsKnownDraw(known, got)) continue;
        if (result_.differing++ == 0) {
            result_.firstDiffering = place;
            result_.knownDraw = known;
            result_.receivedDraw = more ? got : DrawKey{};
        }
    }
    result_.currentDraws = place;
    if (current.Failed()) {
        result_.file = FileError{FileFault::ReadFailed, target_, current.Problem().osError, 0};
        return GiveUp(DownloadError::LocalFile, DescribeFileError(result_.file));
    }
    // What follows is new, and may not go back before the newest known draw.
    while (more && received.Next(got)) {
        if (got.date < result_.newestKnown) {
            result_.notHistory = NotHistoryCause::OlderThanKnown;
            result_.badDraw = got;
            return GiveUp(DownloadError::NotHistory);
        }
    }
    if (result_.differing > 0) {
        result_.ok = false;
        result_.error = DownloadError::RewritesPast;  // kept: the caller may still commit it
        return result_;
    }
    return result_;
}

DownloadResult CHistoryDownload::Commit() {
    if (!file_ || (!result_.ok && result_.error != DownloadError::RewritesPast)) return result_;
    try {
        file_->KeepPrevious();
        file_->Commit();
    } catch (const CFileException& e) {
        file_.reset();
        result_.ok = false;
        result_.error = DownloadError::LocalFile;
        result_.detail = e.what();
        result_.file = e.Error();
        return result_;
    }
    file_.reset();
    result_.ok = true;
    result_.error = DownloadError::None;
    return result_;
}

DownloadResult DownloadHistoryFile(const Game& game, const FtpSettings& settings,
                                   const std::string& targetPath, bool allowRewrite, const LockWait& wait) {
    CHistoryDownload download(game, settings, targetPath, TodayKey());
    DownloadResult result = download.Fetch();
    if (!result.ok) return result;
    // The checks against the file in place and the replacement, under the one lock.
    CHistoryLock lock(download.TargetPath());
    if (Result<void, FileError> locked = TakeLock(lock, wait); !locked) {
        result.ok = false;
        result.file = locked.error();
        result.error = locked.error().fault == FileFault::Busy        ? DownloadError::Busy
                       : locked.error().fault == FileFault::Cancelled ? DownloadError::Cancelled
                                                                      : DownloadError::LocalFile;
        result.detail = DescribeFileError(locked.error());
        return result;
    }
    result = download.CompareWithCurrent();
    if (result.ok || (allowRewrite && result.error == DownloadError::RewritesPast)) return download.Commit();
    return result;
}

FtpSettings ReadFtpSettings(IProfile& profile) {
    FtpSettings settings;
    settings.host = profile.GetProfileString("FTP", "FtpHost");
    settings.user = profile.GetProfileString("FTP", "FtpUser");
    std::string tls = profile.GetProfileString("FTP", "FtpTls");
    for (char& c : tls) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A value we do not know never lowers the protection asked for.
    if (tls.empty() || tls == "try")
        settings.tls = FtpTls::Try;
    else if (tls == "off")
        settings.tls = FtpTls::Off;
    else
        settings.tls = FtpTls::Require;
    settings.caFile = profile.GetProfileString("FTP", "FtpCaFile");
    // A bound that is not a positive number keeps its default.
    settings.maxBytes = PositiveProfileValue(profile, "FTP", "FtpMaxBytes", settings.maxBytes);
    settings.lowSpeedSeconds =
        PositiveProfileValue(profile, "FTP", "FtpLowSpeedSeconds", settings.lowSpeedSeconds);
    settings.connectTimeout =
        PositiveProfileValue(profile, "FTP", "FtpConnectTimeout", settings.connectTimeout);
    settings.maxSeconds = PositiveProfileValue(profile, "FTP", "FtpMaxSeconds", settings.maxSeconds);
    return settings;
}

std::string FtpPasswordFromEnvironment() {
    const char* value = std::getenv("TIRELUNE_FTP_PASSWORD");
    return value ? value : "";
}

std::string HistoryTargetPath(IProfile& profile, const Game& game) {
    return AbsolutePath(HistoryFileName(profile, game));
}

std::string AbsolutePath(const std::string& fileName) {
    std::filesystem::path name(fileName);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    return ec ? name.string() : absolute.string();
}

std::string RemoteHistoryName(const Game& game) {
    std::string name(game.defaultHistoryName);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
