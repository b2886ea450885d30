/*
 * Reads the draw history, narrows it to a period and shows over that period the counts, the top
 * tens, the check of a grid and its gains. Data flows one way: ReloadHistory fills history_,
 * SelectPeriod2008 derives period_ from it, and ShowFigures redraws what depends on period_,
 * including a check already on display. The radio buttons and fields are a mere proposal until
 * ApplyPeriod accepts them, while periodMode and its parameters describe the period in force. The
 * pick dialogs hand numbers back to the grid's boxes, and a finished update leads back to
 * ReloadHistory. Closing through OnCancel saves the choices for the next opening.
 */
#include "ui/game2008/game2008_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <numeric>
#include <optional>
#include <sstream>

#include "base/dates.h"
#include "base/text.h"
#include "ui/common/table_export.h"
#include "ui/game2008/game2008_analysis.h"
#include "ui/game2008/game2008_upkeep.h"
#include "ui/game2008/pick2008_dlg.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/ftp_settings_dlg.h"

namespace g = game2008;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A null pointer stands for no date and leaves the cell blank.
std::string DateOrEmpty(const std::time_t* date) {
    return date ? FormatDate(*date) : std::string();
}

// The rank a combination of m good numbers with (chance 1) or without the chance number paid
// under ranks; 0 when none.
int RankOf(std::span<const PrizeRank> ranks, int m, int chance) {
    // Ranks are tried in order and the first fit wins, its place counted from 1.
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const PrizeRank& r = ranks[i];
        // A fewestMatches of 0 or more makes a range: with 0 and matches 1, both m = 0 and m = 1
        // fit. A negative one asks for exactly matches.
        const bool count = r.fewestMatches >= 0 ? m >= r.fewestMatches && m <= r.matches : m == r.matches;
        // Any takes the combination with or without the chance number; With needs chance 1, and
        // another value of extra needs it absent.
        const bool extra =
            r.extra == PrizeRank::Extra::Any || (r.extra == PrizeRank::Extra::With) == (chance == 1);
        if (count && extra) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string CombinationText(int matches, int chance) {
    return std::to_string(matches) + (chance ? " + chance" : "");
}

// Multiplying before dividing keeps each division exact, since c is a whole binomial coefficient
// after each turn. For 6 numbers, 2 chances and 5 drawn, c goes 6, 15, 20, 15, 6 and the result is
// 12. With fewer numbers than are drawn, a factor becomes 0 and so does the result.
long long Combinations(int numbers, int chances) {
    long long c = 1;
    for (int i = 0; i < g::kDrawnNumbers; ++i) c = c * (numbers - i) / (i + 1);
    return c * chances;
}

}  // namespace

// Writes out and order on success alone, so a refused text leaves the caller's values as they
// were. It reads back what NumbersText writes, because the dash of "3 - 17" becomes a space like
// the commas and semicolons.
bool ParseNumbers2008(const std::string& text, int highest, int fewest, int most, NumberSet& out,
                      std::vector<int>* order) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',' || c == ';' || c == '-') c = ' ';
    std::istringstream in(spaced);
    NumberSet set;
    std::vector<int> typed;
    int count = 0;
    std::string word;
    while (in >> word) {
        // Two digits at most keeps stoi from overflowing, and the digit test keeps it from
        // throwing. "07" is read as 7, "007" is refused, and "-5" is read as 5 since its dash is
        // already a space.
        if (word.size() > 2 ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const int n = std::stoi(word);
        if (n < 1 || n > highest || !set.Insert(n)) return false;
        typed.push_back(n);
        ++count;
    }
    // With fewest at 0 an empty text is valid and gives an empty set, which OnInitDialog relies on
    // when it restores a grid left blank.
    if (count < fewest || count > most) return false;
    out = set;
    if (order) *order = std::move(typed);
    return true;
}

std::string NumbersText(NumberSet numbers) {
    std::string text;
    for (int n : numbers) text += (text.empty() ? "" : " - ") + std::to_string(n);
    return text;
}

CGame2008Dlg::CGame2008Dlg(QWidget* parent) : CDialog(kGame2008Template, parent) {
    SetReadOnlyEdits({IDC_G8_MOST, IDC_G8_LEAST, IDC_G8_RECENT, IDC_G8_OLDEST});
}

// The profile is read at each call, so a changed source takes effect at the next ReloadHistory.
std::string CGame2008Dlg::HistoryPath() {
    std::string source = App().profile->GetProfileString(kGame2008Section, "SOURCE");
    return source.empty() ? std::string(g::kDefaultHistoryName) : source;
}

