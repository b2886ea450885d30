#include "core/update/download.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/dates.h"
#include "base/profile.h"
#include "base/replace_file.h"
#include "base/services.h"
#include "core/history/history.h"
#include "core/update/curl_session.h"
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

DownloadFault FaultOfCurl(CURLcode code, const Sink& sink, bool transferStarted) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return DownloadFault::HostNotFound;
        case CURLE_COULDNT_CONNECT:
            return DownloadFault::ConnectionRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return transferStarted || sink.bytes > 0 ? DownloadFault::TooSlow : DownloadFault::ServerSilent;
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return DownloadFault::ServerSilent;
        case CURLE_USE_SSL_FAILED:
            return DownloadFault::TlsRefused;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return DownloadFault::TlsFailed;
        case CURLE_LOGIN_DENIED:
            return DownloadFault::LoginRefused;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_REMOTE_ACCESS_DENIED:
            return DownloadFault::NoRemoteFile;
        case CURLE_FILESIZE_EXCEEDED:
            return DownloadFault::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK:
            return DownloadFault::Cancelled;
        case CURLE_WRITE_ERROR:
            if (sink.tooLarge) return DownloadFault::TooLarge;
            if (sink.error) return DownloadFault::LocalFile;
            if (sink.progress && sink.progress->cancel) return DownloadFault::Cancelled;
            return DownloadFault::Broken;
        default:
            return DownloadFault::Broken;
    }
}

// What the result tells beside its error: curl's own words for a broken transfer, the
// setting at fault for an unreadable certificate authority.
std::string DetailOfCurl(CURLcode code, DownloadFault fault) {
    if (fault == DownloadFault::Broken) return curl_easy_strerror(code);
    if (fault == DownloadFault::TlsFailed && code == CURLE_SSL_CACERT_BADFILE) return "FtpCaFile";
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
    SetTransferBounds(curl, settings);
    // FTP's own waits: for the server's connection in active mode, and for each reply.
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, settings.connectTimeout * 1000);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, settings.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    WatchProgress(curl, sink->progress);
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

DownloadFigures StartFigures(const FtpSettings& settings) {
    DownloadFigures figures;
    figures.host = settings.host;
    figures.password = !settings.user.empty();
    static_cast<TransferBounds&>(figures) = settings;
    return figures;
}

DownloadError FailureOf(const DownloadFigures& figures, DownloadFault kind, std::string detail = {}) {
    DownloadError error;
    static_cast<DownloadFigures&>(error) = figures;
    error.kind = kind;
    error.detail = std::move(detail);
    return error;
}

// A transfer curl gave up, in our kinds.
DownloadError FailureOfCurl(const DownloadFigures& figures, CURL* curl, CURLcode code, const Sink& sink,
                            bool transferStarted, const FtpSettings& settings) {
    DownloadFault fault = FaultOfCurl(code, sink, transferStarted);
    if (code == CURLE_OPERATION_TIMEDOUT && RanOutOfTime(curl, settings)) fault = DownloadFault::TimeLimit;
    DownloadError error = FailureOf(figures, fault, DetailOfCurl(code, fault));
    error.curlCode = code;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &error.responseCode);
    return error;
}

