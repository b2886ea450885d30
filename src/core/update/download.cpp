#include "core/update/download.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <type_traits>

#include "base/dates.h"
#include "base/replace_file.h"
#include "base/services.h"
#include "core/history/history.h"
#include "core/update/draw_line.h"

namespace {

// "name", "name:port", "[v6]" or "[v6]:port", and nothing that could change the URL's path
// or slip credentials into it.
bool IsValidHost(const std::string& host) {
    std::size_t i = 0;
    if (!host.empty() && host[0] == '[') {
        std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return false;
        for (i = 1; i < close; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
                return false;
        i = close + 1;
    } else {
        for (; i < host.size() && host[i] != ':'; ++i)
            if (!std::isalnum(static_cast<unsigned char>(host[i])) && host[i] != '.' && host[i] != '-' &&
                host[i] != '_')
                return false;
        if (i == 0) return false;
    }
    if (i == host.size()) return true;
    if (host[i] != ':' || i + 1 == host.size() || host.size() - i - 1 > 5) return false;
    long port = 0;
    for (++i; i < host.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(host[i]))) return false;
        port = port * 10 + (host[i] - '0');
    }
    return port >= 1 && port <= 65535;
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
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, sink);
    return useSsl;
}

DownloadResult StartResult(const FtpSettings& settings) {
    DownloadResult result;
    result.host = settings.host;
    result.password = !settings.user.empty();
    result.maxBytes = settings.maxBytes;
    result.lowSpeedBytes = settings.lowSpeedBytes;
    result.lowSpeedSeconds = settings.lowSpeedSeconds;
    result.connectTimeout = settings.connectTimeout;
    return result;
}

// What can be told before any connection.
DownloadError CheckSettings(const FtpSettings& settings, std::string& detail) {
    if (settings.host.empty()) return DownloadError::NoServer;
    if (!IsValidHost(settings.host)) {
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

bool IsValidFtpHost(const std::string& host) {
    return IsValidHost(host);
}

DownloadResult CheckFtpServer(const FtpSettings& settings, DownloadProgress* progress) {
    DownloadResult result = StartResult(settings);
    result.error = CheckSettings(settings, result.detail);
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
        result.detail = DetailOfCurl(code, result.error);
        return result;
    }
    curl_off_t size = -1;
    curl_easy_getinfo(easy.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    result.bytes = size > 0 ? size : 0;
    result.ok = true;
    return result;
}

CHistoryDownload::CHistoryDownload(FtpSettings settings, std::string targetPath, int currentYear)
    : settings_(std::move(settings)), target_(std::move(targetPath)), currentYear_(currentYear) {}

CHistoryDownload::~CHistoryDownload() = default;

DownloadResult CHistoryDownload::GiveUp(DownloadError error, std::string detail) {
    file_.reset();
    result_.ok = false;
    result_.error = error;
    result_.detail = std::move(detail);
    return result_;
}

DownloadError CHistoryDownload::PrepareTarget(std::string& detail) {
    CReplacementFile::RemoveStale(target_);
    try {
        file_ = std::make_unique<CReplacementFile>(target_);
    } catch (const CFileException& e) {
        detail = e.what();
        return DownloadError::LocalFile;
    }
    currentDraws_ = CountHistoryDraws(file_->TargetPath(), currentYear_).draws;
    result_.currentDraws = currentDraws_;
    return DownloadError::None;
}

DownloadResult CHistoryDownload::CheckReceived() {
    const HistoryCount received = CountHistoryDraws(file_->TempPath(), currentYear_);
    result_.draws = received.draws;
    if (!received.readable) return GiveUp(DownloadError::LocalFile, file_->TempPath());
    if (received.draws == 0) return GiveUp(DownloadError::NotHistory);
    if (!received.endsWithLineEnd) return GiveUp(DownloadError::Truncated);
    if (received.draws < currentDraws_) {
        result_.error = DownloadError::FewerDraws;  // kept: the caller may still commit it
        return result_;
    }
    result_.ok = true;
    return result_;
}

DownloadResult CHistoryDownload::Fetch(DownloadProgress* progress) {
    result_ = StartResult(settings_);
    std::string detail;
    if (const DownloadError error = CheckSettings(settings_, detail); error != DownloadError::None)
        return GiveUp(error, detail);
    if (const DownloadError error = PrepareTarget(detail); error != DownloadError::None)
        return GiveUp(error, detail);

    // The URL holds no account: user and password go to curl apart, so no text of theirs can
    // change the address.
    const std::string url = "ftp://" + settings_.host + "/%2FLOTO";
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
        const DownloadError error = ErrorOfCurl(code, sink, pretransfer > 0);
        if (error == DownloadError::LocalFile)
            return GiveUp(error, file_->TargetPath() + " : " + std::strerror(sink.error));
        return GiveUp(error, DetailOfCurl(code, error));
    }
    if (sink.bytes == 0) return GiveUp(DownloadError::Empty);
    return CheckReceived();
}

DownloadResult CHistoryDownload::Commit() {
    if (!file_ || (!result_.ok && result_.error != DownloadError::FewerDraws)) return result_;
    try {
        file_->Commit();
    } catch (const CFileException& e) {
        file_.reset();
        result_.ok = false;
        result_.error = DownloadError::LocalFile;
        result_.detail = e.what();
        return result_;
    }
    file_.reset();
    result_.ok = true;
    result_.error = DownloadError::None;
    return result_;
}

DownloadResult DownloadHistoryFile(const FtpSettings& settings, const std::string& targetPath,
                                   bool allowFewer) {
    CHistoryDownload download(settings, targetPath, LocalYear(App().clock->Now()));
    DownloadResult result = download.Fetch();
    if (result.ok || (allowFewer && result.error == DownloadError::FewerDraws)) return download.Commit();
    return result;
}

HistoryCount CountHistoryDraws(const std::string& path, int currentYear) {
    HistoryCount count;
    std::ifstream in(path, std::ios::binary);
    if (!in) return count;
    std::string line;
    bool header = true;
    char last = '\0';
    while (std::getline(in, line)) {
        last = in.eof() ? (line.empty() ? last : line.back()) : '\n';
        if (header) {
            header = false;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsValidDrawLine(line, currentYear)) ++count.draws;
    }
    count.readable = !in.bad();
    count.endsWithLineEnd = last == '\n';
    return count;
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
    auto bound = [&](const char* key, auto& value) {
        const std::string text = profile.GetProfileString("FTP", key);
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(text.c_str(), &end, 10);
        if (!text.empty() && *end == '\0' && errno == 0 && n > 0)
            value = static_cast<std::remove_reference_t<decltype(value)>>(n);
    };
    bound("FtpMaxBytes", settings.maxBytes);
    bound("FtpLowSpeedSeconds", settings.lowSpeedSeconds);
    bound("FtpConnectTimeout", settings.connectTimeout);
    return settings;
}

std::string FtpPasswordFromEnvironment() {
    const char* value = std::getenv("TIRELUNE_FTP_PASSWORD");
    return value ? value : "";
}

std::string HistoryTargetPath() {
    std::filesystem::path name(CHistory::HistoryFileName());
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    return ec ? name.string() : absolute.string();
}
