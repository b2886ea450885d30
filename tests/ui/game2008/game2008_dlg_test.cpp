// The window of the game since 2008: its figures against the companion's on the shipped history,
// the picks, the upkeep (import of several archives, manual entry, the list of draws), its
// settings and its geometry.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include "base/text.h"
#include "core/history/history2008.h"
#include "support/ftp_server.h"
#include "support/https_server.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/game2008/game2008_analysis.h"
#include "ui/game2008/game2008_dlg.h"
#include "ui/game2008/game2008_upkeep.h"
#include "ui/game2008/pick2008_dlg.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

// The macro is a string literal that the compiler joins to the rest of the path. The tests compare
// whole files with this one, so they work on copies and never import into it.
const std::string kShipped = TIRELUNE_TEST_SOURCE_DIR "/../data/loto2008";
// The closing slash lets the tests append a file name directly.
const std::string kArchives = TIRELUNE_FIXTURES "/operator2008/";

// A cell's text as the companion writes it: no grouping of thousands.
std::string Plain(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\u00a0") == 0) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The table's rows as "a;b;c" lines, the columns given.
std::vector<std::string> Rows(const CListCtrl* table, std::initializer_list<int> columns) {
    std::vector<std::string> rows;
    for (int r = 0; r < table->GetItemCount(); ++r) {
        std::string line;
        // Only the first column asked for goes without a semicolon before it. Testing the column
        // as well as the empty line keeps the separator when the first cell is empty.
        for (int c : columns)
            line += (line.empty() && c == *columns.begin() ? "" : ";") + Plain(table->GetItemText(r, c));
        rows.push_back(line);
    }
    return rows;
}

// Runs the companion program on the shipped history and returns its output lines without the
// header, so that the expected values come from a second program and not from constants. A failing
// run is reported here but does not stop the caller, who may then get an empty list.
std::vector<std::string> Cli(std::vector<std::string> args) {
    // The game and the history go before the command, so callers pass only the command and its own
    // options.
    args.insert(args.begin(), {"--game", "2008", "--history", kShipped});
    const ProcessResult run = RunCli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = OutputLines(run.out);
    if (!lines.empty()) lines.erase(lines.begin());  // the header
    return lines;
}

class Game2008Window : public ::testing::Test {
protected:
    void SetUp() override { UseHistory(kShipped); }
    // The window takes the path from the profile, so a test that wants another file calls this
    // before it creates the dialog.
    void UseHistory(const std::string& path) {
        env.profile.WriteProfileString(kGame2008Section, "SOURCE", path);
    }
    // The window's period as the companion's option says it.
    void ChoosePeriod(CGame2008Dlg& dlg, const std::vector<std::string>& option) {
        // An empty option means the whole history. The last branch takes whatever is neither of
        // the two "--last" options for a year.
        if (option.empty()) {
            dlg.SetRadio(IDC_G8_WHOLE, true);
        } else if (option[0] == "--last-draws") {
            dlg.SetRadio(IDC_G8_LAST_DRAWS, true);
            dlg.control<QLineEdit>(IDC_G8_DRAWS_EDIT)->setText(QString::fromStdString(option[1]));
        } else if (option[0] == "--last-years") {
            dlg.SetRadio(IDC_G8_LAST_YEARS, true);
            dlg.control<QLineEdit>(IDC_G8_YEARS_EDIT)->setText(QString::fromStdString(option[1]));
        } else {
            dlg.SetRadio(IDC_G8_ONE_YEAR, true);
            auto* combo = dlg.control<QComboBox>(IDC_G8_YEAR_COMBO);
            // findText gives -1 for a year the list does not have, which would leave the combo
            // without a choice, so the year must be one of the history's.
            combo->setCurrentIndex(combo->findText(QString::fromStdString(option[1])));
        }
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(dlg.ApplyPeriod());
    }
    // Being a member of the fixture, it outlives the dialogs that the tests create in their
    // bodies.
    TestServices env;
};

// Each entry is both the companion's option and the input of ChoosePeriod, so the two sides cannot
// drift apart. The year 2008 is a partial one: the first draw is of 06/10/2008.
const std::vector<std::vector<std::string>> kPeriods = {
    {}, {"--last-draws", "100"}, {"--year", "2019"}, {"--year", "2008"}, {"--last-years", "3"}};

// Points 1 and 2: both tables, the period's line and the four top-ten lines.
TEST_F(Game2008Window, NumbersChanceNumbersAndTopTensEqualTheCompanionsOverEachPeriod) {
    CGame2008Dlg dlg;
    dlg.Create();
    for (const auto& period : kPeriods) {
        SCOPED_TRACE(period.empty() ? "whole" : period[0] + " " + period[1]);
        ChoosePeriod(dlg, period);
        // The same command gives both tables; "--chance" turns it to the chance numbers, and the
        // period's option goes last.
        std::vector<std::string> stats = {"stats"}, chance = {"stats", "--chance"};
        stats.insert(stats.end(), period.begin(), period.end());
        chance.insert(chance.end(), period.begin(), period.end());
        const std::vector<std::string> numbers = Cli(stats);
        EXPECT_EQ(Rows(dlg.numberTable, {0, 1, 2}), numbers);
        EXPECT_EQ(Rows(dlg.chanceTable, {0, 1, 2}), Cli(chance));

        // The line says the period and its draws: each draw has five numbers.
        long total = 0;
        // Sorting pairs of negated count and number puts the highest count first and, among equal
        // counts, the lower number: (-250, 7) comes before (-250, 12).
        std::vector<std::pair<long, int>> counts;
        for (const std::string& line : numbers) {
            const long n = std::stol(line.substr(0, line.find(';')));
            const long c = std::stol(line.substr(line.find(';') + 1));
            total += c;
            counts.push_back({-c, static_cast<int>(n)});
        }
        const std::string text = Plain(dlg.periodLabel->text().toStdString());
        // The text searched for stops at "tirage", so it fits the singular and the plural, and the
        // colon before the figure keeps 100 from matching inside 2100.
        EXPECT_NE(text.find(": " + std::to_string(total / 5) + " tirage"), std::string::npos) << text;
        std::sort(counts.begin(), counts.end());
        std::string most;
        for (int i = 0; i < 10; ++i)
            most += (i ? " - " : "") + std::to_string(counts[static_cast<std::size_t>(i)].second);
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_G8_MOST)->text().toStdString(), most);
    }
    // The year 2019 is said as such.
    ChoosePeriod(dlg, {"--year", "2019"});
    EXPECT_TRUE(dlg.periodLabel->text().startsWith("L'année 2019"));
}

// A column click sorts; a second click on it reverses.
TEST_F(Game2008Window, ColumnsSortAndASecondClickReverses) {
    CGame2008Dlg dlg;
    dlg.Create();
    // The first click sorts upwards. There are 49 numbers, so rows 0 and 48 are the two ends.
    dlg.SortNumbers(1);
    // stoi stops at the first character that is no digit, so a grouped figure has to be made plain
    // first.
    auto count = [&](int row) { return std::stoi(Plain(dlg.numberTable->GetItemText(row, 1))); };
    EXPECT_LE(count(0), count(48));
    dlg.SortNumbers(1);
    EXPECT_GE(count(0), count(48));
    // Sorted by number at first: a click on that column reverses it.
    dlg.SortChances(0);
    // The order is by value: sorted as text in reverse, "9" would be on top instead of "10".
    EXPECT_EQ(dlg.chanceTable->GetItemText(0, 0), "10");
}

