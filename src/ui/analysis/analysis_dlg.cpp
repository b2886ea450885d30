#include "ui/analysis/analysis_dlg.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "base/game.h"
#include "base/number_set.h"
#include "core/stats/statistics.h"
#include "ui/common/table_export.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

const QColor kStrong(255, 165, 165);   // |z| >= 3
const QColor kNotable(255, 222, 150);  // |z| >= 2
const QColor kCountColour(70, 110, 170);
const QColor kCurrentGapColour(230, 140, 40);
const QColor kMaxGapColour(120, 120, 120);

QString Text(int id) {
    return QString::fromStdString(LoadString(id));
}

// A cell shown as text and sorted by value.
QStandardItem* Cell(const QString& text, double sortValue, Qt::Alignment align = Qt::AlignRight) {
    auto* item = new QStandardItem(text);
    item->setData(sortValue, Qt::UserRole);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

QStandardItemModel* MakeModel(QObject* parent, const std::vector<std::pair<QString, QString>>& columns) {
    auto* model = new QStandardItemModel(0, static_cast<int>(columns.size()), parent);
    model->setSortRole(Qt::UserRole);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        auto* head = new QStandardItem(columns[static_cast<std::size_t>(c)].first);
        head->setToolTip(columns[static_cast<std::size_t>(c)].second);
        model->setHorizontalHeaderItem(c, head);
    }
    return model;
}

QTableView* MakeTable(QWidget* parent, QStandardItemModel* model, bool sortable,
                      const std::string& exportName) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (sortable) {
        view->setSortingEnabled(true);
        view->sortByColumn(0, Qt::AscendingOrder);
    }
    AttachTableExport(view, exportName);
    return view;
}

QString Fixed(double value, int decimals) {
    return FrenchNumber(FormatFixed(value, decimals));
}

}  // namespace

QString FrenchNumber(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace('.', ',');
    return s;
}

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
        int n = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            n = std::min(n * 10 + (text[i] - '0'), 1000);
        if (!grid.Insert(n)) return false;  // out of 1..49, or given twice
    }
    return IsPickCount(grid.Count());
}

CAnalysisDlg::CAnalysisDlg(const CHistory& history, QWidget* parent)
    : CDialog(kAnalysisTemplate, parent), history_(history) {
    connect(&watcher_, &QFutureWatcher<Analysis>::finished, this, [this] {
        if (!watcher_.isCanceled()) {
            figures_ = watcher_.result();
            ShowFigures();
        }
    });
}

CAnalysisDlg::~CAnalysisDlg() {
    watcher_.waitForFinished();
}

void CAnalysisDlg::DoDataExchange(DataExchange& dx) {
    if (dx.save) {
        periodMode = IsRadioChecked(IDC_ANALYSIS_LAST_DRAWS)   ? 1
                     : IsRadioChecked(IDC_ANALYSIS_LAST_YEARS) ? 2
                     : IsRadioChecked(IDC_ANALYSIS_ONE_YEAR)   ? 3
                                                               : 0;
    } else {
        for (int m = 0; m < 4; ++m) SetRadio(IDC_ANALYSIS_WHOLE + m, periodMode == m);
    }
    dx.Int(IDC_ANALYSIS_DRAWS_EDIT, periodDraws);
    dx.Int(IDC_ANALYSIS_YEARS_EDIT, periodYears);
    dx.ComboSelection(IDC_ANALYSIS_YEAR_COMBO, periodYear);
}

void CAnalysisDlg::BuildMessageMap(MessageMap& map) {
    for (int id = IDC_ANALYSIS_WHOLE; id <= IDC_ANALYSIS_ONE_YEAR; ++id)
        map.OnClicked(id, [this] { OnModeChange(); });
    map.OnClicked(IDC_ANALYSIS_COMPUTE, [this] { OnCompute(); });
}

