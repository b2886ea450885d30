#include <gtest/gtest.h>

#include <filesystem>

#include "app/desktop_start.h"
#include "core/history/history.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

TEST(DesktopDataDirectory, FollowsTheXdgRules) {
    struct Case {
        const char* what;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"XDG_DATA_HOME wins", "/data", "/home/u", "/data/tirelune"},
        {"unset XDG_DATA_HOME", nullptr, "/home/u", "/home/u/.local/share/tirelune"},
        {"empty XDG_DATA_HOME", "", "/home/u", "/home/u/.local/share/tirelune"},
        {"relative XDG_DATA_HOME is ignored", "data", "/home/u", "/home/u/.local/share/tirelune"},
        {"no usable variable", "data", "home", ""},
        {"nothing set", nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopDataDirectory(c.xdg, c.home), fs::path(c.expected)) << c.what;
}

// The reason for the option: with no SOURCE setting, "loto" is read from the data directory,
// not from wherever the launcher happened to start the program.
TEST(DesktopDataDirectory, IsCreatedAndTheBareHistoryNameResolvesThere) {
    TestServices env;
    TempDir elsewhere;
    ScopedCwd cwd(elsewhere.path());
    const fs::path dir = fs::path(env.dir.path()) / "share" / "tirelune";
    std::string error;
    ASSERT_TRUE(EnterDataDirectory(dir, error)) << error;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(fs::current_path(), dir);

    WriteFile((dir / "loto").string(), HistoryText({"2000XXX;20001206;1;1;2;3;4;5;6;7"}));
    CHistory history{kLoto1976};
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    EXPECT_EQ(history.drawCount, 1);
    EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE"), "loto");

    // A second start finds the directory there and keeps its contents.
    ScopedCwd back(elsewhere.path());
    ASSERT_TRUE(EnterDataDirectory(dir, error)) << error;
    EXPECT_TRUE(fs::exists(dir / "loto"));
}

TEST(DesktopDataDirectory, AFileInTheWayIsReportedAndTheDirectoryKept) {
    TempDir tmp;
    ScopedCwd cwd(tmp.path());
    tmp.Write("tirelune", "not a directory");
    std::string error;
    EXPECT_FALSE(EnterDataDirectory(fs::path(tmp.path()) / "tirelune", error));
    EXPECT_NE(error.find("tirelune"), std::string::npos) << error;
    EXPECT_EQ(fs::current_path(), fs::path(tmp.path()));

    error.clear();
    EXPECT_FALSE(EnterDataDirectory({}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fs::current_path(), fs::path(tmp.path()));
}

namespace {

std::size_t EntriesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(SeedHistory, CopiesTheShippedHistoryWhenNothingIsThere) {
    TempDir dir;
    const fs::path target = fs::path(dir.path()) / "loto";
    std::string error;
    ASSERT_EQ(SeedHistoryFile(target, RealHistoryPath(), error), SeedOutcome::Copied) << error;
    EXPECT_TRUE(ReadFile(target.string()) == ReadFile(RealHistoryPath()));
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "no temporary file left behind";
    const auto perms = fs::status(target).permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
}

// What is there stays as it is, be it a history, another file or a link to nowhere.
TEST(SeedHistory, NeverTouchesWhatIsThere) {
    TempDir dir;
    const fs::path file = fs::path(dir.path()) / "loto";
    const std::string mine = HistoryText({"2000XXX;20001206;1;1;2;3;4;5;6;7"});
    WriteFile(file.string(), mine);
    const fs::path link = fs::path(dir.path()) / "link";
    fs::create_symlink(fs::path(dir.path()) / "nowhere", link);
    std::string error;
    EXPECT_EQ(SeedHistoryFile(file, RealHistoryPath(), error), SeedOutcome::Present);
    EXPECT_EQ(ReadFile(file.string()), mine);
    EXPECT_EQ(SeedHistoryFile(link, RealHistoryPath(), error), SeedOutcome::Present);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "nowhere"));
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

TEST(SeedHistory, NoShippedHistoryOrNoRoomIsReportedAndLeavesNothing) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(SeedHistoryFile(fs::path(dir.path()) / "loto", "", error), SeedOutcome::Failed);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(SeedHistoryFile(fs::path(dir.path()) / "loto", dir.File("absent"), error), SeedOutcome::Failed);
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(SeedHistoryFile(fs::path(dir.path()) / "no" / "loto", RealHistoryPath(), error),
              SeedOutcome::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

// The first start from the desktop: the shipped history lands where the loader looks, and the
// window's load then finds all of it.
TEST(SeedHistory, DesktopStartSeedsTheFileTheLoaderReads) {
    TestServices env;
    TempDir data;
    ScopedCwd cwd(data.path());
    std::string error;
    ASSERT_EQ(SeedDesktopHistory(error), SeedOutcome::Copied) << error;
    EXPECT_TRUE(data.Read("loto") == ReadFile(RealHistoryPath()));
    CHistory history{kLoto1976};
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    EXPECT_EQ(history.drawCount, 4858);
    EXPECT_EQ(history.drawList.Last()->dateText(), "04/10/2008");
    EXPECT_EQ(SeedDesktopHistory(error), SeedOutcome::Present) << "a second start changes nothing";

    // A history file the user named by its full path is the user's: nothing is created for it.
    TempDir other;
    env.profile.WriteProfileString("GENERAL", "SOURCE", other.File("mine"));
    EXPECT_EQ(SeedDesktopHistory(error), SeedOutcome::Present);
    EXPECT_FALSE(fs::exists(other.File("mine")));
    // A relative name is looked for in the data directory, and seeded there.
    env.profile.WriteProfileString("GENERAL", "SOURCE", "archives");
    EXPECT_EQ(SeedDesktopHistory(error), SeedOutcome::Copied) << error;
    EXPECT_TRUE(data.Read("archives") == ReadFile(RealHistoryPath()));
}

// Scripts ask either program for its version without a display or a window.
TEST(Version, BothProgramsPrintTheirVersion) {
    const struct {
        std::vector<std::string> argv;
        std::string line;
    } cases[] = {
        {{TIRELUNE_APP_PATH, "--version"}, "tirelune " TIRELUNE_VERSION "\n"},
        {{TIRELUNE_CLI_PATH, "--version"}, "tirelune-cli " TIRELUNE_VERSION "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv[0]);
        const ProcessResult r = RunProcess(c.argv, {"QT_QPA_PLATFORM=none-such", "DISPLAY="});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.line);
        EXPECT_EQ(r.err, "");
    }
}
