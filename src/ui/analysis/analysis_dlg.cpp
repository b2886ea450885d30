/*
 * Runs the analysis window: a period is taken from the controls, its figures are computed on a
 * worker thread, and the tables, the verdict and the chart are filled from them. OnCompute reads
 * the records, keeps their numbers in draws_ and starts Analyse; when the watcher reports the end,
 * figures_ is replaced and ShowFigures refreshes the pages. The number and pair tables and the
 * chart come from figures_, while the odds of the typed grid are worked out from draws_.
 */
#include "ui/analysis/analysis_dlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "base/game.h"
#include "base/text.h"
#include "core/grid/grid.h"
#include "core/stats/statistics.h"
#include "ui/common/table_export.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

const QColor kStrong(255, 165, 165);   // |z| >= 3
const QColor kNotable(255, 222, 150);  // |z| >= 2

// The pairs of a number are found by this text, " 3 17 ", on the first column.
constexpr int kPairNumbersRole = Qt::UserRole + 1;

QString Text(int id) {
    return QString::fromStdString(LoadString(id));
}

// A cell shown as text and sorted by value.
QStandardItem* Cell(const QString& text, double sortValue, Qt::Alignment align = Qt::AlignRight) {
    auto* item = new QStandardItem(text);
    // Without a value of its own, a column would sort as text, with "10" ahead of "9".
    item->setData(sortValue, Qt::UserRole);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

QStandardItem* NumberCell(int n) {
    return Cell(QString::number(n), n, Qt::AlignHCenter);
}

// Column titles and their tooltips, by string.
QStandardItemModel* MakeModel(QObject* parent, const std::vector<std::pair<int, int>>& columns) {
    auto* model = new QStandardItemModel(0, static_cast<int>(columns.size()), parent);
    model->setSortRole(Qt::UserRole);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const auto [title, tip] = columns[static_cast<std::size_t>(c)];
        auto* head = new QStandardItem(Text(title));
        if (tip) head->setToolTip(Text(tip));
        model->setHorizontalHeaderItem(c, head);
    }
    return model;
}

QString Fixed(double value, int decimals) {
    return FrenchNumber(FormatFixed(value, decimals));
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

QString FrenchNumber(const std::string& text) {
    QString s = QString::fromStdString(text);
    // Every dot is replaced, so text must use the dot for decimals only.
    s.replace('.', ',');
    return s;
}

QString PValueText(double p) {
    // Four decimals would show a smaller value such as 0.00004 as 0,0000. Exactly 0.0001 still
    // gets the "equals" form.
    if (p < 0.0001) return Text(IDS_ANALYSIS_P_TINY);
    return QString::fromStdString(FormatString(IDS_ANALYSIS_P_EQUALS, Utf8(Fixed(p, 4)).c_str()));
}

QString OddsText(double perDraw) {
    // Written as a negated test so that NaN is caught along with zero and negatives; the cell then
    // stays blank and nothing is divided by zero. A probability of 0.0186 gives 53.76, rounded to
    // one in 54.
    if (!(perDraw > 0)) return QString();
    const long long oneIn = std::llround(1 / perDraw);
    return QString::fromStdString(FormatString(IDS_ANALYSIS_ONE_IN, GroupThousands(oneIn).c_str()));
}

// Reads one run of digits after another and stops at the first fault, leaving grid emptied or
// partly filled, so grid is to be used only when the result is true. Empty text holds no numbers
// and fails the final count.
bool ParseGridNumbers(const std::string& text, NumberSet& grid) {
    grid = NumberSet();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            // Blanks, commas, semicolons and " - " separate the numbers; anything else is wrong.
            if (std::string_view(" \t,;-").find(text[i]) == std::string_view::npos) return false;
            ++i;
            continue;
        }
        // The cap keeps a long run of digits from overflowing int and still out of range: 99999
        // goes 9, 99, 999, 1000, 1000. Leading zeros change nothing: 07 reads as 7.
        int n = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            n = std::min(n * 10 + (text[i] - '0'), 1000);
        if (!kLoto1976.IsNumber(n) || !grid.Insert(n)) return false;  // out of 1..49, or given twice
    }
    return kLoto1976.IsPickCount(grid.Count());
}

