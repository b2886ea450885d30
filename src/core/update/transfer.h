// What the FTP download and the HTTPS fetch share: the bounds of a transfer, where they come
// from, and the progress another thread may watch and cancel.
#pragma once

#include <atomic>
#include <string>

class IProfile;

// A dead, silent or trickling server must not hold the program.
struct TransferBounds {
    long long maxBytes = 64LL * 1024 * 1024;
    long lowSpeedBytes = 1024;  // per second, ...
    long lowSpeedSeconds = 30;  // ... over this long, or the transfer is abandoned
    long connectTimeout = 30;   // seconds for the server to answer
    long maxSeconds = 600;      // for the whole transfer, however steady, redirects included
};

// The keys <prefix>MaxBytes, <prefix>LowSpeedSeconds, <prefix>ConnectTimeout and
// <prefix>MaxSeconds of section; a bound that is not a positive number keeps its default.
TransferBounds ReadTransferBounds(IProfile& profile, const char* section, const std::string& prefix);

// Shared between the transfer and whoever watches it (another thread may read and cancel).
struct DownloadProgress {
    std::atomic<long long> received{0};
    std::atomic<long long> total{0};  // 0 while unknown (the server gave no size)
    std::atomic<bool> cancel{false};
};