void CGame2008Dlg::BuildMessageMap(MessageMap& map) {
    // A radio button merely enables its field; the figures stay as they are until IDC_G8_APPLY is
    // clicked.
    for (int id : {IDC_G8_WHOLE, IDC_G8_LAST_DRAWS, IDC_G8_LAST_YEARS, IDC_G8_ONE_YEAR})
        map.OnClicked(id, [this] { FollowMode(); });
    map.OnClicked(IDC_G8_APPLY, [this] { ApplyPeriod(); });
    map.OnClicked(IDC_G8_CHECK, [this] { CheckGrid(); });
    map.OnClicked(IDC_G8_CLEAR, [this] { ClearGrid(); });
    // Rows in combinationTable are the sign that a check is on display. Without one, ticking this
    // box must not start a check, which could answer a half-filled grid with a refusal.
    map.OnClicked(IDC_G8_SECOND_DRAW, [this] {
        if (combinationTable->GetItemCount() > 0) CheckGrid();
    });
    map.OnClicked(IDC_G8_FLASH, [this] { OnFlash(); });
    map.OnClicked(IDC_G8_PROGNOSTIC, [this] { OnPrognostic(); });
    map.OnClicked(IDC_G8_UPDATE, [this] { OnUpdate(); });
    map.OnClicked(IDC_G8_DRAW_LIST, [this] { OnDrawList(); });
    map.OnColumnClick(IDC_G8_NUMBERS, [this](int column) { SortNumbers(column); });
    map.OnColumnClick(IDC_G8_CHANCES, [this](int column) { SortChances(column); });
}

void CGame2008Dlg::BuildMenuBar(MenuBarBuilder& menus) {
    menus.Menu(LoadString(IDS_MENU_FILE));
    menus.Item(LoadString(IDS_G8_MENU_IMPORT), [this] {
        if (CUpdate2008Dlg::ImportArchives(this)) ReloadHistory();
    });
    menus.Item(LoadString(IDS_MENU_UPDATE), [this] { OnUpdate(); });
    menus.Item(LoadString(IDS_G8_MENU_LIST), [this] { OnDrawList(); });
    menus.Separator();
    // Closing from the menu goes through OnCancel, so the settings are saved on this path too.
    menus.Item(
        LoadString(IDS_G8_MENU_CLOSE), [this] { OnCancel(); }, QKeySequence(Qt::CTRL | Qt::Key_W));
    menus.Menu(LoadString(IDS_MENU_TOOLS));
    menus.Item(LoadString(IDS_MENU_ANALYSIS), [this] { OnAnalysis(); });
    menus.Item(LoadString(IDS_MENU_FTP), [this] {
        CFtpSettingsDlg dlg(this);
        dlg.DoModal();
    });
    menus.Item(LoadString(IDS_G8_MENU_ARCHIVE_URL), [this] {
        CArchiveUrl2008Dlg dlg(this);
        dlg.DoModal();
    });
}