// Looks only at the previous count, so equal counts must stand next to each other. In {8, 8, 8, 4}
// the second and third entries copy rank 1, and the last takes its position, 4. An empty list
// gives no ranks.
std::vector<int> RanksOfSortedCounts(const std::vector<int>& descendingCounts) {
    std::vector<int> ranks(descendingCounts.size());
    for (std::size_t i = 0; i < descendingCounts.size(); ++i)
        ranks[i] =
            i > 0 && descendingCounts[i] == descendingCounts[i - 1] ? ranks[i - 1] : static_cast<int>(i) + 1;
    return ranks;
}

// Only the field of the given mode takes period.n; the others keep their defaults, ready if the
// user switches mode. history_ is a reference, so the history must outlive the window.
CAnalysisDlg::CAnalysisDlg(const CHistory& history, Period period, NumberSet ticks, QWidget* parent)
    : CDialog(kAnalysisTemplate, parent), grid(ticks), history_(history) {
    SetPages(IDC_ANALYSIS_PAGES,
             {&kAnalysisNumbersPage, &kAnalysisPairsPage, &kAnalysisGridPage, &kAnalysisChartPage});
    periodMode = period.mode;
    switch (period.mode) {
        case PeriodMode::LastDraws:
            periodDraws = period.n;
            break;
        case PeriodMode::LastYears:
            periodYears = period.n;
            break;
        case PeriodMode::OneYear:
            periodYear = std::to_string(period.n);
            break;
        case PeriodMode::Whole:
            break;
    }
    // Runs on the window's thread, through the event loop, so ShowFigures may touch the widgets. A
    // cancelled run is passed over because it may have no result to fetch.
    connect(&watcher_, &QFutureWatcher<Analysis>::finished, this, [this] {
        if (!watcher_.isCanceled()) {
            figures_ = watcher_.result();
            ShowFigures();
        }
    });
}

// Destroying a QFutureWatcher neither stops nor awaits its run, so the wait is made here.
CAnalysisDlg::~CAnalysisDlg() {
    watcher_.waitForFinished();
}

// Reads the members, not the controls: UpdateData(true) must come first, as in OnCompute. The year
// is kept as the combo box's text and turned into a number here.
Period CAnalysisDlg::ChosenPeriod() const {
    switch (periodMode) {
        case PeriodMode::LastDraws:
            return {periodMode, periodDraws};
        case PeriodMode::LastYears:
            return {periodMode, periodYears};
        case PeriodMode::OneYear:
            return {periodMode, IntegerValue(periodYear)};
        case PeriodMode::Whole:
            break;
    }
    return {};
}

void CAnalysisDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_ANALYSIS_PAGES, pages);
    dx.Control(IDC_ANALYSIS_NUMBER_TABLE, numberView);
    dx.Control(IDC_ANALYSIS_PAIR_TABLE, pairsView);
    dx.Control(IDC_ANALYSIS_ODDS_TABLE, oddsView);
    dx.Control(IDC_ANALYSIS_VERDICT, verdictLabel);
    dx.Control(IDC_ANALYSIS_STATUS, statusLabel);
    dx.Control(IDC_ANALYSIS_PAIRS_NOTE, pairsNote);
    dx.Control(IDC_ANALYSIS_GRID_NOTE, gridNote);
    dx.Control(IDC_ANALYSIS_PAIRS_NUMBER, pairsNumber);
    dx.Control(IDC_ANALYSIS_GRID_EDIT, gridEdit);
    dx.Control(IDC_ANALYSIS_CHART, chartView);
    dx.Control(IDC_ANALYSIS_COUNTS_VIEW, countsRadio);
    dx.Control(IDC_ANALYSIS_GAPS_VIEW, gapsRadio);
    // The index is cast to PeriodMode, so the buttons must stand in the order of the enum's
    // values. When saving, periodMode keeps its value if no button is checked.
    const int modes[] = {IDC_ANALYSIS_WHOLE, IDC_ANALYSIS_LAST_DRAWS, IDC_ANALYSIS_LAST_YEARS,
                         IDC_ANALYSIS_ONE_YEAR};
    if (dx.save) {
        for (int m = 0; m < 4; ++m)
            if (IsRadioChecked(modes[m])) periodMode = static_cast<PeriodMode>(m);
    } else {
        for (int m = 0; m < 4; ++m) SetRadio(modes[m], periodMode == static_cast<PeriodMode>(m));
    }
    dx.Int(IDC_ANALYSIS_DRAWS_EDIT, periodDraws);
    dx.Int(IDC_ANALYSIS_YEARS_EDIT, periodYears);
    dx.ComboSelection(IDC_ANALYSIS_YEAR_COMBO, periodYear);
}

