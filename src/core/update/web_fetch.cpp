/*
 * Downloads one archive into memory with libcurl and maps each failure to a FetchError kind.
 * FetchArchive checks the address, configures the handle and runs the transfer. Meanwhile curl
 * passes each block to Receive, which fills a Sink on FetchArchive's stack. When the transfer
 * fails, KindOfCurl combines curl's code with that Sink and the timings to name the cause. The
 * bytes are handed out only once they look like a zip.
 */
#include "core/update/web_fetch.h"

#include <cerrno>
#include <cstdlib>
#include <type_traits>

#include "base/profile.h"
#include "core/update/curl_session.h"
#include "core/update/operator_archive.h"

namespace {

// FetchArchive initialises this by position, so the order of the first three members matters.
// progress may be null.
struct Sink {
    std::string bytes;
    DownloadProgress* progress;
    long long maxBytes;
    bool tooLarge = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // A server that gives no length, or a false one, is stopped here.
    if (static_cast<long long>(sink->bytes.size() + n) > sink->maxBytes) {
        // Returning fewer bytes than were offered makes curl stop with CURLE_WRITE_ERROR, and this
        // flag tells KindOfCurl that size was the reason. With maxBytes 100 and 90 held, a block
        // of 10 is kept and one of 11 is refused whole.
        sink->tooLarge = true;
        return 0;
    }
    sink->bytes.append(data, n);
    if (sink->progress) sink->progress->received = static_cast<long long>(sink->bytes.size());
    return n;
}

bool IsHttps(const std::string& url) {
    static const std::string scheme = "https://";
    // The scheme alone is refused: at least one character must follow it.
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    // No text that curl would read past the address.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

FetchError::Kind KindOfCurl(CURLcode code, const Sink& sink, bool transferStarted, double elapsed,
                            const WebSettings& settings) {
    using Kind = FetchError::Kind;
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return Kind::HostNotFound;
        case CURLE_COULDNT_CONNECT:
            return Kind::ConnectionRefused;
        // The half second absorbs a timeout that fires slightly early: with maxSeconds 600, one
        // reported at 599.6 s gives 600.1 and counts as TooLong.
        case CURLE_OPERATION_TIMEDOUT:
            // Three bounds give this code: told apart by when it came.
            if (elapsed + 0.5 >= static_cast<double>(settings.maxSeconds)) return Kind::TooLong;
            // A connection that was ready for the transfer and then stalled is TooSlow even if no
            // byte came; ServerSilent is left for one that never got that far.
            return transferStarted || !sink.bytes.empty() ? Kind::TooSlow : Kind::ServerSilent;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
            return Kind::TlsFailed;
        case CURLE_SSL_CACERT_BADFILE:
            return Kind::CaFileUnreadable;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Kind::InsecureRedirect;  // the address itself was checked before
        case CURLE_HTTP_RETURNED_ERROR:
            return Kind::HttpStatus;
        case CURLE_FILESIZE_EXCEEDED:
            return Kind::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK:
            return Kind::Cancelled;
        case CURLE_WRITE_ERROR:
            if (sink.tooLarge) return Kind::TooLarge;
            return Kind::Broken;
        default:
            return Kind::Broken;
    }
}

// curl leaves a string null when it has none, such as a missing content type, and a std::string
// must not be built from null.
const char* Text(const char* s) {
    return s ? s : "";
}

}  // namespace

bool AddressMayHaveMoved(const FetchError& error) {
    return (error.kind == FetchError::Kind::HttpStatus && (error.status == 404 || error.status == 410)) ||
           error.kind == FetchError::Kind::NotZip;
}

Result<std::string, FetchError> FetchArchive(const std::string& url, const WebSettings& settings,
                                             DownloadProgress* progress) {
    using Kind = FetchError::Kind;
    // Filled in step by step and shared by all failure paths. Its kind starts as Broken, so the
    // early returns that set only detail report Broken.
    FetchError error;
    error.url = url;
    // Copies just the TransferBounds part of settings, so that the error carries the limits that
    // applied.
    static_cast<TransferBounds&>(error) = settings;
    if (!IsHttps(url)) {
        error.kind = Kind::BadAddress;
        return Fail(error);
    }
    InitCurlOnce();
    EasyHandle easy;
    if (!easy.curl) {
        error.detail = curl_easy_strerror(CURLE_FAILED_INIT);
        return Fail(error);
    }
    CURL* curl = easy.curl;
    Sink sink{{}, progress, settings.maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Both from libcurl 7.85 (Debian 12 has 7.88): an older library, loaded at run time, would
    // follow a redirect to plain HTTP, so it fetches nothing.
    if (curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https") != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https") != CURLE_OK) {
        error.detail = std::string("libcurl ") + Text(curl_version_info(CURLVERSION_NOW)->version) +
                       " cannot keep redirects to https:// (7.85 or later needed)";
        return Fail(error);
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect ends the transfer with a code that KindOfCurl has no case for, hence
    // Broken.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    // Makes a status of 400 or above a curl failure, so an error page's body is not taken for the
    // archive.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tirelune/" TIRELUNE_VERSION);
    SetTransferBounds(curl, settings);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    // curl keeps this address, not a copy, so sink must outlive curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    WatchProgress(curl, progress);
    const CURLcode code = curl_easy_perform(curl);

    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &error.status);
    // The strings that getinfo returns belong to the handle, so they are copied into error before
    // easy goes out of scope.
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    if (Text(effective) != url) error.finalUrl = Text(effective);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    error.contentType = Text(type);
    if (code != CURLE_OK) {
        error.curlCode = code;
        // Both times are in microseconds: a total of 2500000 becomes 2.5 s for KindOfCurl.
        curl_off_t pretransfer = 0, total = 0;
        curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &total);
        error.kind = KindOfCurl(code, sink, pretransfer > 0, static_cast<double>(total) / 1e6, settings);
        if (error.kind == Kind::InsecureRedirect) {
            char* next = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
            // Once curl follows, the refused address is the effective one.
            error.detail = next ? next : Text(effective);
        } else if (error.kind == Kind::Broken || error.kind == Kind::TlsFailed) {
            error.detail = curl_easy_strerror(code);
        }
        return Fail(error);
    }
    if (!LooksLikeZip(sink.bytes)) {
        error.kind = Kind::NotZip;
        return Fail(error);
    }
    // A member is not moved implicitly on return; without the move the whole archive would be
    // copied.
    return std::move(sink.bytes);
}

WebSettings ReadWebSettings(IProfile& profile) {
    WebSettings settings;
    static_cast<TransferBounds&>(settings) = ReadTransferBounds(profile, "WEB", "");
    const std::string url = profile.GetProfileString("WEB", "LotoArchiveUrl");
    // An empty entry keeps the built-in address, whereas an empty CaFile is stored as it is and
    // leaves curl's own certificate store in use.
    if (!url.empty()) settings.archiveUrl = url;
    settings.caFile = profile.GetProfileString("WEB", "CaFile");
    return settings;
}