bool CAnalysisDlg::OnInitDialog() {
    auto* combo = control<QComboBox>(IDC_ANALYSIS_YEAR_COMBO);
    for (const CDrawYear* year : history_.yearList) combo->addItem(QString::number(year->year));
    if (periodYear.empty() && combo->count() > 0)
        periodYear = combo->itemText(combo->count() - 1).toStdString();
    CDialog::OnInitDialog();

    verdictLabel = control<QLabel>(IDC_ANALYSIS_VERDICT);
    verdictLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLabel = control<QLabel>(IDC_ANALYSIS_STATUS);
    BuildPages();

    const std::pair<int, int> tips[] = {
        {IDC_ANALYSIS_WHOLE, 226},      {IDC_ANALYSIS_LAST_DRAWS, 227}, {IDC_ANALYSIS_DRAWS_EDIT, 227},
        {IDC_ANALYSIS_LAST_YEARS, 228}, {IDC_ANALYSIS_YEARS_EDIT, 228}, {IDC_ANALYSIS_ONE_YEAR, 229},
        {IDC_ANALYSIS_YEAR_COMBO, 229}, {IDC_ANALYSIS_COMPUTE, 230},
    };
    for (auto [id, text] : tips) GetDlgItem(id)->setToolTip(Text(text));
    OnModeChange();
    OnCompute();
    return true;
}

void CAnalysisDlg::BuildPages() {
    pages = new QTabWidget(this);
    ReplaceControl(IDC_ANALYSIS_PAGES, pages);
    pages->addTab(BuildNumbersPage(), "&Numéros");
    pages->addTab(BuildPairsPage(), "&Paires");
    pages->addTab(BuildGridPage(), "&Votre grille");
    pages->addTab(BuildChartPage(), "&Graphique");
}

// The numbers: counts against the expectation, and the gaps.
QWidget* CAnalysisDlg::BuildNumbersPage() {
    auto* numbersPage = new QWidget;
    numberModel_ = MakeModel(this, {{"Numéro", ""},
                                    {"Sorties", Text(250)},
                                    {"Attendu", Text(251)},
                                    {"z", Text(252)},
                                    {"Écart actuel", Text(253)},
                                    {"Écart max.", Text(254)}});
    numberView = MakeTable(numbersPage, numberModel_, true, "analyse-numeros");
    numberView->setToolTip(Text(231));
    auto* legend =
        new QLabel(QStringLiteral("<span style='background:%1'>&nbsp;|z| ≥ 2&nbsp;</span>&nbsp; "
                                  "<span style='background:%2'>&nbsp;|z| ≥ 3&nbsp;</span>&nbsp; %3")
                       .arg(kNotable.name(), kStrong.name(), Text(232).toHtmlEscaped()),
                   numbersPage);
    legend->setWordWrap(true);
    auto* numbersLayout = new QVBoxLayout(numbersPage);
    numbersLayout->addWidget(numberView, 1);
    numbersLayout->addWidget(legend);
    return numbersPage;
}

// The pairs: both ends of the list.
QWidget* CAnalysisDlg::BuildPairsPage() {
    auto* pairsPage = new QWidget;
    const std::vector<std::pair<QString, QString>> pairColumns = {
        {"Premier", ""}, {"Second", ""}, {"Sorties", Text(255)}, {"Attendu", Text(256)}};
    mostModel_ = MakeModel(this, pairColumns);
    leastModel_ = MakeModel(this, pairColumns);
    mostPairsView = MakeTable(pairsPage, mostModel_, false, "paires-plus-frequentes");
    leastPairsView = MakeTable(pairsPage, leastModel_, false, "paires-moins-frequentes");
    auto* mostLabel = new QLabel("Les p&lus fréquentes", pairsPage);
    auto* leastLabel = new QLabel("Les &moins fréquentes", pairsPage);
    mostLabel->setBuddy(mostPairsView);
    leastLabel->setBuddy(leastPairsView);
    pairsNote = new QLabel(pairsPage);
    pairsNote->setWordWrap(true);
    auto* pairsLayout = new QGridLayout(pairsPage);
    pairsLayout->addWidget(mostLabel, 0, 0);
    pairsLayout->addWidget(leastLabel, 0, 1);
    pairsLayout->addWidget(mostPairsView, 1, 0);
    pairsLayout->addWidget(leastPairsView, 1, 1);
    pairsLayout->addWidget(pairsNote, 2, 0, 1, 2);
    pairsLayout->setRowStretch(1, 1);
    return pairsPage;
}

