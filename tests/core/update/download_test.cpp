#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>

#include "base/replace_file.h"
#include "core/update/download.h"
#include "support/ftp_server.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A failed download in a line, for the test's own messages (the window's words for it are tested
// in ui/res/error_words_test.cpp).
std::string Describe(const DownloadResult& r) {
    return "error " + std::to_string(static_cast<int>(r.error)) + ", curl " + std::to_string(r.curlCode) +
           ", reply " + std::to_string(r.responseCode) + ", host \"" + r.host + "\", detail \"" + r.detail +
           "\"";
}

// Every byte value, CR LF and lone LF among them, over several transfer blocks.
std::string BinaryHistory(std::size_t size) {
    std::string text = "TIRAGES\r\n2000XXX;20000705;2;3;8;17;22;30;41;9\r\nLF only\n";
    for (std::size_t i = 0; text.size() < size; ++i) text += static_cast<char>((i * 7 + i / 256) & 0xFF);
    return text + "\r\n";
}

std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

const std::string kOldHistory = "TIRAGES\r\n1976XXX;19760519;1;31;15;33;27;36;48;34\r\n";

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
        FtpSettings s = Settings(host, password);
        s.tls = FtpTls::Try;
        s.caFile = TlsCertificate().caFile;
        return s;
    }
    // The old history is still there, byte for byte, and no temporary file is left beside it.
    void ExpectUntouched(const std::string& what) {
        std::string now = ReadFile(local);
        EXPECT_TRUE(now == kOldHistory) << what << ": the old file changed, now " << now.size() << " bytes";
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
    ASSERT_EQ(::chmod(local.c_str(), 0640), 0);
    FtpServer server(served.path(), {}, true);
    FtpServer plain(served.path(), {"--anonymous"});
    ASSERT_TRUE(server.Started() && plain.Started());

    DownloadResult r = DownloadHistoryFile(TlsSettings(server.Host()), local);
    ASSERT_TRUE(r.ok) << Describe(r);
    EXPECT_TRUE(r.usedTls);
    EXPECT_EQ(r.bytes, static_cast<long long>(remote.size()));
    EXPECT_EQ(r.draws, 1);
    EXPECT_TRUE(ReadFile(local) == remote) << "the file differs from the server's";
    EXPECT_EQ(fs::status(local).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(Entries(target.path()), std::set<std::string>{"loto"});

    // Anonymous login with "try" on a server without TLS, into a file that did not exist.
    FtpSettings anonymous = TlsSettings(plain.Host(), "");
    anonymous.user.clear();
    r = DownloadHistoryFile(anonymous, target.File("fresh"));
    ASSERT_TRUE(r.ok) << Describe(r);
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
    for (const ServerProcess* s : std::initializer_list<const ServerProcess*>{
             &server, &noFile, &plain, &dying, &emptyFile, &html, &truncated, &endless, &trickle, &silent})
        ASSERT_TRUE(s->Started());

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

    struct Case {
        const char* name;
        FtpSettings settings;
        DownloadError error;
    };
    const Case cases[] = {
        {"no server set", Settings(""), DownloadError::NoServer},
        {"server down", Settings("127.0.0.1:" + std::to_string(ClosedPort())),
         DownloadError::ConnectionRefused},
        {"server silent", quiet, DownloadError::ServerSilent},
        {"wrong password", TlsSettings(server.Host(), "wrong"), DownloadError::LoginRefused},
        {"no /LOTO on the server", TlsSettings(noFile.Host()), DownloadError::NoRemoteFile},
        {"server killed during the transfer", Settings(dying.Host()), DownloadError::Broken},
        {"TLS required, server without it", requireTls, DownloadError::TlsRefused},
        {"certificate of an unknown authority", untrusted, DownloadError::TlsFailed},
        {"empty file", anonymous(emptyFile), DownloadError::Empty},
        {"HTML page", anonymous(html), DownloadError::NotHistory},
        {"half a file, SIZE refused then 226", anonymous(truncated), DownloadError::Truncated},
        {"endless stream", capped, DownloadError::TooLarge},
        {"SIZE above the cap", sizeTooLarge, DownloadError::TooLarge},
        {"trickling server", slow, DownloadError::TooSlow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadResult r = DownloadHistoryFile(c.settings, local);
        // The window's words are made of the kind, the host, the detail and the figures.
        const std::string words = r.host + " " + r.detail;
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(static_cast<int>(r.error), static_cast<int>(c.error)) << Describe(r);
        if (c.error == DownloadError::LoginRefused) {
            EXPECT_EQ(r.responseCode, 530) << Describe(r);
        }
        EXPECT_EQ(words.find('\n'), std::string::npos) << Describe(r);
        EXPECT_EQ(words.find(kFtpPassword), std::string::npos) << Describe(r);
        ExpectUntouched(c.name);
    }
}

TEST_F(Download, APasswordNeverGoesOutInClearUnlessTlsIsOff) {
    REQUIRE_FTP_SERVER();
    TempDir logs;
    const std::string remote = HistoryText({"2008XXX;20081001;1;4;7;16;34;36;38;45"});
    const std::string history = served.Write("LOTO", remote);
    auto passes = [](const HostileFtpServer& s) {
        int n = 0;
        for (const std::string& line : s.Commands()) n += line.rfind("PASS", 0) == 0;
        return n;
    };
    for (FtpTls tls : {FtpTls::Try, FtpTls::Require}) {
        HostileFtpServer server("file", logs.File(tls == FtpTls::Try ? "try" : "require"),
                                {"--file", history});
        ASSERT_TRUE(server.Started());
        FtpSettings settings = Settings(server.Host());
        settings.tls = tls;
        DownloadResult r = DownloadHistoryFile(settings, local);
        EXPECT_EQ(static_cast<int>(r.error), static_cast<int>(DownloadError::TlsRefused));
        EXPECT_TRUE(r.password);  // the cause says that the password was not sent
        EXPECT_EQ(passes(server), 0) << "a PASS command reached a server without TLS";
        ExpectUntouched("TLS refused");
    }
    // "try" keeps its meaning for an anonymous login; "off" is the user's choice.
    HostileFtpServer server("file", logs.File("plain"), {"--file", history});
    ASSERT_TRUE(server.Started());
    FtpSettings anonymous = Settings(server.Host(), "");
    anonymous.user.clear();
    anonymous.tls = FtpTls::Try;
    DownloadResult r = DownloadHistoryFile(anonymous, local);
    EXPECT_TRUE(r.ok) << Describe(r);
    EXPECT_FALSE(r.usedTls);
    EXPECT_EQ(passes(server), 1);  // curl's anonymous PASS
    r = DownloadHistoryFile(Settings(server.Host()), local);
    EXPECT_TRUE(r.ok) << Describe(r);
    EXPECT_FALSE(r.usedTls);
    EXPECT_EQ(passes(server), 2);
    EXPECT_TRUE(ReadFile(local) == remote);
}

TEST_F(Download, AFileWithFewerDrawsReplacesTheHistoryOnlyWhenAllowed) {
    REQUIRE_FTP_SERVER();
    const std::string real = ReadFile(RealHistoryPath());
    WriteFile(local, real);
    const std::string remote = HistoryText({"2008XXX;20081001;1;4;7;16;34;36;38;45"});
    served.Write("LOTO", remote);
    FtpServer server(served.path(), {});
    ASSERT_TRUE(server.Started());

    DownloadResult r = DownloadHistoryFile(Settings(server.Host()), local);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(static_cast<int>(r.error), static_cast<int>(DownloadError::FewerDraws));
    EXPECT_EQ(r.draws, 1);
    EXPECT_EQ(r.currentDraws, 4858);
    EXPECT_TRUE(ReadFile(local) == real);
    EXPECT_EQ(Entries(target.path()), std::set<std::string>{"loto"});

    r = DownloadHistoryFile(Settings(server.Host()), local, true);
    EXPECT_TRUE(r.ok) << Describe(r);
    EXPECT_TRUE(ReadFile(local) == remote);
}

TEST_F(Download, AStaleTemporaryFileOfOursIsRemovedBeforeADownload) {
    // One left by a killed run, one of a replacement still under way, and files not ours.
    const std::string stale = target.Write(".loto.tirelune-Ab3xYz", "half");
    auto live = std::make_unique<CReplacementFile>(local);
    const std::string others[] = {target.Write(".loto.keep", "x"), target.Write(".loto.backup", "x"),
                                  target.Write(".other.tirelune-Ab3xYz", "x"),
                                  target.Write("loto.tirelune-Ab3xYz", "x")};
    DownloadResult r = DownloadHistoryFile(Settings("127.0.0.1:" + std::to_string(ClosedPort())), local);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live->TempPath()));
    for (const std::string& other : others) EXPECT_TRUE(fs::exists(other)) << other;
    live.reset();
    EXPECT_EQ(ReadFile(local), kOldHistory);
}

