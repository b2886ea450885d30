#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/stats/statistics.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/analysis/analysis_chart.h"
#include "ui/analysis/analysis_dlg.h"
#include "ui/main/main_dlg.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

// The three draws of the core tests: 1 in all (last as the complementary), 49 never.
const std::vector<std::string> kThree = {"2000XXX;20000705;1;1;2;3;4;5;6;7",
                                         "2000XXX;20000708;1;1;8;9;10;11;12;13",
                                         "2000XXX;20000712;1;2;3;14;15;16;17;1"};

std::string Cell(const QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString().toStdString();
}

std::string Row(const QTableView* view, int row) {
    std::string text;
    for (int c = 0; c < view->model()->columnCount(); ++c) text += (c ? ";" : "") + Cell(view, row, c);
    return text;
}

// The row of the number table that shows number n, whatever its order.
int RowOf(const QTableView* view, int n) {
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (Cell(view, r, 0) == std::to_string(n)) return r;
    return -1;
}

class AnalysisDlg : public ::testing::Test {
protected:
    void Use(const std::string& path) {
        env.profile.WriteProfileString("GENERAL", "SOURCE", path);
        main.Create();
    }
    // Opens the window from the main window and hands it, figures shown, to check.
    void Open(const std::function<void(CAnalysisDlg&)>& check) {
        ScriptedModal modal([&](CDialog& dialog) {
            auto& dlg = static_cast<CAnalysisDlg&>(dialog);
            dlg.WaitForFigures();
            check(dlg);
            return 0;
        });
        main.OnAnalysis();
        EXPECT_EQ(modal.opened, std::vector<int>{310});
    }

    TestServices env;
    CMainDlg main;
};

}  // namespace

TEST_F(AnalysisDlg, FiguresOfThreeDraws) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    for (int k : {1, 2, 3, 4, 5, 6}) main.control<QPushButton>(GridBoxId(k))->click();
    Open([&](CAnalysisDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Analyse statistique");
        EXPECT_EQ(dlg.periodMode, PeriodMode::Whole);  // no period computed in the main window
        EXPECT_FALSE(dlg.Computing());
        const QTableView* numbers = dlg.numberView;
        ASSERT_EQ(numbers->model()->rowCount(), 49);
        EXPECT_EQ(Row(numbers, 0), "1;3;0,43;4,24;0;0");
        EXPECT_EQ(Row(numbers, 13), "14;1;0,43;0,94;0;2");
        EXPECT_EQ(Row(numbers, 48), "49;0;0,43;-0,71;3;3");
        // |z| of 3 and more, of 2 and more, and less.
        auto background = [&](int row) { return numbers->model()->index(row, 3).data(Qt::BackgroundRole); };
        EXPECT_TRUE(background(0).isValid());
        EXPECT_TRUE(background(1).isValid());
        EXPECT_NE(background(0), background(1));
        EXPECT_FALSE(background(48).isValid());

        const std::string verdict = dlg.verdictLabel->text().toStdString();
        EXPECT_EQ(verdict.rfind(FormatString(IDS_ANALYSIS_FAIR, "p = 0,1392"), 0), 0u) << verdict;
        EXPECT_NE(verdict.find(LoadString(IDS_ANALYSIS_FEW_DRAWS)), std::string::npos);
        EXPECT_NE(verdict.find(LoadString(IDS_ANALYSIS_NOTHING_DUE)), std::string::npos);
        EXPECT_EQ(dlg.statusLabel->text().toStdString(),
                  FormatString(IDS_ANALYSIS_STATUS, "3", "05/07/2000", "12/07/2000", "58,667"));

        // Every pair, ranked: (1,2), (1,3) and (2,3) met twice and share the first rank; the
        // 60 pairs that met pass before the 1,116 that never did, all 61st.
        const QTableView* pairs = dlg.pairsView;
        ASSERT_EQ(pairs->model()->rowCount(), 1176);
        EXPECT_EQ(Row(pairs, 0), "1;1;2;2;0,05");
        EXPECT_EQ(Row(pairs, 2), "1;2;3;2;0,05");
        EXPECT_EQ(Row(pairs, 3), "4;1;4;1;0,05");
        EXPECT_EQ(Row(pairs, 60), "61;1;18;0;0,05");
        EXPECT_EQ(Row(pairs, 1175), "61;48;49;0;0,05");

        // The grid ticked in the main window: the first draw has all six.
        EXPECT_EQ(dlg.gridEdit->text().toStdString(), "1 2 3 4 5 6");
        ASSERT_EQ(dlg.oddsView->model()->rowCount(), 4);
        EXPECT_EQ(Row(dlg.oddsView, 0), "3;0;0,05;1 sur 57");
        EXPECT_EQ(Row(dlg.oddsView, 3), "6;1;0,00;1 sur 13\u00a0983\u00a0816");
    });
}