// The grid: its odds against the draws of the period.
QWidget* CAnalysisDlg::BuildGridPage() {
    auto* gridPage = new QWidget;
    auto* gridLabel = new QLabel("Numéros &joués :", gridPage);
    gridEdit = new QLineEdit(gridPage);
    gridEdit->setToolTip(Text(241));
    gridLabel->setBuddy(gridEdit);
    std::string gridText;
    for (int n : grid) gridText += (gridText.empty() ? "" : " ") + std::to_string(n);
    gridEdit->setText(QString::fromStdString(gridText));
    auto* evaluate = new QPushButton("Éval&uer", gridPage);
    evaluate->setToolTip(Text(243));
    evaluate->setAutoDefault(false);
    connect(evaluate, &QPushButton::clicked, this, [this] { OnEvaluateGrid(); });
    oddsModel_ = MakeModel(this, {{"Bons numéros", Text(257)},
                                  {"Tirages", Text(258)},
                                  {"Attendu", Text(259)},
                                  {"Par tirage", Text(259)}});
    oddsView = MakeTable(gridPage, oddsModel_, false, "votre-grille");
    gridNote = new QLabel(gridPage);
    gridNote->setWordWrap(true);
    auto* gridLayout = new QGridLayout(gridPage);
    gridLayout->addWidget(gridLabel, 0, 0);
    gridLayout->addWidget(gridEdit, 0, 1);
    gridLayout->addWidget(evaluate, 0, 2);
    gridLayout->addWidget(oddsView, 1, 0, 1, 3);
    gridLayout->addWidget(gridNote, 2, 0, 1, 3);
    gridLayout->setRowStretch(1, 1);
    return gridPage;
}

// The chart and its two views.
QWidget* CAnalysisDlg::BuildChartPage() {
    auto* chartPage = new QWidget;
    countsRadio = new QRadioButton("&Histogramme des sorties", chartPage);
    gapsRadio = new QRadioButton("Écarts actuels et ma&ximaux", chartPage);
    countsRadio->setChecked(true);
    connect(countsRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowChart(0);
    });
    connect(gapsRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowChart(1);
    });
    auto* save = new QPushButton("Enregistrer l'&image ...", chartPage);
    save->setToolTip(Text(244));
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { OnSaveChart(); });
    chartView = new QChartView(chartPage);
    chartView->setRenderHint(QPainter::Antialiasing);
    auto* chartLayout = new QGridLayout(chartPage);
    chartLayout->addWidget(countsRadio, 0, 0);
    chartLayout->addWidget(gapsRadio, 0, 1);
    chartLayout->addWidget(save, 0, 3);
    chartLayout->setColumnStretch(2, 1);
    chartLayout->addWidget(chartView, 1, 0, 1, 4);
    chartLayout->setRowStretch(1, 1);
    return chartPage;
}

void CAnalysisDlg::OnModeChange() {
    EnableControl(IDC_ANALYSIS_DRAWS_EDIT, IsRadioChecked(IDC_ANALYSIS_LAST_DRAWS));
    EnableControl(IDC_ANALYSIS_YEARS_EDIT, IsRadioChecked(IDC_ANALYSIS_LAST_YEARS));
    EnableControl(IDC_ANALYSIS_YEAR_COMBO, IsRadioChecked(IDC_ANALYSIS_ONE_YEAR));
}

