// The history brought up to date from the operator's archive on its web site: the archive
// fetched, its CSV member imported by the game's own import, and the draws after the newest
// known one added. A past that the archive tells otherwise is never rewritten without being
// asked for, and the file replaced stays beside the history as "<name>.bak".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/history_lock.h"
#include "base/result.h"
#include "core/update/archive_import.h"
#include "core/update/download.h"
#include "core/update/import.h"
#include "core/update/operator_archive.h"
#include "core/update/web_fetch.h"

struct UpdateError {
    enum class Kind {
        Fetch,              // fetch: the transfer failed
        Archive,            // archive: the zip was refused
        NotThisGame,        // the zip's CSV is no archive of this game (import: why)
        BadRow,             // the archive does not import (import: where and why)
        OtherHistory,       // the history file is not one of this game (detail: its first line)
        HistoryUnreadable,  // the history file cannot be read (file)
        PastChanged,        // the archive tells known draws otherwise (differing, first...)
        ChangedMeanwhile,   // the history file changed between the fetch and the write
        LocalFile,          // the history's lock or its writing failed (file)
    };
    Kind kind = Kind::Fetch;
    std::string url;     // the address tried
    std::string target;  // the history file
    FetchError fetch;
    ArchiveFileError archive;
    FileError file;
    ImportError import;                      // the 6/49 game's import
    std::optional<ArchiveError> archiveRow;  // the game since 2008's, for NotThisGame and BadRow
    std::string detail;
    long differing = 0;
    std::string firstDate;      // the first draw that differs, DD/MM/YYYY
    std::string firstKnown;     // its line in the history file, empty when it lacks it
    std::string firstReceived;  // its line from the archive, empty when the archive lacks it
};

// What the update needs of a game: its import, and how to read its history's draw lines.
struct ArchiveGame {
    // The history text (header line, draws oldest first, CR LF) of the operator's CSV text;
    // false with error's kind (NotThisGame or BadRow) and cause set when it does not import.
    std::function<bool(std::string_view csv, const std::string& name, std::string& history,
                       UpdateError& error)>
        convert;
    // The key that orders a draw line and names its draw, such as "19760519;1"; empty for a
    // line that is no draw of the game.
    std::function<std::string(std::string_view line)> drawKey;
    // The date of a key, DD/MM/YYYY.
    std::function<std::string(const std::string& key)> keyDate;
};

// The 6/49 game's import and history lines.
ArchiveGame Loto1976Archive(int currentYear);
// The game since 2008's: the merging import of its archives, its history's draw lines.
ArchiveGame Loto2008Archive(int currentYear);

// A 404, a page or a zip without this game's archive where the archive should be: the
// operator may have moved its files, and another address may be set.
bool AddressMayHaveMoved(const UpdateError& error);

struct UpdateSummary {
    long added = 0;          // draws after the newest known one
    long total = 0;          // draws of the history once written
    std::string newestDate;  // DD/MM/YYYY of the newest draw once written; empty when none
    long differing = 0;      // known draws the archive tells otherwise
    std::string firstDate, firstKnown, firstReceived;  // the first of them, as in UpdateError
    bool written = false;                              // the history file was replaced
    std::string backup;                                // the previous file kept, when one was
    bool UpToDate() const { return added == 0 && differing == 0; }
};

// One update: Prepare() fetches and imports the archive and compares it with the history,
// writing nothing; Commit() writes the history extended (or, with allowRewrite, the past
// as the archive tells it) and keeps the old file as .bak.
class CWebUpdate {
public:
    CWebUpdate(ArchiveGame game, WebSettings settings, std::string targetPath);

    // May run on any thread; progress as for FetchArchive. A changed past is no failure here:
    // the summary says how many draws differ, for the caller to ask.
    Result<UpdateSummary, UpdateError> Prepare(DownloadProgress* progress = nullptr);
    // Fails with PastChanged when draws differ and allowRewrite is false. Up to date: writes
    // nothing and succeeds. Writes under the history's lock, waiting for it as wait says; the
    // file replaced is kept as "<name>.bak".
    Result<UpdateSummary, UpdateError> Commit(bool allowRewrite, const LockWait& wait = {});

    // The steps of Prepare after the fetch, for archive bytes obtained otherwise.
    Result<UpdateSummary, UpdateError> PrepareFromZip(const std::string& zipBytes);

private:
    UpdateError Error(UpdateError::Kind kind) const;

    ArchiveGame game_;
    WebSettings settings_;
    std::string target_;
    bool prepared_ = false;
    std::string current_;  // the history file's bytes as compared
    bool currentExists_ = false;
    std::string extended_;   // the history with the new draws after the known ones
    std::string rewritten_;  // the history with the archive's past
    UpdateSummary summary_;
    long rewrittenTotal_ = 0;
    std::string rewrittenNewest_;
};

// Fetch, compare and commit in one go, for the companion.
Result<UpdateSummary, UpdateError> UpdateFromWeb(const ArchiveGame& game, const WebSettings& settings,
                                                 const std::string& targetPath, bool allowRewrite,
                                                 DownloadProgress* progress = nullptr,
                                                 const LockWait& wait = {});
