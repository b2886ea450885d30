/*
 * Brings a draw history file in line with an operator's archive in two stages. PrepareFromZip
 * converts the archive to history text, splits it and the current file into keyed draws, and
 * compares the two by key. It leaves in the object the bytes it compared against and up to two
 * candidate texts, one extended and one rewritten. Commit then writes one of them, provided the
 * file still holds those bytes. What is specific to a game sits in the functions of ArchiveGame,
 * whose keys must sort as text in date order.
 */
#include "core/update/web_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "base/replace_file.h"
#include "base/text.h"
#include "core/history/history.h"

namespace {

// Lines without their ends; CR LF, LF and a lone CR all end a line, as for the loader.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into text, which must outlive them. An empty line gives an empty view, but a
    // final line end adds none: "a\r\n\r\nb" gives "a", "" and "b".
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The key is owned, but line is a view into the text that was split, so that text must stay
// unchanged while draws are in use.
struct Draw {
    std::string key;
    std::string_view line;
};

// The draw lines after the header, in the file's order.
std::vector<Draw> Draws(const std::vector<std::string_view>& lines, const ArchiveGame& game) {
    std::vector<Draw> draws;
    // Starts at 1 to pass over the header. Lines for which drawKey gives an empty key are dropped,
    // so they count in no total.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (std::string key = game.drawKey(lines[i]); !key.empty())
            draws.push_back({std::move(key), lines[i]});
    return draws;
}

// The history's bytes, or none and exists false when there is no file yet. A history of a
// million draws takes 40 MB: the bound is far past that.
Result<void, FileError> ReadHistory(const std::string& path, std::string& bytes, bool& exists) {
    struct stat st {};
    bytes.clear();
    // Only ENOENT means that there is no history yet. Any other stat failure, such as a denied
    // directory, goes on to the read and is reported there; taken as absent, an existing history
    // would look empty.
    exists = ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
    if (!exists) return {};
    Result<std::string, FileError> read = ReadRegularFile(path, std::size_t{1} << 30);
    if (!read) return Fail(read.error());
    bytes = std::move(*read);
    return {};
}

}  // namespace

ArchiveGame Loto1976Archive(int currentYear) {
    ArchiveGame game;
    game.convert = [](std::string_view csv, const std::string&, std::string& history, UpdateError& error) {
        const ImportResult imported = ConvertOperatorArchive(kLoto1976, csv, history);
        if (imported) return true;
        const ImportFailure why = imported.error().kind;
        // A missing column or an empty text suggests the wrong file altogether; any other failure
        // is put down to a row.
        error.kind = why == ImportFailure::NoColumn || why == ImportFailure::Empty
                         ? UpdateError::Kind::NotThisGame
                         : UpdateError::Kind::BadRow;
        error.import = imported.error();
        return false;
    };
    game.drawKey = [currentYear](std::string_view line) -> std::string {
        // The validity check comes first because fields 1 and 2 are then read without a bounds
        // check.
        if (!IsValidDrawLine(kLoto1976, line, currentYear)) return {};
        const std::vector<std::string_view> fields = Split(line, ';');
        return std::string(fields[1]) + ";" + std::string(fields[2]);
    };
    game.keyDate = [](const std::string& key) {
        // Cuts YYYYMMDD out of the front of the key: "19760519;1" gives "19/05/1976". A shorter
        // key is returned unchanged, since substr throws when it starts past the end.
        return key.size() < 8 ? key : key.substr(6, 2) + "/" + key.substr(4, 2) + "/" + key.substr(0, 4);
    };
    return game;
}

ArchiveGame Loto2008Archive(int currentYear) {
    ArchiveGame game;
    game.convert = [](std::string_view csv, const std::string& name, std::string& history,
                      UpdateError& error) {
        using AK = ArchiveError::Kind;
        const LotoGame wanted = LotoGame::Game2008;
        // The lambda is called at once so that a failure to read and a failure to merge end in the
        // same result and are classified in one place below.
        Result<MergedHistory, ArchiveError> merged = [&]() -> Result<MergedHistory, ArchiveError> {
            Result<OperatorArchive, ArchiveError> read = ReadOperatorArchive(csv, name);
            if (!read) return Fail(read.error());
            return MergeArchives({std::move(*read)}, &wanted);
        }();
        if (merged) {
            history = std::move(merged->text);
            return true;
        }
        const AK why = merged.error().kind;
        error.kind = why == AK::UnknownHeader || why == AK::Empty || why == AK::OtherGame
                         ? UpdateError::Kind::NotThisGame
                         : UpdateError::Kind::BadRow;
        error.archiveRow = merged.error();
        return false;
    };
    // One draw a day: the date orders and names it.
    game.drawKey = [currentYear](std::string_view line) -> std::string {
        const std::optional<FullDraw2008> draw = ParseDraw2008Line(line, currentYear);
        if (!draw) return {};
        // keyDate reads this number as YYYYMMDD, so 20081006 becomes "06/10/2008". With eight
        // digits throughout, text order is also date order.
        return std::to_string(draw->draw.day);
    };
    game.keyDate = [](const std::string& key) {
        return key.size() < 8 ? key : key.substr(6, 2) + "/" + key.substr(4, 2) + "/" + key.substr(0, 4);
    };
    return game;
}