struct GridCase {
    std::vector<int> numbers, chances;
};
// A simple grid of five numbers and one chance, one of middle size, and the largest allowed, nine
// numbers with all ten chances.
const GridCase kGrids[] = {{{4, 7, 16, 34, 45}, {3}},
                           {{1, 9, 13, 22, 27, 41, 49}, {2, 10}},
                           {{2, 5, 11, 18, 23, 30, 36, 40, 44}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};

// Writes the numbers with commas, the form that the companion's "--grid" and "--chance" take.
std::string Joined(const std::vector<int>& v) {
    std::string s;
    for (int n : v) s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
}

// Point 3: the combinations and the second draws, for a few grids and periods.
TEST_F(Game2008Window, CheckOfTheGridEqualsTheCompanionsOverEachPeriod) {
    CGame2008Dlg dlg;
    dlg.Create();
    for (const auto& period : kPeriods) {
        ChoosePeriod(dlg, period);
        for (const GridCase& grid : kGrids) {
            SCOPED_TRACE(Joined(grid.numbers) + " + " + Joined(grid.chances) +
                         (period.empty() ? "" : " " + period[0]));
            NumberSet numbers, chances;
            for (int n : grid.numbers) numbers.Insert(n);
            for (int c : grid.chances) chances.Insert(c);
            dlg.SetGrid(numbers, chances);
            ASSERT_TRUE(dlg.CheckGrid());
            std::vector<std::string> check = {"check", "--grid", Joined(grid.numbers), "--chance",
                                              Joined(grid.chances)};
            check.insert(check.end(), period.begin(), period.end());
            std::vector<std::string> expected;
            for (const std::string& line : Cli(check)) {
                // "5;1;draws;date" is shown as "5 + chance", draws, date.
                const bool with = line[2] == '1';
                expected.push_back(line.substr(0, 1) + (with ? " + chance" : "") + line.substr(3));
            }
            EXPECT_EQ(Rows(dlg.combinationTable, {0, 1, 2}), expected);
            std::vector<std::string> secondCheck = {"check", "--grid", Joined(grid.numbers), "--second-draw"};
            secondCheck.insert(secondCheck.end(), period.begin(), period.end());
            std::vector<std::string> second;
            // The companion's lines for the second draw carry no rank. They come from the best
            // result down, so the line's place is its rank: the first line starts with "5 (rang
            // 1)".
            int rank = 1;
            for (const std::string& line : Cli(secondCheck))
                second.push_back(line.substr(0, 1) + " (rang " + std::to_string(rank++) + ")" +
                                 line.substr(1));
            EXPECT_EQ(Rows(dlg.secondTable, {0, 1, 2}), second);
        }
    }
}

// Split gives views into the line, which is often a temporary of the caller, so the fields are
// copied into strings of their own.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    for (std::string_view field : Split(line, ';')) fields.emplace_back(field);
    return fields;
}

// A CLI amount, "-1234.50", as the window writes it: "-1 234,50 €".
std::string WindowEuros(const std::string& cli) {
    // The sign is set aside first, so that the grouping below counts digits only.
    const bool negative = !cli.empty() && cli[0] == '-';
    const std::string digits = cli.substr(negative ? 1 : 0);
    // The amount must have a decimal point, since the digits on either side are taken from its
    // position.
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: in "1234" that is before
        // the "2". The test on i keeps "123" from starting with one.
        if (i && (whole.size() - i) % 3 == 0) grouped += "\u00a0";
        grouped += whole[i];
    }
    return (negative ? "-" : "") + grouped + "," + digits.substr(point + 1) + "\u00a0€";
}

// A CLI ratio with four decimals, "0.4130", as the window's percentage: "41,30 %".
std::string WindowPercent(const std::string& cli) {
    // Dropping the point multiplies by a hundred once the comma is set after the third digit. This
    // counts on exactly one digit before the point, a ratio below 10.
    const std::string digits = cli.substr(0, 1) + cli.substr(2);  // "04130"
    std::string whole = digits.substr(0, 3);
    // Leading zeros go, but one digit always stays: "041" becomes "41", and "000" becomes "0", so
    // that a ratio of zero reads "0,00".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    return whole + "," + digits.substr(3) + "\u00a0%";
}

// A window's amount, "1 234,50 €", back to cents.
long long Cents(const std::string& text) {
    // Keeps the digits alone, so "1 234,50 €" gives 123450. A minus sign is lost and a text
    // without digits makes stoll throw, so callers pass known amounts that are not negative.
    std::string digits;
    for (char c : Plain(text))
        if (c >= '0' && c <= '9') digits += c;
    return std::stoll(digits);
}

