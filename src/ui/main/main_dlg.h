// The main window: the number table and summaries, the customisable statistics, the grid and
// its check, and the dashboard. It holds the draw history for the program's whole life.
#pragma once

#include <QIcon>
#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "base/period.h"
#include "core/grid/grid.h"
#include "core/history/history.h"
#include "ui/framework/controls.h"
#include "ui/framework/dialog.h"

class QPushButton;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QRadioButton;
class CAboutDlg;
class CFlashDlg;
class CPronosticDlg;
class CUpdateDlg;

// The tooltips of a dialog: each tool is a control with the text of a string.
class CToolTipCtrl {
public:
    void AddTool(QWidget* control, int stringId);
    void Activate(bool active);
    void SetDelayTime(int milliseconds) { delay_ = milliseconds; }
    int DelayTime() const { return delay_; }
    ~CToolTipCtrl();

private:
    std::vector<std::pair<QWidget*, QString>> tools_;
    int delay_ = 0;
};

constexpr int WM_USER_UPDATE = 0x0400 + 1;  // the private message that runs the update command

class CMainDlg : public CDialog, public CHistory {
    Q_OBJECT
public:
    CMainDlg();
    ~CMainDlg() override;

    enum class StatTable { Numbers, Results };

    // Data exchanged with the controls.
    std::string summaryOldest, summaryMost, summaryLeast, summaryRecent;
    std::array<int, kLoto1976.numbers.highest> gridTicks{};  // the grid's boxes, element n-1 for number n
    int periodYears = 1;
    int periodDraws = 20;
    std::string periodYear;
    int lastDraws = 20;
    int useLastDraws = 0;
    // ignoreLastTwo, drawCount, currentYear, yearSpan and the lists come from CHistory.

    std::unique_ptr<CToolTipCtrl> toolTip;
    CImageList imageList;
    int numberSortState = 1;
    int resultSortState = 1;
    // The period the result table shows, and the one the analysis opens on; the whole history
    // (its mode 0) while the table shows none.
    Period lastPeriod;
    bool canRestore = false;
    std::unique_ptr<CAboutDlg> aboutDlg;
    std::unique_ptr<CFlashDlg> flashDlg;
    CNumberRefList resultList;

    // Statistics of the numbers and the two tables.
    void InitStatistics();
    void ShowStatList(StatTable table, bool reversed);
    // The headers' sort indicators from numberSortState and resultSortState; none on an empty table.
    void ShowSortIndicators();
    void OnColumnClickNumbers(int column);
    void OnColumnClickResults(int column);

    // Customisable statistics.
    void OnModeLastDraws();
    void OnModeLastYears();
    void OnModeOneYear();
    void OnGo();
    bool ComputeLastDraws();
    bool ComputeLastYears();
    bool ComputeOneYear();
    void CompleteResultList();

    // The grid and its check.
    void OnGridClick();
    void OnClearGrid();
    void OnRestoreGrid();
    void RestoreGridFromText(const std::string& text);
    // The ticked boxes as the core takes them.
    NumberSet Grid() const;
    void OnUseLastDraws();
    void OnCheckGrid();

    // The dashboard.
    void OnUpdateData();
    void OnRefresh();
    void OnIgnoreLastTwo();
    void OnInformation();
    void OnDrawsList();
    void OnSave();
    void OnPrognostic();
    void OnFlash();
    void OnWebSite();

    // The menu bar's own commands (the others are the dashboard's).
    void OnImportArchive();
    void OnRestorePrevious();  // "Revenir à l'historique précédent ..."
    void OnFtpSettings();
    void OnQuit();
    void OnUserGuide();
    // "Analyse statistique": on the period the result table shows, with the grid's ticks.
    void OnAnalysis();

    // A private message to the window, as a direct call; WM_USER_UPDATE runs the update command.
    void OnUserMessage(int message);

    // Enter never closes the main window.
    void OnOK() override {}

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    void BuildMenuBar(MenuBarBuilder& menus) override;
    bool OnInitDialog() override;

private:
    void SetIconAfterFirstPaint();
    void OnCreating() override;
    std::future<LoadResult> firstLoad;  // the history read while the controls are built
    // The grid rule: "&Valider" for 6 to 10 ticks, "E&ffacer" for one or more.
    void ApplyGridRule();
    // Runs one of the three period computations with the steps they share.
    bool ComputePeriod(PeriodMode mode);
    // After a load: the skipped lines of the history file, told once.
    void ReportSkippedLines();
    // After the history file changed on disk: offers to load it again.
    void OfferReload();

public:
    // Empties what shows the loaded history, then loads it again.
    void ReloadHistory();

private:
    // The period choices saved by "&Enregistrer", put back after the load at start.
    void RestoreSavedChoices();

    // Control objects, attached by the data exchange; tests reach the controls by id.
    QPushButton *restoreButton = nullptr, *drawsButton = nullptr, *prognosticButton = nullptr,
                *flashButton = nullptr, *saveButton = nullptr, *updateButton = nullptr,
                *refreshButton = nullptr, *infoButton = nullptr, *goButton = nullptr, *clearButton = nullptr,
                *checkButton = nullptr, *ignoreButton = nullptr;
    QAbstractButton* useLastDrawsBox = nullptr;
    QRadioButton *lastDrawsRadio = nullptr, *lastYearsRadio = nullptr, *oneYearRadio = nullptr;
    QLineEdit *lastDrawsEdit = nullptr, *periodDrawsEdit = nullptr, *periodYearsEdit = nullptr;
    QComboBox* yearCombo = nullptr;
    CReadOnlyEdit *recentEdit = nullptr, *leastEdit = nullptr, *mostEdit = nullptr, *oldestEdit = nullptr;
    CListCtrl *resultTable = nullptr, *winList = nullptr, *numberTable = nullptr;
};