TEST_F(AnalysisDlg, TablesSortByValue) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    Open([&](CAnalysisDlg& dlg) {
        dlg.show();
        QHeaderView* header = dlg.numberView->horizontalHeader();
        auto click = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        click(0);  // "Numéro" again: descending, 49 before 9
        EXPECT_EQ(Cell(dlg.numberView, 0, 0), "49");
        EXPECT_EQ(Cell(dlg.numberView, 40, 0), "9");
        // Then z, ascending (further clicks would be taken for a double click): the never drawn first.
        header->setSortIndicator(3, Qt::AscendingOrder);
        EXPECT_EQ(Cell(dlg.numberView, 0, 3), "-0,71");
        EXPECT_EQ(Cell(dlg.numberView, 48, 0), "1");
        header->setSortIndicator(3, Qt::DescendingOrder);
        EXPECT_EQ(Cell(dlg.numberView, 0, 0), "1");
        // A new computation keeps the order chosen.
        dlg.OnCompute();
        dlg.WaitForFigures();
        EXPECT_EQ(Cell(dlg.numberView, 0, 0), "1");
        EXPECT_EQ(Cell(dlg.numberView, 1, 3), "2,59");
        dlg.hide();
    });
}

TEST_F(AnalysisDlg, ThePeriodOfTheMainWindow) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    main.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("1");
    main.OnGo();
    ASSERT_EQ(main.lastPeriod, (Period{PeriodMode::LastDraws, 1}));
    Open([&](CAnalysisDlg& dlg) {
        EXPECT_EQ(dlg.periodMode, PeriodMode::LastDraws);
        EXPECT_TRUE(dlg.IsRadioChecked(IDC_ANALYSIS_LAST_DRAWS));
        EXPECT_TRUE(dlg.IsControlEnabled(IDC_ANALYSIS_DRAWS_EDIT));
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_ANALYSIS_YEAR_COMBO));
        EXPECT_EQ(dlg.Figures().draws, 1);
        EXPECT_EQ(Row(dlg.numberView, 0), "1;1;0,14;2,45;0;0");

        // Beyond the history: the main window's message, and the figures stay.
        dlg.control<QLineEdit>(IDC_ANALYSIS_DRAWS_EDIT)->setText("4");
        dlg.OnCompute();
        ASSERT_TRUE(ShownOnce(env.messages, FormatString(IDS_DRAWS_RANGE, "3")));
        EXPECT_EQ(dlg.Figures().draws, 1);

        // One year, then the whole history.
        dlg.control<QRadioButton>(IDC_ANALYSIS_ONE_YEAR)->click();
        EXPECT_TRUE(dlg.IsControlEnabled(IDC_ANALYSIS_YEAR_COMBO));
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_ANALYSIS_DRAWS_EDIT));
        dlg.control<QComboBox>(IDC_ANALYSIS_YEAR_COMBO)->setCurrentText("1999");
        dlg.OnCompute();
        dlg.WaitForFigures();
        // A year without draws says so, and shows no rows of zeros.
        EXPECT_EQ(dlg.Figures().draws, 0);
        EXPECT_EQ(dlg.verdictLabel->text().toStdString(), LoadString(IDS_ANALYSIS_NO_DRAW));
        EXPECT_EQ(dlg.numberView->model()->rowCount(), 0);
        EXPECT_EQ(dlg.pairsView->model()->rowCount(), 0);
        EXPECT_EQ(dlg.oddsView->model()->rowCount(), 0);
        EXPECT_EQ(dlg.chartView->chart()->series().size(), 0);
        EXPECT_EQ(dlg.chartView->chart()->title().toStdString(), LoadString(IDS_ANALYSIS_NO_DRAW));
        dlg.control<QRadioButton>(IDC_ANALYSIS_WHOLE)->click();
        dlg.control<QPushButton>(IDC_ANALYSIS_COMPUTE)->click();
        dlg.WaitForFigures();
        EXPECT_EQ(dlg.Figures().draws, 3);
    });
}