// The order matters: the control pointers come first because the later steps write through them,
// then ReadSettings because ReloadHistory uses the period it reads, then the saved grid. As no
// check is on display at that point, a restored grid is shown but not checked.
bool CGame2008Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    numberTable = control<CListCtrl>(IDC_G8_NUMBERS);
    chanceTable = control<CListCtrl>(IDC_G8_CHANCES);
    combinationTable = control<CListCtrl>(IDC_G8_COMBINATIONS);
    secondTable = control<CListCtrl>(IDC_G8_SECOND);
    periodLabel = control<QLabel>(IDC_G8_PERIOD_TEXT);
    gridLabel = control<QLabel>(IDC_G8_GRID_TEXT);
    secondLabel = control<QLabel>(IDC_G8_SECOND_TEXT);
    winsTable = control<CListCtrl>(IDC_G8_WINS);
    gainsLabel = control<QLabel>(IDC_G8_GAINS_TEXT);
    for (QLabel* label : {periodLabel, gridLabel, secondLabel, gainsLabel}) label->setWordWrap(true);

    // Titles are string ids paired with widths in dialog units, turned into pixels here. The first
    // column is aligned left, the others right.
    auto columns = [](CListCtrl* table, std::initializer_list<std::pair<int, int>> titles) {
        int c = 0;
        for (auto [title, width] : titles) {
            table->InsertColumn(c, LoadString(title), c == 0 ? ColumnAlign::Left : ColumnAlign::Right,
                                DluToPixelsX(width));
            ++c;
        }
    };
    columns(numberTable, {{IDS_G8_COL_NUMBER, 34}, {IDS_G8_COL_COUNT, 30}, {IDS_G8_COL_LAST, 46}});
    columns(chanceTable, {{IDS_G8_COL_CHANCE, 30}, {IDS_G8_COL_COUNT, 28}, {IDS_G8_COL_LAST, 45}});
    // ShowGains writes to the fifth column, index 4, of this table, and CheckGrid to the first
    // four.
    columns(combinationTable, {{IDS_G8_COL_COMBINATION, 54},
                               {IDS_G8_COL_DRAWS, 32},
                               {IDS_G8_COL_LAST, 46},
                               {IDS_G8_COL_RANK, 36},
                               {IDS_G8_COL_GAINS, 76}});
    columns(secondTable, {{IDS_G8_COL_GOOD, 46}, {IDS_G8_COL_DRAWS, 24}, {IDS_G8_COL_LAST, 38}});
    columns(winsTable, {{IDS_G8_COL_DATE, 60}, {IDS_G8_COL_RANK, 80}, {IDS_G8_COL_AMOUNT, 80}});
    AttachTableExport(numberTable, "numeros-2008");
    AttachTableExport(chanceTable, "numeros-chance-2008");
    AttachTableExport(combinationTable, "verification-2008");
    AttachTableExport(secondTable, "second-tirage-2008");
    AttachTableExport(winsTable, "gains-2008");

    const std::pair<int, int> tips[] = {
        {IDC_G8_WHOLE, IDS_G8_TIP_WHOLE},
        {IDC_G8_LAST_DRAWS, IDS_G8_TIP_LAST_DRAWS},
        {IDC_G8_LAST_YEARS, IDS_G8_TIP_LAST_YEARS},
        {IDC_G8_ONE_YEAR, IDS_G8_TIP_ONE_YEAR},
        {IDC_G8_APPLY, IDS_G8_TIP_APPLY},
        {IDC_G8_NUMBERS, IDS_G8_TIP_NUMBERS},
        {IDC_G8_CHANCES, IDS_G8_TIP_CHANCES},
        {IDC_G8_CHECK, IDS_G8_TIP_CHECK},
        {IDC_G8_CLEAR, IDS_G8_TIP_CLEAR},
        {IDC_G8_FLASH, IDS_G8_TIP_FLASH},
        {IDC_G8_PROGNOSTIC, IDS_G8_TIP_PROGNOSTIC},
        {IDC_G8_COMBINATIONS, IDS_G8_TIP_COMBINATIONS},
        {IDC_G8_SECOND, IDS_G8_TIP_SECOND},
        {IDC_G8_UPDATE, IDS_G8_TIP_UPDATE},
        {IDC_G8_DRAW_LIST, IDS_G8_TIP_DRAW_LIST},
        {IDC_G8_MOST, IDS_G8_TIP_MOST},
        {IDC_G8_LEAST, IDS_G8_TIP_LEAST},
        {IDC_G8_RECENT, IDS_G8_TIP_RECENT},
        {IDC_G8_OLDEST, IDS_G8_TIP_OLDEST},
        {IDC_G8_SECOND_DRAW, IDS_G8_TIP_SECOND_DRAW},
        {IDC_G8_WINS, IDS_G8_TIP_WINS},
    };
    for (auto [id, tip] : tips) GetDlgItem(id)->setToolTip(Q(LoadString(tip)));
    secondLabel->setText(Q(LoadString(IDS_G8_SECOND_NOTE)));
    gainsLabel->setText(Q(LoadString(IDS_G8_GAINS_NONE)));

    ReadSettings();
    ReloadHistory();
    NumberSet grid, chances;
    // Both texts must parse or neither is restored, so a damaged entry cannot leave half a grid.
    if (ParseNumbers2008(savedGrid_, g::kHighestNumber, 0, g::kHighestNumber, grid) &&
        ParseNumbers2008(savedChances_, g::kHighestChance, 0, g::kHighestChance, chances))
        SetGrid(grid, chances);
    return true;
}

void CGame2008Dlg::ReadSettings() {
    IProfile& p = *App().profile;
    // periodMode indexes the four radio buttons in ReloadHistory, so a stored value outside 0 to 3
    // is brought back into range here.
    periodMode = std::clamp(p.GetProfileInt(kGame2008Section, "PeriodMode", 0), 0, 3);
    // These parameters are taken as stored; whether the history can serve them is found out in
    // ReloadHistory.
    periodDraws = p.GetProfileInt(kGame2008Section, "PeriodDraws", 20);
    periodYears = p.GetProfileInt(kGame2008Section, "PeriodYears", 1);
    // A year of 0 means none was chosen yet, and ReloadHistory replaces it with the year of the
    // latest draw.
    periodYear = p.GetProfileInt(kGame2008Section, "PeriodYear", 0);
    savedGrid_ = p.GetProfileString(kGame2008Section, "Grid");
    savedChances_ = p.GetProfileString(kGame2008Section, "Chances");
    control<QAbstractButton>(IDC_G8_SECOND_DRAW)
        ->setChecked(p.GetProfileInt(kGame2008Section, "SecondDraw", 0) != 0);
}