void CAnalysisDlg::BuildMessageMap(MessageMap& map) {
    // Relies on the ids of the mode buttons being consecutive, from WHOLE to ONE_YEAR.
    for (int id = IDC_ANALYSIS_WHOLE; id <= IDC_ANALYSIS_ONE_YEAR; ++id)
        map.OnClicked(id, [this] { OnModeChange(); });
    map.OnClicked(IDC_ANALYSIS_COMPUTE, [this] { OnCompute(); });
    map.OnClicked(IDC_ANALYSIS_EVALUATE, [this] { OnEvaluateGrid(); });
    map.OnClicked(IDC_ANALYSIS_SAVE_CHART, [this] { OnSaveChart(); });
    // The pointer is read when the event comes, not while the map is built, when the control may
    // not be attached yet. The item's index serves as the number itself.
    map.OnSelChange(IDC_ANALYSIS_PAIRS_NUMBER, [this] { ShowPairsOf(pairsNumber->currentIndex()); });
}

bool CAnalysisDlg::OnInitDialog() {
    auto* combo = control<QComboBox>(IDC_ANALYSIS_YEAR_COMBO);
    // Filled before the base call, so that the data exchange finds periodYear among the items.
    for (const CDrawYear* year : history_.yearList) combo->addItem(QString::number(year->year));
    if (periodYear.empty() && combo->count() > 0)
        periodYear = combo->itemText(combo->count() - 1).toStdString();
    // The chart in the place the template keeps for it.
    auto* chart = new QChartView;
    chart->setRenderHint(QPainter::Antialiasing);
    // Done before the base call, so that the data exchange attaches chartView to this widget under
    // the same id.
    ReplaceControl(IDC_ANALYSIS_CHART, chart);
    CDialog::OnInitDialog();

    verdictLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetUpTables();
    // Checked before the connections below exist, so no chart is made from the still empty
    // figures; the first one comes with ShowFigures.
    countsRadio->setChecked(true);
    // Toggled rather than clicked: the arrow keys move the choice too.
    connect(countsRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowChart(ChartKind::Counts);
    });
    connect(gapsRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowChart(ChartKind::Gaps);
    });
    // Item 0 stands for all numbers and the numbers follow from 1, so an item's index equals its
    // number; ShowPairsOf counts on this.
    pairsNumber->addItem(Text(IDS_ANALYSIS_ALL_NUMBERS));
    for (int n = kLoto1976.numbers.lowest; n <= kLoto1976.numbers.highest; ++n)
        pairsNumber->addItem(QString::number(n));
    control<QLabel>(IDC_ANALYSIS_PAIRS_LABEL)->setBuddy(pairsNumber);
    control<QLabel>(IDC_ANALYSIS_GRID_LABEL)->setBuddy(gridEdit);
    auto* legend = control<QLabel>(IDC_ANALYSIS_Z_LEGEND);
    legend->setTextFormat(Qt::RichText);
    auto swatch = [](const QColor& colour, int text) {
        return QStringLiteral("<span style='background:%1'>&nbsp;%2&nbsp;</span>&nbsp; ")
            .arg(colour.name(), Text(text).toHtmlEscaped());
    };
    legend->setText(swatch(kNotable, IDS_ANALYSIS_Z_NOTABLE) + swatch(kStrong, IDS_ANALYSIS_Z_STRONG) +
                    Text(IDS_ANALYSIS_Z_LEGEND).toHtmlEscaped());
    std::string gridText;
    for (int n : grid) gridText += (gridText.empty() ? "" : " ") + std::to_string(n);
    gridEdit->setText(QString::fromStdString(gridText));
    // Enter in the grid's field runs "&Calculer", the default button, which evaluates it too.
    for (int id : {IDC_ANALYSIS_EVALUATE, IDC_ANALYSIS_SAVE_CHART})
        control<QPushButton>(id)->setAutoDefault(false);

    const std::pair<int, int> tips[] = {
        {IDC_ANALYSIS_WHOLE, IDS_ANALYSIS_TIP_WHOLE},
        {IDC_ANALYSIS_LAST_DRAWS, IDS_ANALYSIS_TIP_LAST_DRAWS},
        {IDC_ANALYSIS_DRAWS_EDIT, IDS_ANALYSIS_TIP_LAST_DRAWS},
        {IDC_ANALYSIS_LAST_YEARS, IDS_ANALYSIS_TIP_LAST_YEARS},
        {IDC_ANALYSIS_YEARS_EDIT, IDS_ANALYSIS_TIP_LAST_YEARS},
        {IDC_ANALYSIS_ONE_YEAR, IDS_ANALYSIS_TIP_ONE_YEAR},
        {IDC_ANALYSIS_YEAR_COMBO, IDS_ANALYSIS_TIP_ONE_YEAR},
        {IDC_ANALYSIS_COMPUTE, IDS_ANALYSIS_TIP_COMPUTE},
        {IDC_ANALYSIS_NUMBER_TABLE, IDS_ANALYSIS_TIP_NUMBERS},
        {IDC_ANALYSIS_PAIRS_NUMBER, IDS_ANALYSIS_TIP_PAIRS_NUMBER},
        {IDC_ANALYSIS_PAIR_TABLE, IDS_ANALYSIS_TIP_PAIRS},
        {IDC_ANALYSIS_GRID_EDIT, IDS_ANALYSIS_TIP_GRID},
        {IDC_ANALYSIS_EVALUATE, IDS_ANALYSIS_TIP_EVALUATE},
        {IDC_ANALYSIS_SAVE_CHART, IDS_ANALYSIS_TIP_SAVE_CHART},
    };
    for (auto [id, text] : tips) GetDlgItem(id)->setToolTip(Text(text));
    OnModeChange();
    OnCompute();
    return true;
}

