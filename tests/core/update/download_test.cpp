/*
 * Downloads history files from local FTP servers, well-behaved and hostile, and checks what is
 * left on disk and what the error says. The fixture gives each test a fresh folder to serve and a
 * fresh target folder whose loto holds one old draw. Tests either call DownloadHistoryFile on that
 * file or run the command-line program as a separate process. A new file has to extend the known
 * draws, unless a rewrite is allowed, before it takes the old one's place, and the old one is kept
 * as loto.bak. Other tests need no server: they check settings, host names, target paths and what
 * happens once a password is held.
 */
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "base/replace_file.h"
#include "core/update/download.h"
#include "core/update/password_store.h"
#include "support/ftp_server.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A failed download in a line, for the test's own messages (the window's words for it are tested
// in ui/res/error_words_test.cpp).
std::string Describe(const DownloadResult& r) {
    if (r) return "went through, " + std::to_string(r->bytes) + " bytes";
    const DownloadError& e = r.error();
    return "error " + std::to_string(static_cast<int>(e.kind)) + ", curl " + std::to_string(e.curlCode) +
           ", reply " + std::to_string(e.responseCode) + ", host \"" + e.host + "\", detail \"" + e.detail +
           "\"";
}

// The kind of a failed download as a number the test prints, -1 for one that went through.
int FaultOf(const DownloadResult& r) {
    return r ? -1 : static_cast<int>(r.error().kind);
}
int Kind(DownloadFault fault) {
    return static_cast<int>(fault);
}
// What a failure tells; nothing for a download that went through (FaultOf says so first).
DownloadError ErrorOf(const DownloadResult& r) {
    return r ? DownloadError{} : r.error();
}

// The fields are separated by ";" and the second one is the date. The real history opens with this
// same draw, which is why CommandLine finds 4857 of its 4858 draws differing and not all of them.
const std::string kOldDraw = "1976XXX;19760519;1;31;15;33;27;36;48;34";
const std::string kOldHistory = "TIRAGES\r\n" + kOldDraw + "\r\n";

// Every byte value, CR LF and lone LF among them, over several transfer blocks; after the old
// history's draw, so that it extends it.
std::string BinaryHistory(std::size_t size) {
    // Two draws come first, 19760519 and 20000705; the rest is filler that yields no draw. Byte i
    // of it is i * 7 + i / 256 modulo 256: as 7 is odd, a run of 256 bytes takes all values, and
    // the next run is shifted by one, so i = 0 gives 0 and i = 256 gives 1. The closing CR LF
    // makes the result size + 2 bytes long.
    std::string text = kOldHistory + "2000XXX;20000705;2;3;8;17;22;30;41;9\r\nLF only\n";
    for (std::size_t i = 0; text.size() < size; ++i) text += static_cast<char>((i * 7 + i / 256) & 0xFF);
    return text + "\r\n";
}

// The files of dir, the history's lock file (which stays) left out.
std::set<std::string> Entries(const std::string& dir) {
    // directory_iterator also lists names that begin with a dot, so a temporary file left behind
    // shows up in the set.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != ".loto.lock") names.insert(e.path().filename().string());
    return names;
}

// served is the folder the servers offer, target the one with the user's history, and local the
// path of that history. GoogleTest makes a new object for each test, so nothing written by one
// test reaches the next.
class Download : public ::testing::Test {
protected:
    void SetUp() override { local = target.Write("loto", kOldHistory); }
    // Plain FTP, password in clear: the servers of these tests speak no TLS.
    FtpSettings Settings(const std::string& host, const std::string& password = kFtpPassword) {
        FtpSettings s;
        s.host = host;
        s.user = "loto";
        s.password = password;
        s.tls = FtpTls::Off;
        return s;
    }
    // The user's defaults, with the test's certificate authority trusted.
    FtpSettings TlsSettings(const std::string& host, const std::string& password = kFtpPassword) {
        // Starts from Settings and changes what TLS needs. Without caFile the server's certificate
        // is refused, as the case of the unknown authority shows.
        FtpSettings s = Settings(host, password);
        s.tls = FtpTls::Try;
        s.caFile = TlsCertificate().caFile;
        return s;
    }
    // The old history is still there, byte for byte, and no temporary file is left beside it.
    void ExpectUntouched(const std::string& what) {
        std::string now = ReadFile(local);
        EXPECT_TRUE(now == kOldHistory) << what << ": the old file changed, now " << now.size() << " bytes";
        // Exactly one name is expected, so a refused download must not leave a loto.bak either.
        EXPECT_EQ(Entries(target.path()), std::set<std::string>{"loto"}) << what;
    }
    TempDir served;
    TempDir target;
    std::string local;
};

}  // namespace