TEST_F(AnalysisDlg, AGridTypedIn) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    Open([&](CAnalysisDlg& dlg) {
        EXPECT_EQ(dlg.oddsView->model()->rowCount(), 0);  // nothing ticked
        EXPECT_EQ(dlg.gridNote->text().toStdString(), LoadString(IDS_ANALYSIS_BAD_GRID));
        struct Case {
            const char* text;
            bool valid;
        } cases[] = {{"1, 2, 3, 8, 9, 10, 14, 15, 16, 17", true},
                     {"1 - 2 - 3 - 4 - 5 - 6", true},
                     {"1 2 3 4 5", false},
                     {"1 2 3 4 5 50", false},
                     {"1 2 3 4 5 123", false},
                     {"1 2 3 4 5 5", false},
                     {"1 2 3 4 5 x", false}};
        for (const Case& c : cases) {
            dlg.gridEdit->setText(c.text);
            dlg.OnEvaluateGrid();
            EXPECT_EQ(dlg.oddsView->model()->rowCount(), c.valid ? 4 : 0) << c.text;
        }
        // Enter in the field computes again, with the grid as typed.
        dlg.gridEdit->setText("1 2 3 8 9 10 14 15 16 17");
        QTest::keyClick(dlg.gridEdit, Qt::Key_Return);
        dlg.WaitForFigures();
        ASSERT_EQ(dlg.oddsView->model()->rowCount(), 4);
        EXPECT_EQ(Row(dlg.oddsView, 1), "4;1;0,03;1 sur 90");
    });
}

namespace {

// What a picture shows: the box around its marks (pixels that are not white) and how many of
// them have the colour of the counts' bars.
struct Marks {
    QRect box;
    int bluePixels = 0;
    int outside = 0;  // marks beyond the picture's own area
};

Marks MarksOf(const QImage& image, const QRect& picture) {
    Marks m;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 245 && c.green() > 245 && c.blue() > 245) continue;
            if (!picture.contains(x, y)) {
                ++m.outside;
                continue;
            }
            m.box |= QRect(x, y, 1, 1);
            if (std::abs(c.red() - 70) < 25 && std::abs(c.green() - 110) < 25 &&
                std::abs(c.blue() - 170) < 25)
                ++m.bluePixels;
        }
    m.box.translate(-picture.topLeft());
    return m;
}

// An SVG drawn by Qt's renderer at scale, with a picture's width and height of room on every
// side so that a mark outside the picture shows.
Marks MarksOfSvg(const std::string& path, double scale, QRectF& viewBox) {
    QSvgRenderer svg(QString::fromStdString(path));
    EXPECT_TRUE(svg.isValid()) << path;
    viewBox = svg.viewBoxF();
    const QSize size = (viewBox.size() * scale).toSize();
    QImage image(size * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    svg.setViewBox(viewBox.adjusted(-viewBox.width(), -viewBox.height(), viewBox.width(), viewBox.height()));
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return MarksOf(image, QRect(QPoint(size.width(), size.height()), size));
}

}  // namespace

