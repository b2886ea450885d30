// Command "import": the history file from the lottery operator's archive.
#include <ostream>

#include "cli/cli.h"
#include "core/update/download.h"
#include "core/update/import.h"

namespace {

int RunImport(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string output;
    TakeOption(args, "--output", output);
    if (args.empty()) return context.Usage("missing FILE, the operator's archive");
    if (args.size() > 1) return context.Usage("unexpected argument " + args[1]);
    if (output.empty()) output = HistoryTargetPath();
    ImportResult result = ImportOperatorArchive(args[0], output, context.LockWaitFor(output));
    if (!result.ok) {
        *context.err << "tirelune-cli import: " << PrintableText(args[0]);
        if (result.lineNumber > 0) *context.err << ", line " << result.lineNumber;
        *context.err << ": " << PrintableText(result.message) << "; nothing written\n";
        return kCliFailure;
    }
    *context.out << result.draws << " draws written to " << PrintableText(output) << '\n';
    return kCliOk;
}

}  // namespace

extern const CliCommand kImportCommand{"import", "import FILE [--output PATH]",
                                       "writes the history file from the lottery operator's archive FILE",
                                       RunImport};
