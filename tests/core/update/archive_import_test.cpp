// The operator's archives of both games read, merged and written: the real files of every
// layout, and the merge's and the rows' faults on small ones.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/update/archive_import.h"
#include "support/test_support.h"

namespace {

std::string Archive2008(const std::string& name) {
    return FixturePath("operator2008/" + name);
}

// Opened in binary, so CR LF comes back unchanged and histories can be compared byte for byte. A
// file that can't be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the first draw of that day in file order, or null when there is none. The pointer leads
// into a.draws2008, so it holds only while that archive lives.
const FullDraw2008* DrawOfDay(const OperatorArchive& a, DayNumber day) {
    for (const FullDraw2008& d : a.draws2008)
        if (d.draw.day == day) return &d;
    return nullptr;
}

}  // namespace

// Each real archive and variant: its game, layout, draws and a few figures read by hand from it.
TEST(ArchiveImport, EveryLayoutOfTheRealArchives) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    struct Case {
        const char* file;
        int columns, draws;
        DayNumber oldest, newest;
    };
    // The first four archives follow one another without overlap: one ends on 20170304, the next
    // begins on 20170306. Their counts add up to 1317 + 310 + 107 + 740 = 2474, which the merge
    // below must reach. The two variants begin on the same days as nouveau_loto.csv and
    // loto_201911.csv and end earlier.
    const Case cases[] = {
        {"nouveau_loto.csv", 25, 1317, 20081006, 20170304},
        {"loto2017.csv", 34, 310, 20170306, 20190225},
        {"loto_201902.csv", 34, 107, 20190227, 20191102},
        {"loto_201911.csv", 49, 740, 20191104, 20240724},
        {"variants/nouveau_loto_2012_yyyymmdd.csv", 25, 544, 20081006, 20120326},
        {"variants/loto_201911_2020_48cols.csv", 48, 149, 20191104, 20201014},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto read = ReadOperatorArchiveFile(Archive2008(c.file));
        ASSERT_TRUE(read) << static_cast<int>(read.error().kind) << " line " << read.error().line;
        EXPECT_EQ(read->game, LotoGame::Game2008);
        EXPECT_EQ(read->columns, c.columns);
        ASSERT_EQ(static_cast<int>(read->draws2008.size()), c.draws);
        EXPECT_EQ(read->draws2008.back().draw.day, c.oldest);  // newest first in the archive
        EXPECT_EQ(read->draws2008.front().draw.day, c.newest);
        // Days are numbers written YYYYMMDD, so < compares dates: 20170304 still has 6 ranks,
        // 20170306 has 9.
        for (const FullDraw2008& d : read->draws2008)
            EXPECT_EQ(d.prizes.ranks.size(), d.draw.day < 20170306 ? 6u : 9u) << d.draw.day;
    }

    // 06/10/2008, "LUNDI   ": 19 33 41 24 27 + 9; ranks 1 and 2 unwon, rank 3 592 x 1617,6.
    auto first = ReadOperatorArchiveFile(Archive2008("nouveau_loto.csv"));
    const FullDraw2008* d = DrawOfDay(*first, 20081006);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->draw.id, 2008081u);
    // In the order drawn, not in the ascending order of the combination column, 19-24-27-33-41.
    EXPECT_EQ((std::array<int, 5>{d->draw.numbers[0], d->draw.numbers[1], d->draw.numbers[2],
                                  d->draw.numbers[3], d->draw.numbers[4]}),
              (std::array<int, 5>{19, 33, 41, 24, 27}));
    EXPECT_EQ(d->draw.chance, 9);
    EXPECT_FALSE(d->draw.hasSecond);
    // ranks[0] is rank 1. An unwon rank has nullopt as its payout, which keeps it apart from an
    // amount of 0.
    EXPECT_EQ(d->prizes.ranks[0], (RankPrize{0, std::nullopt}));
    // Payouts are in cents: 1617,6 becomes 161760, and the plain 2 of rank 6 becomes 200.
    EXPECT_EQ(d->prizes.ranks[2], (RankPrize{592, 161760}));
    EXPECT_EQ(d->prizes.ranks[5], (RankPrize{471642, 200}));

    // 24/07/2024, an 8-digit id and "Jokerplus indisponible": rank 1 won once (22,000,000 EUR),
    // rank 2 73969,4; the second draw 13 15 19 43 45, its rank 1 unwon (144938 on offer).
    auto last = ReadOperatorArchiveFile(Archive2008("loto_201911.csv"));
    d = DrawOfDay(*last, 20240724);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->draw.id, 20244089u);
    // 22,000,000 EUR are 2,200,000,000 cents, above the 2,147,483,647 of a signed 32-bit integer,
    // so the payout needs a wider type.
    EXPECT_EQ(d->prizes.ranks[0], (RankPrize{1, 2200000000}));
    EXPECT_EQ(d->prizes.ranks[1], (RankPrize{3, 7396940}));
    ASSERT_TRUE(d->draw.hasSecond);
    EXPECT_EQ(d->draw.second[0], 13);
    EXPECT_EQ(d->draw.second[4], 45);
    // The count of winners decides: rank 1 has none, so its payout is nullopt although an amount
    // stands in the archive.
    EXPECT_EQ(d->prizes.secondRanks,
              (RankList<4>{{0, std::nullopt}, {288, 49400}, {12379, 2950}, {184289, 300}}));
    // This archive mixes two lengths of id. The year stands in front in both, so finding it
    // depends on the length: a seven-digit id has three digits after it, 20244089 has four.
    int sevenDigits = 0;
    for (const FullDraw2008& x : last->draws2008)
        if (x.draw.id < 10000000u) {
            ++sevenDigits;
            EXPECT_EQ(x.draw.Year(), 2023);
        }
    EXPECT_EQ(sevenDigits, 21);
}