void CGame2008Dlg::SaveSettings() {
    IProfile& p = *App().profile;
    const std::string section = kGame2008Section;
    bool ok = p.WriteProfileString(section, "PeriodMode", std::to_string(periodMode));
    // The write stands left of && so that it runs even when an earlier one failed; the other way
    // round, one failure would skip all the rest.
    ok = p.WriteProfileString(section, "PeriodDraws", std::to_string(periodDraws)) && ok;
    ok = p.WriteProfileString(section, "PeriodYears", std::to_string(periodYears)) && ok;
    ok = p.WriteProfileString(section, "PeriodYear", periodYear ? std::to_string(periodYear) : "") && ok;
    ok = p.WriteProfileString(section, "Grid", NumbersText(Grid())) && ok;
    ok = p.WriteProfileString(section, "Chances", NumbersText(Chances())) && ok;
    ok = p.WriteProfileString(section, "SecondDraw", SecondDraw() ? "1" : "0") && ok;
    (void)ok;  // a profile that cannot be written costs only the choices, said by the main window
}

// Saves before the base class ends the dialog, while the boxes that Grid, Chances and SecondDraw
// read are still there.
void CGame2008Dlg::OnCancel() {
    SaveSettings();
    CDialog::OnCancel();
}

// Loads the file, rebuilds the period controls, selects the period again and redraws. The return
// value says whether the file was read; what could be shown is shown either way.
bool CGame2008Dlg::ReloadHistory() {
    // Read away from the window's thread: a long file leaves it painting.
    const std::string path = HistoryPath();
    // The optional lets the lambda build the result in place. The path is fetched beforehand, so
    // the profile is not touched from the other thread, and read is used once RunOffThread has
    // returned.
    std::optional<Result<History2008, LoadError>> read;
    RunOffThread([&] { read.emplace(LoadHistory2008(path)); });
    auto& loaded = *read;
    loaded_ = loaded.has_value();
    // A failed load empties the history instead of keeping the old draws under a path that can no
    // longer be read.
    history_ = loaded_ ? std::move(loaded.value()) : History2008{};
    if (!loaded_)
        ShowLoadFailure(loaded.error());
    else if (history_.skippedLines > 0)
        App().messages->MessageBox(
            FormatString(IDS_SKIPPED_LINES, static_cast<long long>(history_.skippedLines),
                         HistoryPath().c_str(), static_cast<long long>(history_.firstSkippedLine)),
            MB_OK | MB_ICONINFORMATION);

    auto* combo = control<QComboBox>(IDC_G8_YEAR_COMBO);
    combo->clear();
    if (!history_.draws.empty()) {
        // Goes from the last draw's year down to the first's, which counts on draws being in date
        // order. Draws of 2019 and 2021 alone would list 2020 as well.
        for (int y = history_.draws.back().Year(); y >= history_.draws.front().Year(); --y)
            combo->addItem(QString::number(y));
        if (periodYear == 0) periodYear = history_.draws.back().Year();
        // A saved year outside the list selects the top entry, the latest year, in the combo;
        // periodYear itself keeps its value.
        const int at = combo->findText(QString::number(periodYear));
        combo->setCurrentIndex(at >= 0 ? at : 0);
    }
    control<QLineEdit>(IDC_G8_DRAWS_EDIT)->setText(QString::number(periodDraws));
    control<QLineEdit>(IDC_G8_YEARS_EDIT)->setText(QString::number(periodYears));
    const int radios[] = {IDC_G8_WHOLE, IDC_G8_LAST_DRAWS, IDC_G8_LAST_YEARS, IDC_G8_ONE_YEAR};
    SetRadio(radios[periodMode], true);
    FollowMode();
    // A saved period the new file no longer holds falls back on all its draws.
    const int parameter = periodMode == 1 ? periodDraws : periodMode == 2 ? periodYears : periodYear;
    if (!SelectPeriod2008(history_, static_cast<PeriodMode>(periodMode), parameter, period_)) {
        // The fallback resets the mode alone: the saved numbers of draws and years stay in their
        // fields, but SaveSettings will store the whole period as the choice.
        periodMode = 0;
        SetRadio(IDC_G8_WHOLE, true);
        FollowMode();
        SelectPeriod2008(history_, PeriodMode::Whole, 0, period_);
    }
    ShowFigures();
    return loaded_;
}

// Must be called after SetRadio from code as well, as ReloadHistory does, to keep the fields in
// step. With IDC_G8_WHOLE checked all three are disabled.
void CGame2008Dlg::FollowMode() {
    EnableControl(IDC_G8_DRAWS_EDIT, IsRadioChecked(IDC_G8_LAST_DRAWS));
    EnableControl(IDC_G8_YEARS_EDIT, IsRadioChecked(IDC_G8_LAST_YEARS));
    EnableControl(IDC_G8_YEAR_COMBO, IsRadioChecked(IDC_G8_ONE_YEAR));
}