// The gains: the summary, the paying draws and the check's column against the companion's
// "gains", "--by-draw" and "--average", for two grids (one with the first draw's jackpot that
// nobody won) and two periods, with and without the second draw.
TEST_F(Game2008Window, GainsEqualTheCompanionsWithAndWithoutTheSecondDraw) {
    CGame2008Dlg dlg;
    dlg.Create();
    const GridCase grids[] = {{{4, 7, 16, 34, 36, 45}, {3, 8}}, {{19, 24, 27, 33, 41}, {9}}};
    const std::vector<std::vector<std::string>> periods = {{}, {"--year", "2019"}};
    // These record whether the loops ever met an unknown gain and a paid second draw, the two
    // cases the comparisons below are most about.
    bool sawUnknown = false, sawSecond = false;
    for (const auto& period : periods) {
        ChoosePeriod(dlg, period);
        std::vector<std::string> averageArgs = {"gains", "--average"};
        averageArgs.insert(averageArgs.end(), period.begin(), period.end());
        // Taken once for each period, since the average return does not depend on the grid.
        const std::vector<std::string> average = Fields(Cli(averageArgs).at(0));
        for (const GridCase& grid : grids) {
            for (bool second : {false, true}) {
                SCOPED_TRACE(Joined(grid.numbers) + (second ? " second" : "") +
                             (period.empty() ? "" : " " + period[1]));
                NumberSet numbers, chances;
                for (int n : grid.numbers) numbers.Insert(n);
                for (int c : grid.chances) chances.Insert(c);
                dlg.SetGrid(numbers, chances);
                // Both states are set explicitly, as the dialog is reused and the box would keep
                // the one from the round before.
                dlg.control<QAbstractButton>(IDC_G8_SECOND_DRAW)->setChecked(second);
                ASSERT_TRUE(dlg.CheckGrid());
                std::vector<std::string> args = {"gains", "--grid", Joined(grid.numbers), "--chance",
                                                 Joined(grid.chances)};
                if (second) args.push_back("--second-draw");
                args.insert(args.end(), period.begin(), period.end());
                // draws;combinations;staked;won;balance;returned;unknown_wins
                const std::vector<std::string> row = Fields(Cli(args).at(0));
                const std::string summary = dlg.gainsLabel->text().toStdString();
                EXPECT_NE(summary.find(GroupThousands(std::stoll(row[0])) + " tirages, "), std::string::npos)
                    << summary;
                EXPECT_NE(summary.find("Mise\u00a0: " + WindowEuros(row[2]) + "\u00a0;"), std::string::npos)
                    << summary;
                EXPECT_NE(summary.find("gains\u00a0: " + WindowEuros(row[3]) + "\u00a0;"), std::string::npos)
                    << summary;
                EXPECT_NE(summary.find("solde\u00a0: " + WindowEuros(row[4]) + "\u00a0;"), std::string::npos)
                    << summary;
                EXPECT_NE(summary.find("rendue\u00a0: " + WindowPercent(row[5]) + "."), std::string::npos)
                    << summary;
                EXPECT_NE(summary.find("en moyenne " + WindowPercent(average[2]) + " de sa mise"),
                          std::string::npos)
                    << summary;
                // The last field counts the wins whose amount is not known. The summary mentions
                // them exactly when there are some.
                const bool unknown = row[6] != "0";
                EXPECT_EQ(summary.find(row[6] + " gain") != std::string::npos, unknown) << summary;
                sawUnknown = sawUnknown || unknown;

                // The paying draws, written back as the companion's "--by-draw".
                args.push_back("--by-draw");
                // Each row is turned back into "date;rank;amount": a rank "3 (second tirage)"
                // becomes "S3", and an amount "inconnu" becomes an empty field.
                std::vector<std::string> shown;
                long long secondWon = 0;
                for (int r = 0; r < dlg.winsTable->GetItemCount(); ++r) {
                    std::string rank = dlg.winsTable->GetItemText(r, 1);
                    const std::string amount = dlg.winsTable->GetItemText(r, 2);
                    const bool ofSecond = rank.find(" (second tirage)") != std::string::npos;
                    if (ofSecond) rank = "S" + rank.substr(0, rank.find(' '));
                    const bool known = amount != "inconnu";
                    if (ofSecond && known) secondWon += Cents(amount);
                    std::string cli = known ? Plain(amount) : "";
                    if (known) {
                        // Plain has already removed the no-break space, so only the euro sign is
                        // left at the end. It takes several bytes in UTF-8, hence the computed
                        // length.
                        cli = cli.substr(0, cli.size() - std::string("€").size());
                        std::replace(cli.begin(), cli.end(), ',', '.');
                    }
                    shown.push_back(dlg.winsTable->GetItemText(r, 0) + ";" + rank + ";" + cli);
                }
                // The order of the rows is compared too, not only their contents.
                EXPECT_EQ(shown, Cli(args));
                sawSecond = sawSecond || secondWon > 0;

                // The check's column: the main draw's wins by row, unknown ones said as such.
                long long column = 0;
                int unknownRows = 0;
                for (int r = 0; r < dlg.combinationTable->GetItemCount(); ++r) {
                    const std::string cell = dlg.combinationTable->GetItemText(r, 4);
                    // The cell has three forms: "inconnu (1)" when no amount is known, a plain
                    // amount, and an amount followed by " + inconnu" when only a part is known.
                    // The first form adds nothing to the sum.
                    if (cell.rfind("inconnu (", 0) == 0) {
                        ++unknownRows;
                        continue;
                    }
                    EXPECT_NE(cell.find("\u00a0€"), std::string::npos) << cell;
                    // Without the suffix find gives npos, and substr then takes the whole cell.
                    column += Cents(cell.substr(0, cell.find(" + inconnu")));
                    if (cell.find(" + inconnu") != std::string::npos) ++unknownRows;
                }
                // The column covers the main draw only, so the second draw's known gains are added
                // before the comparison with the total won.
                EXPECT_EQ(column + secondWon, Cents(WindowEuros(row[3])));
                EXPECT_EQ(unknownRows > 0, unknown);
            }
        }
    }
    // Without these two checks the test could pass on grids that never meet either case.
    EXPECT_TRUE(sawUnknown);
    EXPECT_TRUE(sawSecond);
    // The first draw's jackpot: nobody won it, so the window says it is unknown.
    ChoosePeriod(dlg, {});
    NumberSet numbers, chances;
    for (int n : {19, 24, 27, 33, 41}) numbers.Insert(n);
    chances.Insert(9);
    dlg.SetGrid(numbers, chances);
    ASSERT_TRUE(dlg.CheckGrid());
    // Row 0 is five numbers with the chance, and the "(1)" counts one such win without a known
    // amount.
    EXPECT_EQ(dlg.combinationTable->GetItemText(0, 4), "inconnu (1)");
    EXPECT_EQ(dlg.winsTable->GetItemText(0, 0), "06/10/2008");
    EXPECT_EQ(dlg.winsTable->GetItemText(0, 2), "inconnu");
}

// The check follows the box: played, the stake grows by 0.80 € a combination from 04/11/2019.
TEST_F(Game2008Window, SecondDrawBoxChecksAgainAndIsKept) {
    {
        // The block ends this window before the next one is created, so the second can know the
        // setting only from the profile.
        CGame2008Dlg dlg;
        dlg.Create();
        ChoosePeriod(dlg, {"--year", "2020"});
        NumberSet numbers, chances;
        for (int n : {4, 7, 16, 34, 36}) numbers.Insert(n);
        chances.Insert(3);
        dlg.SetGrid(numbers, chances);
        ASSERT_TRUE(dlg.CheckGrid());
        // Five numbers and one chance make a single combination, so the stake is the price of one
        // grid times the number of draws.
        const long long draws = static_cast<long long>(dlg.Period().size());
        const std::string without = dlg.gainsLabel->text().toStdString();
        EXPECT_NE(without.find("Mise\u00a0: " + EurosText(220 * draws) + "\u00a0;"), std::string::npos)
            << without;
        // Clicking the box is enough: CheckGrid is not called again, yet the stake rises from 220
        // to 300 cents a draw.
        dlg.control<QAbstractButton>(IDC_G8_SECOND_DRAW)->click();
        const std::string with = dlg.gainsLabel->text().toStdString();
        EXPECT_NE(with.find("Mise\u00a0: " + EurosText(300 * draws) + "\u00a0;"), std::string::npos) << with;
        dlg.SaveSettings();
    }
    EXPECT_EQ(env.profile.GetProfileString(kGame2008Section, "SecondDraw"), "1");
    CGame2008Dlg again;
    again.Create();
    EXPECT_TRUE(again.SecondDraw());
}

// French amounts and percentages, no-break spaces for thousands and before the sign.
TEST(Game2008Texts, EurosAndPercentages) {
    // The argument is in cents, and the cents always get two digits: 5 is "0,05".
    EXPECT_EQ(EurosText(0), "0,00\u00a0€");
    EXPECT_EQ(EurosText(5), "0,05\u00a0€");
    EXPECT_EQ(EurosText(123456), "1\u00a0234,56\u00a0€");
    EXPECT_EQ(EurosText(-4698980), "-46\u00a0989,80\u00a0€");
    EXPECT_EQ(EurosText(100000000), "1\u00a0000\u00a0000,00\u00a0€");
    // The argument is a ratio, rounded to two decimals of a percent: 1.23456 is 123.456 %, shown
    // as "123,46".
    EXPECT_EQ(PercentText(0.413), "41,30\u00a0%");
    EXPECT_EQ(PercentText(0.0), "0,00\u00a0%");
    EXPECT_EQ(PercentText(1.23456), "123,46\u00a0%");
}

// The rank each combination paid: both sets of rules over all draws, the later ones in 2019.
TEST_F(Game2008Window, RanksFollowTheRulesOfThePeriod) {
    CGame2008Dlg dlg;
    dlg.Create();
    NumberSet numbers, chances;
    for (int n : {1, 2, 3, 4, 5}) numbers.Insert(n);
    chances.Insert(1);
    dlg.SetGrid(numbers, chances);
    ASSERT_TRUE(dlg.CheckGrid());
    const std::string none = "\u2014";
    // Rows run from 5 numbers to none, each with the chance first and then without. Left of the
    // slash is the rank under the earlier rules, right of it the later one: 4 numbers alone were
    // rank 3 and became rank 4. The dash means that the combination pays nothing.
    const std::vector<std::string> both = {"1 / 1", "2 / 2",
                                           "3 / 3", "3 / 4",
                                           "4 / 5", "4 / 6",
                                           "5 / 7", "5 / 8",
                                           "6 / 9", none + " / " + none,
                                           "6 / 9", none + " / " + none};
    std::vector<std::string> shown;
    for (int r = 0; r < 12; ++r) shown.push_back(dlg.combinationTable->GetItemText(r, 3));
    EXPECT_EQ(shown, both);
    ChoosePeriod(dlg, {"--year", "2019"});
    // With 2019 alone one set of rules applies, so the cells lose the slash and show just the
    // right-hand ranks of the list above.
    const std::vector<std::string> later = {"1", "2", "3", "4", "5", "6", "7", "8", "9", none, "9", none};
    shown.clear();
    for (int r = 0; r < 12; ++r) shown.push_back(dlg.combinationTable->GetItemText(r, 3));
    EXPECT_EQ(shown, later);
}

