/*
 * Turns the chart options of the command line into a request, then carries it out without opening
 * a window. Parsing touches no file and reports through the request's problem field, which main
 * checks first, ending with status 2. ExportChart runs later, once the application object exists
 * because it reads App().profile, and passes the draws from history to selection to analysis to
 * picture, returning 1 at the first step that fails.
 */
#include "app/export_chart.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/services.h"
#include "base/text.h"
#include "core/analysis/analysis.h"
#include "core/history/history.h"
#include "core/stats/statistics.h"

namespace {

// Only text is lowered, so end must be given in lower case: "Plot.SVG" matches ".svg".
bool EndsWith(const std::string& text, const char* end) {
    const std::size_t n = std::strlen(end);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != end[i]) return false;
    return true;
}

}  // namespace

ChartExportRequest ParseChartExport(int argc, char** argv) {
    ChartExportRequest request;
    // Moves the caller's i onto the value, so the loop doesn't read it again as an option.
    auto value = [&](int& i, const char* name) -> const char* {
        if (i + 1 < argc) return argv[++i];
        request.problem = std::string(name) + " needs a value";
        return nullptr;
    };
    bool kindGiven = false, drawsGiven = false;
    for (int i = 1; i < argc && request.problem.empty(); ++i) {
        const std::string arg = argv[i];
        if (arg == "--export-chart") {
            request.asked = true;
            if (const char* v = value(i, "--export-chart")) request.path = v;
        } else if (arg == "--kind") {
            kindGiven = true;
            const char* v = value(i, "--kind");
            if (!v) break;
            if (std::strcmp(v, "counts") == 0)
                request.kind = ChartKind::Counts;
            else if (std::strcmp(v, "gaps") == 0)
                request.kind = ChartKind::Gaps;
            else
                request.problem = "--kind must be counts or gaps";
        } else if (arg == "--last-draws") {
            drawsGiven = true;
            const char* v = value(i, "--last-draws");
            if (!v) break;
            long n = 0;
            // long may be wider than int, so the bounds are tested before the cast. Whether the
            // history allows that many draws is left to SelectPeriodDraws.
            if (!ParseInt(v, n) || n < INT_MIN || n > INT_MAX)
                request.problem = "--last-draws needs a whole number";
            else
                request.period = {PeriodMode::LastDraws, static_cast<int>(n)};
        }
    }
    if (!request.asked) {
        if (request.problem.empty() && (kindGiven || drawsGiven))
            request.problem = "--kind and --last-draws go with --export-chart";
        // A faulty request counts as asked even without --export-chart, as with "--kind gaps"
        // alone.
        request.asked = !request.problem.empty();
        return request;
    }
    // Skipped when a problem is already set, so the first message is kept.
    if (request.problem.empty() && !EndsWith(request.path, ".svg") && !EndsWith(request.path, ".png"))
        request.problem = "the chart's file name must end in .svg or .png";
    return request;
}

int ExportChart(const ChartExportRequest& request) {
    CHistory history(kLoto1976);
    if (!LoadProfileHistory(history, *App().profile, false)) {
        std::fprintf(stderr, "tirelune: the history file \"%s\" cannot be read\n",
                     HistoryFileName(*App().profile, kLoto1976).c_str());
        return 1;
    }
    std::vector<CDraw*> draws;
    if (const PeriodResult selected = SelectPeriodDraws(history, request.period, draws); !selected) {
        std::fprintf(stderr, "tirelune: --last-draws must be from %ld to %ld\n", selected.error().lowest,
                     selected.error().highest);
        return 1;
    }
    // A selection that succeeds can still be empty, so this stops before the analysis.
    if (draws.empty()) {
        std::fprintf(stderr, "tirelune: the history holds no draw, no chart written\n");
        return 1;
    }
    if (!SaveChartPicture(Analyse(kLoto1976, CopyDrawNumbers(draws)), request.kind, request.path)) {
        std::fprintf(stderr, "tirelune: cannot write \"%s\"\n", request.path.c_str());
        return 1;
    }
    return 0;
}