// Selects into a local period first, so a refusal leaves the period in force, its parameters and
// the figures untouched.
bool CGame2008Dlg::ApplyPeriod() {
    int mode = IsRadioChecked(IDC_G8_LAST_DRAWS)   ? 1
               : IsRadioChecked(IDC_G8_LAST_YEARS) ? 2
               : IsRadioChecked(IDC_G8_ONE_YEAR)   ? 3
                                                   : 0;
    // For modes 0 and 3 this id has no meaning, which is why it is used under a test for 1 or 2
    // further down.
    const int field = mode == 1 ? IDC_G8_DRAWS_EDIT : IDC_G8_YEARS_EDIT;
    int n = 0;
    if (mode == 1 || mode == 2) {
        const std::string text = control<QLineEdit>(field)->text().toStdString();
        // An empty field becomes 0 without reaching IntegerValue, and SelectPeriod2008 judges the
        // value like a typed one.
        n = text.empty() ? 0 : IntegerValue(text);
    } else if (mode == 3) {
        n = control<QComboBox>(IDC_G8_YEAR_COMBO)->currentText().toInt();
    }
    Period2008 period;
    const PeriodResult chosen = SelectPeriod2008(history_, static_cast<PeriodMode>(mode), n, period);
    if (!chosen) {
        App().messages->MessageBox(PeriodRefusalText(static_cast<PeriodMode>(mode), chosen.error()),
                                   MB_OK | MB_ICONEXCLAMATION);
        if (mode == 1 || mode == 2) FocusAndSelect(field);
        return false;
    }
    // The parameter of the chosen mode alone is stored, so going from 50 draws to one year and
    // back still finds 50.
    periodMode = mode;
    if (mode == 1) periodDraws = n;
    if (mode == 2) periodYears = n;
    if (mode == 3) periodYear = n;
    period_ = std::move(period);
    ShowFigures();
    return true;
}

// Describes the period in force from periodMode, not from the radio buttons, which may show a
// choice not yet applied.
QString CGame2008Dlg::PeriodText() const {
    if (!loaded_ || history_.draws.empty()) return Q(LoadString(IDS_G8_NO_DRAW));
    const std::size_t n = period_.size();
    std::string which;
    switch (periodMode) {
        case 0:
            which = LoadString(IDS_G8_PERIOD_WHOLE);
            break;
        case 1:
            which = FormatString(IDS_G8_PERIOD_DRAWS, GroupThousands(periodDraws).c_str());
            break;
        case 2:
            which = periodYears == 1 ? LoadString(IDS_G8_PERIOD_YEAR1)
                                     : FormatString(IDS_G8_PERIOD_YEARS, periodYears);
            break;
        default:
            which = FormatString(IDS_G8_PERIOD_ONE_YEAR, periodYear);
            break;
    }
    if (n == 0) return Q(which + LoadString(IDS_G8_PERIOD_EMPTY));
    // Both pointers are used after the walk, so ForEach has to pass the stored draws and not
    // temporaries. The return above for n = 0 guarantees that they are set.
    const Draw2008* first = nullptr;
    const Draw2008* last = nullptr;
    period_.ForEach([&](const Draw2008& d) {
        if (!first) first = &d;
        last = &d;
    });
    return Q(FormatString(IDS_G8_PERIOD_LINE, which.c_str(),
                          GroupThousands(static_cast<long long>(n)).c_str(), n > 1 ? "s" : "",
                          FormatDate(first->date).c_str(), FormatDate(last->date).c_str()));
}

// The counts come first because both tables and ShowTopTens read them. Call this after each change
// of period_.
void CGame2008Dlg::ShowFigures() {
    numberCounts_ = CountNumbers2008(period_);
    chanceCounts_ = CountChances2008(period_);
    FillCountTable(numberTable, numberCounts_.data(), g::kHighestNumber, numberSort_);
    FillCountTable(chanceTable, chanceCounts_.data(), g::kHighestChance, chanceSort_);
    ShowTopTens();
    periodLabel->setText(PeriodText());
    // The check follows the period: shown again when a grid was checked.
    if (combinationTable->GetItemCount() > 0) {
        // The boxes may have been changed since the check. CheckGrid would answer an invalid grid
        // with a message box on a mere change of period, so the old results are cleared instead.
        if (g::IsPickCount(Grid().Count()) && g::IsChanceCount(Chances().Count())) {
            CheckGrid();
        } else {
            combinationTable->DeleteAllItems();
            secondTable->DeleteAllItems();
            ClearGains();
            gridLabel->setText(Q(LoadString(IDS_G8_GRID_RULE)));
        }
    }
}

