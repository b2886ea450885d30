/*
 * Tests the FTP download that replaces a local history file: a success must swap in the exact
 * bytes, and a failure must leave the old file as it was. The fixture holds one directory for a
 * server to serve and one with the old history. A download test fills the first, starts an
 * FtpServer on it, and passes its Host() through Settings to DownloadHistoryFile or by a profile
 * to the command line program. Two further tests need no server and check how the FTP settings and
 * the target path are read from the profile.
 */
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

#include "res/strings.h"
#include "support/ftp_server.h"
#include "support/test_support.h"
#include "update/download.h"

namespace fs = std::filesystem;

namespace {

// Every byte value, CR LF and lone LF among them, over several transfer blocks.
std::string BinaryHistory(std::size_t size) {
    // The header lines are never cut, so a size below their length returns them whole; a larger
    // size is met exactly.
    std::string text = "TIRAGES\r\n2000XXX;20000705;2;3;8;17;22;30;41;9\r\nLF only\n";
    // As 7 is odd, 256 steps with the same i / 256 give each byte value once. The i / 256 term
    // shifts the next run by one: i = 0 gives 0, i = 256 gives 1792 + 1, which is 1 after the
    // mask. Neighbouring runs therefore differ, and swapped ones would show.
    for (std::size_t i = 0; text.size() < size; ++i) text += static_cast<char>((i * 7 + i / 256) & 0xFF);
    return text;
}

// A sorted set makes the comparison independent of the order in which the directory is listed.
std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

const std::string kOldHistory = "TIRAGES\r\n1976XXX;19760519;1;31;15;33;27;36;48;34\r\n";

// GoogleTest builds a new fixture for each test, so no test sees files left by another.
class Download : public ::testing::Test {
protected:
    void SetUp() override { local = target.Write("loto", kOldHistory); }
    FtpSettings Settings(const std::string& host, const std::string& password = kFtpPassword) {
        FtpSettings s;
        s.host = host;
        s.user = "loto";
        s.password = password;
        return s;
    }
    // The old history is still there, byte for byte, and no temporary file is left beside it.
    void ExpectUntouched(const std::string& what) {
        // Compared with EXPECT_TRUE so that a failure prints the size, not the whole content,
        // which may be megabytes of binary data.
        std::string now = ReadFile(local);
        EXPECT_TRUE(now == kOldHistory) << what << ": the old file changed, now " << now.size() << " bytes";
        // This holds only while the test itself puts nothing else in target.
        EXPECT_EQ(Entries(target.path()), std::set<std::string>{"loto"}) << what;
    }
    TempDir served;
    TempDir target;
    std::string local;
};

}  // namespace

