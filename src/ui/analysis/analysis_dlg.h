// The window "Analyse statistique": what a fair draw would have given beside what the draws
// gave, over the whole history or a period chosen as in the customisable statistics.
#pragma once

#include <QFutureWatcher>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/analysis.h"
#include "core/grid/grid.h"
#include "core/history/history.h"
#include "ui/framework/dialog.h"
#include "ui/res/templates.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class CAnalysisDlg : public CDialog {
    Q_OBJECT
public:
    // The records of history are only read, and only on the window's thread.
    explicit CAnalysisDlg(const CHistory& history, QWidget* parent = nullptr);
    ~CAnalysisDlg() override;

    // Data exchanged with the controls.
    int periodMode = 0;  // PeriodMode: 0 the whole history, 1 last n draws, 2 last n years, 3 one year
    int periodDraws = 20;
    int periodYears = 1;
    std::string periodYear;  // empty: the newest year
    NumberSet grid;          // the grid of "Votre grille", from the main window's ticks

    // "&Calculer": the figures of the chosen period, worked out away from the window's thread.
    void OnCompute();
    // "Éval&uer": the odds of the grid typed in.
    void OnEvaluateGrid();
    // The chart's two views: counts (0) or gaps (1).
    void ShowChart(int view);
    void OnSaveChart();
    bool SaveChart(const std::string& path);  // PNG or SVG by the name's extension

    // Waits for the figures under way, if any, and shows them.
    void WaitForFigures();
    bool Computing() const;
    const Analysis& Figures() const { return figures_; }

    // The pages and their tables, built by OnInitDialog.
    QTabWidget* pages = nullptr;
    QTableView *numberView = nullptr, *mostPairsView = nullptr, *leastPairsView = nullptr,
               *oddsView = nullptr;
    QLabel *verdictLabel = nullptr, *statusLabel = nullptr, *pairsNote = nullptr, *gridNote = nullptr;
    QLineEdit* gridEdit = nullptr;
    QChartView* chartView = nullptr;
    QRadioButton *countsRadio = nullptr, *gapsRadio = nullptr;

    static constexpr int kPairRows = 15;  // pairs shown at each end of the list

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void BuildPages();
    QWidget* BuildNumbersPage();
    QWidget* BuildPairsPage();
    QWidget* BuildGridPage();
    QWidget* BuildChartPage();
    void OnModeChange();
    void ShowFigures();
    void ShowOdds();
    QChart* MakeCountsChart() const;
    QChart* MakeGapsChart() const;

    const CHistory& history_;
    std::vector<DrawNumbers> draws_;  // the numbers of the period last computed
    std::string firstDate_, lastDate_;
    Analysis figures_;
    QFutureWatcher<Analysis> watcher_;
    QStandardItemModel *numberModel_ = nullptr, *mostModel_ = nullptr, *leastModel_ = nullptr,
                       *oddsModel_ = nullptr;
    int chartShown_ = 0;
};

// The period the window opens on, as the main window gives it: the mode (PeriodMode's values)
// and the number of draws, of years and the year its fields hold.
struct AnalysisPeriod {
    int mode = 0;
    int draws = 20;
    int years = 1;
    std::string year;  // empty: the newest year
};

// Opens the analysis over history's records on period, with grid in "Votre grille".
void RunAnalysisWindow(const CHistory& history, const AnalysisPeriod& period, const NumberSet& grid,
                       QWidget* parent);

// The figures as the window shows them: the companion's text with a decimal comma.
QString FrenchNumber(const std::string& text);
// "3 12 25 31 33 7", "3,12,25" or "3 - 12 - 25": 6 to 10 distinct numbers of 1..49 into ticks.
bool ParseGridNumbers(const std::string& text, NumberSet& grid);