// Grids outside 5..9 numbers and 1..10 chance numbers are refused with the counts.
TEST_F(Game2008Window, GridOutsideTheRulesIsRefused) {
    CGame2008Dlg dlg;
    dlg.Create();
    NumberSet four, one;
    for (int n : {1, 2, 3, 4}) four.Insert(n);
    one.Insert(5);
    dlg.SetGrid(four, one);
    EXPECT_FALSE(dlg.CheckGrid());
    // The message ends with the two counts found, numbers first and chances second.
    EXPECT_TRUE(ShownWith(env.messages, {"de 5 à 9 numéros", "4 et 1"}));
    four.Insert(5);
    // Now the numbers are enough and the chances are missing, so each of the two limits is refused
    // on its own.
    dlg.SetGrid(four, {});
    EXPECT_FALSE(dlg.CheckGrid());
    EXPECT_TRUE(ShownWith(env.messages, {"5 et 0"}));
    // A refused check fills nothing in, so the table is as empty as before the first check.
    EXPECT_EQ(dlg.combinationTable->GetItemCount(), 0);
}

// A period outside its bounds is refused and the shown one stays.
TEST_F(Game2008Window, PeriodOutsideItsBoundsIsRefused) {
    CGame2008Dlg dlg;
    dlg.Create();
    const QString before = dlg.periodLabel->text();
    dlg.SetRadio(IDC_G8_LAST_DRAWS, true);
    // The shipped history has 2474 draws, so 5000 is too many, and the message names the figure
    // that is possible.
    dlg.control<QLineEdit>(IDC_G8_DRAWS_EDIT)->setText("5000");
    EXPECT_FALSE(dlg.ApplyPeriod());
    EXPECT_TRUE(ShownWith(env.messages, {"2\u00a0474"}));
    EXPECT_EQ(dlg.periodLabel->text(), before);
}

// Point 4: both picks, their counts asked first, and the result put in the grid.
TEST_F(Game2008Window, PicksLandInTheGrid) {
    CGame2008Dlg dlg;
    dlg.Create();
    for (int button : {IDC_G8_FLASH, IDC_G8_PROGNOSTIC}) {
        // Copied out of the dialog by the script, because the pick dialog is gone when the grid is
        // compared.
        NumberSet picked, pickedChances;
        // Both buttons open the same dialog class, which the cast relies on. The script runs while
        // click() below has not yet returned.
        ScriptedModal modal([&](CDialog& d) {
            auto& pick = static_cast<CPick2008Dlg&>(d);
            // There is nothing to hand over before a calculation, so the button starts disabled.
            EXPECT_FALSE(pick.IsControlEnabled(IDC_P8_TO_GRID));
            // One field at a time is wrong: first 4 numbers, below the least of 5, then 11
            // chances, above the most of 10. Each refusal thus has a single cause.
            pick.control<QLineEdit>(IDC_P8_COUNT)->setText("4");
            EXPECT_FALSE(pick.OnCalculate());
            pick.control<QLineEdit>(IDC_P8_COUNT)->setText("7");
            pick.control<QLineEdit>(IDC_P8_CHANCES)->setText("11");
            EXPECT_FALSE(pick.OnCalculate());
            pick.control<QLineEdit>(IDC_P8_CHANCES)->setText("2");
            EXPECT_TRUE(pick.OnCalculate());
            picked = pick.numbers;
            pickedChances = pick.chances;
            EXPECT_EQ(pick.control<QLineEdit>(IDC_P8_RESULT)->text().toStdString(),
                      NumbersText(picked) + "   chance\u00a0: " + NumbersText(pickedChances));
            pick.control<QPushButton>(IDC_P8_TO_GRID)->click();
            return 0;
        });
        dlg.control<QPushButton>(button)->click();
        EXPECT_EQ(modal.opened, std::vector<int>{401});
        EXPECT_EQ(picked.Count(), 7);
        EXPECT_EQ(pickedChances.Count(), 2);
        EXPECT_EQ(dlg.Grid(), picked);
        EXPECT_EQ(dlg.Chances(), pickedChances);
        // What a pick puts in the grid must itself pass the grid's rules.
        EXPECT_TRUE(dlg.CheckGrid());
    }
    EXPECT_EQ(env.messages.shown.size(), 4u);  // the two refused counts, twice
}

// Point 5: the analysis on the window's period equals the companion's figures.
TEST_F(Game2008Window, AnalysisOpensOnTheWindowsPeriod) {
    CGame2008Dlg dlg;
    dlg.Create();
    ChoosePeriod(dlg, {"--year", "2019"});
    // The start value matches no real count, so the test also fails if the dialog never opens.
    int draws = -1;
    std::string firstZ;
    ScriptedModal modal([&](CDialog& d) {
        auto& analysis = static_cast<CAnalysis2008Dlg&>(d);
        draws = analysis.Figures().draws;
        firstZ = analysis.numberView->item(0, 3)->text().toStdString();
        return IDCANCEL;
    });
    dlg.OnAnalysis();
    EXPECT_EQ(draws, static_cast<int>(dlg.Period().size()));
    const std::vector<std::string> numbers = Cli({"numbers", "--year", "2019"});
    ASSERT_FALSE(numbers.empty());
    // "1;count;expected;z;..." with a decimal point, shown with a comma.
    std::string z = numbers[0];
    // Each round drops one field, so the number, the count and the expected count go and the line
    // begins with z.
    for (int i = 0; i < 3; ++i) z = z.substr(z.find(';') + 1);
    z = z.substr(0, z.find(';'));
    std::replace(z.begin(), z.end(), '.', ',');
    // Only the first four characters are compared, so the two sides may show a different number of
    // decimals.
    EXPECT_EQ(firstZ.substr(0, 4), z.substr(0, 4));
}