TEST_F(Download, ReplacesTheFileByteForByte) {
    REQUIRE_FTP_SERVER();
    const std::string remote = BinaryHistory(300 * 1024);
    served.Write("LOTO", remote);
    // 0640 differs from the 0644 a new file gets under the common umask 022 and from the 0600 of
    // mkstemp, so the check below shows that the old mode is kept.
    ASSERT_EQ(::chmod(local.c_str(), 0640), 0);
    FtpServer server(served.path(), {"--anonymous"});
    ASSERT_TRUE(server.Started());

    DownloadResult r = DownloadHistoryFile(Settings(server.Host()), local);
    ASSERT_TRUE(r.ok) << r.cause;
    EXPECT_EQ(r.bytes, static_cast<long>(remote.size()));
    EXPECT_TRUE(ReadFile(local) == remote) << "the file differs from the server's";
    EXPECT_EQ(fs::status(local).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(Entries(target.path()), std::set<std::string>{"loto"});

    // Anonymous login, and a file that did not exist before.
    FtpSettings anonymous = Settings(server.Host(), "");
    anonymous.user.clear();
    r = DownloadHistoryFile(anonymous, target.File("fresh"));
    ASSERT_TRUE(r.ok) << r.cause;
    EXPECT_TRUE(ReadFile(target.File("fresh")) == remote);
}

TEST_F(Download, FailuresLeaveTheOldFileUntouched) {
    REQUIRE_FTP_SERVER();
    // Login works on the server for this directory, so only fetching the file can fail.
    TempDir empty;
    served.Write("LOTO", BinaryHistory(2 * 1024 * 1024));
    FtpServer server(served.path(), {});
    FtpServer noFile(empty.path(), {});
    FtpServer dying(served.path(), {"--die-after", "1"});
    ASSERT_TRUE(server.Started() && noFile.Started() && dying.Started());

    struct Case {
        const char* name;
        FtpSettings settings;
        // A set, because a broken connection can surface as a short transfer or as a receive
        // error, depending on how it ends.
        std::set<int> codes;
    };
    FtpSettings requireTls = Settings(server.Host());
    requireTls.tls = FtpTls::Require;
    // Each case breaks one thing and leaves the other settings valid, so the curl code tells which
    // step failed.
    const Case cases[] = {
        {"server down", Settings("127.0.0.1:" + std::to_string(ClosedPort())), {CURLE_COULDNT_CONNECT}},
        {"wrong password", Settings(server.Host(), "wrong"), {CURLE_LOGIN_DENIED}},
        {"no /LOTO on the server", Settings(noFile.Host()), {CURLE_REMOTE_FILE_NOT_FOUND}},
        {"server killed during the transfer", Settings(dying.Host()), {CURLE_PARTIAL_FILE, CURLE_RECV_ERROR}},
        {"TLS required, server without it", requireTls, {CURLE_USE_SSL_FAILED}},
    };
    // All cases share one target; ExpectUntouched after each one also confirms the starting state
    // of the next.
    for (const Case& c : cases) {
        DownloadResult r = DownloadHistoryFile(c.settings, local);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(c.codes.count(r.curlCode)) << c.name << ": " << r.curlCode << " " << r.cause;
        EXPECT_FALSE(r.cause.empty()) << c.name;
        EXPECT_EQ(r.cause.find(kFtpPassword), std::string::npos) << c.name;
        ExpectUntouched(c.name);
    }
}

// The host, user and password are checked before any connection, so this test runs without a
// server.
TEST_F(Download, SettingsThatWouldChangeTheAddressOrCommandsAreRefused) {
    std::vector<FtpSettings> refused;
    // Ports must lie in 1 to 65535, hence 0 and 65536 at the edges; a slash or an @ would move
    // part of the text into the path or the login.
    for (const char* host : {"", "example.org/other", "user:pw@example.org", "example.org:0",
                             "example.org:65536", "example.org:21x", "exa mple.org", "[::1"})
        refused.push_back(Settings(host));
    refused.push_back(Settings("example.org"));
    // CR LF ends an FTP command, so the rest of this user name would go out as a command of its
    // own.
    refused.back().user = "loto\r\nDELE LOTO";
    refused.push_back(Settings("example.org", "pw\r\nDELE LOTO"));
    for (const FtpSettings& s : refused) {
        DownloadResult r = DownloadHistoryFile(s, local);
        EXPECT_FALSE(r.ok) << s.host;
        // 0 is CURLE_OK, so together with ok being false it means that the refusal came before
        // curl ran.
        EXPECT_EQ(r.curlCode, 0) << s.host << ": reached curl";
        // The refused user name or password must not be echoed in the message.
        EXPECT_EQ(r.cause.find("DELE"), std::string::npos) << r.cause;
        ExpectUntouched(s.host);
    }
}

TEST_F(Download, DiskFullLeavesTheOldFileUntouched) {
    REQUIRE_FTP_SERVER();
    served.Write("LOTO", BinaryHistory(1024 * 1024));
    FtpServer server(served.path(), {});
    ASSERT_TRUE(server.Started());
    // The limit is set in a child, so the test process can go on writing files. The child reports
    // by exit code: 0 for the expected write error, 1 if the download succeeded, 2 if the limit
    // could not be set, 3 for another failure. It leaves by _exit, which runs no destructors, as
    // the directories and the server are still the parent's.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The file size limit stands in for a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // 102400 bytes against a file of 1048576, so the write fails partway. With SIGXFSZ
        // ignored, it fails with EFBIG instead of killing the child.
        limit.rlim_cur = 100 * 1024;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        DownloadResult r = DownloadHistoryFile(Settings(server.Host()), local);
        ::_exit(r.ok ? 1 : r.curlCode == CURLE_WRITE_ERROR ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WIFEXITED comes first because a child killed by a signal has no exit code to read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ExpectUntouched("disk full");
}

TEST(FtpSettingsFromProfile, HostUserTlsButNeverThePassword) {
    TestServices env;
    env.profile.WriteProfileString("FTP", "FtpHost", "ftp.example.org:2121");
    env.profile.WriteProfileString("FTP", "FtpUser", "loto");
    // An entry typed into the profile must be ignored, not used as the password.
    env.profile.WriteProfileString("FTP", "FtpPassword", "left-here-by-hand");
    FtpSettings s = ReadFtpSettings(env.profile);
    EXPECT_EQ(s.host, "ftp.example.org:2121");
    EXPECT_EQ(s.user, "loto");
    EXPECT_EQ(s.password, "");
    EXPECT_EQ(s.tls, FtpTls::Try);
    // Case does not matter, and a misspelling such as "of" gives Require, so a typing error cannot
    // switch encryption off.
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
    // Read back after the change of directory, because the system reports the path with symbolic
    // links resolved, which may differ from env.dir.path().
    const std::string here = fs::current_path().string();
    EXPECT_EQ(HistoryTargetPath(), here + "/loto");
    env.profile.WriteProfileString("GENERAL", "SOURCE", "data/mine");
    EXPECT_EQ(HistoryTargetPath(), here + "/data/mine");
    env.profile.WriteProfileString("GENERAL", "SOURCE", "/srv/loto");
    EXPECT_EQ(HistoryTargetPath(), "/srv/loto");
}

TEST_F(Download, CommandLine) {
    REQUIRE_FTP_SERVER();
    const std::string remote = BinaryHistory(64 * 1024);
    served.Write("LOTO", remote);
    FtpServer server(served.path(), {});
    ASSERT_TRUE(server.Started());
    // SOURCE is relative, so it names the fixture's old file only because RunCli is given target
    // as working directory.
    const std::string ini =
        "[GENERAL]\r\nSOURCE=loto\r\n[FTP]\r\nFtpHost=" + server.Host() + "\r\nFtpUser=loto\r\n";
    // The profile lies beside the history, so ExpectUntouched would fail here; the test compares
    // the file content instead.
    const std::string profile = target.Write("tirelune.ini", ini);
    const std::vector<std::string> args{"--profile", profile, "download"};

    // Failure: message 140, then the cause; the old file stays.
    ProcessResult r = RunCli(args, {"TIRELUNE_FTP_PASSWORD=wrong-" + kFtpPassword}, target.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const std::string message = LoadString(IDS_DOWNLOAD_FAILED) + "\n";
    // ASSERT, because substr below throws if the output is shorter than the message.
    ASSERT_EQ(r.err.compare(0, message.size(), message), 0) << r.err;
    std::string cause = r.err.substr(message.size());
    // 530 is the FTP reply for a refused login, so the server's own answer reaches the user.
    EXPECT_NE(cause.find("530"), std::string::npos) << cause;
    EXPECT_EQ(std::count(cause.begin(), cause.end(), '\n'), 1) << cause;
    // The password tried contains the real one, so this also catches an echo of what was tried.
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
    // A failed first download must not leave an empty or partial file under the new name.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(fs::exists(target.File("other")));
    r = RunCli({"--profile", profile, "--history", "other", "download"},
               {"TIRELUNE_FTP_PASSWORD=" + kFtpPassword}, target.path());
    // The same command with the right password succeeds, so the missing password alone caused the
    // failure above.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ReadFile(target.File("other")) == remote);
}