TEST_F(AnalysisDlg, ChartViewsAndTheirPictures) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    Open([&](CAnalysisDlg& dlg) {
        QChart* chart = dlg.chartView->chart();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->series().size(), 3);  // bars, band, expected line
        // The counts from 0, whatever the lowest count.
        auto* counts = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_NE(counts, nullptr);
        EXPECT_EQ(counts->min(), 0);
        EXPECT_GE(counts->max(), 3);
        dlg.gapsRadio->click();
        chart = dlg.chartView->chart();
        ASSERT_EQ(chart->series().size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(chart->series()[0]);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->count(), 2);  // current and longest gaps

        // The window small: the pictures keep their own size.
        dlg.chartView->resize(120, 80);
        const std::string png = env.dir.File("ecarts.png"), svg = env.dir.File("ecarts.svg");
        env.files.Answer(png);
        env.files.Answer(svg);
        dlg.OnSaveChart();
        dlg.OnSaveChart();
        EXPECT_EQ(env.files.asked.at(0).suggested, "ecarts.png");
        EXPECT_EQ(env.files.asked.at(0).filters,
                  (std::vector<std::string>{"Image PNG (*.png)", "Image SVG (*.svg)"}));
        QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), 1600);
        EXPECT_EQ(picture.size(), kChartPictureSize * kChartPngScale);
        QRectF viewBox;
        const Marks drawn = MarksOfSvg(svg, kChartPngScale, viewBox);
        EXPECT_EQ(viewBox, QRectF(QPointF(0, 0), kChartPictureSize));
        EXPECT_EQ(drawn.outside, 0);
        EXPECT_TRUE(NoneShown(env.messages));

        env.files.Answer(env.dir.File("missing/x.png"));
        dlg.OnSaveChart();
        EXPECT_EQ(env.messages.shown.size(), 1u);
    });
}

// Both charts and both kinds of files on the real history: the SVG drawn by Qt's renderer
// shows what the PNG shows, bars, axes, texts and legend, all inside the picture.
TEST(AnalysisChart, SvgAndPngShowTheSameChart) {
    TempDir dir;
    TestServices env;
    CHistory history{kLoto1976};
    env.profile.WriteProfileString("GENERAL", "SOURCE", RealHistoryPath());
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    std::vector<CDraw*> draws;
    ASSERT_TRUE(SelectPeriodDraws(history, {}, draws));
    const Analysis figures = Analyse(kLoto1976, CopyDrawNumbers(draws));
    for (ChartKind kind : {ChartKind::Counts, ChartKind::Gaps}) {
        SCOPED_TRACE(kind == ChartKind::Counts ? "counts" : "gaps");
        const std::string png = dir.File("chart.png"), svg = dir.File("chart.svg");
        ASSERT_TRUE(SaveChartPicture(figures, kind, png));
        ASSERT_TRUE(SaveChartPicture(figures, kind, svg));
        const QImage raster(QString::fromStdString(png));
        ASSERT_EQ(raster.size(), kChartPictureSize * kChartPngScale);
        const Marks fromPng = MarksOf(raster, raster.rect());
        QRectF viewBox;
        const Marks fromSvg = MarksOfSvg(svg, kChartPngScale, viewBox);
        EXPECT_EQ(fromSvg.outside, 0);
        // The marks stand off the edges: the white ground all round, as on screen.
        EXPECT_GT(fromPng.box.left(), 20);
        EXPECT_GT(fromPng.box.top(), 20);
        EXPECT_LT(fromPng.box.right(), raster.width() - 20);
        EXPECT_LT(fromPng.box.bottom(), raster.height() - 20);
        // Texts and legend where the PNG has them, to a few pixels.
        const int slack = 6;
        EXPECT_NEAR(fromSvg.box.left(), fromPng.box.left(), slack);
        EXPECT_NEAR(fromSvg.box.top(), fromPng.box.top(), slack);
        EXPECT_NEAR(fromSvg.box.right(), fromPng.box.right(), slack);
        EXPECT_NEAR(fromSvg.box.bottom(), fromPng.box.bottom(), slack);
        if (kind == ChartKind::Counts) {
            EXPECT_GT(fromPng.bluePixels, 200000);  // 49 bars from 0 to about 700
            EXPECT_NEAR(fromSvg.bluePixels, fromPng.bluePixels, fromPng.bluePixels / 20);
        }
        // The browser finds a font of the same widths when it lacks the screen's.
        EXPECT_NE(ReadFile(svg).find(", Arial, Helvetica, sans-serif\""), std::string::npos);
    }
}

