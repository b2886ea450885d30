// Command "import": the history file of either game from one or several of the lottery
// operator's archives, merged by date.
#include <cstring>
#include <ostream>

#include "base/game2008.h"
#include "base/replace_file.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/update/archive_import.h"
#include "core/update/download.h"
#include "core/update/import.h"
#include "core/update/operator_archive.h"

namespace {

// Only two games are told apart: any value other than Game1976 gets the second text.
const char* GameName(LotoGame game) {
    return game == LotoGame::Game1976 ? "the 6/49 game (1976-2008)" : "the game since 2008";
}

// Builds the start of most messages. A line or column of 0 means that the error has none and is
// left out, so an error on a whole file shows the file name alone.
std::string Place(const ArchiveError& e) {
    std::string text = PrintableText(e.file);
    if (e.line > 0) text += ", line " + std::to_string(e.line);
    if (e.column > 0)
        text += ", column " + std::to_string(e.column) + " (" + PrintableText(e.columnName) + ")";
    return text;
}

std::string Quoted(const std::string& value) {
    return "\"" + PrintableText(value) + "\"";
}

// An operand read: the CSV as it is, or the one CSV member of the operator's zip. A zip
// refused gives its cause in text.
Result<OperatorArchive, std::string> ReadArchiveOperand(const std::string& path, LotoGame given) {
    // kLargestArchive bounds what is read into memory, before anything is known of the content.
    Result<std::string, FileError> bytes = ReadRegularFile(path, kLargestArchive);
    if (!bytes) {
        // The file error is wrapped in an ArchiveError so that ArchiveErrorText words it like the
        // failures met later.
        ArchiveError e;
        e.kind = ArchiveError::Kind::File;
        e.file = path;
        e.fileError = bytes.error();
        return Fail(ArchiveErrorText(e, given));
    }
    // The content decides, not the file's extension. The extracted CSV takes the place of the
    // zip's bytes, so the parsing below is the same for both, while path still names the operand
    // in messages.
    if (LooksLikeZip(*bytes)) {
        Result<std::string, ArchiveFileError> csv = CsvFromZip(*bytes, path);
        if (!csv) return Fail(PrintableText(path) + ": " + PrintableText(ArchiveFileErrorText(csv.error())));
        *bytes = std::move(*csv);
    }
    auto read = ReadOperatorArchive(*bytes, path);
    if (!read) return Fail(ArchiveErrorText(read.error(), given));
    // Moved out, since the archive holds all its draws and a plain return of *read would copy
    // them.
    return std::move(*read);
}

}  // namespace

// The meaning of count and bound depends on the kind: the fields found and needed for
// TooFewFields, the lowest and highest number for BadNumber, the repeated number for NumberTwice.
// For DrawTwice, count is the draw of the day and value its date.
std::string ImportFailureReason(const ImportError& e) {
    const std::string quoted = "\"" + e.value + "\"";
    switch (e.kind) {
        case ImportFailure::File:
            return DescribeFileError(e.fileError);
        case ImportFailure::Empty:
            return "the archive is empty";
        case ImportFailure::NoColumn:
            return "no column " + e.field + " in the header";
        case ImportFailure::TooFewFields:
            return "only " + std::to_string(e.count) + " fields, " + std::to_string(e.bound) + " needed";
        case ImportFailure::BadDate:
            return e.field + " " + quoted + " is not a draw date YYYYMMDD from " + std::to_string(e.count) +
                   " to this year";
        case ImportFailure::BadDrawOfDay:
            return e.field + " " + quoted + " is neither 1 nor 2";
        case ImportFailure::BadNumber:
            return e.field + " " + quoted + " is not a number from " + std::to_string(e.count) + " to " +
                   std::to_string(e.bound);
        case ImportFailure::NumberTwice:
            return "the number " + std::to_string(e.count) + " comes out twice";
        case ImportFailure::NoDraw:
            return "the archive holds no draw";
        case ImportFailure::DrawTwice:
            return "a second row for draw " + std::to_string(e.count) + " of " + e.value;
        case ImportFailure::Archive:
            return ArchiveFileErrorText(e.archive);
    }
    // Reached only by a value outside the cases above. The switch has no default, which lets a
    // compiler warn when a new kind lacks its text.
    return {};
}

