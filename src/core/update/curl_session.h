// The pieces of a libcurl session that the FTP download and the HTTPS fetch share. Inside
// core/update only: it needs curl's header.
#pragma once

#include <curl/curl.h>

#include "core/update/transfer.h"

void InitCurlOnce();

struct EasyHandle {
    CURL* curl = curl_easy_init();
    EasyHandle() = default;
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;
    ~EasyHandle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

// The bounds on the handle; no signal either, as the transfer runs on any thread.
void SetTransferBounds(CURL* curl, const TransferBounds& bounds);

// progress (may be null) told the total as curl learns it, and its cancel flag seen at least
// once a second, also while nothing arrives.
void WatchProgress(CURL* curl, DownloadProgress* progress);