// The shipped history is the program's own import of the four archives, and the two older
// copies add nothing and contradict nothing.
TEST(ArchiveImport, ShippedHistoryIsTheMergeOfTheFourArchives) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    const std::string shipped = ReadAll(std::string(TIRELUNE_SOURCE_DIR) + "/data/loto2008");
    // Given out of date order, the newest archive first and the oldest second, so the order of the
    // draws has to come from the merge and not from the caller.
    const std::vector<std::string> four = {Archive2008("loto_201911.csv"), Archive2008("nouveau_loto.csv"),
                                           Archive2008("loto2017.csv"), Archive2008("loto_201902.csv")};
    auto merged = ImportOperatorArchives(four, env.dir.File("loto2008"));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->game, LotoGame::Game2008);
    // The plain sum of the four counts, as no day is found in two of these archives.
    EXPECT_EQ(merged->draws, 2474);
    EXPECT_EQ(merged->repeated, 0);
    EXPECT_EQ(env.dir.Read("loto2008"), shipped);

    std::vector<std::string> all = four;
    all.push_back(Archive2008("variants/nouveau_loto_2012_yyyymmdd.csv"));
    all.push_back(Archive2008("variants/loto_201911_2020_48cols.csv"));
    merged = ImportOperatorArchives(all, env.dir.File("all"));
    ASSERT_TRUE(merged);
    // All draws of the two copies are found again, 544 and 149, so 693 count as repeated and the
    // written file keeps the same bytes.
    EXPECT_EQ(merged->repeated, 544 + 149);
    EXPECT_EQ(env.dir.Read("all"), shipped);

    // The 6/49 archive goes through the same import to the 6/49 history that ships.
    merged = ImportOperatorArchives({FixturePath("operator1976/loto_1976_2008.csv")}, env.dir.File("loto"));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->game, LotoGame::Game1976);
    EXPECT_EQ(env.dir.Read("loto"), ReadAll(RealHistoryPath()));
}