void CAnalysisDlg::SetUpTables() {
    numberModel_ = MakeModel(this, {{IDS_ANALYSIS_NUMBER, 0},
                                    {IDS_ANALYSIS_COUNT, IDS_ANALYSIS_TIP_COUNT},
                                    {IDS_ANALYSIS_EXPECTED, IDS_ANALYSIS_TIP_EXPECTED},
                                    {IDS_ANALYSIS_Z, IDS_ANALYSIS_TIP_Z},
                                    {IDS_ANALYSIS_CURRENT_GAP, IDS_ANALYSIS_TIP_CURRENT_GAP},
                                    {IDS_ANALYSIS_MAX_GAP, IDS_ANALYSIS_TIP_MAX_GAP}});
    numberView->setModel(numberModel_);
    // Also sets the header's sort mark, from which ShowNumbers takes the order again at each
    // refill.
    numberView->sortByColumn(0, Qt::AscendingOrder);
    AttachTableExport(numberView, "analyse-numeros");

    pairModel_ = MakeModel(this, {{IDS_ANALYSIS_RANK, IDS_ANALYSIS_TIP_RANK},
                                  {IDS_ANALYSIS_FIRST, 0},
                                  {IDS_ANALYSIS_SECOND, 0},
                                  {IDS_ANALYSIS_COUNT, IDS_ANALYSIS_TIP_PAIR_COUNT},
                                  {IDS_ANALYSIS_EXPECTED, IDS_ANALYSIS_TIP_PAIR_EXPECTED}});
    // The proxy filters the pairs by number without touching the model. It sorts by a role of its
    // own, so the one set in MakeModel has to be given again.
    pairFilter_ = new QSortFilterProxyModel(this);
    pairFilter_->setSourceModel(pairModel_);
    pairFilter_->setSortRole(Qt::UserRole);
    pairFilter_->setFilterRole(kPairNumbersRole);
    pairFilter_->setFilterKeyColumn(0);
    pairsView->setModel(pairFilter_);
    pairsView->sortByColumn(0, Qt::AscendingOrder);
    AttachTableExport(pairsView, "paires");

    oddsModel_ = MakeModel(this, {{IDS_ANALYSIS_MATCHES, IDS_ANALYSIS_TIP_MATCHES},
                                  {IDS_ANALYSIS_DRAWS, IDS_ANALYSIS_TIP_MATCH_DRAWS},
                                  {IDS_ANALYSIS_EXPECTED, IDS_ANALYSIS_TIP_PROBABILITY},
                                  {IDS_ANALYSIS_ODDS, IDS_ANALYSIS_TIP_PROBABILITY}});
    oddsView->setModel(oddsModel_);
    AttachTableExport(oddsView, "votre-grille");
}

