/*
 * Fetches the history file with libcurl and swaps it into place only once the transfer has
 * succeeded. Host and account texts are checked first, then a replacement file is opened, curl
 * streams each block into it through a callback, and a final commit puts it over the target. Each
 * early return leaves ok false with a cause to show the user. The remaining functions supply the
 * inputs: server settings from the profile, the password from the environment and the absolute
 * target path.
 */
#include "update/download.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "framework/services.h"
#include "history/history.h"
#include "update/draw_line.h"
#include "update/replace_file.h"

namespace {

// "name", "name:port", "[v6]" or "[v6]:port", and nothing that could change the URL's path
// or slip credentials into it.
bool IsValidHost(const std::string& host) {
    // Both branches leave i just past the host name, at the end or on the colon before a port. For
    // "[::1]:21" the bracket closes at 4 and i becomes 5.
    std::size_t i = 0;
    if (!host.empty() && host[0] == '[') {
        std::size_t close = host.find(']');
        // No closing bracket, or nothing between the two.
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
    // Refuses a colon with nothing after it, and more than five digits, which also keeps the sum
    // below from overflowing. "host:99999" passes here and fails the range check at the end.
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
    // Read as unsigned: where char is signed, the bytes of accented UTF-8 letters would be
    // negative and count as control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

struct Sink {
    CReplacementFile* file;
    long bytes = 0;
    int error = 0;  // errno of a failed local write
};

// Called by curl for each block received, perhaps many times per file. The Sink carries the byte
// count and any local error back to DownloadHistoryFile.
size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (!sink->file->Write(data, n)) {
        // Saved at once, since later library calls may overwrite errno.
        sink->error = errno;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->bytes += static_cast<long>(n);
    return n;
}

void InitCurlOnce() {
    // The global setup of curl must run once per process, even if two threads start a download
    // together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees the handle on every return path; curl is null when the handle could not be created.
struct EasyHandle {
    CURL* curl = curl_easy_init();
    ~EasyHandle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

}  // namespace

DownloadResult DownloadHistoryFile(const FtpSettings& settings, const std::string& targetPath) {
    DownloadResult result;
    if (settings.host.empty()) {
        result.cause = "no FTP server is set (FtpHost in section [FTP] of the settings)";
        return result;
    }
    if (!IsValidHost(settings.host)) {
        result.cause = "FtpHost \"" + settings.host + "\" is not a host name with an optional :port";
        return result;
    }
    if (HasControlCharacter(settings.user) || HasControlCharacter(settings.password)) {
        result.cause = "the FTP account name or password holds a control character";
        return result;
    }
    // The URL holds no account: user and password go to curl apart, so no text of theirs can
    // change the address.
    const std::string url = "ftp://" + settings.host + "/%2FLOTO";
    // For messages only. The fetched URL needs %2F, which makes curl start from the server root
    // instead of the login directory.
    const std::string shownUrl = "ftp://" + settings.host + "/LOTO";

    // Opened only after the settings have passed, so a bad host or account never touches the disk.
    // The optional lets construction sit in the try block while the file lives on to the commit.
    std::optional<CReplacementFile> file;
    try {
        file.emplace(targetPath);
    } catch (const CFileException& e) {
        result.cause = e.what();
        return result;
    }

    InitCurlOnce();
    EasyHandle easy;
    if (!easy.curl) {
        result.cause = "the FTP client could not be started";
        return result;
    }
    CURL* curl = easy.curl;
    Sink sink{&*file};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Without a user, curl logs in as anonymous and any password in the settings is ignored.
    if (!settings.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     settings.tls == FtpTls::Require ? CURLUSESSL_ALL
                     : settings.tls == FtpTls::Off   ? CURLUSESSL_NONE
                                                     : CURLUSESSL_TRY);
    // Binary mode, so line ends arrive unchanged.
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // Active mode: the server opens the data connection back to us, and "-" lets curl choose the
    // local address. The accept timeout below limits the wait for that connection.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // A dead or stalled server must not hang the program.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, 15000L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    // Together with the next line: less than 1 byte per second for 30 seconds ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    // Keeps curl from using signals for its timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    CURLcode code = curl_easy_perform(curl);
    // Read before the result is tested, because the failure text quotes it too.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.responseCode);
    if (code != CURLE_OK) {
        // Not CURLOPT_ERRORBUFFER: in active mode curl 7.88 leaves an unrelated text there.
        result.curlCode = code;
        // A failed local write is reported with the file and the system's reason, not as a server
        // error. If errno was zero, curl's own text is used.
        if (code == CURLE_WRITE_ERROR && sink.error) {
            result.cause = file->TargetPath() + ": cannot write: " + std::strerror(sink.error);
        } else {
            result.cause = shownUrl + ": " + curl_easy_strerror(code);
            if (result.responseCode)
                result.cause += " (server reply " + std::to_string(result.responseCode) + ")";
        }
        return result;
    }
    // Reached only after curl reported success, so a broken transfer never replaces the target.
    // The commit itself can still fail and then gives its own cause.
    try {
        file->Commit();
    } catch (const CFileException& e) {
        result.cause = e.what();
        return result;
    }
    result.ok = true;
    result.bytes = sink.bytes;
    return result;
}

FtpSettings ReadFtpSettings(IProfile& profile) {
    FtpSettings settings;
    settings.host = profile.GetProfileString("FTP", "FtpHost");
    settings.user = profile.GetProfileString("FTP", "FtpUser");
    std::string tls = profile.GetProfileString("FTP", "FtpTls");
    // Lets "OFF" or "Try" match in any case. A misspelt "of" ends up as Require.
    for (char& c : tls) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A value we do not know never lowers the protection asked for.
    if (tls.empty() || tls == "try")
        settings.tls = FtpTls::Try;
    else if (tls == "off")
        settings.tls = FtpTls::Off;
    else
        settings.tls = FtpTls::Require;
    return settings;
}

std::string FtpPasswordFromEnvironment() {
    const char* value = std::getenv("TIRELUNE_FTP_PASSWORD");
    // getenv gives null for an unset variable, which must not reach std::string.
    return value ? value : "";
}

std::string HistoryTargetPath() {
    std::filesystem::path name(CHistory::HistoryFileName());
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    // If the path cannot be made absolute, the bare name is returned and nothing is thrown.
    return ec ? name.string() : absolute.string();
}
