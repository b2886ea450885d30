#include "ui/analysis/analysis_chart.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "base/game.h"
#include "ui/res/strings.h"

namespace {

const QColor kCountColour(70, 110, 170);
const QColor kCurrentGapColour(230, 140, 40);
const QColor kMaxGapColour(120, 120, 120);

QString Text(int id) {
    return QString::fromStdString(LoadString(id));
}

// The bars of the 49 numbers along a hidden category axis, under a visible axis of numbers
// with a tick every five; lines drawn along it put number n over its bar.
QValueAxis* AddNumberAxes(QChart* chart, QBarSeries* bars, QValueAxis* yAxis) {
    QStringList categories;
    for (int n = kLoto1976.numbers.lowest; n <= kLoto1976.numbers.highest; ++n)
        categories << QString::number(n);
    auto* barAxis = new QBarCategoryAxis;
    barAxis->append(categories);
    barAxis->setVisible(false);
    auto* numberAxis = new QValueAxis;
    numberAxis->setRange(kLoto1976.numbers.lowest - 0.5, kLoto1976.numbers.highest + 0.5);
    numberAxis->setTickType(QValueAxis::TicksDynamic);
    numberAxis->setTickAnchor(0);
    numberAxis->setTickInterval(5);
    numberAxis->setLabelFormat("%i");
    numberAxis->setTitleText(Text(IDS_ANALYSIS_NUMBER));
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

QChart* MakeCountsChart(const Analysis& a) {
    auto* chart = new QChart;
    chart->setTitle(Text(IDS_ANALYSIS_COUNTS_TITLE));
    auto* counts = new QBarSet(Text(IDS_ANALYSIS_COUNT));
    int high = 0;
    for (const NumberFigure& f : a.numbers) {
        *counts << f.count;
        high = std::max(high, f.count);
    }
    auto* bars = new QBarSeries;
    bars->append(counts);
    bars->setBarWidth(0.7);

    // The expected count, and the band within which a fair draw keeps about 95 % of them.
    const double expected = ExpectedCount(kLoto1976, a.draws),
                 spread = 2 * CountDeviation(kLoto1976, a.draws);
    auto* line = new QLineSeries;
    line->setName(Text(IDS_ANALYSIS_EXPECTED));
    // The edges of the band: the area series does not own them, the chart does.
    auto* upper = new QLineSeries(chart);
    auto* lower = new QLineSeries(chart);
    for (double x : {kLoto1976.numbers.lowest - 0.5, kLoto1976.numbers.highest + 0.5}) {
        line->append(x, expected);
        upper->append(x, expected + spread);
        lower->append(x, std::max(0.0, expected - spread));
    }
    auto* band = new QAreaSeries(upper, lower);
    band->setName(Text(IDS_ANALYSIS_FAIR_BAND));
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

    // From 0: bars cut at the lowest count would make small differences look large.
    auto* yAxis = new QValueAxis;
    const double top = std::max<double>(high, expected + spread);
    yAxis->setRange(0, std::ceil(top * 1.05 + 1));
    yAxis->applyNiceNumbers();
    yAxis->setTitleText(Text(IDS_ANALYSIS_COUNT));
    QValueAxis* numberAxis = AddNumberAxes(chart, bars, yAxis);
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{band, line}) {
        s->attachAxis(numberAxis);
        s->attachAxis(yAxis);
    }
    return chart;
}

QChart* MakeGapsChart(const Analysis& a) {
    auto* chart = new QChart;
    chart->setTitle(Text(IDS_ANALYSIS_GAPS_TITLE));
    auto* current = new QBarSet(Text(IDS_ANALYSIS_CURRENT_GAP));
    auto* longest = new QBarSet(Text(IDS_ANALYSIS_LONGEST_GAP));
    int high = 0;
    for (const NumberFigure& f : a.numbers) {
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
    yAxis->setTitleText(Text(IDS_ANALYSIS_DRAWS));
    AddNumberAxes(chart, bars, yAxis);
    return chart;
}

// The picture's ground is the page's: plain white, square, without the screen's shadow.
void ForPicture(QChart* chart) {
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(Qt::NoPen);
}

// The generator names the screen's font alone; a browser without it would fall back to a serif
// font of other widths. Arial has the metrics of Liberation Sans.
bool AddFontFallbacks(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray svg = file.readAll();
    file.close();
    const QByteArray family = "font-family=\"" + QFontInfo(QApplication::font()).family().toUtf8() + "\"";
    svg.replace(family, family.chopped(1) + ", Arial, Helvetica, sans-serif\"");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg) == svg.size() &&
           file.flush();
}

}  // namespace

QChart* MakeAnalysisChart(const Analysis& figures, ChartKind kind) {
    if (figures.draws == 0) {
        auto* chart = new QChart;
        chart->setTitle(Text(IDS_ANALYSIS_NO_DRAW));
        return chart;
    }
    return kind == ChartKind::Counts ? MakeCountsChart(figures) : MakeGapsChart(figures);
}

bool SaveChartPicture(const Analysis& figures, ChartKind kind, const std::string& path) {
    // A scene of its own, at the picture's size: the window's chart may be any size, or hidden.
    QGraphicsScene scene;
    QChart* chart = MakeAnalysisChart(figures, kind);
    ForPicture(chart);
    scene.addItem(chart);  // the scene owns it
    const QRectF area(QPointF(0, 0), kChartPictureSize);
    chart->setGeometry(area);
    scene.setSceneRect(area);
    if (chart->layout()) chart->layout()->activate();

    const QString name = QString::fromStdString(path);
    QPainter painter;
    if (name.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(name);
        svg.setSize(kChartPictureSize);
        svg.setViewBox(area);
        svg.setTitle(chart->title());
        // The units of the screen the chart was laid out for, so that its texts keep their size.
        svg.setResolution(QImage(1, 1, QImage::Format_RGB32).logicalDpiX());
        if (!painter.begin(&svg)) return false;
        painter.fillRect(area, Qt::white);
        scene.render(&painter, area, area);
        if (!painter.end()) return false;
        return AddFontFallbacks(name);
    }
    QImage image(kChartPictureSize * kChartPngScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(kChartPngScale);
    image.fill(Qt::white);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, area, area);
    painter.end();
    return image.save(name, "PNG");
}
