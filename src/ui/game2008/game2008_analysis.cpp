/*
 * Turns the figures Analyse2008 computes for a period into a verdict, three sortable tables and a
 * chart, spread over tabs. OnInitDialog does it in one pass: figures_ is filled first, away from
 * the window's thread, and the labels, tables and chart are then read from it. The table helpers
 * share one convention: a cell holds its French text for the eye and, apart from it, the raw
 * number it is sorted by. FairnessWords is open to other callers and needs nothing but a test
 * result and a name for what was tested.
 */
#include "ui/game2008/game2008_analysis.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include "ui/analysis/analysis_dlg.h"
#include "ui/common/table_export.h"
#include "ui/game2008/game2008_upkeep.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

QString Fixed(double value, int decimals) {
    return FrenchNumber(FormatFixed(value, decimals));
}

// Compares the numbers stored under UserRole instead of the texts, since as text "10" would come
// before "9" and grouped thousands or decimal commas would mislead the order. A cell without that
// data compares as 0.
class NumericItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// The caller has to hand the new item to a table with setItem, which takes ownership of it.
QTableWidgetItem* NumericCell(const QString& text, double value) {
    auto* item = new NumericItem(text);
    item->setData(Qt::UserRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidget* FigureTable(const QStringList& titles, QWidget* parent) {
    auto* view = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    view->setHorizontalHeaderLabels(titles);
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height follows the font plus 6 pixels, so larger system fonts are not cut off.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

// Fills six columns in the order of the titles OnInitDialog passes; a title moved there has to be
// moved here too.
void FillFigures(QTableWidget* view, const NumberFigure* figures, int count) {
    view->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const NumberFigure& f = figures[r];
        view->setItem(r, 0, NumericCell(QString::number(f.number), f.number));
        view->setItem(r, 1, NumericCell(QString::fromStdString(GroupThousands(f.count)), f.count));
        view->setItem(r, 2, NumericCell(Fixed(f.expected, 1), f.expected));
        view->setItem(r, 3, NumericCell(Fixed(f.z, 2), f.z));
        view->setItem(r, 4, NumericCell(QString::fromStdString(GroupThousands(f.currentGap)), f.currentGap));
        view->setItem(r, 5, NumericCell(QString::fromStdString(GroupThousands(f.maxGap)), f.maxGap));
    }
    // Sorting is switched on after the last setItem: with it on, filling the sorted column could
    // move row r and the remaining cells would land in another row.
    view->setSortingEnabled(true);
    view->sortItems(0, Qt::AscendingOrder);
}

}  // namespace

QString FairnessWords(const FairnessTest& test, const QString& what) {
    if (!test.valid) return QString::fromStdString(LoadString(IDS_G8_ANALYSIS_EMPTY));
    const std::string p = FrenchNumber(FormatProbability(test.pValue)).toStdString();
    // The limits belong to the milder verdict: p = 0.05 gives OK, 0.03 gives SOME, 0.01 still SOME
    // and 0.004 gives FAR.
    const int id = test.pValue >= 0.05   ? IDS_G8_FAIR_OK
                   : test.pValue >= 0.01 ? IDS_G8_FAIR_SOME
                                         : IDS_G8_FAIR_FAR;
    // The three verdict strings receive the same four arguments in the same order: what was
    // tested, p, the statistic and the degrees of freedom.
    return QString::fromStdString(FormatString(id, what.toStdString().c_str(), p.c_str(),
                                               Fixed(test.statistic, 1).toStdString().c_str(), test.df));
}

// The period is kept by reference, so the caller's object must outlive the dialog and stay
// unchanged while it is open.
CAnalysis2008Dlg::CAnalysis2008Dlg(const Period2008& period, QString periodText, QWidget* parent)
    : CDialog(kAnalysis2008Template, parent), period_(period), periodText_(std::move(periodText)) {}

bool CAnalysis2008Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // figures_ is read straight after this call, so the work has to be finished when RunOffThread
    // returns.
    RunOffThread([this] { figures_ = Analyse2008(period_); });
    control<QLabel>(IDC_A8_PERIOD)->setText(periodText_);
    auto* verdict = control<QLabel>(IDC_A8_VERDICT);
    verdict->setWordWrap(true);
    verdict->setText(FairnessWords(figures_.numbersTest, QStringLiteral("numéros")) + "\n" +
                     FairnessWords(figures_.chanceTest, QStringLiteral("numéros chance")) +
                     QString::fromStdString(LoadString(IDS_G8_ANALYSIS_NOTE)));

    pages = new QTabWidget(this);
    ReplaceControl(IDC_A8_PAGES, pages);
    const QStringList titles = {"Numéro", "Sorties", "Attendu", "z", "Écart actuel", "Écart max."};
    numberView = FigureTable(titles, pages);
    FillFigures(numberView, figures_.numbers.data(), static_cast<int>(figures_.numbers.size()));
    chanceView = FigureTable(titles, pages);
    FillFigures(chanceView, figures_.chances.data(), static_cast<int>(figures_.chances.size()));
    pairView = FigureTable({"Paire", "Sorties ensemble", "Attendu"}, pages);
    pairView->setRowCount(static_cast<int>(figures_.pairs.size()));
    for (int r = 0; r < static_cast<int>(figures_.pairs.size()); ++r) {
        const PairFigure& p = figures_.pairs[static_cast<std::size_t>(r)];
        // The sort key puts the first number in the hundreds: 3 - 17 gives 317 and 12 - 15 gives
        // 1215, so pairs order by first number, then by second. It holds as long as the numbers
        // stay below 100.
        pairView->setItem(
            r, 0, NumericCell(QString("%1 - %2").arg(p.first).arg(p.second), p.first * 100 + p.second));
        pairView->setItem(r, 1, NumericCell(QString::fromStdString(GroupThousands(p.count)), p.count));
        pairView->setItem(r, 2, NumericCell(Fixed(figures_.pairExpected, 1), figures_.pairExpected));
    }
    pairView->setSortingEnabled(true);
    // Pairs open with the most frequent on top, whereas the two number tables open in number
    // order.
    pairView->sortItems(1, Qt::DescendingOrder);
    pages->addTab(numberView, QStringLiteral("&Numéros"));
    pages->addTab(chanceView, QStringLiteral("Numéros &chance"));
    pages->addTab(pairView, QStringLiteral("&Paires"));
    AttachTableExport(numberView, "analyse-numeros-2008");
    AttachTableExport(chanceView, "analyse-chance-2008");
    AttachTableExport(pairView, "analyse-paires-2008");

    // The chart: each number's count, and the fair draw's expectation as a line.
    auto* chart = new QChart;
    auto* set = new QBarSet(QStringLiteral("Sorties"));
    auto* expected = new QLineSeries;
    expected->setName(QStringLiteral("Attendu"));
    QStringList categories;
    // Counts and categories are appended together because a bar finds its category by position.
    for (const NumberFigure& f : figures_.numbers) {
        *set << f.count;
        categories << QString::number(f.number);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    chart->addSeries(bars);
    const double highest = static_cast<double>(figures_.numbers.size());
    // The expectation is drawn flat from the first number's figure, so the list must not be empty.
    // Going from 0.5 to 49.5 for 49 numbers carries the line to the outer edges of the first and
    // last bars.
    expected->append(0.5, figures_.numbers[0].expected);
    expected->append(highest + 0.5, figures_.numbers[0].expected);
    chart->addSeries(expected);
    // The bars on a category axis kept hidden; below them the numbers every fifth, which 49
    // category labels would not leave room for.
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setVisible(false);
    auto* numbersAxis = new QValueAxis;
    // A range of 0.5 to 49.5 gives a number one unit of width, centred on its value, which lines
    // the labels up with the bars of the hidden axis.
    numbersAxis->setRange(0.5, highest + 0.5);
    numbersAxis->setTickType(QValueAxis::TicksDynamic);
    // Anchored at 0 with a step of 5, ticks fall on 5, 10, up to 45. Ticks spread evenly over the
    // range would fall on fractions such as 12.75.
    numbersAxis->setTickAnchor(0);
    numbersAxis->setTickInterval(5);
    numbersAxis->setLabelFormat("%d");
    numbersAxis->setGridLineVisible(false);
    auto* y = new QValueAxis;
    y->setLabelFormat("%d");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(numbersAxis, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Series and axes must already be in the chart when they are attached. Both series share y,
    // which puts the line at the right height against the bars.
    bars->attachAxis(x);
    bars->attachAxis(y);
    expected->attachAxis(numbersAxis);
    expected->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart, which owns its series and axes.
    auto* view = new QChartView(chart, pages);
    pages->addTab(view, QStringLiteral("&Graphique"));
    return true;
}