void CAnalysisDlg::OnCompute() {
    if (Computing()) return;
    if (!UpdateData(true)) return;
    const int value = periodMode == 1   ? periodDraws
                      : periodMode == 2 ? periodYears
                                        : IntegerValue(periodYear);
    std::vector<CDraw*> period;
    const auto mode = static_cast<PeriodMode>(periodMode);
    if (const PeriodResult selected = SelectPeriodDraws(history_, mode, value, period); !selected) {
        App().messages->MessageBox(PeriodRefusalText(mode, selected.error()), MB_OK | MB_ICONEXCLAMATION);
        if (periodMode == 1 || periodMode == 2)
            FocusAndSelect(periodMode == 1 ? IDC_ANALYSIS_DRAWS_EDIT : IDC_ANALYSIS_YEARS_EDIT);
        return;
    }
    // The records are read here, on the window's thread; the worker gets a copy of the numbers.
    draws_ = CopyDrawNumbers(period);
    firstDate_ = period.empty() ? std::string() : period.front()->dateText();
    lastDate_ = period.empty() ? std::string() : period.back()->dateText();
    EnableControl(IDC_ANALYSIS_COMPUTE, false);
    statusLabel->setText(Text(240));
    watcher_.setFuture(QtConcurrent::run([draws = draws_] { return Analyse(draws); }));
}

bool CAnalysisDlg::Computing() const {
    return watcher_.isRunning();
}

void CAnalysisDlg::WaitForFigures() {
    if (!watcher_.future().isValid()) return;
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
        verdict = Text(238);
    } else {
        const QString p = Fixed(a.fairness.pValue, 4);
        const int id = a.fairness.pValue >= 0.05 ? 233 : a.fairness.pValue >= 0.01 ? 234 : 235;
        verdict = QString::fromStdString(FormatString(id, p.toStdString().c_str()));
        if (ExpectedCount(a.draws) < 5) verdict += Text(237);
        verdict += Text(236);
    }
    verdictLabel->setText(verdict);
    statusLabel->setText(a.draws == 0 ? QString()
                                      : QString::fromStdString(FormatString(
                                            239, a.draws, firstDate_.c_str(), lastDate_.c_str(),
                                            Fixed(a.fairness.statistic, 3).toStdString().c_str())));

    // The numbers, in the order the user chose last.
    const int sortColumn = numberView->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = numberView->horizontalHeader()->sortIndicatorOrder();
    numberModel_->removeRows(0, numberModel_->rowCount());
    for (const NumberFigure& f : a.numbers) {
        QList<QStandardItem*> row = {
            Cell(QString::number(f.number), f.number, Qt::AlignHCenter),
            Cell(QString::number(f.count), f.count),
            Cell(Fixed(f.expected, 2), f.expected),
            Cell(Fixed(f.z, 2), f.z),
            Cell(QString::number(f.currentGap), f.currentGap),
            Cell(QString::number(f.maxGap), f.maxGap),
        };
        const double size = std::fabs(std::round(f.z * 100) / 100);  // as shown, two decimals
        if (size >= 2)
            for (QStandardItem* item : row) item->setBackground(size >= 3 ? kStrong : kNotable);
        numberModel_->appendRow(row);
    }
    numberModel_->sort(sortColumn < 0 ? 0 : sortColumn, sortOrder);

    // Both ends of the pairs.
    const QString pairExpected = Fixed(a.pairExpected, 2);
    auto fill = [&](QStandardItemModel* model, auto first, auto last) {
        model->removeRows(0, model->rowCount());
        for (int n = 0; first != last && n < kPairRows; ++first, ++n)
            model->appendRow({Cell(QString::number(first->first), first->first, Qt::AlignHCenter),
                              Cell(QString::number(first->second), first->second, Qt::AlignHCenter),
                              Cell(QString::number(first->count), first->count),
                              Cell(pairExpected, a.pairExpected)});
    };
    fill(mostModel_, a.pairs.begin(), a.pairs.end());
    // The least frequent first; equal counts, as everywhere, by first then second number.
    std::vector<PairFigure> least = a.pairs;
    std::stable_sort(least.begin(), least.end(),
                     [](const PairFigure& x, const PairFigure& y) { return x.count < y.count; });
    fill(leastModel_, least.begin(), least.end());
    pairsNote->setText(QString::fromStdString(FormatString(249, pairExpected.toStdString().c_str())));

    // The grid as typed: Enter in its field runs "&Calculer", which comes here.
    OnEvaluateGrid();
    ShowChart(chartShown_);
}

