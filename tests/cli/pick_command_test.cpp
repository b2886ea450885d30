#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "support/test_support.h"

namespace {

class PickCli : public ::testing::Test {
protected:
    ProcessResult Run(const std::vector<std::string>& args) { return RunCliIn(dir, "h", args); }
    void ExpectPick(const ProcessResult& r, int count) {
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string pattern = "[0-9]+";
        for (int i = 1; i < count; ++i) pattern += " - [0-9]+";
        EXPECT_TRUE(std::regex_match(r.out, std::regex(pattern + "\n"))) << r.out;
        EXPECT_EQ(r.err, "");
    }
    TempDir dir;
};

}  // namespace

TEST_F(PickCli, FlashIsReproducibleWithASeedAndNeedsNoHistory) {
    ProcessResult r = Run({"pick", "flash", "--count", "6", "--seed", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 - 10 - 24 - 28 - 29 - 40\n");
    // The seed is taken modulo 2^32.
    EXPECT_EQ(Run({"pick", "flash", "--count", "6", "--seed", "4294967297"}).out, r.out);
    ExpectPick(Run({"pick", "flash", "--count", "10"}), 10);
}

TEST_F(PickCli, PrognosticRepeatsWithASeedAndOtherwiseTakesTheClock) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "2000XXX;20000708;1;3;1;2;4;5;6;7"}));
    const ProcessResult one = Run({"pick", "prognostic", "--count", "8", "--seed", "1"});
    ExpectPick(one, 8);
    EXPECT_EQ(Run({"pick", "prognostic", "--count", "8", "--seed", "1"}).out, one.out);
    EXPECT_NE(Run({"pick", "prognostic", "--count", "8", "--seed", "2"}).out, one.out);

    // Without a seed: the pick of the time it ran at, not that of the generator's start state.
    const std::time_t before = std::time(nullptr);
    const ProcessResult fresh = Run({"pick", "prognostic", "--count", "8"});
    const std::time_t after = std::time(nullptr);
    ExpectPick(fresh, 8);
    bool fromTheClock = false;
    for (std::time_t t = before; t <= after && !fromTheClock; ++t)
        fromTheClock =
            Run({"pick", "prognostic", "--count", "8", "--seed", std::to_string(t)}).out == fresh.out;
    EXPECT_TRUE(fromTheClock) << fresh.out;
}

TEST_F(PickCli, PrognosticWithoutHistoryFails) {
    ProcessResult r = Run({"pick", "prognostic", "--count", "6"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tirelune-cli pick: cannot read the history file \"" + dir.File("h") +
                         "\": No such file or directory\n");
}

TEST_F(PickCli, UsageErrors) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"pick"},
             {"pick", "lucky", "--count", "6"},
             {"pick", "flash"},
             {"pick", "flash", "--count"},
             {"pick", "flash", "--count", "5"},
             {"pick", "prognostic", "--count", "11"},
             {"pick", "flash", "--count", "six"},
             {"pick", "flash", "--count", "6", "--seed", "x"},
             {"pick", "flash", "--count", "6", "extra"},
         }) {
        ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: tirelune-cli pick"), std::string::npos) << r.err;
    }
}
