#include <gtest/gtest.h>

#include <filesystem>

#include "app/desktop_start.h"
#include "history/history.h"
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
    for (const Case& c : cases) EXPECT_EQ(DesktopDataDirectory(c.xdg, c.home), fs::path(c.expected)) << c.what;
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
    CHistory history;
    ASSERT_TRUE(history.LoadHistory(false));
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