void CAnalysisDlg::OnModeChange() {
    // Asks the buttons rather than periodMode, which changes only at the next UpdateData.
    EnableControl(IDC_ANALYSIS_DRAWS_EDIT, IsRadioChecked(IDC_ANALYSIS_LAST_DRAWS));
    EnableControl(IDC_ANALYSIS_YEARS_EDIT, IsRadioChecked(IDC_ANALYSIS_LAST_YEARS));
    EnableControl(IDC_ANALYSIS_YEAR_COMBO, IsRadioChecked(IDC_ANALYSIS_ONE_YEAR));
}

void CAnalysisDlg::OnCompute() {
    // One run at a time: draws_ and the dates must stay those of the run whose figures ShowFigures
    // will show.
    if (Computing()) return;
    if (!UpdateData(true)) return;
    const Period period = ChosenPeriod();
    std::vector<CDraw*> drawsOfPeriod;
    // A refused period returns before draws_ and the dates change, so they still match the figures
    // on show.
    if (const PeriodResult selected = SelectPeriodDraws(history_, period, drawsOfPeriod); !selected) {
        App().messages->MessageBox(PeriodRefusalText(period.mode, selected.error()),
                                   MB_OK | MB_ICONEXCLAMATION);
        if (period.mode == PeriodMode::LastDraws || period.mode == PeriodMode::LastYears)
            FocusAndSelect(period.mode == PeriodMode::LastDraws ? IDC_ANALYSIS_DRAWS_EDIT
                                                                : IDC_ANALYSIS_YEARS_EDIT);
        return;
    }
    // The records are read here, on the window's thread; the worker gets a copy of the numbers.
    draws_ = CopyDrawNumbers(drawsOfPeriod);
    firstDate_ = drawsOfPeriod.empty() ? std::string() : drawsOfPeriod.front()->dateText();
    lastDate_ = drawsOfPeriod.empty() ? std::string() : drawsOfPeriod.back()->dateText();
    EnableControl(IDC_ANALYSIS_COMPUTE, false);
    statusLabel->setText(Text(IDS_ANALYSIS_COMPUTING));
    // The lambda owns its copy, so the worker shares no draws with the window while it runs.
    watcher_.setFuture(QtConcurrent::run([draws = draws_] { return Analyse(kLoto1976, draws); }));
}

bool CAnalysisDlg::Computing() const {
    return watcher_.isRunning();
}

void CAnalysisDlg::WaitForFigures() {
    if (!watcher_.future().isValid()) return;
    // Waiting alone would leave the old figures_ in place, as the finished handler has not run
    // yet. The call below delivers the signal, so the new figures are shown on return.
    watcher_.waitForFinished();
    // The watcher tells of the end through the event loop.
    QCoreApplication::sendPostedEvents(&watcher_);
}

