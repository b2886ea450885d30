// The history file of the game since 2008: its lines, its loader's rules, and the refusal of a
// file of the other game by either loader.
#include <sys/stat.h>

#include <filesystem>

#include "core/history/history.h"
#include "core/history/history2008.h"
#include "support/test_support.h"

namespace {

// Five numbers and the chance number 9, then five empty fields where a second draw would stand.
// Each rank is written as winners/amount, and a rank nobody won, "0/", has no amount.
const std::string kFirst =
    "2008081;20081006;19;33;41;24;27;9;;;;;;0/,0/,592/161760,24510/1070,353526/530,471642/200;";
// Has every part filled: a second draw of 13, 15, 19, 43 and 45, nine ranks for the main draw and,
// after the last semicolon, four for the second.
const std::string kSecond =
    "20244089;20240724;40;11;18;8;47;2;13;15;19;43;45;1/2200000000,3/7396940,34/159300,418/46730,1879/6210,"
    "19007/2210,29001/1120,288483/440,376238/220;0/,288/49400,12379/2950,184289/300";
const std::string kBare = "2019001;20190102;1;2;3;4;5;6;;;;;;;";  // no figures known

// The header line has to come first, since the loader refuses a file without it as no history at
// all.
std::string File2008(const std::vector<std::string>& lines) {
    std::string text = "LOTO2008\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

}  // namespace

TEST(History2008, LinesReadAndWrittenTheSame) {
    for (const std::string& line : {kFirst, kSecond, kBare}) {
        SCOPED_TRACE(line);
        // The second argument is the latest year a draw may have; a line dated 2027 is refused
        // with the same value further down.
        auto parsed = ParseDraw2008Line(line, 2026);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(FormatDraw2008Line(*parsed), line);
    }
    // Used without a check of its own, because the loop above has already left the test if this
    // line did not parse.
    auto second = ParseDraw2008Line(kSecond, 2026);
    EXPECT_EQ(second->draw.day, 20240724);
    EXPECT_TRUE(second->draw.hasSecond);
    EXPECT_EQ(second->prizes.ranks.size(), 9u);
    // "0/" must come back as no amount, which is different from an amount of 0.
    EXPECT_EQ(second->prizes.secondRanks[0], (RankPrize{0, std::nullopt}));
    EXPECT_EQ(second->prizes.ranks[1], (RankPrize{3, 7396940}));
}

TEST(History2008, LinesThatAreNoDraw) {
    // Changes the first occurrence in a copy, so the sample lines stay intact. If the text to
    // replace is not found, replace throws std::out_of_range, so a later edit of a sample cannot
    // quietly leave a case with an unchanged, valid line.
    auto with = [](std::string line, const std::string& from, const std::string& to) {
        return line.replace(line.find(from), from.size(), to);
    };
    // Each line is made from a valid one by a single change, so that a refusal points to the rule
    // in the case's name.
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"a field less", with(kBare, ";;;;;;;", ";;;;;;")},
        {"a field more", kBare + ";"},
        {"a number of 50", with(kBare, ";5;6;", ";50;6;")},
        {"a number twice", with(kBare, ";4;5;", ";4;4;")},
        {"a leading zero", with(kBare, ";5;6;", ";05;6;")},
        {"a chance number of 11", with(kBare, ";5;6;", ";5;11;")},
        {"a day before the game", with(kFirst, "20081006", "20081004")},
        {"no such day", with(kBare, "20190102", "20190230")},
        {"a year after this one", with(kBare, "20190102", "20270102")},
        {"a second draw before 04/11/2019", with(kBare, ";6;;;;;;;", ";6;1;2;3;4;5;;")},
        {"a second draw of four numbers", with(kSecond, ";13;15;", ";;15;")},
        {"six ranks after 06/03/2017", with(kSecond, "1/2200000000,3/7396940,", "")},
        {"an amount for a rank with winners missing", with(kFirst, "592/161760", "592/")},
        {"second-draw ranks without a second draw", kBare + "0/,1/1,1/1,1/1"},
        {"a letter in an id", with(kBare, "2019001", "2019O01")},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseDraw2008Line(c.line, 2026)) << c.name << ": " << c.line;
}

TEST(History2008, LoaderCountsBadLinesAndKeepsTheRest) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    // After the header come five lines, three of them draws. The added "\n" makes one more line,
    // an empty one, which counts as skipped.
    const std::string path = env.dir.Write(
        "loto2008", File2008({kFirst, "nonsense", kBare, std::string(5000, '1'), kSecond}) + "\n");
    auto loaded = LoadHistory2008(path);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->draws.size(), 3u);
    EXPECT_EQ(loaded->skippedLines, 3);  // "nonsense", the line of 5,000 bytes and the empty last one
    // Lines are counted from 1 with the header included: header 1, kFirst 2, "nonsense" 3.
    EXPECT_EQ(loaded->firstSkippedLine, 3);
    EXPECT_EQ(loaded->prizes.size(), 2u);  // kBare has none
    // A draw without figures gives a null pointer, so callers must test the result before they use
    // it.
    EXPECT_EQ(loaded->PrizesOf(loaded->draws[1]), nullptr);
    EXPECT_EQ(loaded->PrizesOf(loaded->draws[2])->secondRanks.size(), 4u);
    auto shorter = LoadHistory2008(path, true);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->draws.size(), 1u);
    // The one draw kept in this mode has prize figures, so it cannot be kBare.
    EXPECT_TRUE(shorter->prizes.size() == 1u);
}