// What can be told before any connection.
Result<void, DownloadError> CheckSettings(const FtpSettings& settings, const DownloadFigures& figures) {
    if (settings.host.empty()) return Fail(FailureOf(figures, DownloadFault::NoServer));
    if (const HostProblem problem = CheckHost(settings.host); problem != HostProblem::None) {
        DownloadError error = FailureOf(figures, DownloadFault::BadSettings, "FtpHost");
        error.hostProblem = problem;
        return Fail(std::move(error));
    }
    if (HasControlCharacter(settings.user) || HasControlCharacter(settings.password))
        return Fail(FailureOf(figures, DownloadFault::BadSettings, "account"));
    return {};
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
    DownloadFigures figures = StartFigures(settings);
    if (Result<void, DownloadError> checked = CheckSettings(settings, figures); !checked)
        return Fail(checked.error());
    InitCurlOnce();
    EasyHandle easy;
    if (!easy.curl) return Fail(FailureOf(figures, DownloadFault::Broken));
    Sink sink{nullptr, progress, settings.maxBytes};
    const curl_usessl useSsl =
        SetUpSession(easy.curl, settings, "ftp://" + settings.host + "/%2FLOTO", &sink);
    // Login and SIZE of the file, nothing transferred.
    curl_easy_setopt(easy.curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(easy.curl);
    figures.usedTls = useSsl == CURLUSESSL_ALL;
    if (code != CURLE_OK) return Fail(FailureOfCurl(figures, easy.curl, code, sink, false, settings));
    curl_off_t size = -1;
    curl_easy_getinfo(easy.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    figures.bytes = size > 0 ? size : 0;
    return figures;
}

CHistoryDownload::CHistoryDownload(const Game& game, FtpSettings settings, std::string targetPath,
                                   std::int32_t today)
    : game_(game),
      settings_(std::move(settings)),
      target_(std::move(targetPath)),
      today_(today),
      state_(Fail(FailureOf({}, DownloadFault::Broken))) {}

CHistoryDownload::~CHistoryDownload() = default;

DownloadError CHistoryDownload::Failure(DownloadFault kind, std::string detail) const {
    return FailureOf(figures_, kind, std::move(detail));
}

DownloadResult CHistoryDownload::GiveUp(DownloadError error) {
    file_.reset();
    state_ = Fail(std::move(error));
    return state_;
}

Result<void, DownloadError> CHistoryDownload::PrepareTarget() {
    try {
        // Refuses at once a target that is no regular file (a FIFO, a device, a folder, a
        // broken link); a link's target is what is replaced.
        file_ = std::make_unique<CReplacementFile>(target_);
    } catch (const CFileException& e) {
        DownloadError error = Failure(DownloadFault::LocalFile);
        error.file = e.Error();
        return Fail(std::move(error));
    }
    target_ = file_->TargetPath();
    CReplacementFile::RemoveStale(target_);
    return {};
}

DownloadResult CHistoryDownload::CheckReceived() {
    // By the loader's rules, streamed: a line of any length costs one block of memory. Years
    // after this one are read too, to be refused as draws after today.
    CDrawReader received(game_, file_->TempPath(), kLastReadYear);
    long draws = 0;
    DrawKey draw;
    std::optional<DrawKey> future;
    while (received.Next(draw)) {
        ++draws;
        if (draw.date > today_ && !future) future = draw;
    }
    figures_.draws = draws;
    if (!received.IsOpen() || received.Failed()) {
        DownloadError error = Failure(DownloadFault::LocalFile);
        error.file = FileError{FileFault::ReadFailed, file_->TempPath(), received.Problem().osError, 0};
        return GiveUp(std::move(error));
    }
    if (future || draws == 0) {
        DownloadError error = Failure(DownloadFault::NotHistory);
        if (future) {
            error.notHistory = NotHistoryCause::FutureDraw;
            error.badDraw = *future;
        }
        return GiveUp(std::move(error));
    }
    if (!received.EndsWithLineEnd()) return GiveUp(Failure(DownloadFault::Truncated));
    state_ = figures_;
    return state_;
}

DownloadResult CHistoryDownload::Fetch(DownloadProgress* progress) {
    figures_ = StartFigures(settings_);
    if (Result<void, DownloadError> checked = CheckSettings(settings_, figures_); !checked)
        return GiveUp(checked.error());
    if (Result<void, DownloadError> prepared = PrepareTarget(); !prepared) return GiveUp(prepared.error());

    // The URL holds no account: user and password go to curl apart, so no text of theirs can
    // change the address.
    const std::string url = "ftp://" + settings_.host + "/%2F" + RemoteHistoryName(game_);
    InitCurlOnce();
    EasyHandle easy;
    if (!easy.curl) return GiveUp(Failure(DownloadFault::Broken));
    CURL* curl = easy.curl;
    Sink sink{file_.get(), progress, settings_.maxBytes};
    const curl_usessl useSsl = SetUpSession(curl, settings_, url, &sink);
    const CURLcode code = curl_easy_perform(curl);
    figures_.bytes = sink.bytes;
    figures_.usedTls = useSsl == CURLUSESSL_ALL;
    if (code != CURLE_OK) {
        // Not CURLOPT_ERRORBUFFER: in active mode curl 7.88 leaves an unrelated text there.
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        DownloadError error = FailureOfCurl(figures_, curl, code, sink, pretransfer > 0, settings_);
        if (error.kind == DownloadFault::LocalFile) {
            error.file = FileError{FileFault::CannotWrite, file_->TempPath(), sink.error, 0};
        }
        return GiveUp(std::move(error));
    }
    if (sink.bytes == 0) return GiveUp(Failure(DownloadFault::Empty));
    return CheckReceived();
}

DownloadResult CHistoryDownload::CompareWithCurrent() {
    if (!file_ || !state_) return state_;
    figures_.currentDraws = 0;
    CDrawReader current(game_, target_, today_ / 10000);
    const bool exists = current.IsOpen() || !(current.Problem().kind == LoadError::Kind::CannotOpen &&
                                              current.Problem().osError == ENOENT);
    auto unreadable = [this](FileFault fault, int osError) {
        DownloadError error = Failure(DownloadFault::LocalFile);
        error.file = FileError{fault, target_, osError, 0};
        return GiveUp(std::move(error));
    };
    if (exists && !current.IsOpen()) {
        const LoadError problem = current.Problem();
        return unreadable(problem.kind == LoadError::Kind::Directory    ? FileFault::Directory
                          : problem.kind == LoadError::Kind::NotRegular ? FileFault::NotRegular
                                                                        : FileFault::CannotOpen,
                          problem.osError);
    }
    CDrawReader received(game_, file_->TempPath(), kLastReadYear);
    DrawKey known, got;
    long place = 0, differing = 0, firstDiffering = 0;
    DrawKey knownDraw, receivedDraw;
    std::int32_t newestKnown = 0;
    bool more = true;
    // The received file must hold every known draw, the same, in the same place.
    while (exists && current.Next(known)) {
        ++place;
        more = more && received.Next(got);
        newestKnown = std::max(newestKnown, known.date);
        if (more && KeepsKnownDraw(known, got)) continue;
        if (differing++ == 0) {
            firstDiffering = place;
            knownDraw = known;
            receivedDraw = more ? got : DrawKey{};
        }
    }
    figures_.currentDraws = place;
    if (current.Failed()) return unreadable(FileFault::ReadFailed, current.Problem().osError);
    // What follows is new, and may not go back before the newest known draw.
    while (more && received.Next(got)) {
        if (got.date < newestKnown) {
            DownloadError error = Failure(DownloadFault::NotHistory);
            error.notHistory = NotHistoryCause::OlderThanKnown;
            error.badDraw = got;
            return GiveUp(std::move(error));
        }
    }
    if (differing > 0) {
        // Kept: the caller may still commit it.
        DownloadError error = Failure(DownloadFault::RewritesPast);
        error.differing = differing;
        error.firstDiffering = firstDiffering;
        error.knownDraw = knownDraw;
        error.receivedDraw = receivedDraw;
        state_ = Fail(std::move(error));
        return state_;
    }
    state_ = figures_;
    return state_;
}

DownloadResult CHistoryDownload::Commit() {
    if (!file_ || (!state_ && state_.error().kind != DownloadFault::RewritesPast)) return state_;
    try {
        file_->KeepPrevious();
        file_->Commit();
    } catch (const CFileException& e) {
        DownloadError error = Failure(DownloadFault::LocalFile);
        error.file = e.Error();
        return GiveUp(std::move(error));
    }
    file_.reset();
    state_ = figures_;
    return state_;
}

DownloadResult DownloadHistoryFile(const Game& game, const FtpSettings& settings,
                                   const std::string& targetPath, bool allowRewrite, const LockWait& wait) {
    CHistoryDownload download(game, settings, targetPath, TodayKey());
    DownloadResult result = download.Fetch();
    if (!result) return result;
    // The checks against the file in place and the replacement, under the one lock.
    CHistoryLock lock(download.TargetPath());
    if (Result<void, FileError> locked = TakeLock(lock, wait); !locked) {
        const FileFault fault = locked.error().fault;
        DownloadError error = FailureOf(*result, fault == FileFault::Busy        ? DownloadFault::Busy
                                                 : fault == FileFault::Cancelled ? DownloadFault::Cancelled
                                                                                 : DownloadFault::LocalFile);
        error.file = locked.error();
        return Fail(std::move(error));
    }
    result = download.CompareWithCurrent();
    if (result || (allowRewrite && result.error().kind == DownloadFault::RewritesPast))
        return download.Commit();
    return result;
}

FtpSettings ReadFtpSettings(IProfile& profile) {
    FtpSettings settings;
    static_cast<TransferBounds&>(settings) = ReadTransferBounds(profile, "FTP", "Ftp");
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
