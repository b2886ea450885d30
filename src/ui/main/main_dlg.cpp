#include "ui/main/main_dlg.h"
#include "base/game.h"
#include "base/profile.h"
#include "ui/main/about_dlg.h"
#include "ui/pickers/flash_dlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ui/common/table_export.h"
#include "ui/res/messages.h"
#include "ui/res/resources.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

struct Column {
    int stringId;
    ColumnAlign align;
    int percent;
};

// Column widths from the list's window width W: T = W x share / 100, then 30, 30 and 40 % of T.
void CreateColumns(CListCtrl* list, int share, const Column (&columns)[3]) {
    const int usable = list->WindowWidth() * share / 100;
    for (int i = 0; i < 3; ++i)
        list->InsertColumn(i, LoadString(columns[i].stringId), columns[i].align,
                           usable * columns[i].percent / 100);
}

}  // namespace

void CToolTipCtrl::AddTool(QWidget* control, int stringId) {
    if (!control) return;
    tools_.emplace_back(control, QString::fromStdString(LoadString(stringId)));
}

void CToolTipCtrl::Activate(bool active) {
    for (auto& [control, text] : tools_) control->setToolTip(active ? text : QString());
}

CToolTipCtrl::~CToolTipCtrl() = default;

CMainDlg::CMainDlg() : CDialog(kMainTemplate), CHistory(kLoto1976) {
    SetReadOnlyEdits({IDC_MOST, IDC_LEAST, IDC_RECENT, IDC_OLDEST});
    // Drawn while the window is built; the program's icon waits for the first paint.
    PrepareMainImages();
}

CMainDlg::~CMainDlg() {
    if (firstLoad.valid()) firstLoad.wait();  // a build given up half-way
    toolTip.reset();
    aboutDlg.reset();
    flashDlg.reset();
    resultList.RemoveAll();
    DeleteRecords();
}

void CMainDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_RESTORE_GRID, restoreButton);
    dx.Control(IDC_DRAWS, drawsButton);
    dx.Control(IDC_PROGNOSTIC, prognosticButton);
    dx.Control(IDC_FLASH, flashButton);
    dx.Control(IDC_IGNORE_LAST_TWO, ignoreButton);
    dx.Control(IDC_SAVE, saveButton);
    dx.Control(IDC_USE_LAST_DRAWS, useLastDrawsBox);
    dx.Control(IDC_UPDATE, updateButton);
    dx.Control(IDC_REFRESH, refreshButton);
    dx.Control(IDC_INFORMATION, infoButton);
    dx.Control(IDC_MODE_LAST_DRAWS, lastDrawsRadio);
    dx.Control(IDC_MODE_LAST_YEARS, lastYearsRadio);
    dx.Control(IDC_MODE_ONE_YEAR, oneYearRadio);
    dx.Control(IDC_GO, goButton);
    dx.Control(IDC_CLEAR_GRID, clearButton);
    dx.Control(IDC_CHECK_GRID, checkButton);
    dx.Control(IDC_LAST_DRAWS, lastDrawsEdit);
    dx.Control(IDC_PERIOD_DRAWS, periodDrawsEdit);
    dx.Control(IDC_PERIOD_YEARS, periodYearsEdit);
    dx.Control(IDC_YEAR_COMBO, yearCombo);
    dx.Control(IDC_RECENT, recentEdit);
    dx.Control(IDC_LEAST, leastEdit);
    dx.Control(IDC_MOST, mostEdit);
    dx.Control(IDC_OLDEST, oldestEdit);
    dx.Control(IDC_RESULT_TABLE, resultTable);
    dx.Control(IDC_WIN_LIST, winList);
    dx.Control(IDC_NUMBER_TABLE, numberTable);

    dx.Text(IDC_OLDEST, summaryOldest);
    dx.Text(IDC_MOST, summaryMost);
    dx.Text(IDC_LEAST, summaryLeast);
    dx.Text(IDC_RECENT, summaryRecent);
    for (int k = game.numbers.lowest; k <= game.numbers.highest; ++k)
        dx.Check(GridBoxId(k), gridTicks[static_cast<std::size_t>(k - game.numbers.lowest)]);
    dx.Int(IDC_PERIOD_YEARS, periodYears);
    dx.Int(IDC_PERIOD_DRAWS, periodDraws);
    dx.ComboSelection(IDC_YEAR_COMBO, periodYear);
    dx.Int(IDC_LAST_DRAWS, lastDraws);
    dx.Check(IDC_USE_LAST_DRAWS, useLastDraws);
    // The option's field is usable exactly while its box is ticked, whoever ticked it.
    if (!dx.save && lastDrawsEdit) lastDrawsEdit->setEnabled(useLastDraws != 0);
    dx.Check(IDC_IGNORE_LAST_TWO, ignoreLastTwo);
}

