#include "app/main_dlg.h"
#include "app/about_dlg.h"
#include "pickers/flash_dlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "res/resources.h"
#include "res/strings.h"
#include "res/templates.h"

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

CMainDlg::CMainDlg() : CDialog(kMainTemplate) {
    SetReadOnlyEdits({1100, 1101, 1102, 1103});
    mainIcon = LoadIcon(137);
    imageList = LoadImageList(138);
}

CMainDlg::~CMainDlg() {
    toolTip.reset();
    aboutDlg.reset();
    flashDlg.reset();
    resultList.RemoveAll();
    DeleteRecords();
}

void CMainDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(1019, restoreButton);
    dx.Control(1129, drawsButton);
    dx.Control(1135, prognosticButton);
    dx.Control(1136, flashButton);
    dx.Control(1049, ignoreButton);
    dx.Control(1134, saveButton);
    dx.Control(1132, useLastDrawsBox);
    dx.Control(1126, updateButton);
    dx.Control(1127, refreshButton);
    dx.Control(1128, infoButton);
    dx.Control(1107, lastDrawsRadio);
    dx.Control(1108, lastYearsRadio);
    dx.Control(1109, oneYearRadio);
    dx.Control(1112, goButton);
    dx.Control(1104, clearButton);
    dx.Control(1018, checkButton);
    dx.Control(1133, lastDrawsEdit);
    dx.Control(1105, periodDrawsEdit);
    dx.Control(1110, periodYearsEdit);
    dx.Control(1111, yearCombo);
    dx.Control(1102, recentEdit);
    dx.Control(1101, leastEdit);
    dx.Control(1100, mostEdit);
    dx.Control(1103, oldestEdit);
    dx.Control(1113, resultTable);
    dx.Control(1048, winList);
    dx.Control(1000, numberTable);

    dx.Text(1103, summaryOldest);
    dx.Text(1100, summaryMost);
    dx.Text(1101, summaryLeast);
    dx.Text(1102, summaryRecent);
    for (int k = 1; k <= 49; ++k) dx.Check(GridBoxId(k), gridTicks[static_cast<std::size_t>(k - 1)]);
    dx.Int(1110, periodYears);
    dx.Int(1105, periodDraws);
    dx.ComboSelection(1111, periodYear);
    dx.Int(1133, lastDraws);
    dx.Check(1132, useLastDraws);
    // The option's field is usable exactly while its box is ticked, whoever ticked it.
    if (!dx.save && lastDrawsEdit) lastDrawsEdit->setEnabled(useLastDraws != 0);
    dx.Check(1049, ignoreLastTwo);
}

void CMainDlg::BuildMessageMap(MessageMap& map) {
    map.OnColumnClick(1000, [this](int column) { OnColumnClickNumbers(column); });
    for (int k = 1; k <= 49; ++k) map.OnClicked(GridBoxId(k), [this] { OnGridClick(); });
    map.OnClicked(1018, [this] { OnCheckGrid(); });
    map.OnClicked(1019, [this] { OnRestoreGrid(); });
    map.OnClicked(1104, [this] { OnClearGrid(); });
    map.OnClicked(1109, [this] { OnModeOneYear(); });
    map.OnClicked(1108, [this] { OnModeLastYears(); });
    map.OnClicked(1107, [this] { OnModeLastDraws(); });
    map.OnClicked(1112, [this] { OnGo(); });
    map.OnColumnClick(1113, [this](int column) { OnColumnClickResults(column); });
    map.OnClicked(1126, [this] { OnUpdateData(); });
    map.OnClicked(1128, [this] { OnInformation(); });
    map.OnClicked(1127, [this] { OnRefresh(); });
    map.OnClicked(1132, [this] { OnUseLastDraws(); });
    map.OnClicked(1134, [this] { OnSave(); });
    map.OnClicked(1049, [this] { OnIgnoreLastTwo(); });
    map.OnClicked(1136, [this] { OnFlash(); });
    map.OnClicked(1135, [this] { OnPrognostic(); });
    map.OnClicked(1129, [this] { OnDrawsList(); });
    map.OnClicked(1161, [this] { OnWebSite(); });
}

namespace {

// Gives the window its icon once it has painted the first time: the icon is drawn from its
// vector picture at four sizes for the window manager, which would hold up the first sight of
// the window by as long.
class IconAfterFirstPaint : public QObject {
public:
    IconAfterFirstPaint(QWidget& window, const QIcon& icon) : QObject(&window), window_(window), icon_(icon) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // After a millisecond rather than at once: the event loop first hands the painted
            // window to the display, which it does when it is about to wait.
            QTimer::singleShot(1, &window_,
                               [window = &window_, icon = icon_] { window->setWindowIcon(icon); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QIcon icon_;
};

}  // namespace

void CMainDlg::SetIconAfterFirstPaint() {
    new IconAfterFirstPaint(*this, mainIcon);
}

bool CMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // The window has a fixed size and no maximise command (set by the template's frame).
    SetIconAfterFirstPaint();
    for (CListCtrl* list : {numberTable, winList, resultTable}) list->SetImageList(&imageList);

    const Column stat[3] = {
        {109, ColumnAlign::Left, 30}, {110, ColumnAlign::Center, 30}, {111, ColumnAlign::Right, 40}};
    const Column win[3] = {
        {112, ColumnAlign::Left, 30}, {113, ColumnAlign::Center, 30}, {114, ColumnAlign::Right, 40}};
    CreateColumns(numberTable, 90, stat);
    CreateColumns(winList, 99, win);
    CreateColumns(resultTable, 93, stat);

    toolTip = std::make_unique<CToolTipCtrl>();
    const std::pair<int, int> tools[] = {
        {1018, 103}, {1019, 141}, {1104, 104}, {1112, 105}, {1126, 119}, {1127, 120},
        {1128, 121}, {1135, 135}, {1129, 136}, {1134, 125}, {1049, 132}, {1136, 134},
        {1132, 126}, {1133, 127}, {1102, 131}, {1103, 130}, {1101, 129}, {1100, 128},
    };
    for (auto [id, text] : tools) toolTip->AddTool(GetDlgItem(id), text);
    toolTip->Activate(true);
    toolTip->SetDelayTime(300);

    SetRadio(1107, true);

    // A saved grid can be restored from the start.
    canRestore = !App().profile->GetProfileString("GAME", "LISTNUM").empty();
    restoreButton->setEnabled(canRestore);

    if (LoadHistory(false)) {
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
    App().messages->MessageBox(
        FormatString(IDS_SKIPPED_LINES, static_cast<long long>(skippedLines), HistoryFileName().c_str(),
                     static_cast<long long>(firstSkippedLine)),
        MB_OK | MB_ICONINFORMATION);
}

void CMainDlg::OnUserMessage(int message) {
    if (message == WM_USER_UPDATE) OnUpdateData();
}
