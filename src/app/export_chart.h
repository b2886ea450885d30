// tirelune --export-chart FILE.svg|FILE.png [--kind counts|gaps] [--last-draws N]: the analysis
// window's chart of the history written to a file, without a window.
#pragma once

#include <string>

#include "base/period.h"
#include "ui/analysis/analysis_chart.h"

struct ChartExportRequest {
    bool asked = false;  // --export-chart was given
    std::string path;
    ChartKind kind = ChartKind::Counts;
    Period period;
    std::string problem;  // what is wrong with the command line, empty when nothing is
};

// Reads the options; the others (--desktop) are left to the program.
ChartExportRequest ParseChartExport(int argc, char** argv);

// With the application object up: loads the history, works out the figures and writes the file.
// Gives the exit status (0 done, 1 failed), saying why on standard error.
int ExportChart(const ChartExportRequest& request);
