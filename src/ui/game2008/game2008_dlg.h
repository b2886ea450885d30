// The window of the game played since 06/10/2008: its numbers and chance numbers over a period,
// the four top-ten lines, the grid checked against the draws and the second draws, the picks,
// and the upkeep of its history file. Its settings live in the profile's section LOTO2008.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/number_set.h"
#include "core/grid/gains.h"
#include "core/history/history2008.h"
#include "core/stats/stats2008.h"
#include "ui/framework/controls.h"
#include "ui/framework/dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The profile's section of this window; the 6/49 game's keys are elsewhere.
inline constexpr const char* kGame2008Section = "LOTO2008";

class CGame2008Dlg : public CDialog {
    Q_OBJECT
public:
    explicit CGame2008Dlg(QWidget* parent = nullptr);

    // The history file: LOTO2008/SOURCE, else "loto2008" in the current directory.
    static std::string HistoryPath();

    // Loads the history file again and shows the period's figures; false when it could not be
    // read (the window then shows no draw and says why).
    bool ReloadHistory();
    // "&Appliquer": the period in the fields, refused with its bounds.
    bool ApplyPeriod();
    // "&Vérifier": the grid's combinations and second draws over the period.
    bool CheckGrid();
    void ClearGrid();
    void OnFlash();
    void OnPrognostic();
    void OnUpdate();
    void OnDrawList();
    void OnAnalysis();
    // Settings of the window saved in its section.
    void SaveSettings();

    NumberSet Grid() const;
    NumberSet Chances() const;
    void SetGrid(NumberSet numbers, NumberSet chances);

    const History2008& History() const { return history_; }
    const Period2008& Period() const { return period_; }
    // What the period's line says: which period and how many draws.
    QString PeriodText() const;

    // The window's tables (the template's list views).
    CListCtrl *numberTable = nullptr, *chanceTable = nullptr, *combinationTable = nullptr,
              *secondTable = nullptr, *winsTable = nullptr;
    QLabel *periodLabel = nullptr, *gridLabel = nullptr, *secondLabel = nullptr, *gainsLabel = nullptr;

    // "Second tirage": whether the check plays the second draw (stake and winnings).
    bool SecondDraw() const;

    // Sorting as the main window's table: a second click on a column reverses it.
    void SortNumbers(int column);
    void SortChances(int column);

    // The period shown: PeriodMode's values and its parameter.
    int periodMode = 0;
    int periodDraws = 20;
    int periodYears = 1;
    int periodYear = 0;

protected:
    void BuildMessageMap(MessageMap& map) override;
    void BuildMenuBar(MenuBarBuilder& menus) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

private:
    void ShowFigures();
    void FillCountTable(CListCtrl* table, const Count2008* counts, int highest, int sortState);
    void ShowTopTens();
    // The gains of the checked grid: the column of the check, the summary and the paying draws.
    void ShowGains(const GainsBalance& balance);
    void ClearGains();
    void FollowMode();
    void ReadSettings();

    History2008 history_;
    bool loaded_ = false;
    Period2008 period_;
    std::array<Count2008, game2008::kHighestNumber + 1> numberCounts_{};
    std::array<Count2008, game2008::kHighestChance + 1> chanceCounts_{};
    int numberSort_ = 1, chanceSort_ = 1;  // 1 + 2 x column, + 1 when reversed
    std::string savedGrid_, savedChances_;
};

// "3 12 25 31 33", "3,12,25": distinct numbers of lowest..highest, between fewest and most.
// order, when given, gets them in the order typed.
bool ParseNumbers2008(const std::string& text, int highest, int fewest, int most, NumberSet& out,
                      std::vector<int>* order = nullptr);
// "3 - 12 - 25": the numbers of a set, ascending.
std::string NumbersText(NumberSet numbers);