namespace {

// The 25-column layout in miniature, newest first, a trailing ";" on every line.
const std::string kHeader25 =
    "annee_numero_de_tirage;jour_de_tirage;date_de_tirage;date_de_forclusion;boule_1;boule_2;boule_3;boule_4;"
    "boule_5;numero_chance;combinaison_gagnante_en_ordre_croissant;nombre_de_gagnant_au_rang1;rapport_du_"
    "rang1;"
    "nombre_de_gagnant_au_rang2;rapport_du_rang2;nombre_de_gagnant_au_rang3;rapport_du_rang3;"
    "nombre_de_gagnant_au_rang4;rapport_du_rang4;nombre_de_gagnant_au_rang5;rapport_du_rang5;"
    "nombre_de_gagnant_au_rang6;rapport_du_rang6;numero_jokerplus;devise;\n";
// The row has 25 fields, and the ";" at its end closes the last one without opening a 26th.
// Counted from 1, the date is column 3, the five numbers are columns 5 to 9, the chance number is
// column 10, and winners and payout of rank 3 are columns 16 and 17. The fault cases below expect
// these places.
const std::string kOct8 =
    "2008082;MERCREDI;08/10/2008;08/12/2008;24;48;32;41;22;1;22-24-32-41-48+1;0;0;1;388050;417;1822,6;22589;"
    "15;376622;6,4;606599;2;1 234 567;eur;\n";
const std::string kOct6 =
    "2008081;LUNDI   ;06/10/2008;06/12/2008;19;33;41;24;27;9;19-24-27-33-41+9;0;0;0;0;592;1617,6;24510;10,7;"
    "353526;5,3;471642;2;4 674 648;eur;\n";
// The same draw of 08/10/2008 in the other layout's way: YYYYMMDD, no trailing ";".
std::string WithoutTrailing(std::string text) {
    // Each hit loses its ";" and leaves the "\n" at i, so the search goes on from i without a
    // step: "2;eur;\n" becomes "2;eur\n". Separators inside a row have no "\n" after them and
    // stay.
    for (std::size_t i = 0; (i = text.find(";\n", i)) != std::string::npos;) text.erase(i, 1);
    return text;
}

struct MergeCase {
    const char* name;
    std::vector<std::string> archives;  // a.csv, b.csv, ...
    bool ok;
    int draws;
    int repeated;
    ArchiveError::Kind kind;
    std::string file;
    int line, column;
    std::string value;
};

}  // namespace

