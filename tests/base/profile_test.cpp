/*
 * Follows CIniProfile through ordinary use: the first write that creates the file, lookups,
 * updates in place, refused writes, the default path, and links and permissions. The functions
 * ini::Lookup and ini::Update are tried on plain strings, without a file. Expected files are
 * compared byte for byte where layout matters, so line endings, spacing and the spelling of names
 * count. The tests for the default path and for permissions change the environment or the umask of
 * the whole process and put it back at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/profile.h"
#include "support/test_support.h"

TEST(Profile, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    TempDir dir;
    // Neither sub nor sub/dir exists yet; the first write has to create them along with the file.
    CIniProfile profile(dir.File("sub/dir/tirelune.ini"));
    EXPECT_EQ(profile.GetProfileString("GENERAL", "SOURCE", "none"), "none");
    EXPECT_EQ(profile.GetProfileInt("GAME", "IGNORE", 0), 0);
    ASSERT_TRUE(profile.WriteProfileString("GENERAL", "SOURCE", "loto"));
    ASSERT_TRUE(profile.WriteProfileInt("GAME", "IGNORE", 1));
    EXPECT_EQ(ReadFile(dir.File("sub/dir/tirelune.ini")), "[GENERAL]\nSOURCE=loto\n[GAME]\nIGNORE=1\n");
    // Section and key names are matched without regard to case.
    EXPECT_EQ(profile.GetProfileString("general", "source"), "loto");
    EXPECT_EQ(profile.GetProfileInt("Game", "Ignore", 0), 1);
}

TEST(Profile, WritesKeepEverythingElseInPlace) {
    TempDir dir;
    // The sample mixes what an update has to cope with: CRLF line endings, names in another case,
    // spaces around the equals sign, a comment and a blank line.
    const std::string before =
        "; settings of Tirelune\r\n[General]\r\nSource = old name\r\nOther=1\r\n\r\n[FTP]\r\n"
        "FtpHost=example.org\r\n";
    dir.Write("p.ini", before);
    CIniProfile profile(dir.File("p.ini"));
    // The existing line is found as "Source" under [General] and keeps that spelling, but loses
    // the spaces around its equals sign. The semicolon, comma and backslash belong to the value
    // and must come back unchanged.
    ASSERT_TRUE(profile.WriteProfileString("GENERAL", "SOURCE", "C:;odd,value\\x"));
    ASSERT_TRUE(profile.WriteProfileString("FTP", "FtpUser", "anonymous"));
    EXPECT_EQ(dir.Read("p.ini"),
              "; settings of Tirelune\r\n[General]\r\nSource=C:;odd,value\\x\r\nOther=1\r\n\r\n[FTP]\r\n"
              "FtpHost=example.org\r\nFtpUser=anonymous\r\n");
    EXPECT_EQ(profile.GetProfileString("GENERAL", "SOURCE"), "C:;odd,value\\x");
    EXPECT_EQ(profile.GetProfileString("FTP", "FTPHOST"), "example.org");
}

TEST(Profile, LooksUpOnlyInTheNamedSection) {
    // Section B holds two commented keys, the real one with spaces around its value, and a line
    // without an equals sign. The key in A must not be picked for B, nor the one in B for the
    // empty section C.
    const std::string content = "[A]\nkey=1\n[B]\n;key=2\n#key=3\nkey =  4 \nnot a key\n[C]\n";
    std::string value;
    ASSERT_TRUE(ini::Lookup(content, "b", "KEY", value));
    EXPECT_EQ(value, "4");
    EXPECT_FALSE(ini::Lookup(content, "C", "key", value));
    EXPECT_FALSE(ini::Lookup(content, "D", "key", value));
}

TEST(Profile, NewKeyGoesAtTheEndOfItsSection) {
    // The new key goes before the blank line that separates the sections, not after it, and the
    // section is found although its case differs.
    EXPECT_EQ(ini::Update("[A]\nx=1\n\n[B]\ny=2\n", "a", "z", "3"), "[A]\nx=1\nz=3\n\n[B]\ny=2\n");
    // The last line has no line break; one is added first, or the new section header would be
    // glued to "x=1".
    EXPECT_EQ(ini::Update("[A]\nx=1", "B", "y", "2"), "[A]\nx=1\n[B]\ny=2\n");
}

TEST(Profile, RefusesValuesThatWouldBreakTheFile) {
    TempDir dir;
    CIniProfile profile(dir.File("p.ini"));
    // Written as it stands, this value would end its line and open a second [GENERAL] section.
    EXPECT_FALSE(profile.WriteProfileString("GAME", "LISTNUM", "1\n[GENERAL]"));
    EXPECT_EQ(profile.GetProfileString("GAME", "LISTNUM", "none"), "none");
}

TEST(Profile, UnwritableLocationReportsFailure) {
    TempDir dir;
    // A path that leads through a regular file cannot be created by any user, so this fails for
    // root too.
    dir.Write("file", "x");
    CIniProfile profile(dir.File("file/tirelune.ini"));
    EXPECT_FALSE(profile.WriteProfileString("GENERAL", "SOURCE", "loto"));
}

// A failed write says what failed, with the file, the key and the value.
TEST(Profile, AFailedWriteIsATypedError) {
    TempDir dir;
    dir.Write("file", "x");
    std::filesystem::create_directory(dir.File("folder.ini"));
    struct Case {
        const char* what;
        std::string path, value;
        ProfileFault fault;
    } cases[] = {
        {"a line break in the value", dir.File("p.ini"), "1\n[GENERAL]", ProfileFault::BadValue},
        {"a folder where the file goes", dir.File("folder.ini"), "loto", ProfileFault::Refused},
        {"a path through a file", dir.File("file/tirelune.ini"), "loto", ProfileFault::Refused},
    };
    for (const Case& c : cases) {
        CIniProfile profile(c.path);
        // Write returns the cause where WriteProfileString gives just success or failure. The
        // error carries the value unshortened, even with its line break.
        Result<void, ProfileError> written = profile.Write("GENERAL", "SOURCE", c.value);
        ASSERT_FALSE(written) << c.what;
        EXPECT_EQ(written.error().kind, c.fault) << c.what;
        EXPECT_EQ(written.error().file, c.path) << c.what;
        EXPECT_EQ(written.error().field, "SOURCE") << c.what;
        EXPECT_EQ(written.error().value, c.value) << c.what;
    }
    // The path refused above for its value accepts a proper one.
    CIniProfile good(dir.File("p.ini"));
    EXPECT_TRUE(good.Write("GENERAL", "SOURCE", "loto"));
}

TEST(Profile, DefaultPathFollowsXdg) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(CIniProfile::DefaultPath(), "/tmp/xdg-test/tirelune/tirelune.ini");
    // An unset variable is removed again, not set to an empty string, which would be a different
    // state.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(Profile, SameValueLeavesTheFileAlone) {
    TempDir dir;
    CIniProfile profile(dir.File("p.ini"));
    ASSERT_TRUE(profile.WriteProfileString("GENERAL", "SOURCE", "loto"));
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(dir.File("p.ini").c_str(), &before), 0);
    // The names differ in case but mean the same setting with the same value, so the write
    // succeeds without touching the file.
    ASSERT_TRUE(profile.WriteProfileString("general", "source", "loto"));
    ASSERT_EQ(::stat(dir.File("p.ini").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced by a new file
    ASSERT_TRUE(profile.WriteProfileString("GENERAL", "SOURCE", "other"));
    EXPECT_EQ(profile.GetProfileString("GENERAL", "SOURCE"), "other");
}

// A write replaces the file the profile's name ends at: a symbolic link stays a link to the
// new content, and the file keeps its permissions.
TEST(Profile, WriteKeepsTheLinkAndThePermissions) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> setUp;  // p.ini, and the file written
        std::string written;                        // relative to the directory
        unsigned mode;
    };
    const std::string content = "[GENERAL]\r\nSOURCE=loto\r\n";
    const std::vector<Case> cases = {
        {"a relative link",
         [&](const TempDir& d) {
             d.Write("real.ini", content);
             fs::create_symlink("real.ini", d.File("p.ini"));
         },
         "real.ini", 0644},
        {"a link to a link in another directory",
         [&](const TempDir& d) {
             fs::create_directory(d.File("conf"));
             d.Write("conf/real.ini", content);
             fs::create_symlink(d.File("conf/real.ini"), d.File("conf/middle"));
             // A relative link is resolved from the directory that holds it. The chain here is
             // p.ini, conf/middle, then conf/real.ini by its full path, and the write has to
             // follow it to the end.
             fs::create_symlink("conf/middle", d.File("p.ini"));
         },
         "conf/real.ini", 0644},
        {"a link to a file not made yet",
         [&](const TempDir& d) { fs::create_symlink("later/real.ini", d.File("p.ini")); }, "later/real.ini",
         0644},
        {"mode 0600",
         [&](const TempDir& d) {
             d.Write("p.ini", content);
             ::chmod(d.File("p.ini").c_str(), 0600);
         },
         "p.ini", 0600},
        {"mode 0664 through a link",
         [&](const TempDir& d) {
             d.Write("real.ini", content);
             ::chmod(d.File("real.ini").c_str(), 0664);
             fs::create_symlink("real.ini", d.File("p.ini"));
         },
         "real.ini", 0664},
    };
    // The umask is fixed so that the expected modes do not depend on who runs the tests: a file
    // created with 0666 becomes 0644. It would also strip the group's write bit from 0664, so that
    // case passes only if the old mode is carried over.
    const mode_t savedMask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.setUp(dir);
        // Noted before the write, so that a link replaced by a regular file is noticed.
        const bool link = fs::is_symlink(dir.File("p.ini"));
        CIniProfile profile(dir.File("p.ini"));
        ASSERT_TRUE(profile.WriteProfileInt("GAME", "IGNORE", 1));
        EXPECT_EQ(fs::is_symlink(dir.File("p.ini")), link);
        EXPECT_EQ(profile.GetProfileInt("GAME", "IGNORE", 0), 1);
        EXPECT_NE(dir.Read(c.written).find("IGNORE=1"), std::string::npos);
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(c.written).c_str(), &st), 0);
        // The mask drops the file type from st_mode and leaves the permission bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // The search goes into subdirectories because the file written may lie in conf or later,
        // where a temporary file could remain.
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
    }
    ::umask(savedMask);
}
