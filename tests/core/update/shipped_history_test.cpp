/*
 * Checks how the history that comes with the program is found, compared with the user's file and
 * put in its place. The search is tested on a made-up install path and then on the running test
 * program. The comparison and the replacement work on files in a temporary folder of each test,
 * and file contents are compared as whole byte strings. Failures are told apart by their fault,
 * and the target is read again after a failed replacement.
 */
#include <sys/stat.h>

#include <filesystem>

#include "core/update/shipped_history.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

TEST(ShippedHistory, FoundBesideTheInstalledProgramFirstThenInTheSourceTree) {
    // The first candidate comes from the program's own path: /opt/t/bin/tirelune drops bin and the
    // name, and /opt/t gets share/tirelune/loto. With an empty path it is left out, so two remain.
    const std::vector<std::string> c = ShippedHistoryCandidates("/opt/t/bin/tirelune");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], "/opt/t/share/tirelune/loto");
    EXPECT_EQ(c[1], std::string(TIRELUNE_DATA_INSTALL_DIR) + "/loto");
    EXPECT_EQ(c[2], std::string(TIRELUNE_SOURCE_DIR) + "/data/loto");
    EXPECT_EQ(ShippedHistoryCandidates("").size(), 2u);

    // This test program is no installed one: the build's source tree serves.
    const std::string found = ShippedHistoryPath();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(ReadFile(found) == ReadFile(RealHistoryPath()));
}

TEST(ShippedHistory, CountsTheLinesAReplacementWouldLose) {
    TempDir dir;
    const std::string shipped = dir.Write("shipped", HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34",
                                                                  "1976XXX;19760526;1;2;8;21;30;39;44;48",
                                                                  "1976XXX;19760602;1;6;12;25;38;39;43;40"}));
    struct Case {
        const char* what;
        std::string current;  // empty: no file
        // The first line counts as the header, so three lines of plain text give 2. Copies count
        // one by one: a draw held twice, but shipped once, gives 4 lines and 1 lacking.
        int lines, lacking;
    } cases[] = {
        {"no file", "", 0, 0},
        {"the same history", ReadFile(shipped), 3, 0},
        {"an older, shorter history", HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34"}), 1, 0},
        {"LF ends and a blank line", "TIRAGES\n1976XXX;19760526;1;2;8;21;30;39;44;48\n\n", 1, 0},
        {"a draw entered by hand", ReadFile(shipped) + "2008XXX;20081008;1;1;2;3;4;5;6;7\r\n", 4, 1},
        {"a draw twice", ReadFile(shipped) + "1976XXX;19760519;1;31;15;33;27;36;48;34\r\n", 4, 1},
        {"a draw with other numbers", HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;35"}), 1, 1},
        {"not a history", "some\nother\ntext\n", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string current = dir.File("current");
        // Clears the previous case's file, since the case without one writes nothing.
        fs::remove(current);
        if (!c.current.empty()) WriteFile(current, c.current);
        const Result<HistoryComparison, FileError> r = CompareWithShipped(current, shipped);
        ASSERT_TRUE(r) << c.what << ": " << DescribeFileError(r.error());
        EXPECT_EQ(r->exists, !c.current.empty());
        EXPECT_EQ(r->shippedLines, 3);
        EXPECT_EQ(r->currentLines, c.lines);
        EXPECT_EQ(r->lacking, c.lacking);
    }
    // A missing current file is an ordinary answer, but a missing shipped one is an error naming
    // that file.
    const Result<HistoryComparison, FileError> missing =
        CompareWithShipped(dir.File("current"), dir.File("none"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().fault, FileFault::CannotOpen);
    EXPECT_EQ(missing.error().fileName, dir.File("none"));
}

TEST(ShippedHistory, ReplacesTheWholeFileOrNothingAndKeepsTheOldOne) {
    TempDir dir;
    const std::string before = HistoryText({"2008XXX;20081008;1;1;2;3;4;5;6;7"});
    const std::string target = dir.Write("loto", before);
    // The backup is expected to carry this mode over.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_TRUE(ReplaceWithShipped(RealHistoryPath(), target).has_value());
    EXPECT_TRUE(ReadFile(target) == ReadFile(RealHistoryPath()));
    EXPECT_EQ(ReadFile(dir.File("loto.bak")), before);
    EXPECT_EQ(fs::status(dir.File("loto.bak")).permissions() & fs::perms::all, fs::perms(0640));

    // The same path as the target above, now with a short text that a failed replacement must
    // leave alone.
    const std::string old = dir.Write("loto", "TIRAGES\r\n");
    EXPECT_EQ(ReplaceWithShipped(dir.File("none"), old).error().fault, FileFault::CannotOpen);
    EXPECT_EQ(ReadFile(old), "TIRAGES\r\n");
    EXPECT_FALSE(ReplaceWithShipped(RealHistoryPath(), dir.File("no/loto")).has_value());
    // A shipped "history" that is a FIFO is refused at once, not waited on.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would hang the test.
    EXPECT_EQ(ReplaceWithShipped(dir.File("fifo"), old).error().fault, FileFault::Fifo);
    EXPECT_EQ(CompareWithShipped(old, dir.File("fifo")).error().fault, FileFault::Fifo);
}
