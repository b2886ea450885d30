// The companion's commands for the game since 2008 on the shipped history, each figure checked
// against a computation of this test's own: the file is read here with plain string handling.
#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "support/https_server.h"
#include "support/test_support.h"

namespace {

struct Draw {
    std::string day;  // YYYYMMDD
    std::vector<int> numbers;
    int chance = 0;
    std::vector<int> second;
};

std::string ShippedPath() {
    return std::string(TIRELUNE_SOURCE_DIR) + "/data/loto2008";
}

std::vector<Draw> ReadShipped() {
    std::ifstream in(ShippedPath(), std::ios::binary);
    std::string line;
    std::getline(in, line);  // the header
    std::vector<Draw> draws;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string item; std::getline(s, item, ';');) f.push_back(item);
        Draw d;
        d.day = f[1];
        for (int k = 2; k < 7; ++k) d.numbers.push_back(std::stoi(f[k]));
        d.chance = std::stoi(f[7]);
        if (!f[8].empty())
            for (int k = 8; k < 13; ++k) d.second.push_back(std::stoi(f[k]));
        draws.push_back(d);
    }
    return draws;
}

std::string Dmy(const std::string& day) {
    return day.empty() ? std::string() : day.substr(6, 2) + "/" + day.substr(4, 2) + "/" + day.substr(0, 4);
}

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string Joined(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += (text.empty() ? "" : " - ") + std::to_string(n);
    return text;
}

double Choose(int n, int k) {
    if (k < 0 || k > n) return 0;
    double c = 1;
    for (int i = 0; i < k; ++i) c = c * (n - i) / (i + 1);
    return c;
}

int ThisYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// The periods the tests run, and the draws each holds.
struct Period {
    std::vector<std::string> args;
    std::vector<Draw> draws;
};

std::vector<Period> Periods(const std::vector<Draw>& all) {
    std::vector<Period> periods;
    periods.push_back({{}, all});
    periods.push_back({{"--last-draws", "100"}, std::vector<Draw>(all.end() - 100, all.end())});
    Period year{{"--year", "2020"}, {}};
    for (const Draw& d : all)
        if (d.day.substr(0, 4) == "2020") year.draws.push_back(d);
    periods.push_back(year);
    // The last years up to 2019, whatever this year is.
    const int span = ThisYear() - 2019 + 1;
    Period years{{"--last-years", std::to_string(span)}, {}};
    for (const Draw& d : all)
        if (std::stoi(d.day.substr(0, 4)) >= 2019) years.draws.push_back(d);
    periods.push_back(years);
    return periods;
}

class Game2008Cli : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args, const std::vector<std::string>& period = {}) {
        args.insert(args.end(), period.begin(), period.end());
        args.insert(args.begin(), {"--game", "2008", "--history", ShippedPath()});
        return RunCli(args);
    }
    std::vector<std::string> Lines(std::vector<std::string> args,
                                   const std::vector<std::string>& period = {}) {
        const ProcessResult r = Run(std::move(args), period);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return OutputLines(r.out);
    }
    const std::vector<Draw> all = ReadShipped();
};

}  // namespace

TEST_F(Game2008Cli, StatsOfNumbersAndChanceNumbers) {
    ASSERT_EQ(all.size(), 2474u);
    for (const Period& p : Periods(all)) {
        SCOPED_TRACE(::testing::PrintToString(p.args));
        std::map<int, int> count, chance;
        std::map<int, std::string> last, lastChance;
        for (const Draw& d : p.draws) {
            for (int n : d.numbers) ++count[n], last[n] = d.day;
            ++chance[d.chance];
            lastChance[d.chance] = d.day;
        }
        std::vector<std::string> expected{"number;count;last_date"};
        for (int n = 1; n <= 49; ++n)
            expected.push_back(std::to_string(n) + ";" + std::to_string(count[n]) + ";" + Dmy(last[n]));
        EXPECT_EQ(Lines({"stats"}, p.args), expected);
        expected = {"chance;count;last_date"};
        for (int c = 1; c <= 10; ++c)
            expected.push_back(std::to_string(c) + ";" + std::to_string(chance[c]) + ";" +
                               Dmy(lastChance[c]));
        EXPECT_EQ(Lines({"stats", "--chance"}, p.args), expected);
    }
}

TEST_F(Game2008Cli, DrawsWithTheirSecondDraw) {
    std::vector<std::string> expected{"date;numbers;chance;second_draw"};
    for (const Draw& d : all)
        expected.push_back(Dmy(d.day) + ";" + Joined(d.numbers) + ";" + std::to_string(d.chance) + ";" +
                           Joined(d.second));
    EXPECT_EQ(Lines({"draws"}), expected);
}