TEST_F(Download, ReplacesTheFileByteForByteOverTls) {
    REQUIRE_TLS_FTP_SERVER();
    const std::string remote = BinaryHistory(300 * 1024);
    served.Write("LOTO", remote);
    // Set before the download: the new file and the backup must both show this mode afterwards.
    ASSERT_EQ(::chmod(local.c_str(), 0640), 0);
    FtpServer server(served.path(), {}, true);
    FtpServer plain(served.path(), {"--anonymous"});
    ASSERT_TRUE(server.Started() && plain.Started());

    DownloadResult r = DownloadHistoryFile(kLoto1976, TlsSettings(server.Host()), local);
    ASSERT_TRUE(r) << Describe(r);
    EXPECT_TRUE(r->usedTls);
    EXPECT_EQ(r->bytes, static_cast<long long>(remote.size()));
    EXPECT_EQ(r->draws, 2);
    EXPECT_TRUE(ReadFile(local) == remote) << "the file differs from the server's";
    EXPECT_EQ(fs::status(local).permissions() & fs::perms::all, fs::perms(0640));
    // The replaced file is kept, one generation, with its mode.
    EXPECT_EQ(Entries(target.path()), (std::set<std::string>{"loto", "loto.bak"}));
    EXPECT_EQ(ReadFile(target.File("loto.bak")), kOldHistory);
    EXPECT_EQ(fs::status(target.File("loto.bak")).permissions() & fs::perms::all, fs::perms(0640));

    // Anonymous login with "try" on a server without TLS, into a file that did not exist.
    FtpSettings anonymous = TlsSettings(plain.Host(), "");
    // No user name means an anonymous login. With no password to protect, "try" may go on without
    // TLS.
    anonymous.user.clear();
    r = DownloadHistoryFile(kLoto1976, anonymous, target.File("fresh"));
    ASSERT_TRUE(r) << Describe(r);
    EXPECT_TRUE(ReadFile(target.File("fresh")) == remote);
}