// sortState packs column and direction: 1 and 2 are the number, 3 and 4 the count, 5 and 6 the
// last date, odd ascending and even descending. State 4 gives column (4 - 1) / 2 = 1, reversed.
// counts is indexed by the number itself, so it needs highest + 1 entries.
void CGame2008Dlg::FillCountTable(CListCtrl* table, const Count2008* counts, int highest, int sortState) {
    std::vector<int> order(static_cast<std::size_t>(highest));
    std::iota(order.begin(), order.end(), 1);
    const int column = (sortState - 1) / 2;
    const bool reversed = sortState % 2 == 0;
    auto key = [&](int n) -> long long {
        if (column == 1) return counts[n].count;
        // A number without a date gets -1, which places it before the dated ones in ascending
        // order.
        if (column == 2) return counts[n].lastDate ? static_cast<long long>(*counts[n].lastDate) : -1;
        return n;
    };
    // The stable sort leaves equal keys in number order. Reversing the whole list afterwards turns
    // ties round too, so in descending order the higher number comes first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    if (reversed) std::reverse(order.begin(), order.end());
    // The selection is remembered by the number in column 0, not by row, because the number may
    // move to another row.
    const QString selected = table->currentItem() && table->currentItem()->isSelected()
                                 ? table->currentItem()->text(0)
                                 : QString();
    // Rows are created when their count differs, in practice on the first fill; later calls
    // overwrite the texts in place.
    if (table->GetItemCount() != highest) {
        table->DeleteAllItems();
        for (int r = 0; r < highest; ++r) table->InsertItem(r, std::string(), 0);
    }
    for (int r = 0; r < highest; ++r) {
        const int n = order[static_cast<std::size_t>(r)];
        table->SetItemText(r, 0, std::to_string(n));
        table->SetItemText(r, 1, GroupThousands(counts[n].count));
        table->SetItemText(r, 2, DateOrEmpty(counts[n].lastDate));
        if (!selected.isEmpty() && selected == QString::number(n))
            table->setCurrentItem(table->topLevelItem(r));
    }
}

// A second click on the same column turns the order round, a click on another starts ascending.
// For column 1 the state goes to 3, then 4, then 3 again. Columns outside 0 to 2 are ignored
// because FillCountTable has no key for them.
void CGame2008Dlg::SortNumbers(int column) {
    if (column < 0 || column > 2) return;
    numberSort_ = numberSort_ == 1 + 2 * column ? 2 + 2 * column : 1 + 2 * column;
    FillCountTable(numberTable, numberCounts_.data(), g::kHighestNumber, numberSort_);
}

// Works like SortNumbers with a state of its own, so the two tables are sorted independently.
void CGame2008Dlg::SortChances(int column) {
    if (column < 0 || column > 2) return;
    chanceSort_ = chanceSort_ == 1 + 2 * column ? 2 + 2 * column : 1 + 2 * column;
    FillCountTable(chanceTable, chanceCounts_.data(), g::kHighestChance, chanceSort_);
}

// Sorts one list of numbers four times and shows its first ten after each sort, so kHighestNumber
// must be at least 10.
void CGame2008Dlg::ShowTopTens() {
    std::vector<int> order(g::kHighestNumber);
    std::iota(order.begin(), order.end(), 1);
    auto join = [&] {
        std::string text;
        for (std::size_t i = 0; i < 10; ++i) text += (i ? " - " : "") + std::to_string(order[i]);
        return text;
    };
    // The -1 of a number without a date puts it last among the recent and first among the oldest.
    auto date = [&](int n) {
        return numberCounts_[static_cast<std::size_t>(n)].lastDate
                   ? static_cast<long long>(*numberCounts_[static_cast<std::size_t>(n)].lastDate)
                   : -1;
    };
    auto count = [&](int n) { return numberCounts_[static_cast<std::size_t>(n)].count; };
    // Over an empty period all keys are equal and the lists would show 1 to 10 as if they meant
    // something, so the fields are blanked.
    const bool any = period_.size() > 0;
    auto show = [&](int id, const std::string& text) { control<QLineEdit>(id)->setText(Q(any ? text : "")); };
    // This sort starts from 1, 2, 3..., so stability is enough to put the lower number first in a
    // tie. The next three inherit the order of the one before and have to name the number as
    // tie-break.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return count(a) > count(b); });
    show(IDC_G8_MOST, join());
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return count(a) < count(b) || (count(a) == count(b) && a < b); });
    show(IDC_G8_LEAST, join());
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return date(a) > date(b) || (date(a) == date(b) && a < b); });
    show(IDC_G8_RECENT, join());
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return date(a) < date(b) || (date(a) == date(b) && a < b); });
    show(IDC_G8_OLDEST, join());
}

// The check boxes are the one store of the grid: it is read from them at each call, and SetGrid
// changes it by ticking them.
NumberSet CGame2008Dlg::Grid() const {
    NumberSet set;
    for (int k = 1; k <= g::kHighestNumber; ++k)
        if (auto* box = control<QAbstractButton>(Grid2008BoxId(k)); box && box->isChecked()) set.Insert(k);
    return set;
}

NumberSet CGame2008Dlg::Chances() const {
    NumberSet set;
    for (int c = 1; c <= g::kHighestChance; ++c)
        if (auto* box = control<QAbstractButton>(Chance2008BoxId(c)); box && box->isChecked()) set.Insert(c);
    return set;
}