void CAnalysisDlg::ShowFigures() {
    EnableControl(IDC_ANALYSIS_COMPUTE, true);
    const Analysis& a = figures_;

    // The verdict of the test, and what it does not say.
    QString verdict;
    if (!a.fairness.valid) {
        verdict = Text(IDS_ANALYSIS_NO_DRAW);
    } else {
        // Each limit belongs to the milder verdict: 0.05 is still FAIR and 0.01 still
        // SOMEWHAT_UNFAIR, while 0.004 gives UNFAIR.
        const int id = a.fairness.pValue >= 0.05   ? IDS_ANALYSIS_FAIR
                       : a.fairness.pValue >= 0.01 ? IDS_ANALYSIS_SOMEWHAT_UNFAIR
                                                   : IDS_ANALYSIS_UNFAIR;
        verdict = QString::fromStdString(FormatString(id, Utf8(PValueText(a.fairness.pValue)).c_str()));
        if (ExpectedCount(kLoto1976, a.draws) < 5) verdict += Text(IDS_ANALYSIS_FEW_DRAWS);
        verdict += Text(IDS_ANALYSIS_NOTHING_DUE);
    }
    verdictLabel->setText(verdict);
    const std::string statistic = Utf8(Fixed(a.fairness.statistic, 3));
    // Replaces the "computing" text. A single draw has the same first and last date, so its
    // wording takes just one.
    statusLabel->setText(a.draws == 0   ? QString()
                         : a.draws == 1 ? QString::fromStdString(FormatString(
                                              IDS_ANALYSIS_STATUS_ONE, lastDate_.c_str(), statistic.c_str()))
                                        : QString::fromStdString(FormatString(
                                              IDS_ANALYSIS_STATUS, GroupThousands(a.draws).c_str(),
                                              firstDate_.c_str(), lastDate_.c_str(), statistic.c_str())));
    ShowNumbers();
    ShowPairs();
    // The grid as typed: Enter in its field runs "&Calculer", which comes here.
    OnEvaluateGrid();
    ShowChart(chartShown_);
}

// The numbers, in the order the user chose last; none for a period without draws.
void CAnalysisDlg::ShowNumbers() {
    const Analysis& a = figures_;
    const int sortColumn = numberView->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = numberView->horizontalHeader()->sortIndicatorOrder();
    numberModel_->removeRows(0, numberModel_->rowCount());
    if (a.draws == 0) return;
    for (const NumberFigure& f : a.numbers) {
        QList<QStandardItem*> row = {
            NumberCell(f.number),
            Cell(QString::number(f.count), f.count),
            Cell(Fixed(f.expected, 2), f.expected),
            Cell(Fixed(f.z, 2), f.z),
            Cell(QString::number(f.currentGap), f.currentGap),
            Cell(QString::number(f.maxGap), f.maxGap),
        };
        // Rounding first keeps colour and text in step: 1.996 shows as 2,00 and is coloured, 1.994
        // is not. The sign is dropped, so -3.10 counts as strong too.
        const double size = std::fabs(std::round(f.z * 100) / 100);  // as shown, two decimals
        if (size >= 2)
            for (QStandardItem* item : row) item->setBackground(size >= 3 ? kStrong : kNotable);
        numberModel_->appendRow(row);
    }
    numberModel_->sort(sortColumn < 0 ? 0 : sortColumn, sortOrder);
}

// All the pairs, ranked by their counts; the view keeps its order and its number.
void CAnalysisDlg::ShowPairs() {
    const Analysis& a = figures_;
    pairModel_->removeRows(0, pairModel_->rowCount());
    if (a.draws == 0) {
        pairsNote->setText(QString());
        return;
    }
    std::vector<int> counts;
    counts.reserve(a.pairs.size());
    for (const PairFigure& p : a.pairs) counts.push_back(p.count);
    // Needs a.pairs to come sorted from the highest count down; nothing here sorts them.
    const std::vector<int> ranks = RanksOfSortedCounts(counts);
    const QString expected = Fixed(a.pairExpected, 2);
    for (std::size_t i = 0; i < a.pairs.size(); ++i) {
        // The sort value adds i / 10000 to the rank to keep ties in list order: rank 2 at places 1
        // and 2 gives 2.0001 and 2.0002. The 1176 pairs of 49 numbers add at most 0.1175, so no
        // row passes the next rank.
        const PairFigure& p = a.pairs[i];
        // Ties share a rank; the order among them is the list's, by first then second number.
        QStandardItem* rank =
            Cell(QString::number(ranks[i]), ranks[i] + static_cast<double>(i) / 1e4, Qt::AlignHCenter);
        // The spaces on both sides keep a search for " 7 " from finding the 17 in " 3 17 ".
        rank->setData(QStringLiteral(" %1 %2 ").arg(p.first).arg(p.second), kPairNumbersRole);
        pairModel_->appendRow({rank, NumberCell(p.first), NumberCell(p.second),
                               Cell(QString::number(p.count), p.count), Cell(expected, a.pairExpected)});
    }
    pairFilter_->sort(pairsView->horizontalHeader()->sortIndicatorSection(),
                      pairsView->horizontalHeader()->sortIndicatorOrder());
    pairsNote->setText(QString::fromStdString(FormatString(IDS_ANALYSIS_PAIRS_NOTE, Utf8(expected).c_str())));
}