// Point 6: several archives chosen at once make the shipped file; one of the other game is refused.
TEST_F(Game2008Window, ImportOfSeveralArchivesMergesThem) {
    const std::string target = env.dir.File("loto2008");
    UseHistory(target);
    CGame2008Dlg dlg;
    env.messages.Answer(IDOK);  // the file is missing at first
    dlg.Create();
    // The message about the missing file is dropped, so that the checks below see only what the
    // import says.
    env.messages.shown.clear();
    // Several chosen files are one answer with a line break between the paths. They are not in
    // date order, so the merge has to sort the draws itself.
    env.files.Answer(kArchives + "loto_201911.csv\n" + kArchives + "nouveau_loto.csv\n" + kArchives +
                     "loto2017.csv\n" + kArchives + "loto_201902.csv");
    // The script stays in force for the rest of the test: each later OnUpdate opens the dialog
    // again and presses the import button with the files queued just before.
    ScriptedModal modal([&](CDialog& d) {
        d.control<QPushButton>(IDC_U8_IMPORT)->click();
        return IDCANCEL;
    });
    dlg.OnUpdate();
    EXPECT_TRUE(ShownWith(env.messages, {"4 archives importée(s)", "2\u00a0474 tirages"}));
    // The merged archives must give the shipped file byte for byte, and the window behind the
    // dialog must have loaded the result.
    EXPECT_EQ(ReadFile(target), ReadFile(kShipped));
    EXPECT_EQ(dlg.History().draws.size(), 2474u);
    EXPECT_NE(dlg.periodLabel->text().toStdString().find("2\u00a0474 tirages"), std::string::npos);

    // A draw typed in that the archives lack: asked about, "Non" keeps the file.
    const std::string typed = ReadFile(kShipped) + "0;20240727;3;14;22;35;41;6;8;19;27;30;44;;\r\n";
    WriteFile(target, typed);
    // The answer is queued before OnUpdate because the question comes up during the import.
    env.messages.Answer(IDNO);
    env.files.Answer(kArchives + "loto_201911.csv\n" + kArchives + "nouveau_loto.csv\n" + kArchives +
                     "loto2017.csv\n" + kArchives + "loto_201902.csv");
    dlg.OnUpdate();
    EXPECT_TRUE(ShownWith(env.messages, {"1 ligne(s)", "perdues"}));
    EXPECT_EQ(ReadFile(target), typed);
    // The shipped contents are put back, so that the next refusal starts from a file without the
    // typed draw.
    WriteFile(target, ReadFile(kShipped));

    // With an archive of the 6/49 game among them: why, and the file left as it was.
    env.files.Answer(kArchives + "loto2017.csv\n" TIRELUNE_FIXTURES "/operator1976/loto_1976_2008.csv");
    // One archive is right and one is of the other game: a single wrong file stops the whole
    // import, and not even the right one is merged.
    dlg.OnUpdate();
    EXPECT_TRUE(ShownWith(env.messages, {"loto_1976_2008.csv", "Loto 6/49", "n'a pas été modifié"}));
    EXPECT_EQ(ReadFile(target), ReadFile(kShipped));

    // The operator's zips as downloaded, beside a CSV; a zip whose member has a path is refused.
    WriteFile(target, "LOTO2008\r\n");
    // The target now holds just its header line, so finding the shipped contents again can only be
    // the work of the import.
    const std::string zip = env.dir.File("loto_201911.zip"), escape = env.dir.File("escape.zip");
    ASSERT_TRUE(MakeZip(zip, {"loto_201911.csv=@" + kArchives + "loto_201911.csv"}));
    // In an entry the name inside the zip stands before "=@" and the file to pack after it. Here
    // that name climbs out of the folder.
    ASSERT_TRUE(MakeZip(escape, {"../loto2017.csv=@" + kArchives + "loto2017.csv"}));
    env.files.Answer(zip + "\n" + kArchives + "nouveau_loto.csv\n" + kArchives + "loto2017.csv\n" +
                     kArchives + "loto_201902.csv");
    dlg.OnUpdate();
    EXPECT_EQ(ReadFile(target), ReadFile(kShipped));
    WriteFile(target, "LOTO2008\r\n");
    env.messages.shown.clear();
    env.files.Answer(escape);
    dlg.OnUpdate();
    EXPECT_TRUE(ShownWith(env.messages, {"escape.zip", "n'a pas été modifié"}));
    EXPECT_EQ(ReadFile(target), "LOTO2008\r\n");
}

// The shipped history put back over a file that lacks draws.
TEST_F(Game2008Window, ShippedHistoryIsPutBack) {
    // A file with the header alone is a valid history without draws, so the window opens without
    // the question about a missing file.
    const std::string target = env.dir.Write("loto2008", "LOTO2008\r\n");
    UseHistory(target);
    CGame2008Dlg dlg;
    dlg.Create();
    ScriptedModal modal([&](CDialog& d) {
        d.control<QPushButton>(IDC_U8_SHIPPED)->click();
        return IDCANCEL;
    });
    dlg.OnUpdate();
    EXPECT_EQ(ReadFile(target), ReadFile(kShipped));
    EXPECT_EQ(dlg.History().draws.size(), 2474u);
}

// Manual entry: a draw with its second draw, one before 04/11/2019 without, and the refusals.
// Another program writes the file while a draw is typed in: the save waits for it (cancellable),
// then reads the file again, so the other program's draw and this one both stay.
TEST_F(Game2008Window, ManualEntryWaitsForAnotherWriterAndKeepsItsDraw) {
    std::string text = ReadFile(kShipped);
    // Cutting the text at the draw of 02/11/2019 leaves that date and the later ones free, so both
    // draws of this test are new to the file.
    text = text.substr(0, text.find("2019131;20191102"));
    const std::string other = "2019131;20191102;41;1;18;16;13;3;;;;;;;\r\n";
    // Each round writes the file anew and takes its own lock, so the result of one cannot show in
    // the other.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Annuler" : "the other program lets go");
        const std::string target = env.dir.Write("loto2008", text);
        UseHistory(target);
        LockHolder writer(target, other);
        // The lock must be held before the entry is saved; otherwise there would be nothing to
        // wait for.
        ASSERT_TRUE(writer.Holding());
        bool saved = false;
        std::vector<int> waited;
        ScriptedModal modal([&](CDialog& dialog) -> int {
            // Two dialogs go through this one script. The waiting window opens inside SaveDraw, so
            // the script is called a second time before the first call has returned, and the cast
            // tells the two apart.
            if (auto* entry = dynamic_cast<CManualEntry2008Dlg*>(&dialog)) {
                entry->SetDate(2019, 11, 4);
                entry->control<QLineEdit>(IDC_M8_NUMBERS)->setText("16 9 42 1 39");
                entry->control<QLineEdit>(IDC_M8_CHANCE)->setText("7");
                saved = entry->SaveDraw();
                return IDCANCEL;
            }
            waited.push_back(1);
            if (cancel) {
                dialog.control<QPushButton>(IDCANCEL)->click();
                return 0;
            }
            writer.Release();
            // The window has to close by itself with IDOK once the lock is free. qWaitFor keeps
            // the events running meanwhile, for at most ten seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.result() == IDOK; }, 10000));
            return 0;
        });
        CManualEntry2008Dlg dlg;
        dlg.DoModal();
        // In the cancelled round the script has not released the lock, so it is done here, before
        // the file is read.
        writer.Release();
        EXPECT_EQ(waited.size(), 1u);
        EXPECT_EQ(saved, !cancel);
        // Loading the file shows that two writers in turn have left a readable history, not just
        // the expected bytes.
        auto loaded = LoadHistory2008(target);
        ASSERT_TRUE(loaded);
        const std::string kept = ReadFile(target);
        EXPECT_NE(kept.find("20191102"), std::string::npos);  // the other program's draw
        // The typed draw is in the file only when the wait was not cancelled.
        EXPECT_EQ(kept.find("20191104") != std::string::npos, !cancel);
    }
}