TEST_F(Download, FailuresLeaveTheOldFileUntouchedAndSayWhy) {
    REQUIRE_TLS_FTP_SERVER();
    TempDir empty, logs;
    const std::string history = served.Write("LOTO", BinaryHistory(2 * 1024 * 1024));
    FtpServer server(served.path(), {}, true);
    FtpServer noFile(empty.path(), {}, true);
    FtpServer plain(served.path(), {});
    FtpServer dying(served.path(), {"--die-after", "1"});
    HostileFtpServer emptyFile("empty", logs.File("empty"));
    HostileFtpServer html("html", logs.File("html"));
    HostileFtpServer truncated("truncated", logs.File("truncated"), {"--file", history});
    HostileFtpServer endless("endless", logs.File("endless"), {"--file", history});
    HostileFtpServer trickle("trickle", logs.File("trickle"), {"--file", history});
    HostileFtpServer silent("silent", logs.File("silent"));
    // 8 KiB a second, far above the low-speed bound: two seconds of FtpMaxSeconds stop it.
    HostileFtpServer steady("slow", logs.File("slow"),
                            {"--file", history, "--chunk", "2048", "--every", "0.25"});
    // Both kinds of server go through their common base. All must be up first, or a server that
    // failed to start would pass for the failure a case expects.
    for (const ServerProcess* s :
         std::initializer_list<const ServerProcess*>{&server, &noFile, &plain, &dying, &emptyFile, &html,
                                                     &truncated, &endless, &trickle, &silent, &steady})
        ASSERT_TRUE(s->Started());

    // These settings allow TLS but hold no password, so a server without TLS is not refused before
    // its own fault can show.
    auto anonymous = [&](const ServerProcess& s) {
        FtpSettings settings = TlsSettings(s.Host(), "");
        settings.user.clear();
        return settings;
    };
    FtpSettings requireTls = anonymous(plain);
    requireTls.tls = FtpTls::Require;
    FtpSettings untrusted = TlsSettings(server.Host());
    untrusted.caFile.clear();
    FtpSettings capped = anonymous(endless);
    capped.maxBytes = 256 * 1024;
    FtpSettings sizeTooLarge = Settings(plain.Host());
    sizeTooLarge.maxBytes = 1024 * 1024;  // SIZE says 2 MiB: refused before any byte
    FtpSettings slow = anonymous(trickle);
    slow.lowSpeedSeconds = 1;
    FtpSettings quiet = anonymous(silent);
    quiet.connectTimeout = 1;
    FtpSettings longRun = anonymous(steady);
    // 2048 bytes every 0.25 s are 8 KiB a second, so the 2 MiB would take 256 seconds; two seconds
    // let through about 16 KiB.
    longRun.maxSeconds = 2;

    struct Case {
        const char* name;
        FtpSettings settings;
        DownloadFault error;
    };
    // The cases run one after the other on the same local file, so each must leave it as it was
    // for the next. In the truncated one the server still ends with 226, the reply for a finished
    // transfer, so the reply can't be what tells the cut.
    const Case cases[] = {
        {"no server set", Settings(""), DownloadFault::NoServer},
        {"server down", Settings("127.0.0.1:" + std::to_string(ClosedPort())),
         DownloadFault::ConnectionRefused},
        {"server silent", quiet, DownloadFault::ServerSilent},
        {"wrong password", TlsSettings(server.Host(), "wrong"), DownloadFault::LoginRefused},
        {"no /LOTO on the server", TlsSettings(noFile.Host()), DownloadFault::NoRemoteFile},
        {"server killed during the transfer", Settings(dying.Host()), DownloadFault::Broken},
        {"TLS required, server without it", requireTls, DownloadFault::TlsRefused},
        {"certificate of an unknown authority", untrusted, DownloadFault::TlsFailed},
        {"empty file", anonymous(emptyFile), DownloadFault::Empty},
        {"HTML page", anonymous(html), DownloadFault::NotHistory},
        {"half a file, SIZE refused then 226", anonymous(truncated), DownloadFault::Truncated},
        {"endless stream", capped, DownloadFault::TooLarge},
        {"SIZE above the cap", sizeTooLarge, DownloadFault::TooLarge},
        {"trickling server", slow, DownloadFault::TooSlow},
        {"steady server past FtpMaxSeconds", longRun, DownloadFault::TimeLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadResult r = DownloadHistoryFile(kLoto1976, c.settings, local);
        // The window's words are made of the kind, the host, the detail and the figures.
        const DownloadError e = ErrorOf(r);
        const std::string words = e.host + " " + e.detail;
        EXPECT_EQ(FaultOf(r), Kind(c.error)) << Describe(r);
        if (c.error == DownloadFault::LoginRefused) {
            // 530 is the FTP reply for a refused login; the error keeps it so that the message can
            // give it.
            EXPECT_EQ(e.responseCode, 530) << Describe(r);
        }
        if (c.error == DownloadFault::TimeLimit) {
            EXPECT_EQ(e.maxSeconds, 2) << Describe(r);
        }
        // The command line prints the cause on one line, which a line break in the server's text
        // would split.
        EXPECT_EQ(words.find('\n'), std::string::npos) << Describe(r);
        EXPECT_EQ(words.find(kFtpPassword), std::string::npos) << Describe(r);
        ExpectUntouched(c.name);
    }
}

TEST_F(Download, APasswordNeverGoesOutInClearUnlessTlsIsOff) {
    REQUIRE_FTP_SERVER();
    TempDir logs;
    const std::string remote = HistoryText({kOldDraw, "2008XXX;20081001;1;4;7;16;34;36;38;45"});
    const std::string history = served.Write("LOTO", remote);
    // Counts the received commands that begin with PASS; rfind from position 0 can match only at
    // the start. The server's own record is read, not what the client says it did.
    auto passes = [](const HostileFtpServer& s) {
        int n = 0;
        for (const std::string& line : s.Commands()) n += line.rfind("PASS", 0) == 0;
        return n;
    };
    // With a password, "try" is as strict as "require": both fail on a server without TLS. Each
    // round has its own server and log, so the count of 0 belongs to that round.
    for (FtpTls tls : {FtpTls::Try, FtpTls::Require}) {
        HostileFtpServer server("file", logs.File(tls == FtpTls::Try ? "try" : "require"),
                                {"--file", history});
        ASSERT_TRUE(server.Started());
        FtpSettings settings = Settings(server.Host());
        settings.tls = tls;
        DownloadResult r = DownloadHistoryFile(kLoto1976, settings, local);
        EXPECT_EQ(FaultOf(r), Kind(DownloadFault::TlsRefused));
        EXPECT_TRUE(ErrorOf(r).password);  // the cause says that the password was not sent
        EXPECT_EQ(passes(server), 0) << "a PASS command reached a server without TLS";
        ExpectUntouched("TLS refused");
    }
    // "try" keeps its meaning for an anonymous login; "off" is the user's choice.
    HostileFtpServer server("file", logs.File("plain"), {"--file", history});
    ASSERT_TRUE(server.Started());
    FtpSettings anonymous = Settings(server.Host(), "");
    anonymous.user.clear();
    anonymous.tls = FtpTls::Try;
    DownloadResult r = DownloadHistoryFile(kLoto1976, anonymous, local);
    EXPECT_TRUE(r) << Describe(r);
    EXPECT_FALSE(r->usedTls);
    EXPECT_EQ(passes(server), 1);  // curl's anonymous PASS
    // This login has a password and TLS off. It is the same server as before, so the count goes
    // from 1 to 2. The file already holds these draws, and a download that changes no known draw
    // is accepted.
    r = DownloadHistoryFile(kLoto1976, Settings(server.Host()), local);
    EXPECT_TRUE(r) << Describe(r);
    EXPECT_FALSE(r->usedTls);
    EXPECT_EQ(passes(server), 2);
    EXPECT_TRUE(ReadFile(local) == remote);
}

TEST_F(Download, AFileThatDoesNotExtendTheHistoryReplacesItOnlyWhenAllowed) {
    REQUIRE_FTP_SERVER();
    TempDir logs;
    const std::string real = ReadFile(RealHistoryPath());
    WriteFile(local, real);
    // Four days after the last known draw, so it extends the history from 4858 draws to 4859.
    const std::string newDraw = "2008XXX;20081008;1;4;7;16;34;36;38;45";
    const std::string extended = served.Write("extended", real + newDraw + "\r\n");
    std::string invented = "TIRAGES\r\n";
    // One draw more than the real history has, so a check on the number of draws alone would let
    // it in. All copies carry the last known date, 20081004.
    for (int i = 0; i < 4859; ++i) invented += "2008XXX;20081004;2;1;2;3;4;5;6;7\r\n";
    const std::string copies = served.Write("copies", invented);
    // The real text ends in a CR LF at size() - 2. Searching back from size() - 3 passes over it
    // and finds the end of the line before; the + 2 keeps that CR LF, so just the last draw is
    // gone.
    const std::string shorter =
        served.Write("shorter", real.substr(0, real.rfind("\r\n", real.size() - 3) + 2));
    // The known draws are all intact here. The added one of 05/07/2000 is older than the newest
    // known, and that is the fault.
    const std::string older = served.Write("older", real + "2000XXX;20000705;1;3;8;17;22;30;41;9\r\n");
    HostileFtpServer rewritten("rewritten", logs.File("rewritten"), {"--file", extended});
    HostileFtpServer future("future", logs.File("future"), {"--file", extended});
    HostileFtpServer sameCopies("file", logs.File("copies"), {"--file", copies});
    HostileFtpServer fewer("file", logs.File("shorter"), {"--file", shorter});
    HostileFtpServer goesBack("file", logs.File("older"), {"--file", older});
    HostileFtpServer good("file", logs.File("good"), {"--file", extended});
    for (const ServerProcess* s : {&rewritten, &future, &sameCopies, &fewer, &goesBack, &good})
        ASSERT_TRUE(s->Started());
    auto anonymous = [&](const ServerProcess& s) {
        FtpSettings settings = Settings(s.Host(), "");
        settings.user.clear();
        return settings;
    };

    struct Case {
        const char* name;
        const ServerProcess& server;
        DownloadFault error;
        // How many known draws differ, and the place of the first of them, counted from 1. Both
        // stay 0 where the file is refused as no history.
        long differing, firstDiffering;
        std::int32_t knownOrBad;  // the first known draw that differs, or the draw at fault
        NotHistoryCause notHistory;
    };
    // The copies match no known draw, so all 4858 differ, from draw 1 on. With the last draw
    // missing, one known draw has no counterpart: number 4858, of 20081004. The case of the future
    // draw has 0 as its date, because that date depends on today and is compared with TodayKey()
    // instead.
    const Case cases[] = {
        {"the first draw changed", rewritten, DownloadFault::RewritesPast, 1, 1, 19760519,
         NotHistoryCause::NoDraw},
        {"4,859 copies of one invented draw", sameCopies, DownloadFault::RewritesPast, 4858, 1, 19760519,
         NotHistoryCause::NoDraw},
        {"the last known draw missing", fewer, DownloadFault::RewritesPast, 1, 4858, 20081004,
         NotHistoryCause::NoDraw},
        {"a draw after today", future, DownloadFault::NotHistory, 0, 0, 0, NotHistoryCause::FutureDraw},
        {"a new draw older than the newest known", goesBack, DownloadFault::NotHistory, 0, 0, 20000705,
         NotHistoryCause::OlderThanKnown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadResult r = DownloadHistoryFile(kLoto1976, anonymous(c.server), local);
        const DownloadError e = ErrorOf(r);
        EXPECT_EQ(FaultOf(r), Kind(c.error)) << Describe(r);
        EXPECT_EQ(e.differing, c.differing);
        EXPECT_EQ(e.firstDiffering, c.firstDiffering);
        if (c.error == DownloadFault::RewritesPast) {
            EXPECT_EQ(e.knownDraw.date, c.knownOrBad);
        } else {
            EXPECT_EQ(static_cast<int>(e.notHistory), static_cast<int>(c.notHistory));
            if (c.knownOrBad) {
                EXPECT_EQ(e.badDraw.date, c.knownOrBad);
            } else {
                EXPECT_GT(e.badDraw.date, TodayKey());
            }
        }
        EXPECT_TRUE(ReadFile(local) == real);
        EXPECT_EQ(Entries(target.path()), std::set<std::string>{"loto"});
        // Allowed, a rewrite goes through; what is no history never does.
        r = DownloadHistoryFile(kLoto1976, anonymous(c.server), local, true);
        // The last argument of the second call is the permission to rewrite. It lets the files
        // through that differ from the known draws, while the NotHistory cases fail again.
        EXPECT_EQ(r.has_value(), c.error == DownloadFault::RewritesPast) << Describe(r);
        if (r) {
            EXPECT_TRUE(ReadFile(target.File("loto.bak")) == real);
            // Back to the state the next case expects: the real history, and no loto.bak beside
            // it.
            WriteFile(local, real);
            fs::remove(target.File("loto.bak"));
        }
        EXPECT_TRUE(ReadFile(local) == real);
    }
    // The known draws, then new ones: replaced at once.
    DownloadResult r = DownloadHistoryFile(kLoto1976, anonymous(good), local);
    ASSERT_TRUE(r) << Describe(r);
    EXPECT_EQ(r->currentDraws, 4858);
    EXPECT_EQ(r->draws, 4859);
    EXPECT_TRUE(ReadFile(local) == ReadFile(extended));
    EXPECT_TRUE(ReadFile(target.File("loto.bak")) == real);
}

TEST_F(Download, OnlyARegularFileOrAnAbsentOneIsATarget) {
    REQUIRE_FTP_SERVER();
    TempDir logs;
    const std::string remote = HistoryText({kOldDraw, "2008XXX;20081001;1;4;7;16;34;36;38;45"});
    const std::string file = served.Write("LOTO", remote);
    HostileFtpServer server("file", logs.File("log"), {"--file", file});
    ASSERT_TRUE(server.Started());
    FtpSettings settings = Settings(server.Host(), "");
    settings.user.clear();

    TempDir odd;
    ASSERT_EQ(::mkfifo(odd.File("fifo").c_str(), 0600), 0);
    fs::create_directory(odd.File("folder"));
    fs::create_symlink(odd.File("nothing"), odd.File("broken"));
    fs::create_symlink(odd.File("loop2"), odd.File("loop1"));
    fs::create_symlink(odd.File("loop1"), odd.File("loop2"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array; snprintf cuts a longer path and closes it with a zero. The
    // bind that follows is what makes the socket's file.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", odd.File("socket").c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const bool device = ::mknod(odd.File("device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    struct Case {
        const char* name;
        FileFault fault;
    };
    std::vector<Case> cases = {{"fifo", FileFault::Fifo},
                               {"folder", FileFault::Directory},
                               {"broken", FileFault::BrokenLink},
                               {"loop1", FileFault::LoopingLink},
                               {"socket", FileFault::Socket}};
    if (device) cases.push_back({"device", FileFault::Device});  // mknod needs the right to make one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DownloadResult r = DownloadHistoryFile(kLoto1976, settings, odd.File(c.name));
        EXPECT_EQ(FaultOf(r), Kind(DownloadFault::LocalFile));
        EXPECT_EQ(ErrorOf(r).file.fault, c.fault) << Describe(r);
        // One server stands behind all the cases, so its list must stay empty through the loop:
        // the target is looked at before a connection is made.
        EXPECT_TRUE(server.Commands().empty()) << "the server was asked before the target was checked";
    }
    ::close(sock);
    // symlink_status looks at the link itself and does not follow it. The link must not have been
    // swapped for a regular file.
    EXPECT_EQ(fs::symlink_status(odd.File("broken")).type(), fs::file_type::symlink);
    if (!device) std::cout << "[ note ] no device made (mknod refused): that case was left out\n";

    // A link to a regular file: the file is replaced, the link stays, the mode stays.
    ASSERT_EQ(::chmod(local.c_str(), 0604), 0);
    fs::create_symlink(local, odd.File("link"));
    DownloadResult r = DownloadHistoryFile(kLoto1976, settings, odd.File("link"));
    ASSERT_TRUE(r) << Describe(r);
    EXPECT_EQ(fs::symlink_status(odd.File("link")).type(), fs::file_type::symlink);
    EXPECT_TRUE(ReadFile(local) == remote);
    EXPECT_EQ(fs::status(local).permissions() & fs::perms::all, fs::perms(0604));
    // The backup stands beside the real file in target, not beside the link in odd.
    EXPECT_EQ(ReadFile(target.File("loto.bak")), kOldHistory);
}

TEST_F(Download, AStaleTemporaryFileOfOursIsRemovedBeforeADownload) {
    // One left by a killed run, one of a replacement still under way, and files not ours.
    const std::string stale = target.Write(".loto.tirelune-Ab3xYz", "half");
    // Its temporary file is in use while live exists, so the clearing has to tell it from the dead
    // one beside it.
    auto live = std::make_unique<CReplacementFile>(local);
    // Each name misses the form by one part: no tirelune mark, another history's name, or no dot
    // in front. None of them may be deleted.
    const std::string others[] = {target.Write(".loto.keep", "x"), target.Write(".loto.backup", "x"),
                                  target.Write(".other.tirelune-Ab3xYz", "x"),
                                  target.Write("loto.tirelune-Ab3xYz", "x")};
    // Nothing listens on that port, so the download fails, yet the stale file must be gone: the
    // clearing does not depend on a transfer that works.
    DownloadResult r =
        DownloadHistoryFile(kLoto1976, Settings("127.0.0.1:" + std::to_string(ClosedPort())), local);
    EXPECT_FALSE(r);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live->TempPath()));
    for (const std::string& other : others) EXPECT_TRUE(fs::exists(other)) << other;
    live.reset();
    EXPECT_EQ(ReadFile(local), kOldHistory);
}

