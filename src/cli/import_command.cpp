// Command "import": the history file from the lottery operator's archive.
#include <cstring>
#include <ostream>

#include "cli/cli.h"
#include "core/update/download.h"
#include "core/update/import.h"

// The companion's words for a failed import, without the line.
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
    return {};
}

namespace {

int RunImport(CliContext& context, const CliArgs& args) {
    std::string output = args.Text("--output").value_or("");
    if (output.empty()) output = AbsolutePath(context.HistoryName());
    const std::string& archive = args.operands.front();
    const ImportResult result =
        ImportOperatorArchive(*context.game, archive, output, context.LockWaitFor(output));
    if (!result) {
        *context.err << "tirelune-cli import: " << PrintableText(archive);
        if (result.error().line > 0) *context.err << ", line " << result.error().line;
        *context.err << ": " << PrintableText(ImportFailureReason(result.error())) << "; nothing written\n";
        return kCliFailure;
    }
    *context.out << *result << " draws written to " << PrintableText(output) << '\n';
    return kCliOk;
}

const CliOption kImportOptions[] = {{"--output"}};

}  // namespace

extern const CliCommand kImportCommand{
    "import",
    "import FILE [--output PATH]",
    "writes the history file from the lottery operator's archive FILE",
    {.options = kImportOptions, .operands = 1, .missingOperand = "missing FILE, the operator's archive"},
    RunImport};