// Sets or unticks each box, so the former grid is replaced, not added to. The results of an
// earlier check are left alone; ClearGrid removes them itself.
void CGame2008Dlg::SetGrid(NumberSet numbers, NumberSet chances) {
    for (int k = 1; k <= g::kHighestNumber; ++k)
        control<QAbstractButton>(Grid2008BoxId(k))->setChecked(numbers.Contains(k));
    for (int c = 1; c <= g::kHighestChance; ++c)
        control<QAbstractButton>(Chance2008BoxId(c))->setChecked(chances.Contains(c));
}

void CGame2008Dlg::ClearGrid() {
    SetGrid({}, {});
    // Emptying this table also ends the automatic recheck, since ShowFigures and the second draw's
    // box look at its row count.
    combinationTable->DeleteAllItems();
    secondTable->DeleteAllItems();
    ClearGains();
    gridLabel->setText(Q(LoadString(IDS_G8_GRID_RULE)));
}

// Refuses a grid whose counts the game does not allow, with a message, before touching the results
// on display. Otherwise it fills both check tables, then the gains, and returns true.
bool CGame2008Dlg::CheckGrid() {
    const NumberSet grid = Grid(), chances = Chances();
    if (!g::IsPickCount(grid.Count()) || !g::IsChanceCount(chances.Count())) {
        App().messages->MessageBox(FormatString(IDS_G8_GRID_REFUSED, grid.Count(), chances.Count()),
                                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The ranks in force over the period: those of its first draw's day and its last's.
    DayNumber firstDay = 0, lastDay = 0;
    // A firstDay of 0 means not set, so it keeps the first draw visited and stays 0 for an empty
    // period.
    period_.ForEach([&](const Draw2008& d) {
        if (!firstDay) firstDay = d.day;
        lastDay = d.day;
    });
    // The two sets of ranks are compared by address, not content, which counts on RanksOf giving
    // the same storage for days under the same rules.
    const bool both = firstDay && g::RanksOf(firstDay).data() != g::RanksOf(lastDay).data();
    const auto rows = CheckGrid2008(period_, grid, chances);
    combinationTable->DeleteAllItems();
    for (const Check2008Row& row : rows) {
        // Rows are appended in the order CheckGrid2008 gives them, and ShowGains later matches its
        // sums to them by row number.
        const int r = combinationTable->InsertItem(combinationTable->GetItemCount(),
                                                   CombinationText(row.matches, row.chance), 0);
        combinationTable->SetItemText(r, 1, GroupThousands(row.draws));
        combinationTable->SetItemText(r, 2, DateOrEmpty(row.lastDate));
        std::string rank;
        // Without a draw there is no day to take ranks from, and the cell stays blank. When the
        // ranks changed within the period both are shown: 4 before and 5 after give "4 / 5", with
        // a dash for a combination that paid nothing.
        if (firstDay) {
            const int before = RankOf(g::RanksOf(firstDay), row.matches, row.chance);
            const int after = RankOf(g::RanksOf(lastDay), row.matches, row.chance);
            auto text = [](int k) { return k ? std::to_string(k) : std::string("\u2014"); };
            rank = both ? text(before) + " / " + text(after) : text(after);
        }
        combinationTable->SetItemText(r, 3, rank);
    }
    // The second draw is checked on the numbers alone, without the chances. This table is filled
    // whether or not its box is ticked; the box decides what goes into the gains.
    const auto second = CheckSecondDraws2008(period_, grid);
    secondTable->DeleteAllItems();
    for (std::size_t i = 0; i < second.size(); ++i) {
        // The row's place, counted from 1, goes into its label, so the order of
        // CheckSecondDraws2008 carries meaning and must be kept.
        const int r = secondTable->InsertItem(
            secondTable->GetItemCount(),
            FormatString(IDS_G8_SECOND_ROW, second[i].matches, static_cast<int>(i) + 1), 0);
        secondTable->SetItemText(r, 1, GroupThousands(second[i].draws));
        secondTable->SetItemText(r, 2, DateOrEmpty(second[i].lastDate));
    }
    std::string text = FormatString(IDS_G8_GRID_LINE, grid.Count(), chances.Count(),
                                    GroupThousands(Combinations(grid.Count(), chances.Count())).c_str(),
                                    Combinations(grid.Count(), chances.Count()) > 1 ? "s" : "");
    if (both) text += " " + LoadString(IDS_G8_RANKS_BOTH);
    gridLabel->setText(Q(text));
    // Comes last because it writes the gains into the rows inserted above.
    ShowGains(ComputeGains(history_, period_, GainsGrid{grid, chances, SecondDraw()}));
    return true;
}

bool CGame2008Dlg::SecondDraw() const {
    return control<QAbstractButton>(IDC_G8_SECOND_DRAW)->isChecked();
}

void CGame2008Dlg::ClearGains() {
    winsTable->DeleteAllItems();
    gainsLabel->setText(Q(LoadString(IDS_G8_GAINS_NONE)));
}

// Needs the check's rows to be in combinationTable already, and fills their gains column, the list
// of wins and the summary from one balance.
void CGame2008Dlg::ShowGains(const GainsBalance& balance) {
    // An unknown win is said as such, never as 0 €: nobody received that rank's figure.
    auto amount = [](std::int64_t won, std::int64_t unknown) {
        // Three cases: no unknown win gives the plain amount, 0 won with 2 unknown gives the count
        // alone, and a sum won with 2 unknown gives both.
        if (unknown == 0) return EurosText(won);
        const std::string count = GroupThousands(unknown);
        return won == 0 ? FormatString(IDS_G8_UNKNOWN_COUNT, count.c_str())
                        : FormatString(IDS_G8_KNOWN_AND_UNKNOWN, EurosText(won).c_str(), count.c_str());
    };
    const GainsByCheckRow rows = SumByCheckRow(balance);
    for (int r = 0; r < combinationTable->GetItemCount(); ++r) {
        // The check's rows come in the order the sums keep: 5 + chance, 5, 4 + chance, ...
        const CheckRowGains& row = rows.main[static_cast<std::size_t>(r)];
        combinationTable->SetItemText(r, 4, amount(row.won, row.unknownWins));
    }
    winsTable->DeleteAllItems();
    for (const GainsWin& win : balance.wins) {
        const int r = winsTable->InsertItem(winsTable->GetItemCount(), FormatDate(win.draw->date), 0);
        // A second draw's rank is worded differently, as the same figure may stand for a main rank
        // in this list.
        winsTable->SetItemText(
            r, 1, win.secondDraw ? FormatString(IDS_G8_SECOND_RANK, win.rank) : std::to_string(win.rank));
        winsTable->SetItemText(r, 2, win.amount ? EurosText(*win.amount) : LoadString(IDS_G8_UNKNOWN));
    }
    const auto plural = [](long long n) { return n > 1 ? "s" : ""; };
    const std::optional<double> returned = balance.Returned();
    // The texts behind the c_str() pointers are temporaries that live until the end of this
    // statement, so the pointers must not be kept for later. A dash replaces the percentage when
    // Returned() has no value.
    std::string text = FormatString(IDS_G8_GAINS_LINE, GroupThousands(balance.draws).c_str(),
                                    plural(balance.draws), GroupThousands(balance.combinations).c_str(),
                                    plural(balance.combinations), EurosText(balance.staked).c_str(),
                                    EurosText(balance.won).c_str(), EurosText(balance.Balance()).c_str(),
                                    returned ? PercentText(*returned).c_str() : "\u2014");
    if (SecondDraw()) {
        // The check's column holds the main draw's wins; the second draw's are said here.
        std::int64_t second = 0;
        // Adds known amounts alone; unknown wins are reported by the line that follows from
        // balance.unknownWins.
        for (const CheckRowGains& row : rows.second) second += row.won;
        text += "\n" + FormatString(IDS_G8_GAINS_SECOND, EurosText(second).c_str());
    }
    if (balance.unknownWins > 0)
        text += "\n" + FormatString(IDS_G8_GAINS_UNKNOWN, GroupThousands(balance.unknownWins).c_str(),
                                    plural(balance.unknownWins));
    // The average is computed from the history and the period without the grid, so it serves as a
    // yardstick for the return above. Its line is left out when there is no value.
    const AverageReturn average = ComputeAverageReturn(history_, period_);
    if (average.Return())
        text += "\n" + FormatString(IDS_G8_GAINS_AVERAGE, PercentText(*average.Return()).c_str());
    gainsLabel->setText(Q(text));
}

// The pick is made from the whole history, whatever period is in force. Numbers taken over tick
// the boxes without starting a check.
void CGame2008Dlg::OnFlash() {
    CPick2008Dlg dlg(CPick2008Dlg::Kind::Flash, history_, this);
    dlg.DoModal();
    if (dlg.putInGrid) SetGrid(dlg.numbers, dlg.chances);
}

void CGame2008Dlg::OnPrognostic() {
    CPick2008Dlg dlg(CPick2008Dlg::Kind::Prognostic, history_, this);
    dlg.DoModal();
    if (dlg.putInGrid) SetGrid(dlg.numbers, dlg.chances);
}

void CGame2008Dlg::OnUpdate() {
    CUpdate2008Dlg dlg(history_, this);
    dlg.DoModal();
    // The dialog was given history_, so the reload waits until DoModal has returned and is skipped
    // when nothing changed.
    if (dlg.changed) ReloadHistory();
}

void CGame2008Dlg::OnDrawList() {
    CDrawList2008Dlg dlg(history_, this);
    dlg.DoModal();
}

// Passes the period in force with its wording, not a choice still waiting in the radio buttons.
// The dialog refers to period_ itself, which the modal call keeps in place until it closes.
void CGame2008Dlg::OnAnalysis() {
    CAnalysis2008Dlg dlg(period_, PeriodText(), this);
    dlg.DoModal();
}