TEST_F(Game2008Cli, CheckAndOddsOfGrids) {
    const struct {
        std::string grid, chances;
        std::set<int> numbers, chanceSet;
    } grids[] = {{"7,11,18,40,47", "2", {7, 11, 18, 40, 47}, {2}},
                 {"3,13,22,31,38,41,45", "1,5", {3, 13, 22, 31, 38, 41, 45}, {1, 5}},
                 {"1,2,3,4,5,6,7,8,9",
                  "1,2,3,4,5,6,7,8,9,10",
                  {1, 2, 3, 4, 5, 6, 7, 8, 9},
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& g : grids)
        for (const Period& p : Periods(all)) {
            SCOPED_TRACE(g.grid + " " + ::testing::PrintToString(p.args));
            std::map<std::pair<int, int>, int> rows;
            std::map<std::pair<int, int>, std::string> lastOf;
            std::map<int, int> second;
            std::map<int, std::string> lastSecond;
            for (const Draw& d : p.draws) {
                int m = 0;
                for (int n : d.numbers) m += g.numbers.count(n) ? 1 : 0;
                const std::pair key{m, g.chanceSet.count(d.chance) ? 1 : 0};
                ++rows[key];
                lastOf[key] = d.day;
                if (d.second.empty()) continue;
                int s = 0;
                for (int n : d.second) s += g.numbers.count(n) ? 1 : 0;
                ++second[s];
                lastSecond[s] = d.day;
            }
            std::vector<std::string> check{"matches;chance;draws;last_date"};
            std::vector<std::string> odds{"matches;chance;observed;expected;per_draw"};
            const int size = static_cast<int>(g.numbers.size());
            const double h = g.chanceSet.size() / 10.0;
            for (int m = 5; m >= 0; --m)
                for (int c = 1; c >= 0; --c) {
                    const std::string head = std::to_string(m) + ";" + std::to_string(c) + ";";
                    check.push_back(head + std::to_string(rows[{m, c}]) + ";" + Dmy(lastOf[{m, c}]));
                    const double perDraw =
                        Choose(size, m) * Choose(49 - size, 5 - m) / Choose(49, 5) * (c ? h : 1 - h);
                    char text[32];
                    std::snprintf(text, sizeof text, "%.6g", perDraw);
                    odds.push_back(head + std::to_string(rows[{m, c}]) + ";" +
                                   Fixed(p.draws.size() * perDraw, 2) + ";" + text);
                }
            EXPECT_EQ(Lines({"check", "--grid", g.grid, "--chance", g.chances}, p.args), check);
            EXPECT_EQ(Lines({"odds", "--grid", g.grid, "--chance", g.chances}, p.args), odds);
            std::vector<std::string> seconds{"matches;draws;last_date"};
            for (int m = 5; m >= 2; --m)
                seconds.push_back(std::to_string(m) + ";" + std::to_string(second[m]) + ";" +
                                  Dmy(lastSecond[m]));
            EXPECT_EQ(Lines({"check", "--grid", g.grid, "--second-draw"}, p.args), seconds);
        }
}

TEST_F(Game2008Cli, NumbersPairsAndFairnessAgainstAFairDraw) {
    for (const Period& p : Periods(all)) {
        SCOPED_TRACE(::testing::PrintToString(p.args));
        const double n = static_cast<double>(p.draws.size());
        // Per number (or chance number): the draws in which it came out, by index.
        auto figures = [&](const char* head, int highest, double share, auto has) {
            std::vector<std::string> out{std::string(head) + ";count;expected;z;current_gap;max_gap"};
            double chi2 = 0;
            for (int x = 1; x <= highest; ++x) {
                int count = 0, run = 0, longest = 0;
                for (const Draw& d : p.draws) {
                    if (has(d, x)) {
                        ++count;
                        run = 0;
                    } else {
                        longest = std::max(longest, ++run);
                    }
                }
                const double expected = n * share,
                             z = (count - expected) / std::sqrt(n * share * (1 - share));
                chi2 += (count - expected) * (count - expected) / expected;
                out.push_back(std::to_string(x) + ";" + std::to_string(count) + ";" + Fixed(expected, 2) +
                              ";" + Fixed(z, 2) + ";" + std::to_string(run) + ";" + std::to_string(longest));
            }
            return std::pair{out, chi2};
        };
        const auto [numbers, numbersChi2] = figures("number", 49, 5.0 / 49, [](const Draw& d, int x) {
            return std::find(d.numbers.begin(), d.numbers.end(), x) != d.numbers.end();
        });
        const auto [chances, chanceChi2] =
            figures("chance", 10, 0.1, [](const Draw& d, int x) { return d.chance == x; });
        EXPECT_EQ(Lines({"numbers"}, p.args), numbers);
        EXPECT_EQ(Lines({"numbers", "--chance"}, p.args), chances);

        const double statistic = numbersChi2 * 48 / 44;
        auto tail = [](double x, int df) {
            return boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), x));
        };
        EXPECT_EQ(Lines({"fairness"}, p.args),
                  (std::vector<std::string>{
                      "pool;statistic;df;p_value",
                      "numbers;" + Fixed(statistic, 3) + ";48;" + Fixed(tail(statistic, 48), 4),
                      "chance;" + Fixed(chanceChi2, 3) + ";9;" + Fixed(tail(chanceChi2, 9), 4)}));

        std::map<std::pair<int, int>, int> pairs;
        for (const Draw& d : p.draws)
            for (int a : d.numbers)
                for (int b : d.numbers)
                    if (a < b) ++pairs[{a, b}];
        std::vector<std::tuple<int, int, int>> order;
        for (int a = 1; a <= 49; ++a)
            for (int b = a + 1; b <= 49; ++b) order.push_back({-pairs[{a, b}], a, b});
        std::sort(order.begin(), order.end());
        std::vector<std::string> expected{"first;second;count;expected"};
        for (const auto& [minus, a, b] : order)
            expected.push_back(std::to_string(a) + ";" + std::to_string(b) + ";" + std::to_string(-minus) +
                               ";" + Fixed(n * 20 / 2352, 2));
        EXPECT_EQ(Lines({"pairs"}, p.args), expected);
    }
}