TEST_F(Game2008Window, ManualEntryWithAndWithoutTheSecondDraw) {
    // The shipped history up to 30/10/2019.
    std::string text = ReadFile(kShipped);
    text = text.substr(0, text.find("2019131;20191102"));
    const std::string target = env.dir.Write("loto2008", text);
    UseHistory(target);
    // Types one draw into a new dialog and returns whether it was saved and whether the second
    // draw's field was enabled. The refusals below use it too.
    auto enter = [&](int y, int m, int d, const char* numbers, const char* chance, const char* second) {
        bool saved = false, secondEnabled = false;
        ScriptedModal modal([&](CDialog& dialog) {
            auto& entry = static_cast<CManualEntry2008Dlg&>(dialog);
            entry.SetDate(y, m, d);
            // Read after SetDate, since the date decides whether the field is enabled.
            secondEnabled = entry.IsControlEnabled(IDC_M8_SECOND);
            entry.control<QLineEdit>(IDC_M8_NUMBERS)->setText(numbers);
            entry.control<QLineEdit>(IDC_M8_CHANCE)->setText(chance);
            // Text goes only into an enabled field, as a user could do it.
            if (secondEnabled) entry.control<QLineEdit>(IDC_M8_SECOND)->setText(second);
            saved = entry.SaveDraw();
            return IDCANCEL;
        });
        CManualEntry2008Dlg dlg;
        dlg.DoModal();
        return std::make_pair(saved, secondEnabled);
    };
    // The two dates lie on either side of the limit: on 02/11/2019 the second draw's field is
    // disabled, on 04/11/2019 it is enabled.
    EXPECT_EQ(enter(2019, 11, 2, "41 1 18 16 13", "3", ""), std::make_pair(true, false));
    EXPECT_EQ(enter(2019, 11, 4, "16 9 42 1 39", "7", "6 18 25 41 43"), std::make_pair(true, true));
    auto loaded = LoadHistory2008(target);
    ASSERT_TRUE(loaded);
    ASSERT_GE(loaded->draws.size(), 2u);
    // Both draws were added at the end, so they are the last two.
    const Draw2008& before = loaded->draws[loaded->draws.size() - 2];
    const Draw2008& after = loaded->draws.back();
    EXPECT_EQ(before.day, 20191102);
    EXPECT_EQ(NumbersText2008(before.numbers), "41 - 1 - 18 - 16 - 13");  // as typed: as drawn
    EXPECT_EQ(before.chance, 3);
    EXPECT_FALSE(before.hasSecond);
    EXPECT_EQ(after.day, 20191104);
    EXPECT_TRUE(after.hasSecond);
    EXPECT_EQ(NumbersText2008(after.second), "6 - 18 - 25 - 41 - 43");
    EXPECT_TRUE(NoneShown(env.messages));

    // The file as it is after the two good entries; every refusal below must leave it like this.
    const std::string kept = ReadFile(target);
    struct Refusal {
        int y, m, d;
        const char *numbers, *chance, *second, *said;
    };
    // Each case breaks one rule: a day already in the file, four numbers, a number twice, a number
    // above 49, a chance above 10, and an incomplete second draw.
    const Refusal refusals[] = {
        {2019, 11, 4, "1 2 3 4 5", "1", "", "déjà dans votre fichier"},
        {2019, 11, 6, "1 2 3 4", "1", "", "cinq numéros différents"},
        {2019, 11, 6, "1 2 3 4 4", "1", "", "cinq numéros différents"},
        {2019, 11, 6, "1 2 3 4 50", "1", "", "cinq numéros différents"},
        {2019, 11, 6, "1 2 3 4 5", "11", "", "entre 1 et 10"},
        {2019, 11, 6, "1 2 3 4 5", "1", "6 7 8", "second tirage"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.said);
        EXPECT_FALSE(enter(r.y, r.m, r.d, r.numbers, r.chance, r.second).first);
        EXPECT_TRUE(ShownWith(env.messages, {r.said}));
    }
    // A Tuesday is asked about; "Non" writes nothing.
    env.messages.Answer(IDNO);
    EXPECT_FALSE(enter(2019, 11, 5, "1 2 3 4 5", "1", "").first);
    EXPECT_TRUE(ShownWith(env.messages, {"ni un lundi, ni un mercredi, ni un samedi"}));
    // One comparison at the end covers all the refusals, since any of them that wrote something
    // would show here.
    EXPECT_EQ(ReadFile(target), kept);
}