TEST(ArchiveImport, MergesAndRefusesWithTheCause) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    const std::string h = kHeader25;
    std::string octEightYmd = WithoutTrailing(kOct8);
    octEightYmd.replace(octEightYmd.find("08/10/2008"), 10, "20081008");
    // The shortest archive of the other game, a header and one draw. It reads without fault by
    // itself, so the refusal comes from the merge.
    const std::string kLoto1976 =
        "annee_numero_de_tirage;1er_ou_2eme_tirage;date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;"
        "boule_6;boule_complementaire\n1976001;1;19760519;1;2;3;4;5;6;7\n";
    // Works on a copy of the row and changes the first match only. The text must occur in the row,
    // or replace throws std::out_of_range. The ";" around a value pin the field: a bare 9 would
    // first be found inside 19.
    auto changed = [](std::string row, const std::string& from, const std::string& to) {
        return row.replace(row.find(from), from.size(), to);
    };
    using K = ArchiveError::Kind;
    const MergeCase cases[] = {
        {"two archives merge by date", {h + kOct8, h + kOct6}, true, 2, 0, K::NoDraw, "", 0, 0, ""},
        {"a draw given twice alike is kept once",
         {h + kOct8 + kOct6, h + kOct6},
         true,
         2,
         1,
         K::NoDraw,
         "",
         0,
         0,
         ""},
        {"the same draw in the other writing agrees",
         {h + kOct8, WithoutTrailing(h) + octEightYmd},
         true,
         1,
         1,
         K::NoDraw,
         "",
         0,
         0,
         ""},
        {"a draw given twice differently",
         {h + kOct8 + kOct6, h + changed(kOct6, ";27;9;", ";27;8;")},
         false,
         0,
         0,
         K::Conflict,
         "b.csv",
         2,
         0,
         ""},
        {"payouts that differ are a conflict too",
         {h + kOct8 + kOct6, h + changed(kOct6, "1617,6", "1617,7")},
         false,
         0,
         0,
         K::Conflict,
         "b.csv",
         2,
         0,
         ""},
        {"an archive of the other game",
         {h + kOct6, kLoto1976},
         false,
         0,
         0,
         K::OtherGame,
         "b.csv",
         1,
         0,
         ""},
        {"an unknown header",
         {"date;a;b\n1;2;3\n"},
         false,
         0,
         0,
         K::UnknownHeader,
         "a.csv",
         1,
         0,
         "date;a;b"},
        {"an empty file", {""}, false, 0, 0, K::Empty, "a.csv", 0, 0, ""},
        {"a number out of range",
         {h + kOct8 + changed(kOct6, ";41;24;", ";50;24;")},
         false,
         0,
         0,
         K::BadNumber,
         "a.csv",
         3,
         7,
         "50"},
        {"a chance number of 11",
         {h + changed(kOct6, ";27;9;", ";27;11;")},
         false,
         0,
         0,
         K::BadNumber,
         "a.csv",
         2,
         10,
         "11"},
        {"a number twice",
         {h + changed(kOct6, ";41;24;", ";41;41;")},
         false,
         0,
         0,
         K::NumberTwice,
         "a.csv",
         2,
         8,
         "41"},
        {"no such day",
         {h + changed(kOct6, "06/10/2008", "31/09/2008")},
         false,
         0,
         0,
         K::BadDate,
         "a.csv",
         2,
         3,
         "31/09/2008"},
        {"a day before the game",
         {h + changed(kOct6, "06/10/2008", "04/10/2008")},
         false,
         0,
         0,
         K::BadDate,
         "a.csv",
         2,
         3,
         "04/10/2008"},
        {"6 ranks after 06/03/2017",
         {h + changed(kOct6, "06/10/2008", "08/03/2017")},
         false,
         0,
         0,
         K::DateOutOfLayout,
         "a.csv",
         2,
         3,
         "08/03/2017"},
        {"a payout that is no amount",
         {h + changed(kOct6, "1617,6", "1617,65,")},
         false,
         0,
         0,
         K::BadFigure,
         "a.csv",
         2,
         17,
         "1617,65,"},
        {"a payout with three decimals",
         {h + changed(kOct6, "1617,6", "1617,655")},
         false,
         0,
         0,
         K::BadFigure,
         "a.csv",
         2,
         17,
         "1617,655"},
        {"a winners count with a letter",
         {h + changed(kOct6, ";592;", ";59x;")},
         false,
         0,
         0,
         K::BadFigure,
         "a.csv",
         2,
         16,
         "59x"},
        {"an id of 6 digits",
         {h + changed(kOct6, "2008081", "208081")},
         false,
         0,
         0,
         K::BadId,
         "a.csv",
         2,
         1,
         "208081"},
        {"a row cut short",
         {h + "2008081;LUNDI   ;06/10/2008;06/12/2008;19;33\n"},
         false,
         0,
         0,
         K::FieldCount,
         "a.csv",
         2,
         0,
         "6"},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OperatorArchive> archives;
        std::optional<ArchiveError> failed;
        // Stops at the first archive that can't be read, so its fault is the one reported and no
        // merge is tried on a part of the archives.
        for (std::size_t i = 0; i < c.archives.size() && !failed; ++i) {
            auto read = ReadOperatorArchive(c.archives[i], std::string(1, char('a' + i)) + ".csv");
            if (read)
                archives.push_back(std::move(*read));
            else
                failed = read.error();
        }
        if (!failed) {
            auto merged = MergeArchives(archives);
            if (merged) {
                EXPECT_TRUE(c.ok);
                EXPECT_EQ(merged->draws, c.draws);
                EXPECT_EQ(merged->repeated, c.repeated);
                continue;
            }
            failed = merged.error();
        }
        ASSERT_FALSE(c.ok) << "refused: kind " << static_cast<int>(failed->kind);
        EXPECT_EQ(failed->kind, c.kind);
        EXPECT_EQ(failed->file, c.file);
        EXPECT_EQ(failed->line, c.line);
        EXPECT_EQ(failed->column, c.column);
        EXPECT_EQ(failed->value, c.value);
        if (c.kind == K::Conflict) {
            EXPECT_EQ(failed->otherFile, "a.csv");
            EXPECT_EQ(failed->otherLine, 3);
        }
    }
}

