// The operator's zip archives, their fetch over HTTPS from a real server on 127.0.0.1 and the
// update of the history from them, through the core and through the companion.
#include <algorithm>
#include <filesystem>

#include "core/update/import.h"
#include "core/update/operator_archive.h"
#include "core/update/web_fetch.h"
#include "core/update/web_update.h"
#include "support/https_server.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A failure in a line, for the test's own messages (the words for them are the companion's and
// the window's, tested with them).
std::string Describe(const ArchiveFileError& e) {
    return "archive kind " + std::to_string(static_cast<int>(e.kind)) + " of \"" + e.file + "\", member \"" +
           e.member + "\": " + e.detail;
}
std::string Describe(const FetchError& e) {
    return "fetch kind " + std::to_string(static_cast<int>(e.kind)) + " of \"" + e.url + "\", status " +
           std::to_string(e.status) + ", curl " + std::to_string(e.curlCode) + ": " + e.detail;
}
std::string Describe(const UpdateError& e) {
    // Both nested errors and the file fault are printed whatever the kind, so a message can also
    // hold parts that played no role in the failure.
    return "update kind " + std::to_string(static_cast<int>(e.kind)) + "; " + Describe(e.fetch) + "; " +
           Describe(e.archive) + "; file \"" + e.file.fileName + "\" fault " +
           std::to_string(static_cast<int>(e.file.fault)) + "; " + e.detail;
}

// A 6/49 archive in the operator's layout, newest draw first, and the history it gives.
const std::string kHeader =
    "annee_numero_de_tirage;date_de_tirage;1er_ou_2eme_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;"
    "boule_6;boule_complementaire;devise\n";
// A second draw on the day of the newest one in kRows. Date alone cannot tell that it is new; the
// draw's rank within the day, 2 after 1, has to count as well.
const std::string kNewRow = "2000054;20000708;2;1;2;3;4;5;6;41;eur\n";
const std::string kRows =
    "2000053;20000708;1;3;8;17;22;30;49;9;eur\n"
    "2000052;20000705;1;10;26;42;1;4;14;31;eur\n"
    "2000051;20000701;1;7;11;12;13;44;45;2;eur\n";
// Oldest first, the reverse of the archive. The row 2000053;20000708;1;3;8;17;22;30;49;9;eur
// becomes 2000XXX;20000708;1;3;8;17;22;30;49;9: the year stays, the rest of the number turns into
// XXX and the currency goes.
const std::string kHistory =
    HistoryText({"2000XXX;20000701;1;7;11;12;13;44;45;2", "2000XXX;20000705;1;10;26;42;1;4;14;31",
                 "2000XXX;20000708;1;3;8;17;22;30;49;9"});
const std::string kNewLine = "2000XXX;20000708;2;1;2;3;4;5;6;41\r\n";
// The draw of 05/07/2000 told otherwise.
const std::string kChangedRows =
    "2000053;20000708;1;3;8;17;22;30;49;9;eur\n"
    "2000052;20000705;1;10;26;42;1;4;15;31;eur\n"
    "2000051;20000701;1;7;11;12;13;44;45;2;eur\n";

std::string CurrentArchive() {
    return FixturePath("operator2008/loto_201911.csv");
}

// The archives the server offers, made once per test in its folder.
struct Site {
    TempDir root;
    // Must stay declared after root: members are built in the order of their declaration, and the
    // server needs the folder's path. It is also destroyed first, while the folder still exists.
    HttpsServer server{root.path()};

