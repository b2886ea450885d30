/*
 * Checks how an operator's semicolon-separated archive becomes a history file: converted in
 * memory, imported from file to file, and run through the command line. One small header and three
 * rows, with the history they must give, serve most of the tests. The failure tests spoil one row,
 * the header or one path, then check the reported cause and that the earlier output is unchanged.
 * A full archive is also compared with the real history, byte for byte.
 */
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/update/import.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The operator's layout in miniature: columns found by name (here in another order, among
// others), newest draw first, LF ends.
const std::string kHeader =
    "annee_numero_de_tirage;boule_complementaire;date_de_tirage;1er_ou_2eme_tirage;boule_1;boule_2;"
    "boule_3;boule_4;boule_5;boule_6;devise\n";
// The complementary moves from the second column to the end of the line:
// "2000053;9;20000708;1;3;8;17;22;30;49;eur" becomes "2000XXX;20000708;1;3;8;17;22;30;49;9". The
// 1976 row is not in ascending order and must keep its order, unlike a line made by BuildDrawLine.
const std::string kRows =
    "2000054;41;20000708;2;1;2;3;4;5;6;eur\n"
    "2000053;9;20000708;1;3;8;17;22;30;49;eur\n"
    "1976002;31;19760603;1;10;26;42;1;4;14;frf\n";
// The rows come out reversed: 1976 first, then the two draws of 20000708, with draw 1 before draw
// 2.
const std::string kHistory =
    "TIRAGES\r\n"
    "1976XXX;19760603;1;10;26;42;1;4;14;31\r\n"
    "2000XXX;20000708;1;3;8;17;22;30;49;9\r\n"
    "2000XXX;20000708;2;1;2;3;4;5;6;41\r\n";

}  // namespace

TEST(Import, OldestFirstFirstDrawOfTheDayFirst) {
    TestServices env;
    std::string history;
    ImportResult r = ConvertOperatorArchive(kLoto1976, kHeader + kRows, history);
    ASSERT_TRUE(r.has_value()) << static_cast<int>(r.error().kind);
    // On success the result holds the number of draws converted, not of lines: the header is left
    // out.
    EXPECT_EQ(*r, 3);
    EXPECT_EQ(history, kHistory);
    // CR LF ends and a last line without its break read the same.
    std::string crlf = kHeader + kRows;
    // Inserting the CR at i pushes the LF to i + 1, so the search resumes at i + 2; from i + 1 it
    // would find the same LF again and never end.
    for (std::size_t i = 0; (i = crlf.find('\n', i)) != std::string::npos; i += 2) crlf.insert(i, "\r");
    // Drops the final CR LF, leaving the last row without a line break.
    crlf.resize(crlf.size() - 2);
    // Emptied so that the second comparison cannot pass on the text left by the first conversion.
    history.clear();
    ASSERT_TRUE(ConvertOperatorArchive(kLoto1976, crlf, history).has_value());
    EXPECT_EQ(history, kHistory);
}

TEST(Import, RowThatIsNotADrawStopsWithItsLineNumberAndWritesNothing) {
    TestServices env;
    // The fixed clock makes 2008 the current year, which the row dated 20090103 needs in order to
    // be refused whatever day the test runs.
    env.clock.now = NoonOf(2008, 10, 4);
    const std::string good = "2000053;9;20000708;1;3;8;17;22;30;49;eur\n";
    struct Case {
        const char* name;
        std::string row;  // line 3
        ImportFailure kind;
        const char* field;  // the column at fault, "" when none
        const char* value;
    };
    // When the complementary equals one of the six numbers, the complementary is the field blamed.
    // A short row names no field, and a repeated draw gives its date as the value but no field.
    const Case cases[] = {
        {"number 50", "2000054;41;20000712;1;1;2;3;4;5;50;eur\n", ImportFailure::BadNumber, "boule_6", "50"},
        {"number 0", "2000054;41;20000712;1;1;2;3;4;5;0;eur\n", ImportFailure::BadNumber, "boule_6", "0"},
        {"number with a letter", "2000054;41;20000712;1;1;2;3;4;5;6a;eur\n", ImportFailure::BadNumber,
         "boule_6", "6a"},
        {"empty complementary", "2000054;;20000712;1;1;2;3;4;5;6;eur\n", ImportFailure::BadNumber,
         "boule_complementaire", ""},
        {"a number twice", "2000054;6;20000712;1;1;2;3;4;5;6;eur\n", ImportFailure::NumberTwice,
         "boule_complementaire", "6"},
        {"too few fields", "2000054;41;20000712;1;1;2;3\n", ImportFailure::TooFewFields, "", ""},
        {"no such day", "2000054;41;20000230;1;1;2;3;4;5;6;eur\n", ImportFailure::BadDate, "date_de_tirage",
         "20000230"},
        {"date not YYYYMMDD", "2000054;41;12/07/2000;1;1;2;3;4;5;6;eur\n", ImportFailure::BadDate,
         "date_de_tirage", "12/07/2000"},
        {"before the first draw year", "1975001;41;19751231;1;1;2;3;4;5;6;eur\n", ImportFailure::BadDate,
         "date_de_tirage", "19751231"},
        {"after this year", "2009001;41;20090103;1;1;2;3;4;5;6;eur\n", ImportFailure::BadDate,
         "date_de_tirage", "20090103"},
        {"draw of the day neither 1 nor 2", "2000054;41;20000712;3;1;2;3;4;5;6;eur\n",
         ImportFailure::BadDrawOfDay, "1er_ou_2eme_tirage", "3"},
        {"the same draw twice", "2000053;9;20000708;1;3;8;17;22;30;49;eur\n", ImportFailure::DrawTwice, "",
         "20000708"},
    };
    TempDir dir;
    const std::string output = dir.Write("loto", "old history\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker rather than an empty string, so that clearing the output before a failure would
        // show too.
        std::string history = "untouched";
        ImportResult r = ConvertOperatorArchive(kLoto1976, kHeader + good + c.row, history);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().line, 3);
        EXPECT_EQ(r.error().kind, c.kind);
        EXPECT_EQ(r.error().field, c.field);
        EXPECT_EQ(r.error().value, c.value);
        EXPECT_EQ(history, "untouched");

        std::string archive = dir.Write("archive.csv", kHeader + good + c.row + kRows);
        r = ImportOperatorArchive(kLoto1976, archive, output);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().line, 3);
        EXPECT_EQ(r.error().file, archive);
        EXPECT_EQ(ReadFile(output), "old history\r\n");
    }
    // Only archive.csv and loto may remain, since each case rewrites the same archive name.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2u) << "a temporary file was left behind";

    std::string history;
    // Several columns are missing from this header, yet the error names a single one.
    ImportResult r = ConvertOperatorArchive(kLoto1976, "date_de_tirage;boule_1\n" + good, history);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().line, 1) << "a column is missing from the header";
    EXPECT_EQ(r.error().kind, ImportFailure::NoColumn);
    EXPECT_EQ(r.error().field, "1er_ou_2eme_tirage");
    EXPECT_FALSE(ConvertOperatorArchive(kLoto1976, kHeader, history).has_value())
        << "an archive without a draw";
}