// The FTP download of this game's file, "/LOTO2008", under the 6/49 download's rules: a file of
// the other game is no history of this one and leaves the file as it was.
TEST_F(Game2008Window, DownloadOverFtpTakesThisGamesFile) {
    REQUIRE_FTP_SERVER();
    std::string text = ReadFile(kShipped);
    // The local file lacks the draws from 02/11/2019 on, so the download has something to add and
    // nothing to change.
    text = text.substr(0, text.find("2019131;20191102"));
    const std::string target = env.dir.Write("loto2008", text);
    UseHistory(target);
    // Declared before the server, so the folder is removed only after the server has stopped.
    TempDir served;
    served.Write("LOTO2008", ReadFile(kShipped));
    FtpServer server(served.path(), {"--anonymous"});
    ASSERT_TRUE(server.Started());
    env.profile.WriteProfileString("FTP", "FtpHost", server.Host());
    CGame2008Dlg dlg;
    dlg.Create();
    ScriptedModal modal([&](CDialog& d) {
        // Other dialogs may open during the download and reach the script too. Only the one made
        // from the upkeep template has the button.
        if (d.Template().id == kUpdate2008Template.id) d.control<QPushButton>(IDC_U8_DOWNLOAD)->click();
        return IDCANCEL;
    });
    dlg.OnUpdate();
    EXPECT_TRUE(NoneShown(env.messages));
    EXPECT_EQ(ReadFile(target), ReadFile(kShipped));
    EXPECT_EQ(dlg.History().draws.size(), 2474u);

    // A received file that changes a known draw is asked about; "Non" keeps the file.
    std::string changed = ReadFile(kShipped);
    const std::size_t first = changed.find("2008081;20081006;19;33;");
    ASSERT_NE(first, std::string::npos);
    // Both texts are 23 characters long, so only the first number changes, from 19 to 18, and the
    // rest of the file stays in place.
    changed.replace(first, 23, "2008081;20081006;18;33;");
    served.Write("LOTO2008", changed);
    env.messages.Answer(IDNO);
    dlg.OnUpdate();
    EXPECT_EQ(env.messages.shown.size(), 1u);
    // The second button, "Non", is the default, so a hasty Enter does not replace a known draw.
    EXPECT_EQ(env.messages.shown.back().type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_TRUE(ShownWith(env.messages, {"06/10/2008 (19 - 33 - 41 - 24 - 27, chance 9)",
                                         "06/10/2008 (18 - 33 - 41 - 24 - 27, chance 9)"}));
    EXPECT_EQ(ReadFile(target), ReadFile(kShipped));
    env.messages.shown.clear();

    // Now the server gives a history of the other game under this game's file name, so the
    // contents must be judged and not the name.
    served.Write("LOTO2008", ReadFile(RealHistoryPath()));
    dlg.OnUpdate();
    EXPECT_TRUE(ShownWith(env.messages, {LoadString(IDS_DOWNLOAD_FAILED)}));
    EXPECT_EQ(ReadFile(target), ReadFile(kShipped));
}

// The list of all draws, newest first, with the second draw.
TEST_F(Game2008Window, DrawListShowsEveryDrawWithItsSecondDraw) {
    CGame2008Dlg dlg;
    dlg.Create();
    ScriptedModal modal([&](CDialog& d) {
        auto& list = static_cast<CDrawList2008Dlg&>(d);
        EXPECT_EQ(list.list->GetItemCount(), 2474);
        const std::vector<std::string> draws = Cli({"draws"});
        // "date;numbers;chance;second", oldest first.
        const std::string newest = draws.back();
        // The list is newest first and the companion's output oldest first, so row 0 is compared
        // with the last line. The date takes the first ten characters.
        EXPECT_EQ(list.list->GetItemText(0, 0), newest.substr(0, 10));
        EXPECT_FALSE(list.list->GetItemText(0, 3).empty());
        // Row 2473 is the last of the 2474 and so the oldest draw, from before there was a second
        // one.
        EXPECT_TRUE(list.list->GetItemText(2473, 3).empty());
        EXPECT_EQ(list.list->GetItemText(2473, 0), "06/10/2008");
        return IDCANCEL;
    });
    dlg.control<QPushButton>(IDC_G8_DRAW_LIST)->click();
    // The expectations above are inside the script, so this check is needed: a button that opened
    // nothing would otherwise pass.
    EXPECT_EQ(modal.opened, std::vector<int>{404});
}

// Point 7: every table copies and exports.
TEST_F(Game2008Window, EveryTableCopiesAndExports) {
    CGame2008Dlg dlg;
    dlg.Create();
    for (CListCtrl* table :
         {dlg.numberTable, dlg.chanceTable, dlg.combinationTable, dlg.secondTable, dlg.winsTable}) {
        // The copy command is known by its shortcut and the export by its text from the string
        // table, so a change of the copy's wording does not break this test.
        bool copy = false, exportCsv = false;
        for (QAction* a : table->actions()) {
            copy = copy || a->shortcut() == QKeySequence(QKeySequence::Copy);
            exportCsv = exportCsv || a->text().toStdString() == LoadString(IDS_EXPORT_CSV);
        }
        EXPECT_TRUE(copy && exportCsv) << table->objectName().toStdString();
    }
}

// Point 7: each mnemonic of the window, its controls' and its menu titles', is a key of its own;
// the main window's "Loto depuis &2008 ..." takes one its menu does not use.
TEST_F(Game2008Window, MnemonicsCollideWithNothing) {
    CGame2008Dlg dlg;
    dlg.Create();
    // Maps each key taken to the text that took it, so that a clash can name both.
    std::map<QChar, QString> keys;
    auto take = [&](const QString& text) {
        const qsizetype at = text.indexOf('&');
        // Texts without an ampersand, or with one as their last character, have no mnemonic and
        // take no key.
        if (at < 0 || at + 1 >= text.size()) return;
        // Mnemonics ignore case, so "&C" and "&c" must count as the same key.
        const QChar key = text[at + 1].toLower();
        // emplace does not replace an entry that exists, so on a clash keys[key] still holds the
        // first text.
        EXPECT_TRUE(keys.emplace(key, text).second)
            << text.toStdString() << " and " << keys[key].toStdString();
    };
    for (const ControlTemplate& c : kGame2008Template.controls)
        if (c.text) take(QString::fromUtf8(c.text));  // the grid's boxes have none
    for (QAction* title : dlg.MenuBar()->actions()) take(title->text());
    // A lower limit, so that the test cannot pass merely because no texts were found.
    EXPECT_GE(keys.size(), 12u);
    for (const DialogTemplate* templ :
         {&kPick2008Template, &kUpdate2008Template, &kManualEntry2008Template}) {
        // Mnemonics work within one window, so each dialog starts with no keys taken.
        keys.clear();
        for (const ControlTemplate& c : templ->controls)
            if (c.text) take(QString::fromUtf8(c.text));
    }
    EXPECT_EQ(LoadString(IDS_MENU_GAME2008), "Loto depuis &2008 ...");
}

// The settings: the window's own section, the 6/49 game's keys untouched.
TEST_F(Game2008Window, PeriodAndGridAreKeptInTheirOwnSection) {
    // A known value in the other game's section, compared again after this window has saved.
    env.profile.WriteProfileString("GENERAL", "SOURCE", "loto");
    {
        // The first window is gone before the second is created, so all that the second shows must
        // come from the profile.
        CGame2008Dlg dlg;
        dlg.Create();
        ChoosePeriod(dlg, {"--last-draws", "50"});
        NumberSet numbers, chances;
        for (int n : {3, 8, 21, 33, 40, 47}) numbers.Insert(n);
        chances.Insert(6);
        dlg.SetGrid(numbers, chances);
        dlg.SaveSettings();
    }
    EXPECT_EQ(env.profile.GetProfileString(kGame2008Section, "Grid"), "3 - 8 - 21 - 33 - 40 - 47");
    EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE"), "loto");
    CGame2008Dlg again;
    again.Create();
    EXPECT_TRUE(again.IsRadioChecked(IDC_G8_LAST_DRAWS));
    EXPECT_EQ(again.Period().size(), 50u);
    EXPECT_EQ(again.Grid().Count(), 6);
    EXPECT_TRUE(again.Chances().Contains(6));
}

// Nothing cut: every text fits its control and every control the window, at the scale the
// run has (ctest runs this test once more with QT_SCALE_FACTOR=2).
TEST_F(Game2008Window, GeometryNothingCut) {
    CGame2008Dlg dlg;
    dlg.Create();
    // Shown first, because the loop below leaves out the widgets that are not visible.
    dlg.show();
    // A grid of six numbers and the second draw fill the tables and the gains line, so the texts
    // are measured with real contents and not empty.
    NumberSet numbers, chances;
    for (int n : {4, 7, 16, 34, 36, 45}) numbers.Insert(n);
    chances.Insert(3);
    dlg.SetGrid(numbers, chances);
    dlg.control<QAbstractButton>(IDC_G8_SECOND_DRAW)->setChecked(true);
    dlg.CheckGrid();
    // Lets the pending layout and resize events run before anything is measured.
    QApplication::processEvents();
    const QRect area = dlg.ClientArea()->rect();
    // geometry() is relative to the parent, so the comparison with the client area's own rectangle
    // holds for its direct children only.
    for (QWidget* w : dlg.ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        EXPECT_TRUE(area.contains(w->geometry())) << w->metaObject()->className();
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label may wrap, so what counts is the height its text needs at the width it has.
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
            continue;
        }
        // The ampersand marks the mnemonic and is not drawn, so it must not count in the width.
        // Widgets that are neither buttons nor labels have an empty text here and are passed over.
        text.remove('&');
        if (text.isEmpty() || text.contains('\n')) continue;
        // Part of the width is not for the text: 18 pixels beside a radio button's text, where its
        // indicator is, and 4 for the other buttons.
        const int room = qobject_cast<QRadioButton*>(w) ? w->width() - 18 : w->width() - 4;
        EXPECT_LE(w->fontMetrics().horizontalAdvance(text), room) << text.toStdString();
    }
    // A visible horizontal scroll bar would mean that the columns are wider than their table.
    for (CListCtrl* table :
         {dlg.numberTable, dlg.chanceTable, dlg.combinationTable, dlg.secondTable, dlg.winsTable})
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    SaveScreenshot(dlg, env.dir.File("window.png"));
    dlg.hide();
}

}  // namespace