// Each letter opens one control only, across the window and its pages.
TEST_F(AnalysisDlg, MnemonicsAreUnique) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    Open([&](CAnalysisDlg& dlg) {
        std::map<QChar, QString> owners;
        auto add = [&](const QString& text) {
            const qsizetype amp = text.indexOf('&');
            if (amp < 0 || amp + 1 >= text.size()) return;
            const QChar letter = text[amp + 1].toLower();
            EXPECT_TRUE(owners.emplace(letter, text).second)
                << "Alt+" << QString(letter).toStdString() << ": " << owners[letter].toStdString() << " and "
                << text.toStdString();
        };
        for (QAbstractButton* b : dlg.findChildren<QAbstractButton*>()) add(b->text());
        for (QLabel* l : dlg.findChildren<QLabel*>())
            if (l->buddy()) add(l->text());
        for (int i = 0; i < dlg.pages->count(); ++i) add(dlg.pages->tabText(i));
        EXPECT_GE(owners.size(), 15u);
    });
}

// The window and the companion show the same figures on the real history.
TEST_F(AnalysisDlg, RealHistoryAgreesWithTheCompanion) {
    Use(RealHistoryPath());
    for (int k : {4, 7, 16, 34, 36, 38, 45}) main.control<QPushButton>(GridBoxId(k))->click();
    auto companion = [&](std::vector<std::string> args) {
        std::vector<std::string> full{"--profile", env.dir.File("none.ini"), "--history", RealHistoryPath()};
        full.insert(full.end(), args.begin(), args.end());
        ProcessResult r = RunCli(full);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> lines;
        for (std::size_t start = r.out.find('\n') + 1; start < r.out.size();) {
            const std::size_t end = r.out.find('\n', start);
            lines.push_back(r.out.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    };
    auto dots = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', '.');
        return s;
    };
    const auto numbers = companion({"numbers"}), pairs = companion({"pairs"}),
               fairness = companion({"fairness"}), odds = companion({"odds", "--grid", "4,7,16,34,36,38,45"});
    Open([&](CAnalysisDlg& dlg) {
        ASSERT_EQ(numbers.size(), 49u);
        for (int n = 1; n <= 49; ++n)
            EXPECT_EQ(dots(Row(dlg.numberView, RowOf(dlg.numberView, n))), numbers[n - 1]);
        // All 1,176 pairs in the companion's order, after their rank.
        ASSERT_EQ(pairs.size(), 1176u);
        ASSERT_EQ(dlg.pairsView->model()->rowCount(), 1176);
        for (int r = 0; r < 1176; ++r) {
            const std::string row = Row(dlg.pairsView, r);
            EXPECT_EQ(dots(row.substr(row.find(';') + 1)), pairs[static_cast<std::size_t>(r)]);
        }
        // The odds: the same counts, the probability as "1 sur n" (7 in C(49,6) for six of seven).
        ASSERT_EQ(odds.size(), 4u);
        for (int r = 0; r < 4; ++r) {
            const std::string& line = odds[static_cast<std::size_t>(r)];
            const std::string row = dots(Row(dlg.oddsView, r));
            EXPECT_EQ(row.substr(0, row.rfind(';')), line.substr(0, line.rfind(';')));
        }
        EXPECT_EQ(Cell(dlg.oddsView, 3, 3), "1 sur 1\u00a0997\u00a0688");
        ASSERT_EQ(fairness.size(), 1u);
        EXPECT_EQ(fairness[0], "37.942;48;0.8506");
        EXPECT_NE(dlg.verdictLabel->text().toStdString().find("(p = 0,8506)"), std::string::npos);
        EXPECT_NE(dlg.statusLabel->text().toStdString().find("37,942"), std::string::npos);
    });
}

// Each table is one stop of Tab, which walks the window's controls page by page; the arrows
// move within a table.
TEST_F(AnalysisDlg, TabWalksTheControlsAndTheArrowsTheRows) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    for (int k : {1, 2, 3, 4, 5, 6}) main.control<QPushButton>(GridBoxId(k))->click();
    Open([&](CAnalysisDlg& dlg) {
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QWidget* start = dlg.GetDlgItem(IDC_ANALYSIS_WHOLE);
        const QTableView* tables[] = {dlg.numberView, dlg.pairsView, dlg.oddsView, nullptr};
        for (int page = 0; page < 4; ++page) {
            SCOPED_TRACE(page);
            dlg.pages->setCurrentIndex(page);
            start->setFocus(Qt::TabFocusReason);
            std::vector<QWidget*> stops;
            for (int press = 0; press < 40 && (stops.empty() || stops.back() != start); ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                stops.push_back(QApplication::focusWidget());
            }
            ASSERT_EQ(stops.back(), start) << "Tab did not come round";
            EXPECT_LE(stops.size(), 14u);
            for (int t = 0; t < 3; ++t)
                EXPECT_EQ(std::count(stops.begin(), stops.end(), tables[t]), t == page ? 1 : 0) << t;
        }
        dlg.pages->setCurrentIndex(0);
        dlg.numberView->setFocus(Qt::TabFocusReason);
        dlg.numberView->setCurrentIndex(dlg.numberView->model()->index(0, 0));
        QTest::keyClick(dlg.numberView, Qt::Key_Down);
        QTest::keyClick(dlg.numberView, Qt::Key_Right);
        EXPECT_EQ(dlg.numberView->currentIndex().row(), 1);
        EXPECT_EQ(dlg.numberView->currentIndex().column(), 1);
        QTest::keyClick(dlg.numberView, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), dlg.numberView);
        dlg.hide();
    });
}