void CAnalysisDlg::ShowPairsOf(int number) {
    if (pairsNumber->currentIndex() != number) pairsNumber->setCurrentIndex(number);
    // An empty pattern matches every row, which gives all the pairs for 0 and also for -1, the
    // index of a combo box without a selection.
    pairFilter_->setFilterRegularExpression(number > 0 ? QStringLiteral(" %1 ").arg(number) : QString());
}

void CAnalysisDlg::OnEvaluateGrid() {
    // Parsed into a local set, so a refused text leaves grid as it was.
    NumberSet ticks;
    if (!ParseGridNumbers(gridEdit->text().toStdString(), ticks)) {
        // The old odds go too, so that they do not stand beside the error message.
        oddsModel_->removeRows(0, oddsModel_->rowCount());
        gridNote->setText(Text(IDS_ANALYSIS_BAD_GRID));
        return;
    }
    grid = ticks;
    ShowOdds();
}

void CAnalysisDlg::ShowOdds() {
    oddsModel_->removeRows(0, oddsModel_->rowCount());
    const int size = grid.Count();
    if (!kLoto1976.IsPickCount(size)) {
        gridNote->setText(Text(IDS_ANALYSIS_BAD_GRID));
        return;
    }
    if (draws_.empty()) {
        gridNote->setText(Text(IDS_ANALYSIS_NO_DRAW));
        return;
    }
    for (const OddsRow& row : GridOdds(kLoto1976, draws_, grid))
        oddsModel_->appendRow({NumberCell(row.matches), Cell(QString::number(row.observed), row.observed),
                               Cell(Fixed(row.expected, 2), row.expected),
                               Cell(OddsText(row.perDraw), row.perDraw)});
    // A draw matches exactly one count of numbers, so the probabilities simply add up. A sum of
    // 0.02 is shown as one in 50,0.
    double three = 0;  // a win of any rank
    for (int m = kLoto1976.matchesCounted.lowest; m <= kLoto1976.matchesCounted.highest; ++m)
        three += MatchProbability(kLoto1976, size, m);
    gridNote->setText(
        QString::fromStdString(FormatString(IDS_ANALYSIS_GRID_NOTE, size, Utf8(Fixed(1 / three, 1)).c_str(),
                                            GroupThousands(static_cast<long long>(draws_.size())).c_str())));
}

void CAnalysisDlg::ShowChart(ChartKind kind) {
    chartShown_ = kind;
    // setChart takes over the new chart but releases the old one without deleting it, so that is
    // done here, once the view no longer uses it. The empty chart a new QChartView starts with
    // goes the same way.
    QChart* old = chartView->chart();
    chartView->setChart(MakeAnalysisChart(figures_, kind));
    delete old;
}

void CAnalysisDlg::OnSaveChart() {
    const std::string path = App().files->SaveFileName(
        LoadString(IDS_ANALYSIS_SAVE_CHART), chartShown_ == ChartKind::Counts ? "sorties.png" : "ecarts.png",
        {LoadString(IDS_ANALYSIS_PNG_FILTER), LoadString(IDS_ANALYSIS_SVG_FILTER)});
    if (path.empty()) return;
    // Takes the same figures_ and kind as the chart on show, so the file matches what the user
    // sees.
    if (!SaveChartPicture(figures_, chartShown_, path))
        App().messages->MessageBox(FormatString(IDS_EXPORT_FAILED, path.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

void CAnalysisDlg::OnCancel() {
    // Blocks the window until the run under way ends; closing can take as long as the computation
    // still needs.
    watcher_.waitForFinished();
    CDialog::OnCancel();
}