TEST(Import, OperatorArchiveGivesTheRealHistory) {
    TestServices env;
    const std::string output = env.dir.File("loto");
    ImportResult r = ImportOperatorArchive(kLoto1976, FixturePath("operator1976/loto_1976_2008.csv"), output);
    ASSERT_TRUE(r.has_value()) << "line " << r.error().line << ": " << r.error().value;
    EXPECT_EQ(*r, 4858);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both long files.
    EXPECT_TRUE(ReadFile(output) == ReadFile(RealHistoryPath())) << "not the history file, byte for byte";
}

TEST(Import, CommandLine) {
    TempDir dir;
    // SOURCE names the history file that an import without --output writes, here relative to the
    // working directory given to RunCli.
    const std::string profile = dir.Write("tirelune.ini", "[GENERAL]\r\nSOURCE=mine\r\n");
    dir.Write("archive.csv", kHeader + kRows);
    ProcessResult r = RunCli({"--profile", profile, "import", "archive.csv"}, {}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.Read("mine"), kHistory) << "the profile's history file in the working directory";
    // The import does not create the missing folder; it fails with exit code 1.
    r = RunCli({"--profile", profile, "import", "archive.csv", "--output", "out/new"}, {}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << "no directory out";

    dir.Write("bad.csv", kHeader + kRows + "1976001;34;19760519;1;31;15;33;27;36;480;frf\n");
    r = RunCli({"--profile", profile, "import", "bad.csv", "--output", "other"}, {}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.File("other")));

    // Leaving out the archive is a usage error with exit code 2, distinct from the 1 of an import
    // that failed.
    r = RunCli({"--profile", profile, "import"}, {}, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Usage"), std::string::npos) << r.err;
}

// Only a regular archive of a bounded size is read, and only a regular file (or none) is
// replaced; each refusal comes at once, with its cause, and writes nothing. What an import
// replaces is kept as <name>.bak.
TEST(Import, OnlyRegularBoundedFilesAreReadOrReplaced) {
    TestServices env;
    TempDir dir;
    const std::string archive = dir.Write("archive.csv", kHeader + kRows);
    const std::string output = dir.Write("loto", "TIRAGES\r\n");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const std::string large = dir.File("large.csv");
    {
        std::ofstream out(large);
        out << kHeader;
    }
    // One byte over the limit is the smallest size that must be refused.
    fs::resize_file(large, kMaxArchiveBytes + 1);  // sparse: nothing written past the header
    struct Case {
        const char* name;
        std::string archive, output;
        FileFault fault;
    };
    // Each case pairs one bad path with one good one, so the fault reported can only come from the
    // bad side.
    const Case cases[] = {
        {"a FIFO as the archive", dir.File("fifo"), output, FileFault::Fifo},
        {"a folder as the archive", dir.path(), output, FileFault::Directory},
        {"an archive over 64 MiB", large, output, FileFault::TooLarge},
        {"a FIFO as the output", archive, dir.File("fifo"), FileFault::Fifo},
        {"a folder as the output", archive, dir.path(), FileFault::Directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult r = ImportOperatorArchive(kLoto1976, c.archive, c.output);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ImportFailure::File);
        EXPECT_EQ(r.error().fileError.fault, c.fault) << DescribeFileError(r.error().fileError);
        EXPECT_EQ(ReadFile(output), "TIRAGES\r\n");
    }
    // The same good archive and output now succeed together, and the content that survived the
    // refusals becomes the backup.
    const ImportResult r = ImportOperatorArchive(kLoto1976, archive, output);
    ASSERT_TRUE(r) << static_cast<int>(r.error().kind);
    EXPECT_EQ(ReadFile(output), kHistory);
    EXPECT_EQ(ReadFile(dir.File("loto.bak")), "TIRAGES\r\n");

    const std::string profile = dir.Write("tirelune.ini", "[GENERAL]\r\nSOURCE=loto\r\n");
    const ProcessResult cli = RunCli({"--profile", profile, "import", "large.csv"}, {}, dir.path());
    EXPECT_EQ(cli.exitCode, 1);
    // 67108864 is 64 * 1024 * 1024, the limit that large.csv exceeds by one byte.
    EXPECT_NE(cli.err.find("larger than the 67108864 bytes allowed"), std::string::npos) << cli.err;
    EXPECT_EQ(ReadFile(output), kHistory);
}