TEST_F(Game2008Cli, PicksOverThisGamesRanges) {
    // The flash pick: the shared generator from the seed, numbers of 1..49 then chance numbers of 1..10.
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    };
    std::set<int> numbers, chances;
    while (numbers.size() < 7) numbers.insert(next() * 49 / 32768 + 1);
    while (chances.size() < 3) chances.insert(next() * 10 / 32768 + 1);
    EXPECT_EQ(Lines({"pick", "flash", "--count", "7", "--chance-count", "3", "--seed", "12345"}),
              (std::vector<std::string>{Joined({numbers.begin(), numbers.end()}),
                                        Joined({chances.begin(), chances.end()})}));

    // The prognostic pick: repeatable with its seed, of the sizes asked, one chance number by default.
    const auto picked = Lines({"pick", "prognostic", "--count", "9", "--seed", "7"});
    EXPECT_EQ(picked, Lines({"pick", "prognostic", "--count", "9", "--seed", "7"}));
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(std::count(picked[0].begin(), picked[0].end(), '-'), 8);
    EXPECT_EQ(picked[1].find('-'), std::string::npos);
    const int chance = std::stoi(picked[1]);
    EXPECT_TRUE(chance >= 1 && chance <= 10);

    for (const auto& bad :
         std::vector<std::vector<std::string>>{{"pick", "flash", "--count", "4"},
                                               {"pick", "flash", "--count", "10"},
                                               {"pick", "flash", "--count", "5", "--chance-count", "11"},
                                               {"check", "--grid", "1,2,3,4", "--chance", "1"},
                                               {"check", "--grid", "1,2,3,4,5", "--chance", "0"},
                                               {"check", "--grid", "1,2,3,4,5"}})
        EXPECT_EQ(Run(bad).exitCode, 2) << ::testing::PrintToString(bad);
}

TEST_F(Game2008Cli, PeriodsRefusedWithTheirBounds) {
    const int span = ThisYear() - 2008;
    const struct {
        std::vector<std::string> period;
        std::string message;
    } cases[] = {{{"--last-draws", "2475"}, "--last-draws must be from 1 to 2474"},
                 {{"--last-years", std::to_string(span + 1)},
                  "--last-years must be from 1 to " + std::to_string(span)},
                 {{"--year", "2007"}, "--year must be from 2008 to " + std::to_string(ThisYear())}};
    for (const auto& c : cases) {
        const ProcessResult r = Run({"stats"}, c.period);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "tirelune-cli stats: " + c.message + "\n");
    }
}

// A history of one game given as the other's is refused with the cause, both ways.
TEST_F(Game2008Cli, FileOfTheOtherGameRefused) {
    ProcessResult r = RunCli({"--game", "2008", "--history", RealHistoryPath(), "stats"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is a history of the other game"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    r = RunCli({"--history", ShippedPath(), "stats"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is a history of the other game"), std::string::npos) << r.err;
}

