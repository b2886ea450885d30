// The window "Analyse statistique": what a fair draw would have given beside what the draws
// gave, over the whole history or a period chosen as in the customisable statistics.
#pragma once

#include <QFutureWatcher>
#include <string>
#include <vector>

#include "base/number_set.h"
#include "base/period.h"
#include "core/analysis/analysis.h"
#include "core/history/history.h"
#include "ui/analysis/analysis_chart.h"
#include "ui/framework/dialog.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class CAnalysisDlg : public CDialog {
    Q_OBJECT
public:
    // The records of history are only read, and only on the window's thread. The window opens
    // on period (the whole history when its mode is Whole) with grid in "Votre grille".
    CAnalysisDlg(const CHistory& history, Period period, NumberSet grid, QWidget* parent = nullptr);
    ~CAnalysisDlg() override;

    // Data exchanged with the controls: the mode of the period and the n of each mode.
    PeriodMode periodMode = PeriodMode::Whole;
    int periodDraws = 20;
    int periodYears = 1;
    std::string periodYear;  // empty: the newest year
    NumberSet grid;          // the grid of "Votre grille"

    // The period the controls hold now.
    Period ChosenPeriod() const;

    // "&Calculer": the figures of the chosen period, worked out away from the window's thread.
    void OnCompute();
    // "Éval&uer": the odds of the grid typed in.
    void OnEvaluateGrid();
    void ShowChart(ChartKind kind);
    void OnSaveChart();
    // The pairs of one number (1..49), or all of them (0).
    void ShowPairsOf(int number);

    // Waits for the figures under way, if any, and shows them.
    void WaitForFigures();
    bool Computing() const;
    const Analysis& Figures() const { return figures_; }

    // The controls the window fills, attached by the data exchange.
    QTabWidget* pages = nullptr;
    QTableView *numberView = nullptr, *pairsView = nullptr, *oddsView = nullptr;
    QLabel *verdictLabel = nullptr, *statusLabel = nullptr, *pairsNote = nullptr, *gridNote = nullptr;
    QComboBox* pairsNumber = nullptr;
    QLineEdit* gridEdit = nullptr;
    QChartView* chartView = nullptr;
    QRadioButton *countsRadio = nullptr, *gapsRadio = nullptr;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void SetUpTables();
    void OnModeChange();
    void ShowFigures();
    void ShowNumbers();
    void ShowPairs();
    void ShowOdds();

    const CHistory& history_;
    std::vector<DrawNumbers> draws_;  // the numbers of the period last computed
    std::string firstDate_, lastDate_;
    Analysis figures_;
    QFutureWatcher<Analysis> watcher_;
    QStandardItemModel *numberModel_ = nullptr, *pairModel_ = nullptr, *oddsModel_ = nullptr;
    QSortFilterProxyModel* pairFilter_ = nullptr;
    ChartKind chartShown_ = ChartKind::Counts;
};

// The figures as the window shows them: the companion's text with a decimal comma.
QString FrenchNumber(const std::string& text);
// A p-value as the verdict gives it: "p = 0,1392", or "p < 0,0001" below that.
QString PValueText(double p);
// A per-draw probability as odds: "1 sur 54 201" (thousands apart by no-break spaces).
QString OddsText(double perDraw);
// "3 12 25 31 33 7", "3,12,25" or "3 - 12 - 25": 6 to 10 distinct numbers of 1..49 into ticks.
bool ParseGridNumbers(const std::string& text, NumberSet& grid);
// Competition ranks of counts sorted from the highest: equal counts share a rank, and the next
// count takes the rank after all of them ({9, 7, 7, 5} gives {1, 2, 2, 4}).
std::vector<int> RanksOfSortedCounts(const std::vector<int>& descendingCounts);