// The update from the operator's site: what was added said, a changed past asked about with
// "Non" by default, a source that moved named, and "Annuler" in the progress window.
TEST_F(Game2008Window, WebUpdateAddsSaysAsksAndCancels) {
    REQUIRE_HTTPS_SERVER();
    const std::string shipped = ReadFile(kShipped);
    const std::string target = env.dir.Write("loto2008", shipped);
    UseHistory(target);
    TempDir served;
    HttpsServer server(served.path());
    const std::string archive = ReadFile(kArchives + "loto_201911.csv");
    // The header line ends here. The row after it, with its line break, is the model for an
    // additional draw.
    const std::size_t first = archive.find('\n') + 1;
    std::string newest = archive.substr(first, archive.find('\n', first) + 1 - first);
    // The new text is 40 characters, the same as the four leading fields it replaces, so the
    // numbers and gains after them stay those of the copied row.
    newest.replace(0, 40, "20244090;SAMEDI  ;27/07/2024;26/09/2024;");
    std::string changed = archive;
    // A piece of one row, used to find its place. Changing its last figure from 1 to 2 alters a
    // draw the file already has without making the row invalid.
    const std::string rank2 = "25-27-35-42-49+9;0;21000000;1;";
    ASSERT_NE(changed.find(rank2), std::string::npos);
    changed.replace(changed.find(rank2), rank2.size(), "25-27-35-42-49+9;0;21000000;2;");
    served.Write("new.csv", archive.substr(0, first) + newest + archive.substr(first));
    served.Write("changed.csv", changed);
    ASSERT_TRUE(MakeZip(served.File("real.zip"), {"loto_201911.csv=@" + kArchives + "loto_201911.csv"}));
    ASSERT_TRUE(MakeZip(served.File("new.zip"), {"loto_201911.csv=@" + served.File("new.csv")}));
    ASSERT_TRUE(MakeZip(served.File("changed.zip"), {"loto_201911.csv=@" + served.File("changed.csv")}));
    // The test server has a certificate of its own, so the file that vouches for it is named in
    // the profile.
    env.profile.WriteProfileString("WEB", "CaFile", TlsCertificate().caFile);
    env.profile.WriteProfileString("WEB", "LowSpeedSeconds", "30");
    // Sets the address for the next press and forgets the earlier messages, so that each step can
    // count its own from zero.
    auto from = [&](const std::string& path) {
        env.profile.WriteProfileString("WEB", "LotoArchiveUrl", server.Url(path));
        env.messages.shown.clear();
    };
    // The dialog is used directly, without the game's window, so what it did is read from its
    // changed flag and from the file.
    History2008 history;
    CUpdate2008Dlg dlg(history);
    dlg.Create();
    auto press = [&] { QTest::mouseClick(dlg.control<QPushButton>(IDC_U8_WEB), Qt::LeftButton); };

    from("real.zip");
    press();
    EXPECT_TRUE(ShownOnce(env.messages,
                          "Votre fichier de données est déjà à jour\u00a0: son dernier tirage est celui du "
                          "24/07/2024.",
                          MB_OK | MB_ICONINFORMATION));
    // Being up to date counts as no change, so the flag stays false.
    EXPECT_FALSE(dlg.changed);

    from("changed.zip");
    env.messages.Answer(IDNO);
    press();
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_TRUE(ShownWith(env.messages, {"le premier du 22/07/2024"}));
    EXPECT_EQ(ReadFile(target), shipped);
    EXPECT_FALSE(dlg.changed);

    // A row that does not import: this game's import says where.
    std::string bad = archive;
    // Two digits in the same row, 17 characters before the text found, become 50, which is above
    // the highest number, 49. The refusal must quote that value.
    bad.replace(bad.find(rank2) - 17, 2, "50");
    served.Write("bad.csv", bad);
    ASSERT_TRUE(MakeZip(served.File("bad.zip"), {"loto_201911.csv=@" + served.File("bad.csv")}));
    from("bad.zip");
    press();
    EXPECT_TRUE(ShownWith(env.messages, {"L'archive reçue est refusée", server.Url("bad.zip"), "50"}));
    EXPECT_EQ(ReadFile(target), shipped);

    // No file of this name is in the served folder, so the message has to name the address that
    // failed.
    from("loto_202501.zip");
    press();
    EXPECT_TRUE(ShownWith(env.messages, {server.Url("loto_202501.zip")}));
    EXPECT_EQ(ReadFile(target), shipped);

    from("new.zip");
    press();
    EXPECT_TRUE(ShownOnce(env.messages, "1 tirage a été ajouté, le plus récent du 27/07/2024.",
                          MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(dlg.changed);
    // The old contents are still the beginning of the file, so the update has only added to its
    // end. The file as it was before is kept beside it with ".bak" added to the name.
    EXPECT_EQ(ReadFile(target).substr(0, shipped.size()), shipped);
    EXPECT_EQ(ReadFile(target + ".bak"), shipped);

    // A transfer that trickles: its progress shown, then "Annuler" ends it and keeps the file.
    const std::string before = ReadFile(target);
    from("slow");
    std::string shown;
    // The script is set up only now, for the progress window of the slow transfer. The text is
    // read before the click because the window ends with it.
    ScriptedModal modal([&](CDialog& progress) {
        auto* label = progress.control<QLabel>(IDC_PROGRESS_RECEIVED);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().contains("sur"); }, 10000));
        shown = label->text().toStdString();
        QTest::mouseClick(progress.control<QPushButton>(IDCANCEL), Qt::LeftButton);
        return 0;
    });
    press();
    EXPECT_EQ(modal.opened.size(), 1u);
    // The amount after "sur" is the total size, 1000000, with its thousands grouped as elsewhere
    // in the window.
    EXPECT_NE(shown.find("sur " + GroupThousands(1000000)), std::string::npos) << shown;
    EXPECT_TRUE(NoneShown(env.messages));
    // Cancelling is the user's own choice, so there is no message, and the file keeps the contents
    // from the update before.
    EXPECT_EQ(ReadFile(target), before);
}

// The archive's address: "Tester" fetches it and says whether it is this game's archive; it is
// kept only by "Enregistrer".
TEST_F(Game2008Window, ArchiveAddressIsTestedThenKept) {
    REQUIRE_HTTPS_SERVER();
    TempDir served;
    HttpsServer server(served.path());
    ASSERT_TRUE(MakeZip(served.File("real.zip"), {"loto_201911.csv=@" + kArchives + "loto_201911.csv"}));
    ASSERT_TRUE(MakeZip(served.File("old.zip"),
                        {"loto_1976_2008.csv=@" + FixturePath("operator1976/loto_1976_2008.csv")}));
    env.profile.WriteProfileString("WEB", "CaFile", TlsCertificate().caFile);
    // For each path served, all the words that the result line must contain: this game's archive,
    // a zip with the other game's, and a page that is no archive.
    const struct {
        std::string path;
        std::vector<std::string> words;
    } cases[] = {
        {"real.zip", {"donne bien l'archive des tirages de ce jeu", "24/07/2024"}},
        {"old.zip", {"a peut-être changé l'adresse", server.Url("old.zip"), "Outils > Adresse de l'archive"}},
        {"page", {"a peut-être changé l'adresse", server.Url("page")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new dialog for each case, so the line that is read cannot be left over from the case
        // before.
        CArchiveUrl2008Dlg dlg;
        dlg.Create();
        dlg.control<QLineEdit>(IDC_W8_URL)->setText(QString::fromStdString(server.Url(c.path)));
        QTest::mouseClick(dlg.control<QPushButton>(IDC_W8_TEST), Qt::LeftButton);
        const std::string said = dlg.control<QLabel>(IDC_W8_RESULT)->text().toStdString();
        for (const std::string& word : c.words) EXPECT_NE(said.find(word), std::string::npos) << said;
        // The dialog is closed without saving, so the addresses tested must leave no trace in the
        // profile.
        dlg.done(IDCANCEL);
    }
    EXPECT_EQ(env.profile.GetProfileString("WEB", "LotoArchiveUrl"), "");
    CArchiveUrl2008Dlg dlg;
    dlg.Create();
    // The space before the address is deliberate: what is stored, and shown when the dialog is
    // opened again, is the address without it.
    dlg.control<QLineEdit>(IDC_W8_URL)->setText(QString::fromStdString(" " + server.Url("real.zip")));
    QTest::mouseClick(dlg.control<QPushButton>(IDOK), Qt::LeftButton);
    EXPECT_EQ(env.profile.GetProfileString("WEB", "LotoArchiveUrl"), server.Url("real.zip"));
    CArchiveUrl2008Dlg again;
    again.Create();
    EXPECT_EQ(again.control<QLineEdit>(IDC_W8_URL)->text().toStdString(), server.Url("real.zip"));
}