// The game wanted matters to OtherGame alone; for the other kinds the caller may pass whichever
// game it has at hand.
std::string ArchiveErrorText(const ArchiveError& e, LotoGame wanted) {
    using Kind = ArchiveError::Kind;
    const std::string where = Place(e);
    switch (e.kind) {
        case Kind::File:
            return PrintableText(DescribeFileError(e.fileError));
        case Kind::Empty:
            return where + ": the file is empty";
        case Kind::UnknownHeader:
            return where + ": not an archive of the operator: the header " + Quoted(e.value) +
                   " names the columns of neither game";
        case Kind::OtherGame:
            return where + ": an archive of " + GameName(e.game) + ", not of " + GameName(wanted);
        case Kind::FieldCount:
            return where + ": " + e.value + " fields where the header names another count";
        case Kind::BadDate:
            return where + ": " + Quoted(e.value) +
                   " is not a draw date (DD/MM/YYYY or YYYYMMDD) of the game's years";
        case Kind::DateOutOfLayout:
            return where + ": the date " + Quoted(e.value) +
                   " lies outside the period of the archive's ranks";
        case Kind::BadNumber:
            return where + ": " + Quoted(e.value) + " is not a number of the game";
        case Kind::NumberTwice:
            return where + ": the number " + e.value + " comes out twice in the draw";
        case Kind::BadDrawOfDay:
            return where + ": " + Quoted(e.value) + " is neither 1 nor 2";
        case Kind::BadId:
            return where + ": " + Quoted(e.value) + " is not a draw id of 7 or 8 digits";
        case Kind::BadFigure:
            return where + ": " + Quoted(e.value) + " is not a count of winners or an amount";
        // Two rows are at odds, so both places are named: the one being merged through where, the
        // other through otherFile and otherLine.
        case Kind::Conflict:
            return where + ": the draw of this date differs from the one given at " +
                   PrintableText(e.otherFile) + ", line " + std::to_string(e.otherLine);
        case Kind::NoDraw:
            return "the archives hold no draw";
        case Kind::Zip:
            return PrintableText(e.file) + ": " + PrintableText(ArchiveFileErrorText(e.zip));
    }
    return where;
}

namespace {

// All or nothing: every operand is read, then all are merged, and only then is the output written.
// Each failure on the way returns with "nothing written", which stays true only while the write
// comes last.
int RunImport(CliContext& context, const CliArgs& args) {
    // An empty text stands for a missing option, so --output "" also falls back to the default
    // file chosen below.
    std::string output = args.Text("--output").value_or("");
    std::vector<OperatorArchive> archives;
    // The game is recognised by its address, so context.game has to point to the kLoto2008 object
    // itself, not to a copy.
    const LotoGame given = context.game == &kLoto2008 ? LotoGame::Game2008 : LotoGame::Game1976;
    for (const std::string& path : args.operands) {
        auto read = ReadArchiveOperand(path, given);
        if (!read) return context.Fail(read.error() + "; nothing written");
        archives.push_back(std::move(*read));
    }
    // Without --game a null pointer is passed and the archives settle the game; with it, they are
    // held to the one given.
    auto merged = MergeArchives(archives, context.gameGiven ? &given : nullptr);
    if (!merged) {
        // When no game was named, the message measures the odd archive against the first one.
        // front() needs at least one archive, so this rests on the command line refusing an import
        // without FILE.
        const LotoGame wanted = context.gameGiven ? given : archives.front().game;
        return context.Fail(ArchiveErrorText(merged.error(), wanted) + "; nothing written");
    }
    if (output.empty()) {
        // The file of the archives' game: --history, else the profile's for the 6/49 game and
        // "loto2008" for the other.
        const Game& game = merged->game == LotoGame::Game2008 ? kLoto2008 : kLoto1976;
        // The game is that of the merged archives, not context.game: without --game, archives of
        // the game since 2008 go to their own file instead of over the 6/49 history. A path from
        // --history wins for either game.
        output = AbsolutePath(context.historyPath.empty() && merged->game == LotoGame::Game2008
                                  ? std::string(game.defaultHistoryName)
                              : context.historyPath.empty() ? HistoryFileName(*App().profile, game)
                                                            : context.historyPath);
    }
    // The lock wait is asked for the final path, so this must follow the choice of output above.
    if (auto written = WriteHistoryText(merged->text, output, context.LockWaitFor(output)); !written)
        return context.Fail(ArchiveErrorText(written.error(), merged->game) + "; nothing written");
    *context.out << merged->draws << " draws of " << GameName(merged->game) << " written to " << output
                 << '\n';
    return kCliOk;
}

const CliOption kImportOptions[] = {{"--output"}};

}  // namespace

// A const object at namespace scope is local to its file by default; extern lets FindCommand2008
// refer to this one.
extern const CliCommand kImportCommand{
    "import",
    "import FILE... [--output PATH]",
    "writes the history file of the archives' game from one or several of the operator's archives",
    {.options = kImportOptions,
     .operands = 1000,
     .missingOperand = "missing FILE, an archive of the operator"},
    RunImport};