TEST_F(Game2008Cli, ImportOfSeveralArchivesAndItsRefusals) {
    TempDir dir;
    const std::string a = FixturePath("operator2008/");
    // Without --game, the archives name their game, and the file's default name follows it.
    ProcessResult r = RunCli({"import", a + "loto_201911.csv", a + "loto2017.csv", a + "nouveau_loto.csv",
                              a + "loto_201902.csv", a + "variants/loto_201911_2020_48cols.csv"},
                             {}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.Read("loto2008"), [] {
        std::ifstream in(ShippedPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }());
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refusals[] = {
        {{"--game", "1976", "import", a + "loto2017.csv"},
         a + "loto2017.csv, line 1: an archive of the game since 2008, not of the 6/49 game (1976-2008)"},
        {{"import", a + "loto2017.csv", FixturePath("operator1976/loto_1976_2008.csv")},
         FixturePath("operator1976/loto_1976_2008.csv") +
             ", line 1: an archive of the 6/49 game (1976-2008), not of the game since 2008"},
        {{"import", RealHistoryPath()},
         RealHistoryPath() +
             ", line 1: not an archive of the operator: the header \"TIRAGES\" names the columns "
             "of neither game"},
    };
    for (const auto& c : refusals) {
        r = RunCli(c.args, {}, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "tirelune-cli import: " + c.message + "; nothing written\n");
    }
    const std::string bad = dir.Write("bad.csv", [&] {
        std::ifstream in(a + "loto_201902.csv", std::ios::binary);
        std::string header, row;
        std::getline(in, header);
        std::getline(in, row);
        row.replace(row.find(";41;1;18;"), 9, ";41;1;41;");
        return header + "\n" + row + "\n";
    }());
    r = RunCli({"import", bad, "--output", dir.File("out")});
    EXPECT_EQ(
        r.err,
        "tirelune-cli import: " + bad +
            ", line 2, column 7 (boule_3): the number 41 comes out twice in the draw; nothing written\n");
}

TEST_F(Game2008Cli, ImportTakesTheOperatorsZipsOfEitherGame) {
    TempDir dir;
    const std::string a = FixturePath("operator2008/");
    const std::string old = FixturePath("operator1976/loto_1976_2008.csv");
    ASSERT_TRUE(MakeZip(dir.File("loto_201911.zip"), {"loto_201911.csv=@" + a + "loto_201911.csv"}));
    ASSERT_TRUE(MakeZip(dir.File("loto2017.zip"), {"loto2017.csv=@" + a + "loto2017.csv"}));
    ASSERT_TRUE(MakeZip(dir.File("loto.zip"), {"loto.csv=@" + old}));
    ASSERT_TRUE(MakeZip(dir.File("escape.zip"), {"../loto.csv=@" + old}));
    // A zip and its CSV make the same file, and zips mix with CSV files.
    for (const auto& [zips, csvs] : {std::pair<std::vector<std::string>, std::vector<std::string>>{
                                         {dir.File("loto_201911.zip"), dir.File("loto2017.zip")},
                                         {a + "loto_201911.csv", a + "loto2017.csv"}},
                                     {{dir.File("loto.zip")}, {old}}}) {
        std::vector<std::string> fromZip{"import"}, fromCsv{"import"};
        fromZip.insert(fromZip.end(), zips.begin(), zips.end());
        fromCsv.insert(fromCsv.end(), csvs.begin(), csvs.end());
        fromZip.insert(fromZip.end(), {"--output", dir.File("from_zip")});
        fromCsv.insert(fromCsv.end(), {"--output", dir.File("from_csv")});
        ProcessResult z = RunCli(fromZip, {}, dir.path());
        ProcessResult c = RunCli(fromCsv, {}, dir.path());
        ASSERT_EQ(z.exitCode, 0) << z.err;
        ASSERT_EQ(c.exitCode, 0) << c.err;
        EXPECT_EQ(z.out.substr(0, z.out.find(" written")), c.out.substr(0, c.out.find(" written")));
        EXPECT_EQ(dir.Read("from_zip"), dir.Read("from_csv"));
    }
    ProcessResult r =
        RunCli({"import", dir.File("loto2017.zip"), dir.File("escape.zip"), "--output", dir.File("escaped")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("tirelune-cli import: " + dir.File("escape.zip") + ": "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("; nothing written\n"), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(dir.File("escaped")).good());
}