TEST_F(Download, SettingsThatWouldChangeTheAddressOrCommandsAreRefused) {
    std::vector<FtpSettings> refused;
    for (const char* host : {"", "example.org/other", "user:pw@example.org", "example.org:0",
                             "example.org:65536", "example.org:21x", "exa mple.org", "[::1"})
        refused.push_back(Settings(host));
    refused.push_back(Settings("example.org"));
    refused.back().user = "loto\r\nDELE LOTO";
    refused.push_back(Settings("example.org", "pw\r\nDELE LOTO"));
    for (const FtpSettings& s : refused) {
        DownloadResult r = DownloadHistoryFile(s, local);
        EXPECT_FALSE(r.ok) << s.host;
        EXPECT_EQ(r.curlCode, 0) << s.host << ": reached curl";
        EXPECT_EQ((r.host + r.detail).find("DELE"), std::string::npos) << Describe(r);
        ExpectUntouched(s.host);
    }
}

TEST_F(Download, DiskFullLeavesTheOldFileUntouched) {
    REQUIRE_FTP_SERVER();
    served.Write("LOTO", BinaryHistory(1024 * 1024));
    FtpServer server(served.path(), {});
    ASSERT_TRUE(server.Started());
    pid_t pid = ::fork();
    if (pid == 0) {
        // The file size limit stands in for a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100 * 1024;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        DownloadResult r = DownloadHistoryFile(Settings(server.Host()), local);
        ::_exit(r.ok ? 1 : r.error == DownloadError::LocalFile ? 0 : 3);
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
    EXPECT_EQ(HistoryTargetPath(), here + "/loto");
    env.profile.WriteProfileString("GENERAL", "SOURCE", "data/mine");
    EXPECT_EQ(HistoryTargetPath(), here + "/data/mine");
    env.profile.WriteProfileString("GENERAL", "SOURCE", "/srv/loto");
    EXPECT_EQ(HistoryTargetPath(), "/srv/loto");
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
    ASSERT_EQ(r.err.compare(0, message.size(), message), 0) << r.err;
    std::string cause = r.err.substr(message.size());
    EXPECT_NE(cause.find("530"), std::string::npos) << cause;
    EXPECT_EQ(std::count(cause.begin(), cause.end(), '\n'), 1) << cause;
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

    // Fewer draws than the file in place: refused, unless --allow-fewer.
    const std::string real = ReadFile(RealHistoryPath());
    WriteFile(local, real);
    r = RunCli(args, {"TIRELUNE_FTP_PASSWORD=" + kFtpPassword}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("fewer draws"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--allow-fewer"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadFile(local) == real);
    r = RunCli({"--profile", profile, "download", "--allow-fewer"}, {"TIRELUNE_FTP_PASSWORD=" + kFtpPassword},
               target.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ReadFile(local) == remote);

    // No server set: the cause says where to set it.
    const std::string bare = target.Write("bare.ini", "[GENERAL]\r\nSOURCE=loto\r\n");
    r = RunCli({"--profile", bare, "download"}, {}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              message + "no FTP server is set: give it as FtpHost in section [FTP] of the settings file\n");
}