TEST_F(Download, SettingsThatWouldChangeTheAddressOrCommandsAreRefused) {
    std::vector<FtpSettings> refused;
    // Apart from the empty one, each host holds something other than a name and a valid port: a
    // path, a login, a port outside 1 to 65535, a blank or a bracket left open.
    for (const char* host : {"", "example.org/other", "user:pw@example.org", "example.org:0",
                             "example.org:65536", "example.org:21x", "exa mple.org", "[::1"})
        refused.push_back(Settings(host));
    refused.push_back(Settings("example.org"));
    // CR LF ends a command in FTP, so this name would send DELE as a command of its own if it were
    // passed on.
    refused.back().user = "loto\r\nDELE LOTO";
    refused.push_back(Settings("example.org", "pw\r\nDELE LOTO"));
    for (const FtpSettings& s : refused) {
        DownloadResult r = DownloadHistoryFile(kLoto1976, s, local);
        ASSERT_FALSE(r) << s.host;
        // 0 is CURLE_OK, so no curl error lies behind the refusal: it comes from the check of the
        // settings.
        EXPECT_EQ(r.error().curlCode, 0) << s.host << ": reached curl";
        EXPECT_EQ((r.error().host + r.error().detail).find("DELE"), std::string::npos) << Describe(r);
        ExpectUntouched(s.host);
    }
}

