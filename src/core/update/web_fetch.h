// The operator's archive fetched over HTTPS, and where its address and bounds come from.
#pragma once

#include <string>

#include "base/result.h"
#include "core/update/transfer.h"

class IProfile;

inline constexpr const char* kDefaultLotoArchiveUrl =
    "https://media.fdj.fr/static-draws/csv/loto/loto_201911.zip";

// The address and the bounds of one fetch.
struct WebSettings : TransferBounds {
    std::string archiveUrl = kDefaultLotoArchiveUrl;
    std::string caFile;  // PEM file of a private certificate authority; empty: the system's
};

// With the bounds in force, for the cause.
struct FetchError : TransferBounds {
    enum class Kind {
        BadAddress,  // not an https:// address
        HostNotFound,
        ConnectionRefused,
        ServerSilent,      // no answer within connectTimeout
        TlsFailed,         // handshake or certificate check failed
        CaFileUnreadable,  // WEB/CaFile cannot be read
        HttpStatus,        // the server answered with an error status (status)
        InsecureRedirect,  // a redirect to an address that is not https:// (detail: it)
        NotZip,            // what came is no zip archive, such as an HTML page (contentType)
        TooLarge,
        TooSlow,  // under lowSpeedBytes a second for lowSpeedSeconds
        TooLong,  // over maxSeconds in all
        Cancelled,
        Broken,  // any other failure (detail: libcurl's words)
    };
    Kind kind = Kind::Broken;
    std::string url;       // the address tried
    std::string finalUrl;  // where the redirects led, when elsewhere
    long status = 0;       // last HTTP status, 0 when none
    std::string contentType;
    std::string detail;
    int curlCode = 0;
};

// A 404 or 410, or a page where the archive should be: the operator may have moved its files.
bool AddressMayHaveMoved(const FetchError& error);

// Fetches url (https:// only, redirects followed to https:// only, certificates verified) into
// memory, within the bounds of settings; the bytes must be a zip archive. progress, when given,
// is updated as bytes arrive and its cancel flag is seen within a second.
Result<std::string, FetchError> FetchArchive(const std::string& url, const WebSettings& settings,
                                             DownloadProgress* progress = nullptr);

// Section WEB: LotoArchiveUrl (default kDefaultLotoArchiveUrl), CaFile, and the bounds MaxBytes,
// LowSpeedSeconds, ConnectTimeout and MaxSeconds; a bound that is not a positive number keeps
// its default.
WebSettings ReadWebSettings(IProfile& profile);