void CAnalysisDlg::OnEvaluateGrid() {
    NumberSet ticks;
    if (!ParseGridNumbers(gridEdit->text().toStdString(), ticks)) {
        oddsModel_->removeRows(0, oddsModel_->rowCount());
        gridNote->setText(Text(242));
        return;
    }
    grid = ticks;
    ShowOdds();
}

void CAnalysisDlg::ShowOdds() {
    oddsModel_->removeRows(0, oddsModel_->rowCount());
    const int size = grid.Count();
    if (!IsPickCount(size)) {
        gridNote->setText(Text(242));
        return;
    }
    for (const OddsRow& row : GridOdds(draws_, grid))
        oddsModel_->appendRow({Cell(QString::number(row.matches), row.matches, Qt::AlignHCenter),
                               Cell(QString::number(row.observed), row.observed),
                               Cell(Fixed(row.expected, 2), row.expected),
                               Cell(FrenchNumber(FormatProbability(row.perDraw)), row.perDraw)});
    const double three = MatchProbability(size, 3) + MatchProbability(size, 4) + MatchProbability(size, 5) +
                         MatchProbability(size, 6);
    gridNote->setText(QString::fromStdString(
        FormatString(245, size, Fixed(1 / three, 1).toStdString().c_str(), static_cast<int>(draws_.size()))));
}

namespace {

// The bars of the 49 numbers along a hidden category axis, under a visible axis of numbers
// with a tick every five; lines drawn along it put number n over its bar.
QValueAxis* AddNumberAxes(QChart* chart, QBarSeries* bars, QValueAxis* yAxis) {
    QStringList categories;
    for (int n = kLowestNumber; n <= kHighestNumber; ++n) categories << QString::number(n);
    auto* barAxis = new QBarCategoryAxis;
    barAxis->append(categories);
    barAxis->setVisible(false);
    auto* numberAxis = new QValueAxis;
    numberAxis->setRange(0.5, 49.5);
    numberAxis->setTickType(QValueAxis::TicksDynamic);
    numberAxis->setTickAnchor(0);
    numberAxis->setTickInterval(5);
    numberAxis->setLabelFormat("%i");
    numberAxis->setTitleText("Numéro");
    numberAxis->setGridLineVisible(false);
    yAxis->setLabelFormat("%i");
    chart->addAxis(barAxis, Qt::AlignBottom);
    chart->addAxis(numberAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    bars->attachAxis(barAxis);
    bars->attachAxis(yAxis);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return numberAxis;
}

void Paint(QBarSet* set, const QColor& colour) {
    set->setColor(colour);
    set->setBorderColor(colour.darker(115));
}

}  // namespace

QChart* CAnalysisDlg::MakeCountsChart() const {
    const Analysis& a = figures_;
    auto* chart = new QChart;
    chart->setTitle("Sorties de chaque numéro et ce qu'un tirage équitable donnerait");
    auto* counts = new QBarSet("Sorties");
    int low = 0, high = 0;
    for (const NumberFigure& f : a.numbers) {
        *counts << f.count;
        low = f.number == 1 ? f.count : std::min(low, f.count);
        high = std::max(high, f.count);
    }
    auto* bars = new QBarSeries;
    bars->append(counts);
    bars->setBarWidth(0.7);

    // The expected count, and the band within which a fair draw keeps about 95 % of them.
    const double expected = ExpectedCount(a.draws), spread = 2 * CountDeviation(a.draws);
    auto* line = new QLineSeries;
    line->setName("Attendu");
    // The edges of the band: the area series does not own them, the chart does.
    auto* upper = new QLineSeries(chart);
    auto* lower = new QLineSeries(chart);
    for (double x : {0.5, 49.5}) {
        line->append(x, expected);
        upper->append(x, expected + spread);
        lower->append(x, std::max(0.0, expected - spread));
    }
    auto* band = new QAreaSeries(upper, lower);
    band->setName("Attendu ± 2 écarts-types");
    // The band behind the bars, the line over them.
    chart->addSeries(band);
    chart->addSeries(bars);
    chart->addSeries(line);
    // Colours after the series joined the chart: its theme sets its own on each new series.
    Paint(counts, kCountColour);
    band->setColor(QColor(250, 200, 90, 110));
    band->setBorderColor(QColor(250, 190, 60, 160));
    QPen pen(QColor(200, 50, 40));
    pen.setWidth(2);
    line->setPen(pen);

    auto* yAxis = new QValueAxis;
    const double bottom = std::min<double>(low, expected - spread),
                 top = std::max<double>(high, expected + spread);
    const double margin = std::max(1.0, (top - bottom) * 0.15);
    yAxis->setRange(std::max(0.0, std::floor(bottom - margin)), std::ceil(top + margin));
    yAxis->applyNiceNumbers();
    yAxis->setTitleText("Sorties");
    QValueAxis* numberAxis = AddNumberAxes(chart, bars, yAxis);
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{band, line}) {
        s->attachAxis(numberAxis);
        s->attachAxis(yAxis);
    }
    return chart;
}

