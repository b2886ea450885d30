#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "cli/gains_oracle.h"
#include "support/test_support.h"

namespace {

// The four archives of the game since 2008, oldest draw first.
const std::vector<oracle::ArchiveDraw>& Archives() {
    static const std::vector<oracle::ArchiveDraw> all = [] {
        std::vector<oracle::ArchiveDraw> draws;
        for (const char* name : {"nouveau_loto.csv", "loto2017.csv", "loto_201902.csv", "loto_201911.csv"}) {
            const auto one = oracle::ReadArchive(FixturePath(std::string("operator2008/") + name));
            draws.insert(draws.end(), one.begin(), one.end());
        }
        std::sort(draws.begin(), draws.end(), [](const auto& a, const auto& b) { return a.day < b.day; });
        return draws;
    }();
    return all;
}

std::vector<oracle::ArchiveDraw> Year(int year) {
    std::vector<oracle::ArchiveDraw> draws;
    for (const auto& d : Archives())
        if (d.day / 10000 == year) draws.push_back(d);
    return draws;
}

std::string Euros(long long cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                  std::llabs(cents) % 100);
    return text;
}

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string BalanceText(const oracle::Balance& b) {
    return "draws;combinations;staked;won;balance;returned;unknown_wins\n" + std::to_string(b.draws) + ";" +
           std::to_string(b.combinations) + ";" + Euros(b.staked) + ";" + Euros(b.won) + ";" +
           Euros(b.won - b.staked) + ";" +
           Fixed(static_cast<double>(b.won) / static_cast<double>(b.staked), 4) + ";" +
           std::to_string(b.unknown) + "\n";
}

std::string ByDrawText(const oracle::Balance& b) {
    std::string text = "date;rank;amount\n";
    for (const oracle::PaidRow& row : b.rows)
        text += row.date + ";" + row.rank + ";" + (row.cents ? Euros(*row.cents) : "") + "\n";
    return text;
}

ProcessResult Gains(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", "2008", "--history",
                               std::string(TIRELUNE_SOURCE_DIR) + "/data/loto2008", "gains"});
    return RunCli(args);
}

// The first draw's own numbers: nobody won ranks 1 and 2 that day, an unknown win.
const std::vector<int> kFirstDraw = {19, 24, 27, 33, 41};
const std::vector<int> kSeven = {2, 9, 17, 23, 31, 40, 44};

}  // namespace

// The shipped history against the operator's archives read and enumerated by the test itself.
TEST(GainsCli, RealHistoryAgainstThePlainEnumeration) {
    ASSERT_EQ(Archives().size(), 2474u);
    const oracle::Balance simple = oracle::Play(Archives(), kFirstDraw, {9}, false);
    ASSERT_GT(simple.unknown, 0);  // the case is in the fixture
    ProcessResult r = Gains({"--grid", "19,24,27,33,41", "--chance", "9"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, BalanceText(simple));
    r = Gains({"--grid", "19,24,27,33,41", "--chance", "9", "--by-draw", "--year", "2008"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ByDrawText(oracle::Play(Year(2008), kFirstDraw, {9}, false)));
    EXPECT_NE(r.out.find("06/10/2008;1;\n"), std::string::npos) << r.out;

    const oracle::Balance seven = oracle::Play(Archives(), kSeven, {1, 6}, true);
    const std::vector<std::string> sevenArgs = {"--grid", "44,2,9,17,23,31,40", "--chance", "6,1",
                                                "--second-draw"};
    r = Gains(sevenArgs);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, BalanceText(seven));
    std::vector<std::string> args = sevenArgs;
    args.push_back("--by-draw");
    r = Gains(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ByDrawText(seven));
    EXPECT_NE(r.out.find(";S4;"), std::string::npos);

    // 2019: the second draw from 04/11 only; 2017: the price and the ranks change on 06/03.
    for (int year : {2017, 2019}) {
        args = sevenArgs;
        args.insert(args.end(), {"--year", std::to_string(year)});
        r = Gains(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, BalanceText(oracle::Play(Year(year), kSeven, {1, 6}, true))) << year;
    }
    args = sevenArgs;
    args.insert(args.end(), {"--last-draws", "300"});
    r = Gains(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              BalanceText(oracle::Play({Archives().end() - 300, Archives().end()}, kSeven, {1, 6}, true)));
}

TEST(GainsCli, AverageReturnAgainstTheExactProbabilities) {
    for (int year : {0, 2008, 2017, 2024}) {
        const std::vector<oracle::ArchiveDraw> draws = year ? Year(year) : Archives();
        const auto [expected, staked] = oracle::Average(draws);
        std::vector<std::string> args = {"--average"};
        if (year) args.insert(args.end(), {"--year", std::to_string(year)});
        ProcessResult r = Gains(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "draws;price;expected_return\n" + std::to_string(draws.size()) + ";" +
                             Fixed(static_cast<double>(staked) / static_cast<double>(draws.size()) / 100, 2) +
                             ";" + Fixed(expected / static_cast<double>(staked), 4) + "\n")
            << year;
    }
}

TEST(GainsCli, RefusedArguments) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* says;
    } cases[] = {
        {{"--chance", "1"}, 2, "--grid is required"},
        {{"--grid", "1,2,3,4,5"}, 2, "--chance is required"},
        {{"--grid", "1,2,3,4", "--chance", "1"}, 2, "--grid needs 5 to 9 numbers, not 4"},
        {{"--grid", "1,2,3,4,5,6,7,8,9,10", "--chance", "1"}, 2, "--grid needs 5 to 9 numbers, not 10"},
        {{"--grid", "1,2,3,4,50", "--chance", "1"}, 2, "\"50\" is not a number from 1 to 49"},
        {{"--grid", "1,2,3,4,5", "--chance", "11"}, 2, "--chance: \"11\" is not a number from 1 to 10"},
        {{"--grid", "1,2,3,4,5", "--chance", "2,2"}, 2, "2 is given twice"},
        {{"--average", "--grid", "1,2,3,4,5"}, 2, "--average takes a period only"},
        {{"--average", "--second-draw"}, 2, "--average takes a period only"},
        {{"--grid", "1,2,3,4,5", "--chance", "1", "extra"}, 2, "unexpected argument extra"},
        {{"--average", "--year", "2007"}, 1, "--year must be from 2008 to"},
    };
    for (const Case& c : cases) {
        ProcessResult r = Gains(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}