    Site() {
        root.Write("rows.csv", kHeader + kRows);
        root.Write("new.csv", kHeader + kNewRow + kRows);
        root.Write("changed.csv", kHeader + kNewRow + kChangedRows);
        // Each argument is a member's name and its content: =@ takes the content of a file, =#
        // makes that many bytes, and a bare = takes the text itself.
        const auto zip = [&](const std::string& name, std::vector<std::string> arguments) {
            EXPECT_TRUE(MakeZip(root.File(name), arguments)) << name;
        };
        zip("loto_201911.zip", {"loto_201911.csv=@" + CurrentArchive()});
        zip("rows.zip", {"loto.csv=@" + root.File("rows.csv")});
        zip("new.zip", {"loto.csv=@" + root.File("new.csv")});
        zip("changed.zip", {"loto.csv=@" + root.File("changed.csv")});
        // 100,000,000 bytes are well over the limit of 64 MiB, which is 67,108,864.
        zip("bomb.zip", {"loto.csv=#100000000"});
        zip("escape.zip", {"../loto.csv=@" + root.File("new.csv")});
        std::string corrupt = ReadFile(root.File("new.zip"));
        // A zip's local header takes 30 bytes and the name loto.csv 8 more, so without an extra
        // field the data begins at 38. Changing offsets 40 to 59 damages the data and leaves the
        // header readable. XOR with a value other than zero changes every byte it touches.
        for (std::size_t i = 40; i < 60; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
        root.Write("corrupt.zip", corrupt);
    }
    std::string Url(const std::string& path) const { return server.Url(path); }
};

// Settings that accept the test server's certificate and give up within seconds. UpdateFromWeb and
// CWebUpdate take their address from archiveUrl; FetchArchive gets it as an argument of its own,
// so its tests can pass an empty one here.
WebSettings Trusted(const std::string& url) {
    WebSettings settings;
    settings.archiveUrl = url;
    settings.caFile = TlsCertificate().caFile;
    settings.connectTimeout = 5;
    settings.lowSpeedSeconds = 2;
    settings.maxSeconds = 20;
    return settings;
}

}  // namespace

