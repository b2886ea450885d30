// Command "import": the history file of either game from one or several of the lottery
// operator's archives, merged by date.
#include <cstring>
#include <ostream>

#include "base/game2008.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/update/archive_import.h"
#include "core/update/download.h"

namespace {

const char* GameName(LotoGame game) {
    return game == LotoGame::Game1976 ? "the 6/49 game (1976-2008)" : "the game since 2008";
}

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

}  // namespace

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
        case Kind::Conflict:
            return where + ": the draw of this date differs from the one given at " +
                   PrintableText(e.otherFile) + ", line " + std::to_string(e.otherLine);
        case Kind::NoDraw:
            return "the archives hold no draw";
    }
    return where;
}

namespace {

int RunImport(CliContext& context, const CliArgs& args) {
    std::string output = args.Text("--output").value_or("");
    std::vector<OperatorArchive> archives;
    const LotoGame given = context.game == &kLoto2008 ? LotoGame::Game2008 : LotoGame::Game1976;
    for (const std::string& path : args.operands) {
        auto read = ReadOperatorArchiveFile(path);
        if (!read) return context.Fail(ArchiveErrorText(read.error(), given) + "; nothing written");
        archives.push_back(std::move(*read));
    }
    auto merged = MergeArchives(archives, context.gameGiven ? &given : nullptr);
    if (!merged) {
        const LotoGame wanted = context.gameGiven ? given : archives.front().game;
        return context.Fail(ArchiveErrorText(merged.error(), wanted) + "; nothing written");
    }
    if (output.empty()) {
        // The file of the archives' game: --history, else the profile's for the 6/49 game and
        // "loto2008" for the other.
        const Game& game = merged->game == LotoGame::Game2008 ? kLoto2008 : kLoto1976;
        output = AbsolutePath(context.historyPath.empty() && merged->game == LotoGame::Game2008
                                  ? std::string(game.defaultHistoryName)
                              : context.historyPath.empty() ? HistoryFileName(*App().profile, game)
                                                            : context.historyPath);
    }
    if (auto written = WriteHistoryText(merged->text, output, context.LockWaitFor(output)); !written)
        return context.Fail(ArchiveErrorText(written.error(), merged->game) + "; nothing written");
    *context.out << merged->draws << " draws of " << GameName(merged->game) << " written to " << output
                 << '\n';
    return kCliOk;
}

const CliOption kImportOptions[] = {{"--output"}};

}  // namespace

extern const CliCommand kImportCommand{
    "import",
    "import FILE... [--output PATH]",
    "writes the history file of the archives' game from one or several of the operator's archives",
    {.options = kImportOptions,
     .operands = 1000,
     .missingOperand = "missing FILE, an archive of the operator"},
    RunImport};