// The pairs of one number, and the whole list sorted by a column, ties keeping their rank.
TEST_F(AnalysisDlg, PairsOfOneNumberAndAnyOrder) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    Open([&](CAnalysisDlg& dlg) {
        const QTableView* pairs = dlg.pairsView;
        ASSERT_EQ(dlg.pairsNumber->count(), 50);
        dlg.pairsNumber->setCurrentIndex(3);  // number 3
        ASSERT_EQ(pairs->model()->rowCount(), 48);
        EXPECT_EQ(Row(pairs, 0), "1;1;3;2;0,05");
        EXPECT_EQ(Row(pairs, 1), "1;2;3;2;0,05");
        EXPECT_EQ(Row(pairs, 2), "4;3;4;1;0,05");
        for (int r = 0; r < 48; ++r)
            EXPECT_TRUE(Cell(pairs, r, 1) == "3" || Cell(pairs, r, 2) == "3") << Row(pairs, r);
        dlg.ShowPairsOf(49);
        ASSERT_EQ(pairs->model()->rowCount(), 48);
        EXPECT_EQ(Row(pairs, 47), "61;48;49;0;0,05");

        // By count, fewest first: the never met, in number order.
        dlg.ShowPairsOf(0);
        ASSERT_EQ(pairs->model()->rowCount(), 1176);
        dlg.pairsView->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
        EXPECT_EQ(Row(pairs, 0), "61;1;18;0;0,05");
        EXPECT_EQ(Row(pairs, 1175), "1;2;3;2;0,05");
        // By second number, then a new computation keeps that order.
        dlg.pairsView->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
        dlg.OnCompute();
        dlg.WaitForFigures();
        EXPECT_EQ(Cell(pairs, 0, 2), "49");
        EXPECT_EQ(Cell(pairs, 1175, 2), "2");
    });
}

TEST(AnalysisTexts, FiguresReadAsFrench) {
    struct {
        double p;
        const char* text;
    } pValues[] = {
        {0.8506, "p = 0,8506"}, {0.0001, "p = 0,0001"}, {0.000099, "p < 0,0001"}, {0, "p < 0,0001"}};
    for (const auto& c : pValues) EXPECT_EQ(PValueText(c.p).toStdString(), c.text) << c.p;
    struct {
        double perDraw;
        const char* text;
    } odds[] = {{1 / 54201.0, "1 sur 54\u00a0201"},
                {0.0176504, "1 sur 57"},
                {1 / 13983816.0, "1 sur 13\u00a0983\u00a0816"},
                {0.5, "1 sur 2"},
                {0, ""}};
    for (const auto& c : odds) EXPECT_EQ(OddsText(c.perDraw).toStdString(), c.text) << c.perDraw;
    struct {
        std::vector<int> counts, ranks;
    } ranks[] = {{{9, 7, 7, 5}, {1, 2, 2, 4}}, {{3, 3, 3}, {1, 1, 1}}, {{8, 6, 4}, {1, 2, 3}}, {{}, {}}};
    for (const auto& c : ranks) EXPECT_EQ(RanksOfSortedCounts(c.counts), c.ranks);
}

