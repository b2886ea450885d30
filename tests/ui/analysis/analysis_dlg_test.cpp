#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <map>

#include "support/test_support.h"
#include "support/ui_support.h"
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
        OpenAnalysisWindow(main);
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
        EXPECT_EQ(dlg.periodMode, 0);  // no period computed in the main window: everything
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
        EXPECT_EQ(verdict.rfind(FormatString(233, "0,1392"), 0), 0u) << verdict;
        EXPECT_NE(verdict.find(LoadString(237)), std::string::npos);  // so few draws
        EXPECT_NE(verdict.find(LoadString(236)), std::string::npos);  // no number is due
        EXPECT_EQ(dlg.statusLabel->text().toStdString(),
                  FormatString(239, 3, "05/07/2000", "12/07/2000", "58,667"));

        EXPECT_EQ(dlg.mostPairsView->model()->rowCount(), CAnalysisDlg::kPairRows);
        EXPECT_EQ(Row(dlg.mostPairsView, 0), "1;2;2;0,05");
        EXPECT_EQ(Row(dlg.mostPairsView, 3), "1;4;1;0,05");
        EXPECT_EQ(Row(dlg.leastPairsView, 0), "1;18;0;0,05");  // 1 met 2 to 17

        // The grid ticked in the main window: the first draw has all six.
        EXPECT_EQ(dlg.gridEdit->text().toStdString(), "1 2 3 4 5 6");
        ASSERT_EQ(dlg.oddsView->model()->rowCount(), 4);
        EXPECT_EQ(Row(dlg.oddsView, 0), "3;0;0,05;0,0176504");
        EXPECT_EQ(Row(dlg.oddsView, 3), "6;1;0,00;7,15112e-08");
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
    ASSERT_EQ(main.lastPeriodMode, 1);
    Open([&](CAnalysisDlg& dlg) {
        EXPECT_EQ(dlg.periodMode, 1);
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
        EXPECT_EQ(dlg.Figures().draws, 0);
        EXPECT_EQ(dlg.verdictLabel->text().toStdString(), LoadString(238));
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
        EXPECT_EQ(dlg.gridNote->text().toStdString(), LoadString(242));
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
        EXPECT_EQ(Row(dlg.oddsView, 1), "4;1;0,03;0,0111279");
    });
}

TEST_F(AnalysisDlg, ChartViewsAndTheirPictures) {
    Use(env.dir.Write("loto", HistoryText(kThree)));
    Open([&](CAnalysisDlg& dlg) {
        dlg.resize(dlg.size());
        QChart* chart = dlg.chartView->chart();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->series().size(), 3);  // bars, band, expected line
        dlg.gapsRadio->click();
        chart = dlg.chartView->chart();
        ASSERT_EQ(chart->series().size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(chart->series()[0]);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->count(), 2);  // current and longest gaps

        const std::string png = env.dir.File("ecarts.png"), svg = env.dir.File("ecarts.svg");
        env.files.Answer(png);
        env.files.Answer(svg);
        dlg.OnSaveChart();
        dlg.OnSaveChart();
        EXPECT_EQ(env.files.asked.at(0).suggested, "ecarts.png");
        EXPECT_EQ(env.files.asked.at(0).filters,
                  (std::vector<std::string>{"Image PNG (*.png)", "Image SVG (*.svg)"}));
        QImage picture(QString::fromStdString(png));
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), dlg.chartView->size());
        EXPECT_NE(ReadFile(svg).find("<svg"), std::string::npos);
        EXPECT_TRUE(NoneShown(env.messages));

        env.files.Answer(env.dir.File("missing/x.png"));
        dlg.OnSaveChart();
        EXPECT_EQ(env.messages.shown.size(), 1u);
    });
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
        for (int r = 0; r < CAnalysisDlg::kPairRows; ++r)
            EXPECT_EQ(dots(Row(dlg.mostPairsView, r)), pairs[r]);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(dots(Row(dlg.oddsView, r)), odds[r]);
        ASSERT_EQ(fairness.size(), 1u);
        EXPECT_EQ(fairness[0], "37.942;48;0.8506");
        EXPECT_NE(dlg.verdictLabel->text().toStdString().find("(p = 0,8506)"), std::string::npos);
        EXPECT_NE(dlg.statusLabel->text().toStdString().find("37,942"), std::string::npos);
    });
}
