/*
 * Prepares curl handles for limited transfers that can be watched. ReadTransferBounds starts from
 * the default limits and lets profile keys override them, SetTransferBounds puts them on a handle,
 * and WatchProgress installs the callback that links the handle to a DownloadProgress.
 */
#include "core/update/transfer.h"

#include <mutex>

#include "base/profile.h"
#include "core/update/curl_session.h"

TransferBounds ReadTransferBounds(IProfile& profile, const char* section, const std::string& prefix) {
    TransferBounds bounds;
    // The current value is passed as the fallback; a prefix "Ftp" would read the key
    // "FtpMaxBytes".
    bounds.maxBytes = PositiveProfileValue(profile, section, prefix + "MaxBytes", bounds.maxBytes);
    bounds.lowSpeedSeconds =
        PositiveProfileValue(profile, section, prefix + "LowSpeedSeconds", bounds.lowSpeedSeconds);
    bounds.connectTimeout =
        PositiveProfileValue(profile, section, prefix + "ConnectTimeout", bounds.connectTimeout);
    bounds.maxSeconds = PositiveProfileValue(profile, section, prefix + "MaxSeconds", bounds.maxSeconds);
    return bounds;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void SetTransferBounds(CURL* curl, const TransferBounds& bounds) {
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, bounds.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, bounds.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, bounds.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, bounds.maxSeconds);
    // curl_easy_setopt is variadic and converts nothing, so the cast must give the exact type curl
    // expects.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bounds.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

namespace {

int OnProgress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto* progress = static_cast<DownloadProgress*>(user);
    if (!progress) return 0;
    // curl reports 0 while the size is unknown; skipping it keeps a total already learnt.
    if (dltotal > 0) progress->total = dltotal;
    // A nonzero return makes curl abort the transfer.
    return progress->cancel ? 1 : 0;
}

}  // namespace

void WatchProgress(CURL* curl, DownloadProgress* progress) {
    // curl calls no progress function until this option is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, progress);
}