// The page controls come from their templates, each on its page, by its id.
TEST_F(AnalysisDlg, PagesAreBuiltFromTheirTemplates) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    Open([&](CAnalysisDlg& dlg) {
        const DialogTemplate* templates[] = {&kAnalysisNumbersPage, &kAnalysisPairsPage, &kAnalysisGridPage,
                                             &kAnalysisChartPage};
        ASSERT_EQ(dlg.pages->count(), 4);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(dlg.pages->tabText(p).toStdString(), templates[p]->caption);
            for (const ControlTemplate& c : templates[p]->controls) {
                QWidget* w = dlg.GetDlgItem(c.id);
                ASSERT_NE(w, nullptr) << c.id;
                EXPECT_EQ(w->parentWidget(), dlg.pages->widget(p)) << c.id;
                const QRect r(DluToPixelsX(c.rect.x), DluToPixelsY(c.rect.y), DluToPixelsX(c.rect.w),
                              DluToPixelsY(c.rect.h));
                // A combo box keeps its own height.
                EXPECT_EQ(w->geometry().topLeft(), r.topLeft()) << c.id;
                if (c.kind != Ctl::ComboBox) {
                    EXPECT_EQ(w->size(), r.size()) << c.id;
                }
            }
        }
        EXPECT_NE(qobject_cast<QChartView*>(dlg.GetDlgItem(IDC_ANALYSIS_CHART)), nullptr);
    });
}

namespace {

// tirelune itself, in dir, with no display and dir's settings.
ProcessResult RunProgram(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), TIRELUNE_APP_PATH);
    return RunProcess(args,
                      {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                       "XDG_CONFIG_HOME=" + dir.File("config"), "XDG_DATA_HOME=" + dir.File("data")},
                      dir.path());
}

}  // namespace

// The chart of the window written by the program without a window, offscreen with no display.
TEST(ExportChart, WritesTheWindowsChartAndEnds) {
    TempDir dir;
    dir.Write("loto", HistoryText(kThree));
    struct {
        std::vector<std::string> args;
        int exitCode;
        const char* file;  // the picture written, or nullptr
        const char* error;
    } cases[] = {
        {{"--export-chart", "sorties.svg"}, 0, "sorties.svg", ""},
        {{"--export-chart", "ecarts.PNG", "--kind", "gaps", "--last-draws", "2"}, 0, "ecarts.PNG", ""},
        {{"--export-chart", "x.svg", "--last-draws", "4"}, 1, nullptr, "--last-draws must be from 1 to 3"},
        {{"--export-chart", "missing/x.png"}, 1, nullptr, "cannot write"},
        {{"--export-chart", "x.gif"}, 2, nullptr, "must end in .svg or .png"},
        {{"--export-chart", "x.svg", "--kind", "pie"}, 2, nullptr, "--kind must be counts or gaps"},
        {{"--export-chart", "x.svg", "--last-draws", "ten"}, 2, nullptr, "needs a whole number"},
        {{"--export-chart"}, 2, nullptr, "--export-chart needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult r = RunProgram(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        if (!c.file) continue;
        const QString path = QString::fromStdString(dir.File(c.file));
        if (std::string(c.file).ends_with(".svg")) {
            const QSvgRenderer svg(path);
            EXPECT_TRUE(svg.isValid());
            EXPECT_EQ(svg.viewBoxF(), QRectF(QPointF(0, 0), kChartPictureSize));
            EXPECT_NE(ReadFile(dir.File(c.file)).find(LoadString(IDS_ANALYSIS_COUNTS_TITLE)),
                      std::string::npos);
        } else {
            EXPECT_EQ(QImage(path, "PNG").size(), kChartPictureSize * kChartPngScale);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.svg")));
}
