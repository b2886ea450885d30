/*
 * Locates an installed history, measures what a replacement would lose, and puts the installed
 * file in place. The comparison treats each text as a multiset of lines after the header: the
 * replacement's lines are counted first, then the current file's lines use those counts up. Files
 * are read whole, under the same size bound, and their errors are returned to the caller.
 */
#include "core/update/shipped_history.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "base/replace_file.h"
#include "core/update/draw_line.h"

namespace fs = std::filesystem;

namespace {

// Calls f for each line after the first, without its line end, blank lines left out.
template <class F>
void ForEachLineAfterHeader(std::string_view text, F f) {
    bool header = true;
    while (!text.empty()) {
        std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // Without a line feed the rest of the text is the last line, and emptying text ends the
        // loop.
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            header = false;
            continue;
        }
        if (line.find_first_not_of(" \t") != std::string_view::npos) f(line);
    }
}

}  // namespace

std::vector<std::string> ShippedHistoryCandidates(const std::string& executablePath, std::string_view name) {
    const std::string file(name);
    std::vector<std::string> candidates;
    // The first parent_path drops the file name, the second its folder: /opt/x/bin/app leads to
    // /opt/x/share/tirelune/loto.
    if (!executablePath.empty())
        candidates.push_back(
            (fs::path(executablePath).parent_path().parent_path() / "share" / "tirelune" / file).string());
    candidates.push_back(std::string(TIRELUNE_DATA_INSTALL_DIR) + "/" + file);
    candidates.push_back(std::string(TIRELUNE_SOURCE_DIR) + "/data/" + file);
    return candidates;
}

std::string ShippedHistoryPath(std::string_view name) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // The list is built once, before the loop, so ec can be reused below; a candidate that cannot
    // be examined is passed over.
    for (const std::string& candidate : ShippedHistoryCandidates(ec ? std::string() : self.string(), name))
        if (fs::is_regular_file(candidate, ec)) return candidate;
    return {};
}

Result<HistoryComparison, FileError> CompareWithShipped(const std::string& currentPath,
                                                        const std::string& shippedPath) {
    const Result<std::string, FileError> shipped = ReadRegularFile(shippedPath, kMaxShippedHistoryBytes);
    if (!shipped) return Fail(shipped.error());
    return CompareWithHistoryText(currentPath, *shipped);
}

Result<HistoryComparison, FileError> CompareWithHistoryText(const std::string& currentPath,
                                                            std::string_view replacement) {
    HistoryComparison result;
    std::string current;
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as present and goes
    // on to the read instead of passing for a missing file.
    result.exists = fs::exists(fs::symlink_status(currentPath, ec));
    if (result.exists) {
        Result<std::string, FileError> read = ReadRegularFile(currentPath, kMaxShippedHistoryBytes);
        if (!read) return Fail(read.error());
        current = std::move(*read);
    }

    // The keys are views into replacement, which must stay unchanged while the map is in use.
    std::unordered_map<std::string_view, int> available;
    ForEachLineAfterHeader(replacement, [&](std::string_view line) {
        ++available[line];
        ++result.shippedLines;
    });
    ForEachLineAfterHeader(current, [&](std::string_view line) {
        ++result.currentLines;
        auto it = available.find(line);
        // With A, B in the replacement and A, A, C in the current file, the first A uses up the
        // only copy, so the second A and C give lacking = 2.
        if (it == available.end() || it->second == 0)
            ++result.lacking;
        else
            --it->second;
    });
    return result;
}

Result<void, FileError> ReplaceWithShipped(const std::string& shippedPath, const std::string& targetPath) {
    const Result<std::string, FileError> content = ReadRegularFile(shippedPath, kMaxShippedHistoryBytes);
    if (!content) return Fail(content.error());
    // A CFileException from any step here becomes a returned error, and a failed write returns
    // before Commit.
    try {
        CReplacementFile replacement(targetPath);
        replacement.KeepPrevious();
        if (!replacement.Write(content->data(), content->size()))
            return Fail(FileError{FileFault::CannotWrite, replacement.TempPath(), errno, 0});
        replacement.Commit();
    } catch (const CFileException& e) {
        return Fail(e.Error());
    }
    return {};
}
