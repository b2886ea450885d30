#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "support/screens.h"
#include "support/ui_support.h"
#include "ui/analysis/analysis_dlg.h"
#include "ui/main/main_dlg.h"
#include "ui/res/templates.h"

namespace {

// The analysis of the whole history, opened from the main window with a grid of seven ticked:
// one picture per page, and the chart's second view.
const ScreenRegistrar analysis("analysis", [](const ScreenContext& context) {
    CMainDlg main;
    main.Create();
    for (int k : {4, 7, 16, 34, 36, 38, 45}) main.control<QPushButton>(GridBoxId(k))->click();
    ScriptedModal modal([&](CDialog& dialog) {
        auto& dlg = static_cast<CAnalysisDlg&>(dialog);
        dlg.WaitForFigures();
        dlg.show();
        auto shoot = [&](int page, const std::string& name) {
            dlg.pages->setCurrentIndex(page);
            QApplication::processEvents();
            SaveScreenshot(dlg, context.File(name));
        };
        shoot(0, "analysis");
        shoot(1, "analysis-pairs");
        shoot(2, "analysis-grid");
        shoot(3, "analysis-chart");
        dlg.gapsRadio->setChecked(true);
        shoot(3, "analysis-gaps");
        dlg.hide();
        return IDCANCEL;
    });
    main.OnAnalysis();
});

}  // namespace