bool AddressMayHaveMoved(const UpdateError& e) {
    // The inner call picks the FetchError overload. Of the zip refusals, only an archive without a
    // CSV counts.
    return (e.kind == UpdateError::Kind::Fetch && AddressMayHaveMoved(e.fetch)) ||
           e.kind == UpdateError::Kind::NotThisGame ||
           (e.kind == UpdateError::Kind::Archive && e.archive.kind == ArchiveFileError::Kind::NoCsv);
}

CWebUpdate::CWebUpdate(ArchiveGame game, WebSettings settings, std::string targetPath)
    : game_(std::move(game)), settings_(std::move(settings)), target_(std::move(targetPath)) {}

// Fills in what all errors of this class share; the caller adds the cause that goes with the kind.
UpdateError CWebUpdate::Error(UpdateError::Kind kind) const {
    UpdateError error;
    error.kind = kind;
    error.url = settings_.archiveUrl;
    error.target = target_;
    return error;
}

Result<UpdateSummary, UpdateError> CWebUpdate::Prepare(DownloadProgress* progress) {
    // Cleared before the fetch, so that after a failed Prepare a Commit cannot write the result of
    // an earlier one.
    prepared_ = false;
    Result<std::string, FetchError> fetched = FetchArchive(settings_.archiveUrl, settings_, progress);
    if (!fetched) {
        UpdateError error = Error(UpdateError::Kind::Fetch);
        error.fetch = fetched.error();
        return Fail(error);
    }
    return PrepareFromZip(*fetched);
}

Result<UpdateSummary, UpdateError> CWebUpdate::PrepareFromZip(const std::string& zipBytes) {
    using Kind = UpdateError::Kind;
    // Repeated here because this method can also be called directly.
    prepared_ = false;
    Result<std::string, ArchiveFileError> csv =
        CsvFromZip(zipBytes, settings_.archiveUrl, settings_.maxBytes);
    if (!csv) {
        UpdateError error = Error(Kind::Archive);
        error.archive = csv.error();
        return Fail(error);
    }
    std::string received;
    // BadRow is only the starting kind: convert may replace it with NotThisGame, and it adds the
    // cause.
    if (UpdateError error = Error(Kind::BadRow); !game_.convert(*csv, settings_.archiveUrl, received, error))
        return Fail(error);

    // The bytes stay in current_ because Commit compares the file with them again before writing.
    if (Result<void, FileError> read = ReadHistory(target_, current_, currentExists_); !read) {
        UpdateError error = Error(Kind::HistoryUnreadable);
        error.file = read.error();
        return Fail(error);
    }
    const std::vector<std::string_view> receivedLines = Lines(received);
    const std::vector<Draw> incoming = Draws(receivedLines, game_);
    const std::vector<std::string_view> currentLines = Lines(current_);
    // The header line identifies the game. A missing or empty history has no lines and passes, so
    // a first update can create the file.
    if (!currentLines.empty() && currentLines[0] != receivedLines[0]) {
        UpdateError error = Error(Kind::OtherHistory);
        error.detail = std::string(currentLines[0].substr(0, 80));
        return Fail(error);
    }
    const std::vector<Draw> known = Draws(currentLines, game_);

    summary_ = UpdateSummary{};
    // Known draws within the archive's span must be the archive's, one for one.
    const std::string newestKnown = known.empty() ? std::string() : known.back().key;
    // Relies on a successful convert having delivered at least one draw that drawKey recognises.
    const std::string& firstIncoming = incoming.front().key;
    // Limits the comparison to the overlap. If the history holds draws 1 to 10 and the archive 8
    // to 12, both maps hold 8, 9 and 10, while 11 and 12 are merely new. Keys and lines are views
    // into known and incoming.
    std::map<std::string_view, std::string_view> knownByKey, incomingByKey;
    for (const Draw& d : known)
        if (d.key >= firstIncoming) knownByKey.emplace(d.key, d.line);
    for (const Draw& d : incoming)
        if (d.key <= newestKnown) incomingByKey.emplace(d.key, d.line);
    auto differs = [&](const std::string& key, std::string_view knownLine, std::string_view receivedLine) {
        // Keeps the smallest differing key, not the first one met, because the second loop below
        // can find a draw older than those of the first. Until the comparison ends, firstDate
        // holds a key, not a date.
        if (summary_.differing++ == 0 || key < summary_.firstDate) {
            summary_.firstDate = key;
            summary_.firstKnown = knownLine;
            summary_.firstReceived = receivedLine;
        }
    };
    for (const auto& [key, line] : incomingByKey) {
        auto it = knownByKey.find(key);
        if (it == knownByKey.end())
            differs(std::string(key), {}, line);
        else if (it->second != line)
            differs(std::string(key), it->second, line);
    }
    for (const auto& [key, line] : knownByKey)
        if (key <= newestKnown && !incomingByKey.count(key)) differs(std::string(key), line, {});
    if (summary_.differing) summary_.firstDate = game_.keyDate(summary_.firstDate);

    // The history extended: the file as it is, then the draws after the newest known one.
    extended_ = current_.empty() ? std::string(receivedLines[0]) + "\r\n" : current_;
    // Without this, the first added draw would be joined to a last line that has no line end.
    if (extended_.back() != '\n' && extended_.back() != '\r') extended_ += "\r\n";
    for (const Draw& d : incoming) {
        if (d.key <= newestKnown) continue;
        extended_ += std::string(d.line) + "\r\n";
        ++summary_.added;
    }
    // This total and the newest date describe the extended text; Commit replaces both if it writes
    // the rewritten one.
    summary_.total = static_cast<long>(known.size()) + summary_.added;
    const std::string& newest = summary_.added ? incoming.back().key : newestKnown;
    summary_.newestDate = newest.empty() ? std::string() : game_.keyDate(newest);

    // The past as the archive tells it: the known draws before its first one, then all of it.
    rewritten_.clear();
    // If history draws 1 to 10 meet an archive of 8 to 12 in which 9 differs, this gives known
    // draws 1 to 7 followed by the archive's five, 12 in all.
    if (summary_.differing) {
        rewritten_ = std::string(receivedLines[0]) + "\r\n";
        rewrittenTotal_ = 0;
        for (const Draw& d : known)
            if (d.key < firstIncoming) {
                rewritten_ += std::string(d.line) + "\r\n";
                ++rewrittenTotal_;
            }
        for (const Draw& d : incoming) rewritten_ += std::string(d.line) + "\r\n";
        rewrittenTotal_ += static_cast<long>(incoming.size());
        rewrittenNewest_ = game_.keyDate(incoming.back().key);
    }
    // Set last, so that each failure above leaves Commit refusing to write.
    prepared_ = true;
    return summary_;
}