// Only regular files of a bounded size are read: a FIFO would block the import.
TEST(ArchiveImport, OnlyRegularFilesOfAnArchivesSize) {
    TestServices env;
    const std::string fifo = env.dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = env.dir.File("big.csv");
    {
        std::ofstream out(big, std::ios::binary);
        // The one byte put at offset kLargestArchive makes the file one byte longer than that
        // limit, without writing what lies before it. The block then closes the stream, so the
        // size is in place before the file is read.
        out.seekp(static_cast<std::streamoff>(kLargestArchive));
        out.put('\n');
    }
    const struct {
        std::string path;
        FileFault fault;
    } cases[] = {{fifo, FileFault::Fifo},
                 {env.dir.path(), FileFault::Directory},
                 {big, FileFault::TooLarge},
                 {env.dir.File("none.csv"), FileFault::CannotOpen}};
    for (const auto& c : cases) {
        auto read = ReadOperatorArchiveFile(c.path);
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error().kind, ArchiveError::Kind::File) << c.path;
        EXPECT_EQ(read.error().fileError.fault, c.fault) << c.path;
    }
}

TEST(ArchiveImport, OneGameAskedRefusesTheOther) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    auto archive = ReadOperatorArchive(kHeader25 + kOct6, "a.csv");
    ASSERT_TRUE(archive);
    const LotoGame wanted = LotoGame::Game1976;
    auto merged = MergeArchives({*archive}, &wanted);
    ASSERT_FALSE(merged);
    EXPECT_EQ(merged.error().kind, ArchiveError::Kind::OtherGame);
    EXPECT_EQ(merged.error().game, LotoGame::Game2008);
    // Nothing written on a refusal.
    auto imported =
        ImportOperatorArchives({env.dir.Write("a.csv", kHeader25 + kOct6 + "x;y\n")}, env.dir.File("out"));
    // A good draw comes first, then "x;y" with 2 fields instead of 25: the import fails as a whole
    // and does not write the draw it had read.
    EXPECT_FALSE(imported);
    EXPECT_FALSE(std::filesystem::exists(env.dir.File("out")));
}

// One writer at a time: the import waits for the history's lock and keeps the file it replaces.
TEST(ArchiveImport, WritesUnderTheLockAndKeepsThePrevious) {
    TestServices env;
    env.clock.now = NoonOf(2026, 12, 25);
    const std::string out = env.dir.File("loto2008");
    ASSERT_TRUE(ImportOperatorArchives({Archive2008("loto2017.csv")}, out));
    const std::string first = env.dir.Read("loto2008");

    // The lock goes with the history's path, and a holder in this same process is enough to keep
    // the import out.
    CHistoryLock other(out);
    ASSERT_TRUE(other.TryLock().value());
    LockWait noWait;
    noWait.seconds = 0;
    auto busy = ImportOperatorArchives({Archive2008("loto_201902.csv")}, out, nullptr, noWait);
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().kind, ArchiveError::Kind::File);
    EXPECT_EQ(busy.error().fileError.fault, FileFault::Busy);
    EXPECT_EQ(env.dir.Read("loto2008"), first);
    other.Unlock();

    ASSERT_TRUE(ImportOperatorArchives({Archive2008("loto_201902.csv")}, out, nullptr, noWait));
    // The second archive shares no day with the first, so the file must differ, and the replaced
    // bytes are found whole in the .bak.
    EXPECT_NE(env.dir.Read("loto2008"), first);
    EXPECT_EQ(env.dir.Read("loto2008.bak"), first);
}