// Every way a zip may hold more than the one CSV text is refused before anything is written.
TEST(ZipArchive, RefusedWithTheirCauseAndNothingWritten) {
    REQUIRE_HTTPS_SERVER();
    TestServices env;
    const std::string csv = env.dir.Write("a.csv", kHeader + kRows);
    using Kind = ArchiveFileError::Kind;
    struct Case {
        const char* what;
        std::vector<std::string> zip;
        Kind kind;
    };
    // The limit holds for the sum of the members, not only for the CSV: two of 40,000,000 bytes
    // each pass alone but make 80,000,000 together. It must also be counted on the bytes that come
    // out, as a member of 70,000,000 may declare 10. A lie about a size below the limit is
    // reported as corruption instead. The pair a.csv and b.CSV shows that the extension is matched
    // without regard to case.
    const std::vector<Case> cases = {
        {"a member that expands beyond 64 MiB", {"loto.csv=#70000000"}, Kind::MemberTooLarge},
        {"a bomb that declares 10 bytes", {"--lie-size", "loto.csv=#70000000"}, Kind::MemberTooLarge},
        {"a declared size that lies", {"--lie-size", "loto.csv=@" + csv}, Kind::Corrupt},
        {"members that expand beyond 64 MiB together",
         {"a.txt=#40000000", "loto.csv=#40000000"},
         Kind::MemberTooLarge},
        {"a member that climbs out", {"../loto.csv=@" + csv}, Kind::PathInName},
        {"an absolute member", {"/tmp/loto.csv=@" + csv}, Kind::PathInName},
        {"a member in a folder", {"loto/loto.csv=@" + csv}, Kind::PathInName},
        {"two CSV members", {"a.csv=@" + csv, "b.CSV=@" + csv}, Kind::SeveralCsv},
        {"an encrypted member", {"--encrypted", "loto.csv=@" + csv}, Kind::Encrypted},
        {"no CSV member", {"lisez-moi.txt=bonjour"}, Kind::NoCsv},
    };
    // One output serves all the cases, and its odd content makes any write to it visible.
    const std::string output = env.dir.Write("loto", "kept\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string zip = env.dir.File("case.zip");
        ASSERT_TRUE(MakeZip(zip, c.zip));
        ImportResult r = ImportOperatorArchive(kLoto1976, zip, output);
        ASSERT_FALSE(r);
        // Stops here on another kind of failure, as the archive's own error is what the next check
        // reads.
        ASSERT_EQ(r.error().kind, ImportFailure::Archive);
        EXPECT_EQ(r.error().archive.kind, c.kind) << Describe(r.error().archive);
        EXPECT_EQ(ReadFile(output), "kept\r\n");
    }

    // Damaged: bytes of the compressed data changed, or the archive cut in half.
    ASSERT_TRUE(MakeZip(env.dir.File("good.zip"), {"loto.csv=@" + csv}));
    std::string bytes = ReadFile(env.dir.File("good.zip"));
    std::string flipped = bytes;
    for (std::size_t i = 40; i < 60; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    // The half archive loses its end, where a zip keeps its central directory, so it fails in
    // another way than the flipped bytes do. Both must come out as the same kind.
    for (const std::string& damaged : {flipped, bytes.substr(0, bytes.size() / 2)}) {
        ImportResult r = ImportOperatorArchive(kLoto1976, env.dir.Write("damaged.zip", damaged), output);
        ASSERT_FALSE(r);
        ASSERT_EQ(r.error().kind, ImportFailure::Archive);
        EXPECT_EQ(r.error().archive.kind, Kind::Corrupt);
        EXPECT_EQ(ReadFile(output), "kept\r\n");
    }
}

TEST(ZipArchive, ImportsAsItsCsvThroughTheWindowsImportAndTheCompanion) {
    REQUIRE_HTTPS_SERVER();
    TestServices env;
    const std::string csv = env.dir.Write("archive.csv", kHeader + kRows);
    // The text file beside the CSV must be passed over: an archive may hold other members as long
    // as just one is a CSV.
    ASSERT_TRUE(MakeZip(env.dir.File("archive.zip"), {"lisez-moi.txt=bonjour", "archive.csv=@" + csv}));
    ImportResult r = ImportOperatorArchive(kLoto1976, env.dir.File("archive.zip"), env.dir.File("loto"));
    ASSERT_TRUE(r);
    EXPECT_EQ(env.dir.Read("loto"), kHistory);

    // SOURCE names the history that the companion writes, so its result lands in mine and not in
    // loto, which the direct import above has already filled.
    const std::string profile = env.dir.Write("tirelune.ini", "[GENERAL]\r\nSOURCE=mine\r\n");
    ProcessResult run = RunCli({"--profile", profile, "import", "archive.zip"}, {}, env.dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(env.dir.Read("mine"), kHistory);
    ASSERT_TRUE(MakeZip(env.dir.File("escape.zip"), {"../archive.csv=@" + csv}));
    run = RunCli({"--profile", profile, "import", "escape.zip"}, {}, env.dir.path());
    EXPECT_EQ(run.exitCode, 1);
    // The whole error output is compared, so an added line or a change of wording fails the test.
    EXPECT_EQ(
        run.err,
        "tirelune-cli import: escape.zip: member name \"../archive.csv\" holds a path; nothing written\n");
}

TEST(ZipArchive, TheOperatorsZippedArchiveGivesTheRealHistory) {
    REQUIRE_HTTPS_SERVER();
    TestServices env;
    ASSERT_TRUE(MakeZip(env.dir.File("loto.zip"),
                        {"loto_1976_2008.csv=@" + FixturePath("operator1976/loto_1976_2008.csv")}));
    ImportResult r = ImportOperatorArchive(kLoto1976, env.dir.File("loto.zip"), env.dir.File("loto"));
    ASSERT_TRUE(r);
    // On success the result holds the number of draws imported.
    EXPECT_EQ(*r, 4858);
    EXPECT_TRUE(env.dir.Read("loto") == ReadFile(RealHistoryPath())) << "not the history file, byte for byte";
}

TEST(WebFetch, TheOperatorsArchiveOverVerifiedTls) {
    REQUIRE_HTTPS_SERVER();
    Site site;
    ASSERT_TRUE(site.server.Started());
    DownloadProgress progress;
    Result<std::string, FetchError> fetched =
        FetchArchive(site.Url("loto_201911.zip"), Trusted(site.Url("loto_201911.zip")), &progress);
    ASSERT_TRUE(fetched) << Describe(fetched.error());
    // Progress counts the bytes of the zip as received, not those of the CSV it expands to.
    EXPECT_EQ(progress.received.load(), static_cast<long long>(fetched->size()));
    Result<std::string, ArchiveFileError> csv = CsvFromZip(*fetched, "loto_201911.zip");
    ASSERT_TRUE(csv) << Describe(csv.error());
    EXPECT_TRUE(*csv == ReadFile(CurrentArchive())) << "not the operator's CSV, byte for byte";

    // A redirect to HTTPS is followed.
    fetched = FetchArchive(site.Url("redirect/loto_201911.zip"), Trusted({}));
    EXPECT_TRUE(fetched);
}

TEST(WebFetch, EachFailureIsTyped) {
    REQUIRE_HTTPS_SERVER();
    Site site;
    ASSERT_TRUE(site.server.Started());
    using Kind = FetchError::Kind;
    struct Case {
        const char* what;
        std::string url;
        WebSettings settings;
        Kind kind;
        // What AddressMayHaveMoved must answer. A 404 or a page in place of a zip suggests that
        // the archive now lives elsewhere; a failed certificate, a refused connection or a limit
        // reached says nothing about that.
        bool moved;
    };
    // Without an authority file the system's own authorities decide, and they do not know the
    // test's certificate. A file that is named but unreadable must give its own error and not fall
    // back on them.
    WebSettings untrusted = Trusted({});
    untrusted.caFile.clear();
    WebSettings unreadableCa = Trusted({});
    unreadableCa.caFile = "/nonexistent/ca.pem";
    WebSettings small = Trusted({});
    small.maxBytes = 1000;
    // Two limits are tested on the same slow path, so each setting has to keep the other limit out
    // of the way. Here the speed limit acts after 1 second, long before the 20 seconds allowed in
    // all.
    WebSettings slow = Trusted({});
    slow.lowSpeedSeconds = 1;
    // The speed floor of 1 byte a second lies below what the path sends, so the transfer is never
    // too slow and the total of 2 seconds ends it.
    WebSettings tooLong = Trusted({});
    tooLong.lowSpeedBytes = 1;  // the slow path sends two bytes a second
    tooLong.maxSeconds = 2;
    const std::vector<Case> cases = {
        {"the system's authorities do not know the test's", site.Url("rows.zip"), untrusted, Kind::TlsFailed,
         false},
        {"an authority file that cannot be read", site.Url("rows.zip"), unreadableCa, Kind::CaFileUnreadable,
         false},
        {"a 404", site.Url("loto_202501.zip"), Trusted({}), Kind::HttpStatus, true},
        {"a redirect to an HTML page", site.Url("page"), Trusted({}), Kind::NotZip, true},
        {"a redirect to plain HTTP", site.Url("to-http/rows.zip"), Trusted({}), Kind::InsecureRedirect,
         false},
        {"a plain HTTP address", "http://" + site.server.Host() + "/rows.zip", Trusted({}), Kind::BadAddress,
         false},
        {"a file over the size cap", site.Url("loto_201911.zip"), small, Kind::TooLarge, false},
        {"a trickle", site.Url("slow"), slow, Kind::TooSlow, false},
        {"a fetch over its time limit", site.Url("slow"), tooLong, Kind::TooLong, false},
        {"nobody listening", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/rows.zip", Trusted({}),
         Kind::ConnectionRefused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<std::string, FetchError> fetched = FetchArchive(c.url, c.settings);
        ASSERT_FALSE(fetched);
        EXPECT_EQ(fetched.error().kind, c.kind) << Describe(fetched.error());
        EXPECT_EQ(AddressMayHaveMoved(fetched.error()), c.moved);
        // The error names the address asked for, even after a redirect, since that is the one the
        // user can correct in the settings.
        EXPECT_EQ(fetched.error().url, c.url);
        // For a refused redirect the detail carries the target, which the address asked for does
        // not reveal.
        if (c.kind == Kind::InsecureRedirect) {
            EXPECT_EQ(fetched.error().detail, "http://" + site.server.Host() + "/rows.zip");
        }
    }
}

TEST(WebFetch, CancelledFromAnotherThreadsFlag) {
    REQUIRE_HTTPS_SERVER();
    Site site;
    DownloadProgress progress;
    // Raised before the fetch starts, so the outcome does not depend on timing. The slow path
    // would otherwise end with an error of its own, which the check on the kind tells apart.
    progress.cancel = true;
    Result<std::string, FetchError> fetched = FetchArchive(site.Url("slow"), Trusted({}), &progress);
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.error().kind, FetchError::Kind::Cancelled);
}

// The history extended only by the draws after its newest one; its past rewritten only when
// asked; the file replaced kept as .bak.
TEST(WebUpdate, AddsOnlyNewDrawsAndKeepsThePast) {
    REQUIRE_HTTPS_SERVER();
    Site site;
    TestServices env;
    const std::string target = env.dir.Write("loto", kHistory);
    const ArchiveGame game = Loto1976Archive(2024);

    // The last argument says whether known draws may be rewritten, as in Commit. The archive and
    // the file hold the same three draws here, so there is nothing to do, and the missing .bak
    // shows that no replacement took place.
    Result<UpdateSummary, UpdateError> r = UpdateFromWeb(game, Trusted(site.Url("rows.zip")), target, false);
    ASSERT_TRUE(r) << Describe(r.error());
    EXPECT_TRUE(r->UpToDate());
    EXPECT_FALSE(r->written);
    EXPECT_EQ(r->newestDate, "08/07/2000");
    EXPECT_FALSE(fs::exists(target + ".bak"));

    r = UpdateFromWeb(game, Trusted(site.Url("new.zip")), target, false);
    ASSERT_TRUE(r) << Describe(r.error());
    // Three known draws and one new make 4. The newest date stays 08/07/2000 because the new draw
    // is the second of that day.
    EXPECT_EQ(r->added, 1);
    EXPECT_EQ(r->total, 4);
    EXPECT_EQ(r->newestDate, "08/07/2000");
    // The old text is kept byte for byte and the new line follows it.
    EXPECT_EQ(ReadFile(target), kHistory + kNewLine);
    EXPECT_EQ(ReadFile(target + ".bak"), kHistory);

    // The archive tells the draw of 05/07/2000 otherwise: refused, then taken when asked for.
    WriteFile(target, kHistory);
    // Prepare fetches and compares, and Commit writes. Between the two a caller can show the
    // differences and ask whether the past may be rewritten.
    CWebUpdate update(game, Trusted(site.Url("changed.zip")), target);
    r = update.Prepare();
    ASSERT_TRUE(r) << Describe(r.error());
    // Only the draw told otherwise counts as differing; the new draw in the same archive does not.
    // The two lines below it differ in the sixth ball, 14 against 15.
    EXPECT_EQ(r->differing, 1);
    EXPECT_EQ(r->firstDate, "05/07/2000");
    EXPECT_EQ(r->firstKnown, "2000XXX;20000705;1;10;26;42;1;4;14;31");
    EXPECT_EQ(r->firstReceived, "2000XXX;20000705;1;10;26;42;1;4;15;31");
    r = update.Commit(false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, UpdateError::Kind::PastChanged);
    EXPECT_EQ(ReadFile(target), kHistory);
    // The refusal leaves the prepared update usable, so the same object can be committed again
    // with consent and without another Prepare.
    r = update.Commit(true);
    ASSERT_TRUE(r) << Describe(r.error());
    // One commit both rewrites the draw of 05/07/2000 and adds the new one, so four lines result
    // from three.
    EXPECT_EQ(ReadFile(target),
              HistoryText({"2000XXX;20000701;1;7;11;12;13;44;45;2", "2000XXX;20000705;1;10;26;42;1;4;15;31",
                           "2000XXX;20000708;1;3;8;17;22;30;49;9", "2000XXX;20000708;2;1;2;3;4;5;6;41"}));
    EXPECT_EQ(ReadFile(target + ".bak"), kHistory);

    // Older draws than the archive's first stay as they are; a draw the archive lacks within
    // its span is a changed past.
    const std::string older = "1999XXX;19991229;1;1;2;3;4;5;6;7";
    // The archive spans 01/07/2000 to 08/07/2000. The draw of 1999 lies before it and is not
    // compared; that of 03/07/2000 lies inside, and the archive does not have it.
    WriteFile(target,
              HistoryText({older, "2000XXX;20000701;1;7;11;12;13;44;45;2", "2000XXX;20000703;1;1;2;3;4;5;7;8",
                           "2000XXX;20000705;1;10;26;42;1;4;14;31", "2000XXX;20000708;1;3;8;17;22;30;49;9"}));
    r = CWebUpdate(game, Trusted(site.Url("new.zip")), target).Prepare();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->differing, 1);
    EXPECT_EQ(r->firstDate, "03/07/2000");
    // Empty because the archive has no line for that day, unlike a draw that it tells otherwise.
    EXPECT_EQ(r->firstReceived, "");
    WriteFile(target, HistoryText({older}) + "2000XXX;20000701;1;7;11;12;13;44;45;2");  // no line end
    // The file ends with the draw of 01/07/2000, so three follow: 05/07 and the two of 08/07.
    r = UpdateFromWeb(game, Trusted(site.Url("new.zip")), target, false);
    ASSERT_TRUE(r) << Describe(r.error());
    EXPECT_EQ(r->added, 3);
    // Compares the text up to and including the draw of 1999, which is older than anything in the
    // archive and must survive the update.
    EXPECT_EQ(ReadFile(target).substr(0, HistoryText({older}).size()), HistoryText({older}));
}

TEST(WebUpdate, RefusalsLeaveTheHistoryAsItWas) {
    REQUIRE_HTTPS_SERVER();
    Site site;
    TestServices env;
    const std::string target = env.dir.Write("loto", kHistory);
    const ArchiveGame game = Loto1976Archive(2024);
    using Kind = UpdateError::Kind;
    struct Case {
        const char* what;
        std::string path;
        Kind kind;
        bool moved;
    };
    // The first case is a valid zip of another game, so it passes the fetch and the unpacking and
    // fails only when its rows are read. It still hints at a moved address, while a damaged or
    // refused zip does not.
    const std::vector<Case> cases = {
        {"an archive of another game", "loto_201911.zip", Kind::NotThisGame, true},
        {"a 404", "loto_202501.zip", Kind::Fetch, true},
        {"an HTML page", "page", Kind::Fetch, true},
        {"a redirect to plain HTTP", "to-http/new.zip", Kind::Fetch, false},
        {"a zip bomb", "bomb.zip", Kind::Archive, false},
        {"a member that climbs out", "escape.zip", Kind::Archive, false},
        {"a corrupt zip", "corrupt.zip", Kind::Archive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<UpdateSummary, UpdateError> r = UpdateFromWeb(game, Trusted(site.Url(c.path)), target, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, c.kind) << Describe(r.error());
        EXPECT_EQ(AddressMayHaveMoved(r.error()), c.moved) << Describe(r.error());
        EXPECT_EQ(r.error().url, site.Url(c.path));
        // All the cases share one target, so each also relies on the earlier ones having left it
        // alone. The absent .bak shows that not even the old file was set aside.
        EXPECT_EQ(ReadFile(target), kHistory);
        EXPECT_FALSE(fs::exists(target + ".bak"));
    }

    // A file of another format is not extended.
    WriteFile(target, "NOT A HISTORY\r\n");
    Result<UpdateSummary, UpdateError> r = UpdateFromWeb(game, Trusted(site.Url("new.zip")), target, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, Kind::OtherHistory);

    // A draw typed in while the archive was on its way is not lost.
    WriteFile(target, kHistory);
    // The order matters: the file must change after Prepare has read it and before Commit writes.
    // Commit has to notice that it is no longer the text the comparison was made on, or the draw
    // of 12/07/2000 would be overwritten.
    CWebUpdate update(game, Trusted(site.Url("new.zip")), target);
    ASSERT_TRUE(update.Prepare());
    WriteFile(target, kHistory + "2000XXX;20000712;1;1;2;3;4;5;6;7\r\n");
    r = update.Commit(false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, Kind::ChangedMeanwhile);

    // Another writer holds the history's lock past the wait.
    WriteFile(target, kHistory);
    CWebUpdate waiting(game, Trusted(site.Url("new.zip")), target);
    ASSERT_TRUE(waiting.Prepare());
    // Taken after Prepare, so it is Commit that meets the lock. The object lives to the end of the
    // test, which keeps the lock held while Commit waits.
    CHistoryLock other(target);
    const Result<bool, FileError> held = other.TryLock();
    // Two questions in one: that the attempt raised no file error, and that it got the lock.
    ASSERT_TRUE(held && *held);
    // A wait of 0.2 seconds keeps the test short; the lock is not released in that time, so Commit
    // must give up with Busy.
    LockWait brief;
    brief.seconds = 0.2;
    r = waiting.Commit(false, brief);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, Kind::LocalFile);
    EXPECT_EQ(r.error().file.fault, FileFault::Busy);
    EXPECT_EQ(ReadFile(target), kHistory);
}

// The companion's update of the game since 2008 on the shipped history, from the operator's real
// archive: up to date, then one new draw, a changed past, and the addresses that hold no archive.
TEST(UpdateCommand, TheGameSince2008FromTheRealArchive) {
    REQUIRE_HTTPS_SERVER();
    Site site;
    TempDir dir;
    const std::string shipped = ReadFile(std::string(TIRELUNE_SOURCE_DIR) + "/data/loto2008");
    // One line end per line, less the header. Counting here lets the shipped file grow without a
    // change to the expected messages.
    const long draws = std::count(shipped.begin(), shipped.end(), '\n') - 1;
    std::string archive = ReadFile(CurrentArchive());
    // Replaces the first match only. A missing text fails the test at once; otherwise the archive
    // would go out unchanged and the later checks would mislead.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // A draw of 27/07/2024 before the newest one, as the operator would add it.
    const std::size_t first = archive.find('\n') + 1;
    // The first row with its line end. For a header h and a row a, the text is h, line end, a,
    // line end: first is 2, the next line end is at 3, and the length is 3 + 1 - 2 = 2.
    const std::string newest = archive.substr(first, archive.find('\n', first) + 1 - first);
    // The header, a copy of the newest row with another number, day and dates, then all the old
    // rows. SAMEDI is padded with two spaces to the eight letters of MERCREDI.
    site.root.Write("loto_new.csv", archive.substr(0, first) +
                                        replaced(newest, "20244089;MERCREDI;24/07/2024;23/09/2024;",
                                                 "20244090;SAMEDI  ;27/07/2024;26/09/2024;") +
                                        archive.substr(first));
    // The draw of 22/07/2024 with two winners at rank 2 instead of one.
    site.root.Write("loto_changed.csv",
                    replaced(archive, "22/07/2024;21/09/2024;49;35;25;27;42;9;25-27-35-42-49+9;0;21000000;1;",
                             "22/07/2024;21/09/2024;49;35;25;27;42;9;25-27-35-42-49+9;0;21000000;2;"));
    ASSERT_TRUE(
        MakeZip(site.root.File("loto_new.zip"), {"loto_201911.csv=@" + site.root.File("loto_new.csv")}));
    ASSERT_TRUE(MakeZip(site.root.File("loto_changed.zip"),
                        {"loto_201911.csv=@" + site.root.File("loto_changed.csv")}));
    ASSERT_TRUE(MakeZip(site.root.File("loto_1976.zip"),
                        {"loto_1976_2008.csv=@" + FixturePath("operator1976/loto_1976_2008.csv")}));
    dir.Write("loto2008", shipped);
    // Rewrites the whole profile, so it must be called before each update that needs another
    // address. Without trust the CaFile line is left out, and the test's certificate is unknown to
    // the program.
    auto settings = [&](const std::string& path, bool trusted = true) {
        dir.Write("tirelune.ini", "[WEB]\r\nLotoArchiveUrl=" + site.Url(path) + "\r\n" +
                                      (trusted ? "CaFile=" + TlsCertificate().caFile + "\r\n" : "") +
                                      "LowSpeedSeconds=2\r\nConnectTimeout=5\r\n");
    };
    const auto update = [&](std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--game", "2008", "update"};
        args.insert(args.end(), more.begin(), more.end());
        return RunCliIn(dir, "loto2008", args);
    };

    settings("loto_201911.zip");
    ProcessResult r = update();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "already up to date: " + std::to_string(draws) + " draws, the newest on 24/07/2024\n");
    EXPECT_FALSE(fs::exists(dir.File("loto2008.bak")));

    // The 6/49 game's draws ended in 2008: no update for it.
    r = RunCliIn(dir, "loto2008", {"update"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the 6/49 game ended in 2008"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--game 2008 update"), std::string::npos) << r.err;

    settings("loto_new.zip", false);
    r = update();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("certificate could not be verified"), std::string::npos) << r.err;
    // A failed check of the certificate must stop the update before the history is touched.
    EXPECT_EQ(dir.Read("loto2008"), shipped);

    settings("loto_new.zip");
    r = update();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 draw added, the newest on 27/07/2024; " + std::to_string(draws + 1) + " draws in " +
                         dir.File("loto2008") + " (the previous file kept as " + dir.File("loto2008") +
                         ".bak)\n");
    const std::string added = dir.Read("loto2008");
    // Asserted, since the offsets below make sense only if the old text still stands at the front.
    ASSERT_EQ(added.substr(0, shipped.size()), shipped);
    // The number and the date take nine characters each with their semicolons, 18 in all. The
    // archive's 27/07/2024 is stored as 20240727.
    EXPECT_EQ(added.substr(shipped.size(), 18), "20244090;20240727;");
    EXPECT_EQ(std::count(added.begin() + shipped.size(), added.end(), '\n'), 1);
    EXPECT_EQ(dir.Read("loto2008.bak"), shipped);
    // A second run on the same archive must find the draw it added and not add it twice.
    r = update();
    EXPECT_EQ(r.out,
              "already up to date: " + std::to_string(draws + 1) + " draws, the newest on 27/07/2024\n");

    // Starts again from the shipped file, as the draw added above is not in the changed archive.
    dir.Write("loto2008", shipped);
    settings("loto_changed.zip");
    r = update();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("1 known draw(s) differ in the operator's archive, the first on 22/07/2024"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("--allow-rewrite"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("loto2008"), shipped);
    r = update({"--allow-rewrite"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The expected start is 76 characters long; what follows it is left open.
    EXPECT_EQ(r.out.substr(0, 76),
              "1 known draws rewritten as the archive gives them, the first on 22/07/2024; ");
    EXPECT_EQ(dir.Read("loto2008.bak"), shipped);
    // The whole file is compared with the shipped one after a single change, 1 winner to 2, so a
    // rewrite that touched any other draw would fail here.
    EXPECT_EQ(dir.Read("loto2008"), replaced(shipped, ";0/,1/19296530,53/", ";0/,2/19296530,53/"));

    dir.Write("loto2008", shipped);
    // Three ways to learn that the address is wrong: nothing there, a page instead of a zip, and a
    // sound zip of another game. In each case the user must see the address used, the hint and the
    // setting to change.
    for (const std::string path : {"loto_202501.zip", "page", "loto_1976.zip"}) {
        SCOPED_TRACE(path);
        settings(path);
        r = update();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("\"" + site.Url(path) + "\""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the operator's address may have changed"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("LotoArchiveUrl in section [WEB]"), std::string::npos) << r.err;
        EXPECT_EQ(dir.Read("loto2008"), shipped);
    }

    r = update({"--now"});
    // Exit code 2 marks a command line that is refused, apart from the 1 of an update that failed.
    EXPECT_EQ(r.exitCode, 2);
}