void CMainDlg::BuildMessageMap(MessageMap& map) {
    map.OnColumnClick(IDC_NUMBER_TABLE, [this](int column) { OnColumnClickNumbers(column); });
    for (int k = game.numbers.lowest; k <= game.numbers.highest; ++k)
        map.OnClicked(GridBoxId(k), [this] { OnGridClick(); });
    map.OnClicked(IDC_CHECK_GRID, [this] { OnCheckGrid(); });
    map.OnClicked(IDC_RESTORE_GRID, [this] { OnRestoreGrid(); });
    map.OnClicked(IDC_CLEAR_GRID, [this] { OnClearGrid(); });
    map.OnClicked(IDC_MODE_ONE_YEAR, [this] { OnModeOneYear(); });
    map.OnClicked(IDC_MODE_LAST_YEARS, [this] { OnModeLastYears(); });
    map.OnClicked(IDC_MODE_LAST_DRAWS, [this] { OnModeLastDraws(); });
    map.OnClicked(IDC_GO, [this] { OnGo(); });
    map.OnColumnClick(IDC_RESULT_TABLE, [this](int column) { OnColumnClickResults(column); });
    map.OnClicked(IDC_UPDATE, [this] { OnUpdateData(); });
    map.OnClicked(IDC_INFORMATION, [this] { OnInformation(); });
    map.OnClicked(IDC_REFRESH, [this] { OnRefresh(); });
    map.OnClicked(IDC_USE_LAST_DRAWS, [this] { OnUseLastDraws(); });
    map.OnClicked(IDC_SAVE, [this] { OnSave(); });
    map.OnClicked(IDC_IGNORE_LAST_TWO, [this] { OnIgnoreLastTwo(); });
    map.OnClicked(IDC_FLASH, [this] { OnFlash(); });
    map.OnClicked(IDC_PROGNOSTIC, [this] { OnPrognostic(); });
    map.OnClicked(IDC_DRAWS, [this] { OnDrawsList(); });
    map.OnClicked(IDC_WEB_SITE, [this] { OnWebSite(); });
}

namespace {

// Gives the window its icon once it has painted the first time: the icon is drawn from its
// vector picture at four sizes for the window manager, which would hold up the first sight of
// the window by as long.
class IconAfterFirstPaint : public QObject {
public:
    IconAfterFirstPaint(QWidget& window, int icon) : QObject(&window), window_(window), icon_(icon) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // After a millisecond rather than at once: the event loop first hands the painted
            // window to the display, which it does when it is about to wait.
            QTimer::singleShot(1, &window_,
                               [window = &window_, icon = icon_] { window->setWindowIcon(LoadIcon(icon)); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    int icon_;
};

}  // namespace

void CMainDlg::SetIconAfterFirstPaint() {
    new IconAfterFirstPaint(*this, 137);
}

// The history is read on a thread of its own while the controls are built: the load reads the
// profile, the clock and the file, none of which the building touches, and nothing of the
// window reads the records before OnInitDialog.
void CMainDlg::OnCreating() {
    firstLoad =
        std::async(std::launch::async, [this] { return LoadProfileHistory(*this, *App().profile, false); });
}

bool CMainDlg::OnInitDialog() {
    // Before the first exchange, which shows ignoreLastTwo.
    const LoadResult loaded =
        firstLoad.valid() ? firstLoad.get() : LoadProfileHistory(*this, *App().profile, false);
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // The window has a fixed size and no maximise command (set by the template's frame).
    SetIconAfterFirstPaint();
    imageList = LoadImageList(138);
    for (CListCtrl* list : {numberTable, winList, resultTable}) list->SetImageList(&imageList);

    const Column stat[3] = {
        {109, ColumnAlign::Left, 30}, {110, ColumnAlign::Center, 30}, {111, ColumnAlign::Right, 40}};
    const Column win[3] = {
        {112, ColumnAlign::Left, 30}, {113, ColumnAlign::Center, 30}, {114, ColumnAlign::Right, 40}};
    CreateColumns(numberTable, 90, stat);
    CreateColumns(winList, 99, win);
    CreateColumns(resultTable, 93, stat);
    AttachTableExport(numberTable, "numeros");
    AttachTableExport(winList, "controle-grille");
    AttachTableExport(resultTable, "statistiques-periode");

    toolTip = std::make_unique<CToolTipCtrl>();
    const std::pair<int, int> tools[] = {
        {IDC_CHECK_GRID, 103},     {IDC_RESTORE_GRID, 141}, {IDC_CLEAR_GRID, 104},      {IDC_GO, 105},
        {IDC_UPDATE, 119},         {IDC_REFRESH, 120},      {IDC_INFORMATION, 121},     {IDC_PROGNOSTIC, 135},
        {IDC_DRAWS, 136},          {IDC_SAVE, 125},         {IDC_IGNORE_LAST_TWO, 132}, {IDC_FLASH, 134},
        {IDC_USE_LAST_DRAWS, 126}, {IDC_LAST_DRAWS, 127},   {IDC_RECENT, 131},          {IDC_OLDEST, 130},
        {IDC_LEAST, 129},          {IDC_MOST, 128},
    };
    for (auto [id, text] : tools) toolTip->AddTool(GetDlgItem(id), text);
    toolTip->Activate(true);
    toolTip->SetDelayTime(300);

    SetRadio(IDC_MODE_LAST_DRAWS, true);

    // A saved grid can be restored from the start.
    canRestore = !App().profile->GetProfileString("GAME", "LISTNUM").empty();
    restoreButton->setEnabled(canRestore);

    // A settings file refused is told as such, not taken for a fault of the history.
    if (const auto* settings = dynamic_cast<const CIniProfile*>(App().profile))
        if (const Result<void, FileError> checked = settings->Check(); !checked)
            App().messages->MessageBox(FormatString(IDS_SETTINGS_REFUSED, settings->Path().c_str(),
                                                    FileErrorText(checked.error()).c_str()),
                                       MB_OK | MB_ICONEXCLAMATION);
    if (SayLoadResult(loaded)) {
        InitStatistics();
        RestoreSavedChoices();
        UpdateData(false);
        ReportSkippedLines();
    } else {
        // Nothing else is written back after a failed load, but the saved option must show, so
        // that the next load, which reads the box, still uses it.
        ignoreButton->setChecked(ignoreLastTwo != 0);
    }
    return true;
}

void CMainDlg::ReportSkippedLines() {
    if (skippedLines == 0) return;
    App().messages->MessageBox(SkippedLinesText(*this), MB_OK | MB_ICONINFORMATION);
}

void CMainDlg::OnUserMessage(int message) {
    if (message == WM_USER_UPDATE) OnUpdateData();
}