QChart* CAnalysisDlg::MakeGapsChart() const {
    auto* chart = new QChart;
    chart->setTitle("Écart actuel et écart maximal de chaque numéro, en tirages");
    auto* current = new QBarSet("Écart actuel");
    auto* longest = new QBarSet("Écart maximal");
    int high = 0;
    for (const NumberFigure& f : figures_.numbers) {
        *current << f.currentGap;
        *longest << f.maxGap;
        high = std::max(high, f.maxGap);
    }
    auto* bars = new QBarSeries;
    bars->append(current);
    bars->append(longest);
    bars->setBarWidth(0.8);
    chart->addSeries(bars);
    Paint(current, kCurrentGapColour);
    Paint(longest, kMaxGapColour);
    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, std::max(1, high + high / 10 + 1));
    yAxis->applyNiceNumbers();
    yAxis->setTitleText("Tirages");
    AddNumberAxes(chart, bars, yAxis);
    return chart;
}

void CAnalysisDlg::ShowChart(int view) {
    chartShown_ = view;
    QChart* old = chartView->chart();
    chartView->setChart(view == 0 ? MakeCountsChart() : MakeGapsChart());
    delete old;
}

bool CAnalysisDlg::SaveChart(const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (name.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(name);
        svg.setSize(chartView->size());
        svg.setViewBox(QRect(QPoint(0, 0), chartView->size()));
        svg.setTitle(QString::fromUtf8(Template().caption));
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        chartView->render(&painter);
        return painter.end();
    }
    return chartView->grab().save(name, "PNG");
}

void CAnalysisDlg::OnSaveChart() {
    const std::string path = App().files->SaveFileName(
        LoadString(246), chartShown_ == 0 ? "sorties.png" : "ecarts.png", {LoadString(247), LoadString(248)});
    if (path.empty()) return;
    if (!SaveChart(path))
        App().messages->MessageBox(FormatString(IDS_EXPORT_FAILED, path.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

void CAnalysisDlg::OnCancel() {
    watcher_.waitForFinished();
    CDialog::OnCancel();
}

void RunAnalysisWindow(const CHistory& history, const AnalysisPeriod& period, const NumberSet& grid,
                       QWidget* parent) {
    CAnalysisDlg dlg(history, parent);
    dlg.periodMode = period.mode;
    dlg.periodDraws = period.draws;
    dlg.periodYears = period.years;
    dlg.periodYear = period.year;
    dlg.grid = grid;
    dlg.DoModal();
}
