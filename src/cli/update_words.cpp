// The companion's words for a failed fetch of the operator's archive, a refused zip and a
// failed update from the operator's site.
#include <cstring>
#include <string>

#include "base/file_exception.h"
#include "cli/cli.h"
#include "core/update/operator_archive.h"
#include "core/update/web_fetch.h"
#include "core/update/web_update.h"

// Which fields of the error are read depends on its kind. The text carries neither the archive's
// address nor a final period, because UpdateErrorText puts the address in front and may add a hint
// behind.
std::string ArchiveFileErrorText(const ArchiveFileError& e) {
    using Kind = ArchiveFileError::Kind;
    // Used by the two size cases, the file itself and an expanded member; e.limit is the limit
    // that was exceeded in either.
    const std::string cap = std::to_string(e.limit);
    switch (e.kind) {
        case Kind::Unreadable:
            return "cannot read: " + std::string(std::strerror(e.osError));
        case Kind::NotRegular:
            return "not a regular file";
        case Kind::FileTooLarge:
            return "larger than " + cap + " bytes";
        // The member is named only when there is one: with member "a.csv" and detail "bad data"
        // the text is "not a readable zip archive (member a.csv): bad data".
        case Kind::Corrupt:
            return std::string("not a readable zip archive") +
                   (e.member.empty() ? "" : " (member " + e.member + ")") + ": " + e.detail;
        case Kind::MemberTooLarge:
            return "member " + e.member + " expands beyond " + cap + " bytes";
        case Kind::PathInName:
            return "member name \"" + e.member + "\" holds a path";
        // In this case detail holds the name of another CSV member, not an explanation as it does
        // for Corrupt.
        case Kind::SeveralCsv:
            return "more than one CSV member (" + e.detail + ", " + e.member + ")";
        case Kind::NoCsv:
            return "the zip archive holds no CSV file";
        case Kind::Encrypted:
            return "member " + e.member + " is encrypted";
    }
    // Reached only by a value that matches no case. A new kind needs its own case above, or its
    // message comes out empty.
    return {};
}

// The limits and times quoted below come from the error itself, not from the settings, so the
// caller that fills a FetchError must also fill the fields its kind uses.
std::string FetchErrorText(const FetchError& e) {
    using Kind = FetchError::Kind;
    // The address in quotes, as most cases embed it; a redirect's target is quoted separately from
    // finalUrl or detail.
    const std::string at = "\"" + e.url + "\"";
    switch (e.kind) {
        case Kind::BadAddress:
            return "the address " + at + " is not an https:// address (LotoArchiveUrl in section [WEB])";
        case Kind::HostNotFound:
            return "the server of " + at + " is not found: the name is unknown";
        case Kind::ConnectionRefused:
            return "the server of " + at + " refuses the connection or cannot be reached";
        case Kind::ServerSilent:
            return "the server of " + at + " does not answer (nothing in " +
                   std::to_string(e.connectTimeout) + " s)";
        case Kind::TlsFailed:
            return "the TLS connection for " + at +
                   " failed: its certificate could not be verified (a private authority goes in CaFile "
                   "of section [WEB]): " +
                   e.detail;
        case Kind::CaFileUnreadable:
            return "the certificate authority file (CaFile of section [WEB]) cannot be read";
        // The redirect is mentioned only when finalUrl is set, so that a 404 from another address
        // is not blamed on the configured one.
        case Kind::HttpStatus:
            return "the server answered " + std::to_string(e.status) + " for " + at +
                   (e.finalUrl.empty() ? "" : " (redirected to \"" + e.finalUrl + "\")");
        // Here detail is the address redirected to, not a description of the failure.
        case Kind::InsecureRedirect:
            return "the server of " + at + " redirects to \"" + e.detail +
                   "\", which is not an https:// address: refused";
        // The redirect and the content type are independent additions; either, both or neither may
        // appear.
        case Kind::NotZip:
            return "what " + at + (e.finalUrl.empty() ? "" : " (redirected to \"" + e.finalUrl + "\")") +
                   " gives is no zip archive" + (e.contentType.empty() ? "" : " (" + e.contentType + ")");
        case Kind::TooLarge:
            return "the file of " + at + " is larger than the " + std::to_string(e.maxBytes) +
                   " bytes allowed (MaxBytes of section [WEB]): the fetch was stopped";
        // Two figures make up this limit: with 100 bytes and 30 seconds it reads "under 100 bytes
        // per second for 30 s". TooLong below is about the total time instead.
        case Kind::TooSlow:
            return "the transfer was too slow (under " + std::to_string(e.lowSpeedBytes) +
                   " bytes per second for " + std::to_string(e.lowSpeedSeconds) + " s) and was abandoned";
        case Kind::TooLong:
            return "the transfer took longer than " + std::to_string(e.maxSeconds) +
                   " s (MaxSeconds of section [WEB]) and was abandoned";
        case Kind::Cancelled:
            return "the fetch was cancelled";
        // The case for failures without wording of their own: libcurl's number is kept next to the
        // detail so that the cause can still be looked up.
        case Kind::Broken:
            return "the fetch of " + at + " failed: " + e.detail + " (libcurl " + std::to_string(e.curlCode) +
                   ")";
    }
    return {};
}

// Nests the texts of the two functions above for fetch and zip errors and words the other kinds
// itself. The cases assign to text instead of returning, because a hint may still be appended
// after the switch.
std::string UpdateErrorText(const UpdateError& e) {
    using Kind = UpdateError::Kind;
    std::string text;
    switch (e.kind) {
        case Kind::Fetch:
            text = FetchErrorText(e.fetch);
            break;
        case Kind::Archive:
            text = "the archive of \"" + e.url + "\": " + ArchiveFileErrorText(e.archive);
            break;
        case Kind::NotThisGame:
            text = "the zip archive of \"" + e.url + "\" holds no archive of this game";
            break;
        // The row's line is preferred over the import's when both exist. No reason is given here;
        // the update command words this kind itself, with the reason, and calls this function for
        // the other kinds.
        case Kind::BadRow:
            text = "the archive of \"" + e.url + "\", line " +
                   std::to_string(e.archiveRow ? e.archiveRow->line : e.import.line) + ", does not import";
            break;
        case Kind::OtherHistory:
            text = "the history file " + e.target + " is not one of this game (its first line: \"" +
                   e.detail + "\")";
            break;
        case Kind::HistoryUnreadable:
            text = "the history file cannot be read: " + DescribeFileError(e.file);
            break;
        // Both versions of the first differing draw are quoted, so the user can judge them before
        // choosing to take the archive's.
        case Kind::PastChanged:
            text = std::to_string(e.differing) +
                   " known draw(s) differ in the operator's archive, the first on " + e.firstDate +
                   " (history: \"" + e.firstKnown + "\", archive: \"" + e.firstReceived +
                   "\"); the history was kept (--allow-rewrite takes the archive's)";
            break;
        case Kind::ChangedMeanwhile:
            text = "the history file " + e.target + " changed during the update; run it again";
            break;
        case Kind::LocalFile:
            text = "the history file could not be written: " + DescribeFileError(e.file);
            break;
    }
    // Decided from the whole error and after the switch, so that the hint can follow any kind of
    // failure. It starts with "; " to continue the sentence already built.
    if (AddressMayHaveMoved(e))
        text +=
            "; the operator's address may have changed: set another as LotoArchiveUrl in section [WEB] of "
            "the settings file";
    return text;
}