TEST_F(Download, DiskFullLeavesTheOldFileUntouched) {
    REQUIRE_FTP_SERVER();
    served.Write("LOTO", BinaryHistory(1024 * 1024));
    FtpServer server(served.path(), {});
    ASSERT_TRUE(server.Started());
    pid_t pid = ::fork();
    // The limit belongs to a process, so it is set in a child and the parent keeps its own.
    // SIGXFSZ would kill the child at the limit; once it is ignored, the write fails with an error
    // instead, as on a full disk.
    if (pid == 0) {
        // The file size limit stands in for a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // 100 KiB, about a tenth of the file served, so the write fails partway. The hard limit
        // stays as it was.
        limit.rlim_cur = 100 * 1024;
        // The exit code carries the result to the parent: 0 for the expected LocalFile, 1 for a
        // download that went through, 2 for a limit that could not be set, 3 for another error.
        // _exit runs no destructors, so the child does not tear down the folders and the server
        // that the parent still uses.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        DownloadResult r = DownloadHistoryFile(kLoto1976, Settings(server.Host()), local);
        ::_exit(r ? 1 : r.error().kind == DownloadFault::LocalFile ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ExpectUntouched("disk full");
}

TEST(FtpSettingsFromProfile, HostUserTlsButNeverThePassword) {
    TestServices env;
    env.profile.WriteProfileString("FTP", "FtpHost", "ftp.example.org:2121");
    env.profile.WriteProfileString("FTP", "FtpUser", "loto");
    env.profile.WriteProfileString("FTP", "FtpPassword", "left-here-by-hand");
    FtpSettings s = ReadFtpSettings(env.profile);
    EXPECT_EQ(s.host, "ftp.example.org:2121");
    EXPECT_EQ(s.user, "loto");
    EXPECT_EQ(s.password, "");
    // No FtpTls, authority or bounds have been written so far, so this and the next checks show
    // the defaults.
    EXPECT_EQ(s.tls, FtpTls::Try);
    EXPECT_EQ(s.caFile, "");
    EXPECT_EQ(s.maxBytes, 64LL * 1024 * 1024);
    EXPECT_EQ(s.lowSpeedSeconds, 30);
    EXPECT_EQ(s.connectTimeout, 30);
    env.profile.WriteProfileString("FTP", "FtpCaFile", "/etc/tirelune/ca.pem");
    env.profile.WriteProfileString("FTP", "FtpMaxBytes", "1000000");
    env.profile.WriteProfileString("FTP", "FtpLowSpeedSeconds", "5");
    env.profile.WriteProfileString("FTP", "FtpConnectTimeout", "-3");  // not a bound: the default
    s = ReadFtpSettings(env.profile);
    EXPECT_EQ(s.caFile, "/etc/tirelune/ca.pem");
    EXPECT_EQ(s.maxBytes, 1000000);
    EXPECT_EQ(s.lowSpeedSeconds, 5);
    EXPECT_EQ(s.connectTimeout, 30);
    // Case does not matter. A word that is not known, such as "of", gives the strict Require, so a
    // slip of typing can't switch TLS off.
    const std::pair<const char*, FtpTls> modes[] = {{"try", FtpTls::Try},         {"TRY", FtpTls::Try},
                                                    {"require", FtpTls::Require}, {"off", FtpTls::Off},
                                                    {"Off", FtpTls::Off},         {"of", FtpTls::Require}};
    for (auto [text, mode] : modes) {
        env.profile.WriteProfileString("FTP", "FtpTls", text);
        EXPECT_EQ(ReadFtpSettings(env.profile).tls, mode) << text;
    }
}

TEST(HistoryTarget, ResolvedAgainstTheWorkingDirectory) {
    TestServices env;
    ScopedCwd cwd(env.dir.path());
    const std::string here = fs::current_path().string();
    // No SOURCE is set yet, so the name falls back to loto. A relative name gets the working
    // directory in front, an absolute one is taken as it is.
    EXPECT_EQ(HistoryTargetPath(*App().profile, kLoto1976), here + "/loto");
    env.profile.WriteProfileString("GENERAL", "SOURCE", "data/mine");
    EXPECT_EQ(HistoryTargetPath(*App().profile, kLoto1976), here + "/data/mine");
    env.profile.WriteProfileString("GENERAL", "SOURCE", "/srv/loto");
    EXPECT_EQ(HistoryTargetPath(*App().profile, kLoto1976), "/srv/loto");
}

TEST_F(Download, CommandLine) {
    REQUIRE_TLS_FTP_SERVER();
    const std::string remote = BinaryHistory(64 * 1024);
    served.Write("LOTO", remote);
    FtpServer server(served.path(), {}, true);
    ASSERT_TRUE(server.Started());
    const std::string ini = "[GENERAL]\r\nSOURCE=loto\r\n[FTP]\r\nFtpHost=" + server.Host() +
                            "\r\nFtpUser=loto\r\nFtpCaFile=" + TlsCertificate().caFile + "\r\n";
    const std::string profile = target.Write("tirelune.ini", ini);
    const std::vector<std::string> args{"--profile", profile, "download"};

    // Failure: the cause on one line; the old file stays.
    ProcessResult r = RunCli(args, {"TIRELUNE_FTP_PASSWORD=wrong-" + kFtpPassword}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const std::string message = "tirelune-cli download: ";
    // Must hold before the substr below, which throws when the text is shorter than the prefix.
    ASSERT_EQ(r.err.compare(0, message.size(), message), 0) << r.err;
    std::string cause = r.err.substr(message.size());
    EXPECT_NE(cause.find("530"), std::string::npos) << cause;
    EXPECT_EQ(std::count(cause.begin(), cause.end(), '\n'), 1) << cause;
    // The wrong password contains the right one, so this search would find either of them in the
    // message.
    EXPECT_EQ(r.err.find(kFtpPassword), std::string::npos);
    EXPECT_EQ(ReadFile(local), kOldHistory);

    // Success: the profile's history file in the working directory is replaced.
    r = RunCli(args, {"TIRELUNE_FTP_PASSWORD=" + kFtpPassword}, target.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(r.out.find(kFtpPassword), std::string::npos);
    EXPECT_TRUE(ReadFile(local) == remote);
    EXPECT_EQ(ReadFile(profile), ini) << "the profile was changed";

    // --history names another target; no password at all is a login failure here.
    r = RunCli({"--profile", profile, "--history", "other", "download"}, {"TIRELUNE_FTP_PASSWORD="},
               target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(fs::exists(target.File("other")));
    r = RunCli({"--profile", profile, "--history", "other", "download"},
               {"TIRELUNE_FTP_PASSWORD=" + kFtpPassword}, target.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ReadFile(target.File("other")) == remote);

    // A past that is not the file's: refused with the count and the first draw, unless
    // --allow-rewrite (or its older name).
    const std::string real = ReadFile(RealHistoryPath());
    WriteFile(local, real);
    r = RunCli(args, {"TIRELUNE_FTP_PASSWORD=" + kFtpPassword}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    // The served file shares draw 1 with the real history. Its second and last draw is of
    // 05/07/2000, not 03/06/1976, and the later ones are missing, which makes 4858 - 1 = 4857.
    EXPECT_NE(r.err.find("4857 of its 4858 known draws differ"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the first is draw 2, 03/06/1976 "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--allow-rewrite"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadFile(local) == real);
    for (const char* option : {"--allow-rewrite", "--allow-fewer"}) {
        WriteFile(local, real);
        r = RunCli({"--profile", profile, "download", option}, {"TIRELUNE_FTP_PASSWORD=" + kFtpPassword},
                   target.path());
        EXPECT_EQ(r.exitCode, 0) << option << ": " << r.err;
        EXPECT_TRUE(ReadFile(local) == remote);
        EXPECT_TRUE(ReadFile(target.File("loto.bak")) == real);
    }
    // And one step back, then forth again.
    r = RunCli({"--profile", profile, "restore-previous"}, {}, target.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // restore-previous exchanges the history and loto.bak, so the first call brings the real draws
    // back and the second one undoes it.
    EXPECT_NE(r.out.find("4858 draws"), std::string::npos) << r.out;
    EXPECT_TRUE(ReadFile(local) == real);
    EXPECT_TRUE(ReadFile(target.File("loto.bak")) == remote);
    r = RunCli({"--profile", profile, "restore-previous"}, {}, target.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ReadFile(local) == remote);
    fs::remove(target.File("loto.bak"));
    r = RunCli({"--profile", profile, "restore-previous"}, {}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no previous history"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadFile(local) == remote);

    // No server set: the cause says where to set it.
    const std::string bare = target.Write("bare.ini", "[GENERAL]\r\nSOURCE=loto\r\n");
    r = RunCli({"--profile", bare, "download"}, {}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              message + "no FTP server is set: give it as FtpHost in section [FTP] of the settings file\n");
}

namespace {

// A profile for the companion in dir: its history "loto" there, the server, anonymous.
std::string CompanionProfile(const TempDir& dir, const std::string& host, const std::string& extra = {}) {
    // extra goes in before [FTP], so its keys belong to [GENERAL]. The file name is fixed: a
    // second call for the same folder overwrites the first profile.
    return dir.Write("tirelune.ini", "[GENERAL]\r\nSOURCE=loto\r\n" + extra + "[FTP]\r\nFtpHost=" + host +
                                         "\r\nFtpTls=try\r\n");
}

bool WaitFor(const std::function<bool()>& done, int seconds = 20) {
    // 50 looks a second with 20 ms between them, so 20 seconds are 1000 looks; the time done()
    // takes comes on top. False means that the time ran out.
    for (int i = 0; i < seconds * 50; ++i) {
        if (done()) return true;
        ::usleep(20000);
    }
    return false;
}

}  // namespace

// Another writer holds the lock: the companion says it waits, then reads the file again. A
// draw typed in meanwhile is not thrown away by the download's rename.
TEST_F(Download, ADownloadWaitsForAnotherWriterAndLosesNothingItWrote) {
    REQUIRE_FTP_SERVER();
    TempDir logs;
    const std::string typed = "2008XXX;20081008;1;2;9;17;28;33;44;5\r\n";
    // The day of typed, 08/10/2008, is not among these draws, so this file does not extend a
    // history that holds it.
    const std::string remote = HistoryText({kOldDraw, "2008XXX;20081004;1;1;12;13;14;15;16;49"});
    HostileFtpServer server("file", logs.File("log"), {"--file", served.Write("LOTO", remote)});
    ASSERT_TRUE(server.Started());
    const std::string profile = CompanionProfile(target, server.Host());
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "a draw typed in meanwhile" : "nothing written meanwhile");
        WriteFile(local, kOldHistory);
        // The holder has the lock from the start and adds typed when it is released; until then
        // the file stays as it was, as checked below.
        LockHolder writer(local, append ? typed : "");
        ASSERT_TRUE(writer.Holding());
        CliProcess download({"--profile", profile, "download"}, {}, target.path());
        // The lock may go only after the download has said that it waits; released earlier, the
        // round would not show any waiting.
        ASSERT_TRUE(WaitFor([&] { return download.ErrSoFar().find("waiting") != std::string::npos; }))
            << download.ErrSoFar();
        EXPECT_NE(download.ErrSoFar().find("another program is writing"), std::string::npos);
        EXPECT_EQ(ReadFile(local), kOldHistory) << "written while the lock was held";
        writer.Release();
        const ProcessResult r = download.Wait();
        if (!append) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(ReadFile(local) == remote);
        } else {
            EXPECT_EQ(r.exitCode, 1);
            // Before the wait the file held one draw, which the served file extends. Read again
            // under the lock it holds two, and the second, of 08/10/2008, has no match in the
            // served file, whose second draw is of 04/10/2008.
            EXPECT_NE(r.err.find("1 of its 2 known draws differ"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("08/10/2008"), std::string::npos) << r.err;
            EXPECT_EQ(ReadFile(local), kOldHistory + typed);
        }
    }
    // A writer that keeps the lock past the wait: the download gives up, the file as it was.
    const std::string impatient = CompanionProfile(target, server.Host(), "LockWaitSeconds=1\r\n");
    WriteFile(local, kOldHistory);
    // Held to the end of the test, so the one second that LockWaitSeconds gives runs out.
    LockHolder writer(local);
    const ProcessResult r = RunCli({"--profile", impatient, "download"}, {}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("another program kept writing"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(local), kOldHistory);
}

// Two downloads at once, the slow one started first: the slow one's file, with fewer draws,
// does not replace the newer one that the fast one put in place meanwhile.
TEST_F(Download, TwoDownloadsAtOnceNeverGoBackwards) {
    REQUIRE_FTP_SERVER();
    TempDir logs, slowDir, fastDir;
    const std::string one = HistoryText({kOldDraw, "2008XXX;20081001;1;4;7;16;34;36;38;45"});
    const std::string two = HistoryText(
        {kOldDraw, "2008XXX;20081001;1;4;7;16;34;36;38;45", "2008XXX;20081004;1;1;12;13;14;15;16;49"});
    // About two seconds for the slow one, two hundred times what the fast one takes.
    HostileFtpServer slow("slow", logs.File("slow"),
                          {"--file", slowDir.Write("LOTO", one), "--chunk", "4", "--every", "0.1"});
    HostileFtpServer fast("file", logs.File("fast"), {"--file", fastDir.Write("LOTO", two)});
    ASSERT_TRUE(slow.Started() && fast.Started());
    CliProcess first({"--profile", CompanionProfile(slowDir, slow.Host()), "--history", local, "download"},
                     {}, target.path());
    // A first command received means that the slow run is under way before the fast one starts.
    ASSERT_TRUE(WaitFor([&] { return !slow.Commands().empty(); }));
    const ProcessResult second =
        RunCli({"--profile", CompanionProfile(fastDir, fast.Host()), "--history", local, "download"}, {},
               target.path());
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(ReadFile(local) == two);
    const ProcessResult late = first.Wait();
    EXPECT_EQ(late.exitCode, 1) << late.out;
    // When it started, the slow run's two draws extended the single one on disk. It is judged
    // against the three that are there at the end, the last of which is missing from its file.
    EXPECT_NE(late.err.find("1 of its 3 known draws differ"), std::string::npos) << late.err;
    EXPECT_TRUE(ReadFile(local) == two) << "the slow download went backwards";
}

// A host name, a dotted IPv4 address or a bracketed IPv6 one, each with an optional port;
// digits that the resolver would read as another address are refused with that cause.
TEST(FtpHostCheck, NamesAndAddressesOnly) {
    // The NotAnAddress forms are ones a resolver may read in its own way: 2130 as one number, 8 *
    // 256 + 82, spread over the last two parts; three parts with the last one widened; 010 as
    // octal for 8; 0x as the start of a hexadecimal number. In the host with a login the first
    // colon starts the port, so the fault is a BadPort. 65536 is one above the largest port.
    const std::pair<const char*, HostProblem> cases[] = {
        {"ftp.example.org", HostProblem::None},
        {"ftp.example.org:2121", HostProblem::None},
        {"localhost", HostProblem::None},
        {"127.0.0.1:21", HostProblem::None},
        {"[::1]", HostProblem::None},
        {"[2001:db8::7]:2121", HostProblem::None},
        {"my_host-1.example", HostProblem::None},
        {"", HostProblem::Empty},
        {"2130", HostProblem::NotAnAddress},
        {"2130:21", HostProblem::NotAnAddress},
        {"1.2.3", HostProblem::NotAnAddress},
        {"010.0.0.1", HostProblem::NotAnAddress},
        {"256.1.1.1", HostProblem::NotAnAddress},
        {"0x7f000001", HostProblem::NotAnAddress},
        {"example.org/other", HostProblem::BadCharacter},
        {"user:pw@example.org", HostProblem::BadPort},
        {"exa mple.org", HostProblem::BadCharacter},
        {"-bad.example", HostProblem::BadName},
        {"a..b", HostProblem::BadName},
        {"[::1", HostProblem::BadIPv6},
        {"[fe80::1%eth0]", HostProblem::BadIPv6},
        {"[1.2.3.4]", HostProblem::BadIPv6},
        {"example.org:0", HostProblem::BadPort},
        {"example.org:65536", HostProblem::BadPort},
        {"example.org:", HostProblem::BadPort},
        {"[::1]x", HostProblem::BadCharacter},
    };
    for (auto [host, problem] : cases)
        EXPECT_EQ(static_cast<int>(CheckFtpHost(host)), static_cast<int>(problem)) << '"' << host << '"';
    // The companion says why (the window's words: ui/res/error_words_test.cpp).
    FtpSettings s;
    s.host = "2130";
    // The target could not be written either, but the host is what gets reported: the settings are
    // checked before the target.
    const DownloadResult r = DownloadHistoryFile(kLoto1976, s, "/nonexistent/loto");
    EXPECT_EQ(FaultOf(r), Kind(DownloadFault::BadSettings));
    EXPECT_EQ(static_cast<int>(ErrorOf(r).hostProblem), static_cast<int>(HostProblem::NotAnAddress));
}

// Once a password is held, from the keyring or typed in, the process writes no core file.
TEST(Secrets, APasswordHeldMakesTheProcessUndumpable) {
    struct Keyring : IKeyring {
        // Switches between the two ways to a password: Found hands over the stored one, Empty
        // makes the source ask the prompt.
        bool has = false;
        ReadResult Read(const std::string&, std::string& secret) override {
            if (has) secret = "from-the-keyring";
            return has ? ReadResult::Found : ReadResult::Empty;
        }
        bool Write(const std::string&, const std::string&) override { return true; }
    };
    struct Prompt : IPasswordPrompt {
        std::optional<std::string> Ask(const std::string&) override { return std::string("typed"); }
    };
    for (bool fromKeyring : {false, true}) {
        // The flag belongs to the whole process, so each round sets it in a child and the test
        // program keeps its own.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Set to 1 and read back first, so that a 0 afterwards comes from the call to
            // Password() and was not there before.
            if (::prctl(PR_SET_DUMPABLE, 1) != 0 || ::prctl(PR_GET_DUMPABLE) != 1) ::_exit(2);
            Keyring keyring;
            keyring.has = fromKeyring;
            Prompt prompt;
            CFtpPasswordSource source(keyring, prompt);
            const std::optional<std::string> password = source.Password("loto@example.org");
            ::_exit(password && ::prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (fromKeyring ? "keyring" : "typed");
    }
    std::string secret = "pw";
    WipeSecret(secret);
    EXPECT_TRUE(secret.empty());
}