Result<UpdateSummary, UpdateError> CWebUpdate::Commit(bool allowRewrite, const LockWait& wait) {
    using Kind = UpdateError::Kind;
    auto fileError = [&](const FileError& file) {
        UpdateError error = Error(Kind::LocalFile);
        error.file = file;
        return Fail(error);
    };
    // Reached when no Prepare has succeeded, and also on a second Commit after one that wrote.
    if (!prepared_) return fileError(FileError{FileFault::CannotWrite, target_, 0, 0});
    // prepared_ stays true here, so the caller can ask the user and then call Commit again with
    // allowRewrite, without another fetch.
    if (summary_.differing && !allowRewrite) {
        UpdateError error = Error(Kind::PastChanged);
        error.differing = summary_.differing;
        error.firstDate = summary_.firstDate;
        error.firstKnown = summary_.firstKnown;
        error.firstReceived = summary_.firstReceived;
        return Fail(error);
    }
    // Returns before the lock is taken, so an up-to-date history never waits for another holder.
    if (summary_.UpToDate()) return summary_;
    CHistoryLock lock(target_);
    if (Result<void, FileError> locked = TakeLock(lock, wait); !locked) return fileError(locked.error());
    // A draw saved by hand since the comparison must not be lost.
    std::string now;
    bool exists = false;
    // Checked under the lock, so that writers who take the same lock cannot slip in between check
    // and write. Existence is compared as well because a missing file and an empty one both read
    // as no bytes. A failed read also counts as a change.
    if (!ReadHistory(target_, now, exists) || exists != currentExists_ || now != current_)
        return Fail(Error(Kind::ChangedMeanwhile));
    // The rewritten text needs no additions: it contains the whole archive, new draws included.
    const std::string& text = summary_.differing ? rewritten_ : extended_;
    try {
        CReplacementFile file(target_);
        file.KeepPrevious();
        if (!file.Write(text.data(), text.size()))
            return fileError(FileError{FileFault::CannotWrite, file.TempPath(), errno, 0});
        file.Commit();
        // A backup is named only if there was a file to replace.
        if (currentExists_) summary_.backup = PreviousPath(file.TargetPath());
    } catch (const CFileException& e) {
        return fileError(e.Error());
    }
    summary_.written = true;
    // The prepared figures assumed an extension. If the archive 8 to 12 lacks draw 9 of a history
    // of 1 to 10, extending gives 12 draws but rewriting gives 7 + 4 = 11.
    if (summary_.differing) {
        summary_.total = rewrittenTotal_;
        summary_.newestDate = rewrittenNewest_;
    }
    // current_ no longer matches the file, so a further update must start with a new Prepare.
    prepared_ = false;
    return summary_;
}

Result<UpdateSummary, UpdateError> UpdateFromWeb(const ArchiveGame& game, const WebSettings& settings,
                                                 const std::string& targetPath, bool allowRewrite,
                                                 DownloadProgress* progress, const LockWait& wait) {
    CWebUpdate update(game, settings, targetPath);
    Result<UpdateSummary, UpdateError> prepared = update.Prepare(progress);
    if (!prepared) return prepared;
    // Nobody is asked here: with allowRewrite false, a changed past comes back as PastChanged and
    // the file stays as it was.
    return update.Commit(allowRewrite, wait);
}
