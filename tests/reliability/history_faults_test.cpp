/*
 * Runs CHistory::LoadHistory() against history files that are replaced, malformed, huge or not
 * files at all, and against a profile that cannot be read. Each test prepares a file in the
 * temporary folder of a TestServices, points the profile's SOURCE at it or leaves the default name
 * to be found, then loads. The outcome is read from the draw list, from drawCount and from the
 * boxes recorded by the fake message service. A load that keeps some draws, or none, still returns
 * true without a box; only the directory case expects false and one box.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "history/history.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The second field is the date as YYYYMMDD, which the records give back as 05/07/2000. Seven
// numbers follow the third field, and the tests expect all seven in numbers.
const std::string kDraw1 = "2000XXX;20000705;2;3;8;17;22;30;41;9";
// The numbers are out of order here, so the closing 5 is last only if the order of the line is
// kept.
const std::string kDraw2 = "2000XXX;20000708;1;41;3;22;8;30;17;5";
const std::string kDraw3 = "2001XXX;20010110;1;1;2;3;4;5;6;7";

// Keeps the order of the list, so a comparison with the result checks the order of the draws as
// well as their dates.
std::vector<std::string> Dates(const CHistory& history) {
    std::vector<std::string> out;
    for (const CDraw* d : history.drawList) out.push_back(d->dateText);
    return out;
}

class HistoryFaults : public ::testing::Test {
protected:
    // LoadHistory() takes no path, so the file is passed through the profile. The name is fixed: a
    // second call in the same test overwrites the first file.
    std::string UseHistory(const std::string& content) {
        const std::string path = env.dir.Write("loto.txt", content);
        env.profile.WriteProfileString("GENERAL", "SOURCE", path);
        return path;
    }
    TestServices env;
};

}  // namespace

// The download replaces the file by renaming a new one over it; an editor rewrites it in
// place. Either way a later load reads the new content, and the records of the earlier
// load are untouched.
TEST_F(HistoryFaults, FileReplacedWhileRunningLoadsTheNewContent) {
    // The second pass starts from the same two draws because UseHistory() writes the file afresh.
    for (bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "renamed over" : "rewritten in place");
        const std::string path = UseHistory(HistoryText({kDraw1, kDraw2}));
        CHistory before;
        ASSERT_TRUE(before.LoadHistory(false));
        ASSERT_EQ(before.drawCount, 2);

        // The latest draw goes first, so the dates expected below show file order and not date
        // order.
        const std::string replacement = HistoryText({kDraw3, kDraw1, kDraw2});
        if (rename) {
            // The new file sits beside the old one, which keeps the rename inside one file system.
            WriteFile(path + ".new", replacement);
            fs::rename(path + ".new", path);
        } else {
            WriteFile(path, replacement);
        }
        CHistory after;
        ASSERT_TRUE(after.LoadHistory(false));
        EXPECT_EQ(Dates(after), (std::vector<std::string>{"10/01/2001", "05/07/2000", "08/07/2000"}));
        EXPECT_EQ(Dates(before), (std::vector<std::string>{"05/07/2000", "08/07/2000"}));
        // 5 is the seventh number of kDraw2; reading it goes through the older load's own records,
        // beyond their dates.
        EXPECT_EQ(before.drawList.Last()->numbers.Last()->number, 5);
        EXPECT_TRUE(env.messages.shown.empty());
    }
}

// Files no writer produces: each loads what it holds of valid draws, never more.
TEST_F(HistoryFaults, OddFilesLoadTheirValidDrawsOnly) {
    // 10 << 20 is 10485760 bytes, with no separator and no line end inside.
    const std::string huge(10 << 20, '7');
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> dates;
    };
    // Contents with a NUL need an explicit length, 37 for the first, or the string would end at
    // the NUL. In the date the NUL is added as a char, because "\0705" in a literal would be read
    // as the octal escape \070 and a 5.
    const std::vector<Case> cases = {
        {"0 bytes", "", {}},
        {"a header line only", "TIRAGES", {}},
        // "3\0" reads as 3, like "07" reads as 7; a NUL in the date leaves the line out.
        {"a NUL byte after a number",
         HistoryText({kDraw1, std::string("2000XXX;20000708;1;41;3\0;22;8;30;17;5", 37), kDraw3}),
         {"05/07/2000", "08/07/2000", "10/01/2001"}},
        {"a NUL byte in a date",
         HistoryText({std::string("2000XXX;2000") + '\0' + "705;2;3;8;17;22;30;41;9", kDraw3}),
         {"10/01/2001"}},
        {"a NUL byte as the header", std::string("\0\r\n", 3) + kDraw1, {"05/07/2000"}},
        {"10 MB on one line", HistoryText({kDraw1, huge, kDraw3}), {"05/07/2000", "10/01/2001"}},
        {"10 MB after the last field", HistoryText({kDraw1 + ";" + huge, kDraw3}),
         {"05/07/2000", "10/01/2001"}},
        {"10 MB of header", huge + "\n" + kDraw3, {"10/01/2001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseHistory(c.content);
        CHistory history;
        ASSERT_TRUE(history.LoadHistory(false));
        EXPECT_EQ(Dates(history), c.dates);
        EXPECT_EQ(history.drawCount, static_cast<int>(c.dates.size()));
        std::size_t held = 0;  // no record keeps a copy of a huge line
        for (const CDraw* d : history.drawList) {
            EXPECT_EQ(d->numbers.Count(), 7u);
            held += d->numbersText.size() + d->complementaryText.size();
        }
        // Allows under 100 bytes of text a draw. The 1 lets a file without draws pass, since 0 <
        // 1; two draws give a limit of 201, far below 10 MB.
        EXPECT_LT(held, 100u * c.dates.size() + 1);
        EXPECT_TRUE(env.messages.shown.empty());
    }
}

TEST_F(HistoryFaults, DirectoryInPlaceOfTheFileIsAReadFailure) {
    // On Linux a directory can be opened for reading and only read() fails, so checking the
    // opening alone would not catch this.
    fs::create_directory(env.dir.File("loto.txt"));
    env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.File("loto.txt"));
    CHistory history;
    EXPECT_FALSE(history.LoadHistory(false));
    // Stops the test here if there is no box, because the next line indexes the first one.
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_NE(env.messages.shown[0].text.find(env.dir.File("loto.txt")), std::string::npos);
    EXPECT_EQ(history.drawCount, 0);
    // The 49 entries of numberList are there even though no draw was loaded.
    EXPECT_EQ(history.numberList.Count(), 49u);
}

// A profile the program cannot use still lets it start on the default history file.
TEST(HistoryFaultsProfile, UnusableProfileLoadsTheDefaultFile) {
    TestServices env;
    TempDir other;
    fs::create_directory(other.File("p.ini"));
    CIniProfile broken(other.File("p.ini"));
    // Keeps the other services of env and swaps in only the broken profile. Declared after env, it
    // is destroyed before the objects it points to.
    ScopedServices scope({&env.messages, &broken, &env.clock, &env.beep, &env.urls, &env.files});
    // No SOURCE names this file; it is found as "loto" in the current folder, which the next line
    // sets.
    env.dir.Write("loto", HistoryText({kDraw1}));
    ScopedCwd cwd(env.dir.path());
    CHistory history;
    ASSERT_TRUE(history.LoadHistory(false));
    EXPECT_EQ(history.drawCount, 1);
    // The load must leave the unusable profile as it was, not replace it with a file.
    EXPECT_TRUE(fs::is_directory(other.File("p.ini")));
    EXPECT_TRUE(env.messages.shown.empty());
}