TEST(History2008, OnlyRegularFilesOfThisGame) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    // Opening a FIFO for reading normally waits until a writer appears, and none ever does here. A
    // loader that opened it like a plain file would hang the test instead of reporting NotRegular.
    const std::string fifo = env.dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        LoadError::Kind kind;
    } cases[] = {
        {"missing", env.dir.File("none"), LoadError::Kind::CannotOpen},
        {"a directory", env.dir.path(), LoadError::Kind::Directory},
        {"a FIFO", fifo, LoadError::Kind::NotRegular},
        {"the 6/49 game's history", RealHistoryPath(), LoadError::Kind::OtherGame},
        {"no header", env.dir.Write("bare", kFirst + "\r\n"), LoadError::Kind::NotHistory},
        {"an empty file", env.dir.Write("empty", ""), LoadError::Kind::NotHistory},
    };
    for (const auto& c : cases) {
        auto loaded = LoadHistory2008(c.path);
        // Has to be an ASSERT, since the next line reads the error, which exists only when loading
        // failed.
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_EQ(loaded.error().kind, c.kind) << c.name;
    }
}

// The 6/49 loader refuses this game's file rather than reading all its lines as bad ones.
TEST(History2008, TheOtherLoaderRefusesThisGamesFile) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    CHistory history(kLoto1976);
    const LoadResult loaded = history.LoadHistory(std::string(TIRELUNE_SOURCE_DIR) + "/data/loto2008");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind, LoadError::Kind::OtherGame);
    // A refused file must leave no draws behind in the history.
    EXPECT_EQ(history.drawList.Count(), 0u);
}

// The shipped file: 2,474 draws in date order, each line as the writer writes it.
TEST(History2008, ShippedHistoryLoadsWhole) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    auto loaded = LoadHistory2008(std::string(TIRELUNE_SOURCE_DIR) + "/data/loto2008");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->skippedLines, 0);
    ASSERT_EQ(loaded->draws.size(), 2474u);
    EXPECT_EQ(loaded->prizes.size(), 2474u);
    // The comparison is strict, so two draws on the same day fail as well as two in the wrong
    // order.
    for (std::size_t i = 1; i < loaded->draws.size(); ++i)
        ASSERT_LT(loaded->draws[i - 1].day, loaded->draws[i].day);
    int seconds = 0;
    // hasSecond adds 1 for each draw that had a second one.
    for (const Draw2008& d : loaded->draws) seconds += d.hasSecond;
    EXPECT_EQ(seconds, 740);
}

// A received file keeps a known draw only with the same numbers, chance, second draw and, when the
// known draw had them, the same prize figures; figures added to a draw typed in change nothing.
TEST(History2008, AReceivedDrawKeepsAKnownOneOnlyWhenNothingKnownChanged) {
    // Differs from kSecond only in the last number of the second draw, 46 for 45. The adjacent
    // literals join into a single line.
    const std::string otherSecond =
        "20244089;20240724;40;11;18;8;47;2;13;15;19;43;46;1/2200000000,3/7396940,34/159300,418/46730,1879/"
        "6210,"
        "19007/2210,29001/1120,288483/440,376238/220;0/,288/49400,12379/2950,184289/300";
    // Differs from kSecond by 1 in the amount of the second rank, 7396941 for 7396940.
    const std::string otherFigure =
        "20244089;20240724;40;11;18;8;47;2;13;15;19;43;45;1/2200000000,3/7396941,34/159300,418/46730,1879/"
        "6210,"
        "19007/2210,29001/1120,288483/440,376238/220;0/,288/49400,12379/2950,184289/300";
    // The same numbers without figures, and with 0 as its id. It still has to match kSecond below,
    // so a different id alone does not make a draw a changed one.
    const std::string typed = "0;20240724;40;11;18;8;47;2;13;15;19;43;45;;";
    TempDir dir;
    // Reads the key back through a real file, the way a received history is read. The calls share
    // one file name, which works because each call writes and reads its file before it returns the
    // key by value.
    auto key = [&](const std::string& line) {
        const std::string path = dir.Write("one", File2008({line}));
        CDrawReader reader(kLoto2008, path, 2026);
        DrawKey draw;
        // Not an ASSERT: that returns without a value, which a lambda returning a DrawKey does not
        // allow.
        EXPECT_TRUE(reader.Next(draw)) << line;
        return draw;
    };
    const DrawKey known = key(kSecond);
    struct Case {
        const char* what;
        std::string known, received;
        bool kept;
    } cases[] = {
        {"the same draw", kSecond, kSecond, true},
        {"another second draw", kSecond, otherSecond, false},
        {"another prize figure", kSecond, otherFigure, false},
        {"the figures dropped", kSecond, typed, false},
        {"figures added to a draw typed in", typed, kSecond, true},
    };
    // The order of the arguments matters: the same pair, typed and kSecond, is kept when the
    // figures are new and refused when they would be lost.
    for (const Case& c : cases) EXPECT_EQ(KeepsKnownDraw(key(c.known), key(c.received)), c.kept) << c.what;
    // The key carries the second draw's numbers themselves, and 45 is the last of them; this is
    // what makes the 46 above noticeable.
    EXPECT_EQ(known.second[4], 45);
}
