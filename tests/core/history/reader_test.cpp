// The loader on files that cross its read blocks, and on lines around the length where it
// changes its way of cutting them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/history/history.h"
#include "support/test_support.h"

namespace {

std::string Draw(int index) {
    const int n = index % 40 + 1;
    return "2000XXX;2000" + std::string(index % 2 ? "0705" : "0708") + ";1;" + std::to_string(n) + ";" +
           std::to_string(n + 1) + ";" + std::to_string(n + 2) + ";" + std::to_string(n + 3) + ";" +
           std::to_string(n + 4) + ";" + std::to_string(n + 5) + ";" + std::to_string(n + 9);
}

class Reader : public ::testing::Test {
protected:
    void UseHistory(const std::string& content) {
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto.txt", content));
    }
    TestServices env;
    CHistory history{kLoto1976};
};

}  // namespace

TEST_F(Reader, LinesAcrossBlocksAndLongerThanABlock) {
    // Far more than one read block, with lines longer than a block in the middle: one that
    // is no draw, and a draw whose tenth field is followed by a long tail, too long to be
    // a draw line.
    std::vector<std::string> lines;
    for (int i = 0; i < 9000; ++i) lines.push_back(Draw(i));
    lines.push_back(std::string(300000, '7'));
    lines.push_back("2000XXX;20000712;1;1;2;3;4;5;6;7;" + std::string(300000, 'x'));
    for (int i = 9000; i < 18000; ++i) lines.push_back(Draw(i));
    UseHistory(HistoryText(lines));
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));

    EXPECT_EQ(history.drawCount, 18000);
    EXPECT_EQ(history.skippedLines, 2);
    EXPECT_EQ(history.firstSkippedLine, 9002);  // the header is line 1
    for (std::size_t i : {0u, 8999u, 9000u, 17999u}) {
        const int index = static_cast<int>(i);
        const CDraw* d = history.drawList.At(i);
        const int n = index % 40 + 1;
        EXPECT_EQ(d->numbers.First()->number, n) << i;
        EXPECT_EQ(d->complementaryText(), std::to_string(n + 9)) << i;
        EXPECT_EQ(d->dateText(), index % 2 ? "05/07/2000" : "08/07/2000") << i;
    }
    std::size_t links = 0;
    for (const CNumberStat* n : history.numberList) links += n->draws.Count();
    EXPECT_EQ(links, 7u * 18000u);
}

// Line ends and long lines where the first read block ends (256 KiB into the file): the
// header fills the block up to `tail`, then comes `after`.
TEST_F(Reader, LineEndsAndLongLinesAtTheEndOfABlock) {
    const std::size_t kBlock = std::size_t{1} << 18;
    const std::string draw = ";20000705;2;3;8;17;22;30;41;9";
    auto sized = [&](std::size_t length) { return std::string(length - draw.size(), 'L') + draw; };
    const std::string two = sized(40) + "\r\n" + sized(41);
    struct Case {
        const char* name;
        std::string tail;
        std::string after;
        int draws;
        int skipped;
    } cases[] = {
        {"CR LF of the header split", "\r", "\n" + two, 2, 0},
        {"a lone CR ends the header", "\r", two, 2, 0},
        {"CR LF of a draw split", "\r\n" + sized(40) + "\r", "\n" + two, 3, 0},
        {"a lone CR ends a draw", "\r\n" + sized(40) + "\r", two, 3, 0},
        {"a draw line of 4096 bytes", "\r\n" + sized(4096) + "\r", "\n" + two, 3, 0},
        {"a line of 4097 bytes", "\r\n" + sized(4097) + "\r", "\n" + two, 2, 1},
        {"a line of 4097 bytes across the block", "\r\n" + sized(4000), sized(97) + "\r\n" + two, 2, 1},
        {"a line of 4097 bytes at the end, no break", "\r", "\n" + two + "\r\n" + sized(4097), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(kBlock - c.tail.size(), 'H') + c.tail + c.after;
        UseHistory(text);
        CHistory h{kLoto1976};
        ASSERT_TRUE(LoadProfileHistory(h, *App().profile, false));
        EXPECT_EQ(h.drawCount, c.draws);
        EXPECT_EQ(h.skippedLines, c.skipped);
        for (const CDraw* d : h.drawList) EXPECT_EQ(d->complementaryText(), "9");
    }
}

TEST_F(Reader, LinesAroundSixtyFourBytes) {
    // The same draw with its label grown so that the line takes 62 to 67 bytes, and a line
    // of 64 bytes whose last field ends it; each is one draw, read alike.
    const std::string draw = ";20000705;2;3;8;17;22;30;41;9";
    std::vector<std::string> lines;
    for (std::size_t length = 62; length <= 67; ++length)
        lines.push_back(std::string(length - draw.size(), 'L') + draw);
    const std::string trailing = std::string(64 - draw.size() - 1, 'L') + draw + ";";
    ASSERT_EQ(trailing.size(), 64u);
    lines.push_back(trailing);
    const std::string nineFields = std::string(64 - 27, 'L') + ";20000705;2;3;8;17;22;30;41";
    ASSERT_EQ(nineFields.size(), 64u);
    lines.push_back(nineFields);
    UseHistory(HistoryText(lines));
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));

    ASSERT_EQ(history.drawCount, 7);
    EXPECT_EQ(history.skippedLines, 1);
    EXPECT_EQ(history.firstSkippedLine, 9);
    for (std::size_t i = 0; i < 6; ++i) {
        const CDraw* d = history.drawList.At(i);
        EXPECT_EQ(d->numbersText(), "3 - 8 - 17 - 22 - 30 - 41") << i;
        EXPECT_EQ(d->complementaryText(), "9") << i;
        EXPECT_EQ(d->numbers.Last()->number, 9) << i;
    }
    EXPECT_EQ(history.drawList.At(6)->numbersText(), "3 - 8 - 17 - 22 - 30 - 41 - 9");
    EXPECT_EQ(history.drawList.At(6)->complementaryText(), "");
}
