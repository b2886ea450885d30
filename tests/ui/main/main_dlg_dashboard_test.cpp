/*
 * Drives the main window against replaceable services: a draw file in a temporary folder, a
 * profile naming that file, and recorders for messages and opened addresses. Dashboard tests write
 * the file and its path before Create(), which loads the draws; a later change to the file reaches
 * an open window through a reload. Handlers are called directly or by clicks, and the outcome is
 * read from controls, members and recorded messages. The last two tests need no window: one
 * resolves address settings, the other opens an address through a script.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/framework/application.h"
#include "ui/main/about_dlg.h"
#include "ui/main/main_dlg.h"
#include "ui/main/web_site.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

// Oldest draw first. The second field is the date as yyyymmdd, and the last seven are the numbers,
// the complementary one at the end.
const std::vector<std::string> kFive = {
    "2000XXX;20001206;1;1;2;3;4;5;6;7",        "2000XXX;20001209;1;1;2;3;8;9;10;11",
    "2000XXX;20001213;1;1;12;13;14;15;16;49",  "2000XXX;20001216;1;20;21;22;23;24;25;26",
    "2000XXX;20001220;1;27;28;29;30;31;32;33",
};

class Dashboard : public ::testing::Test {
protected:
    // Reuses one file name, so an open window keeps its loaded draws until it reloads, while a
    // window created afterwards starts from the new lines.
    void Use(const std::vector<std::string>& lines) {
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(lines)));
    }
    std::string AboutText(CAboutDlg& about, int id) {
        return about.control<QLabel>(id)->text().toStdString();
    }
    TestServices env;
};

}  // namespace

TEST_F(Dashboard, RefreshLoadsTheNewFileAndForgetsTheOldOne) {
    Use(kFive);
    CMainDlg dlg;
    dlg.Create();
    dlg.OnGo();  // 20 > 5 draws: refused, then a valid period
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("2");
    dlg.OnGo();
    for (int k : {1, 2, 3, 4, 5, 6}) dlg.control<QPushButton>(GridBoxId(k))->click();
    dlg.OnCheckGrid();
    ScriptedModal modal;
    dlg.OnInformation();
    ASSERT_TRUE(dlg.aboutDlg);
    ASSERT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 49);

    Use({"2001XXX;20010103;1;40;41;42;43;44;45;46"});
    env.messages.shown.clear();
    env.messages.Answer(IDNO);
    dlg.OnRefresh();
    ASSERT_TRUE(ShownOnce(env.messages, LoadString(IDS_CONFIRM_REFRESH), MB_YESNO | MB_ICONQUESTION));
    // The file already holds a single draw, so a count of 5 shows that answering No stops the
    // reload before the old data is dropped.
    EXPECT_EQ(dlg.drawCount, 5);

    dlg.OnRefresh();  // answered Yes
    EXPECT_EQ(dlg.drawCount, 1);
    EXPECT_EQ(dlg.drawList.Count(), 1u);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemCount(), 49);
    // The row index is the number less one: row 0 is number 1, absent from the new file, and row
    // 39 is number 40, drawn on 3 January 2001.
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemText(0, 1), "0");
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemText(39, 2), "03/01/2001");
    // Ten numbers, by count and then from high to low: 46 to 40 were drawn once, the complementary
    // 46 included, and the three places left go to 49, 48 and 47, which were not drawn.
    EXPECT_EQ(dlg.control<CReadOnlyEdit>(IDC_MOST)->text().toStdString(),
              "46 - 45 - 44 - 43 - 42 - 41 - 40 - 49 - 48 - 47");
    EXPECT_EQ(dlg.control<QComboBox>(IDC_YEAR_COMBO)->count(), dlg.currentYear - 1976 + 1);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 0);
    EXPECT_TRUE(dlg.resultList.IsEmpty());
    EXPECT_EQ(dlg.lastPeriod, Period{});
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_WIN_LIST)->GetItemCount(), 0);
    EXPECT_FALSE(dlg.aboutDlg);
    // The same value computes again on the new data.
    dlg.OnGo();
    EXPECT_TRUE(ShownLast(env.messages, FormatString(IDS_DRAWS_RANGE, "1")));
}

TEST_F(Dashboard, RefreshOfAMissingFileLeavesAnEmptyWindow) {
    Use(kFive);
    CMainDlg dlg;
    dlg.Create();
    std::remove(env.dir.File("loto").c_str());
    dlg.OnRefresh();
    // The confirmation is shown first, so the error is checked as the last message, not as the
    // only one.
    EXPECT_TRUE(ShownLast(env.messages, FormatString(IDS_FILE_NOT_FOUND, env.dir.File("loto").c_str())));
    // A failed load does not fall back on the earlier draws; even the year list, which a single
    // draw is enough to fill, ends up empty.
    EXPECT_EQ(dlg.drawCount, 0);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemCount(), 0);
    EXPECT_TRUE(dlg.control<CReadOnlyEdit>(IDC_MOST)->text().isEmpty());
    EXPECT_EQ(dlg.control<QComboBox>(IDC_YEAR_COMBO)->count(), 0);
}

TEST_F(Dashboard, IgnoreLastTwoTakesEffectAtTheReload) {
    // Two draws are dropped without going below zero: 5 lines give 3, 2 give 0, and 1 gives 0
    // instead of -1.
    struct Case {
        std::size_t lines;
        int loaded;
    } cases[] = {{5, 3}, {2, 0}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines");
        Use(std::vector<std::string>(kFive.begin(), kFive.begin() + static_cast<long>(c.lines)));
        CMainDlg dlg;
        dlg.Create();
        EXPECT_EQ(dlg.drawCount, static_cast<int>(c.lines));
        env.messages.shown.clear();
        env.messages.Answer(IDNO);
        QTest::mouseClick(dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO), Qt::LeftButton);
        ASSERT_TRUE(ShownOnce(env.messages, LoadString(IDS_IGNORE_REFRESH)));
        EXPECT_EQ(dlg.drawCount, static_cast<int>(c.lines));  // No: nothing reloaded
        // Called directly because a second click would untick the button; the handler works on the
        // tick that the first click left in place.
        dlg.OnIgnoreLastTwo();                                // Yes
        EXPECT_EQ(dlg.ignoreLastTwo, 1);
        EXPECT_EQ(dlg.drawCount, c.loaded) << c.lines << " lines";
        EXPECT_TRUE(dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO)->isChecked());
    }
}

TEST_F(Dashboard, SaveRoundTripsThroughTheProfile) {
    Use(kFive);
    {
        CMainDlg dlg;
        dlg.Create();
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_RESTORE_GRID));
        for (int k : {4, 9, 16, 25, 36, 49}) dlg.control<QPushButton>(GridBoxId(k))->click();
        dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("3");
        dlg.control<QLineEdit>(IDC_PERIOD_YEARS)->setText("7");
        dlg.control<QComboBox>(IDC_YEAR_COMBO)
            ->setCurrentIndex(dlg.control<QComboBox>(IDC_YEAR_COMBO)->findText("1999"));
        dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO)->setChecked(true);
        dlg.OnSave();
        EXPECT_TRUE(dlg.canRestore);
        EXPECT_TRUE(dlg.IsControlEnabled(IDC_RESTORE_GRID));
    }
    EXPECT_EQ(env.profile.GetProfileString("GAME", "LISTNUM"), "4;9;16;25;36;49");
    // A default of -1 tells a missing key from a saved 0.
    EXPECT_EQ(env.profile.GetProfileInt("GAME", "IGNORE", -1), 1);
    EXPECT_NE(env.dir.Read("tirelune.ini").find("[STATS]"), std::string::npos);

    CMainDlg again;
    again.Create();
    EXPECT_EQ(again.drawCount, 3);  // the saved option applies at the start
    EXPECT_TRUE(again.control<QPushButton>(IDC_IGNORE_LAST_TWO)->isChecked());
    EXPECT_EQ(again.control<QLineEdit>(IDC_PERIOD_DRAWS)->text(), "3");
    EXPECT_EQ(again.control<QLineEdit>(IDC_PERIOD_YEARS)->text(), "7");
    EXPECT_EQ(again.control<QComboBox>(IDC_YEAR_COMBO)->currentText(), "1999");
    EXPECT_TRUE(again.IsControlEnabled(IDC_RESTORE_GRID));
    again.OnRestoreGrid();
    for (int k = 1; k <= 49; ++k)
        EXPECT_EQ(again.control<QPushButton>(GridBoxId(k))->isChecked(),
                  k == 4 || k == 9 || k == 16 || k == 25 || k == 36 || k == 49)
            << k;
}

TEST_F(Dashboard, SaveReportsAnUnwritableProfile) {
    Use(kFive);
    CMainDlg dlg;
    dlg.Create();
    CIniProfile broken(env.dir.File("loto/tirelune.ini"));  // its folder is a file
    // A copy of the current services with only the profile exchanged, so the error still lands in
    // env.messages. Both broken and services are declared before scope and therefore outlive it.
    AppServices services = App();
    services.profile = &broken;
    ScopedServices scope(services);
    dlg.OnSave();
    ASSERT_TRUE(ShownLast(env.messages, FormatString(IDS_SAVE_FAILED, broken.Path().c_str())));
}

// The "out of order" file begins with 9 December 2000 and ends with 3 January 1999, yet the box
// must show 1998 and 2001: the dates are the earliest and the latest, not those of the end lines.
// Without draws both are blank.
TEST_F(Dashboard, InformationBox) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char *first, *last, *total;
    } cases[] = {
        {"empty", {}, "", "", "0"},
        {"in order", kFive, "06/12/2000", "20/12/2000", "5"},
        {"out of order",
         {"2000XXX;20001209;1;1;2;3;8;9;10;11", "1998XXX;19980103;1;1;2;3;4;5;6;7",
          "2001XXX;20010103;1;1;2;3;4;5;6;7", "1999XXX;19990103;1;1;2;3;4;5;6;7"},
         "03/01/1998",
         "03/01/2001",
         "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.lines);
        CMainDlg dlg;
        dlg.Create();
        // Runs while the box is open, at both openings below, so the second run compares the texts
        // again after drawCount has become 99.
        ScriptedModal modal([&](CDialog& shown) {
            auto& about = static_cast<CAboutDlg&>(shown);
            EXPECT_EQ(AboutText(about, IDC_FIRST_DATE), c.first);
            EXPECT_EQ(AboutText(about, IDC_LAST_DATE), c.last);
            EXPECT_EQ(AboutText(about, IDC_TOTAL_DRAWS), c.total);
            EXPECT_EQ(shown.windowTitle(), "À propos de Tirelune");
            return IDOK;
        });
        dlg.OnInformation();
        CAboutDlg* kept = dlg.aboutDlg.get();
        // Opened again: the same box, its texts unchanged even if the records were to change.
        dlg.drawCount = 99;
        dlg.OnInformation();
        EXPECT_EQ(dlg.aboutDlg.get(), kept);
        EXPECT_EQ(modal.opened, (std::vector<int>{100, 100}));
    }
}

TEST_F(Dashboard, WebSiteOpensOnlyWebAndFileAddresses) {
    Use(kFive);
    CMainDlg dlg;
    dlg.Create();
    env.profile.WriteProfileString("GENERAL", "WebSite", "https://example.org/loto");
    dlg.OnWebSite();
    ASSERT_EQ(env.urls.opened.size(), 1u);
    EXPECT_EQ(env.urls.opened[0], "https://example.org/loto");

    env.urls.succeed = false;  // no browser, or one that cannot start
    dlg.OnWebSite();
    EXPECT_TRUE(ShownLast(env.messages, LoadString(IDS_BROWSER_START)));
    EXPECT_TRUE(ShownWith(env.messages, {"navigateur"}));  // in French

    env.profile.WriteProfileString("GENERAL", "WebSite", "javascript:alert(1)");
    // The opener is still set to fail, so an empty list together with the message about the
    // setting shows that the address is turned down before the opener is asked.
    env.urls.opened.clear();
    dlg.OnWebSite();
    EXPECT_TRUE(env.urls.opened.empty());
    EXPECT_TRUE(ShownLast(env.messages, LoadString(IDS_BROWSER_SETTING)));
    EXPECT_TRUE(ShownWith(env.messages, {"adresse du site Web"}));
}

TEST(WebSite, ResolvesTheSettingOrTheGuide) {
    TempDir dir;
    const std::string guide = dir.Write("index.html", "<html></html>");
    struct Case {
        std::string setting;
        bool ok;
        std::string url;
    } cases[] = {
        {"", true, "file://" + guide},
        {"http://example.org", true, "http://example.org"},
        {"HTTPS://example.org/a?b=c", true, "HTTPS://example.org/a?b=c"},
        {"file:///usr/share/doc/x.html", true, "file:///usr/share/doc/x.html"},
        {"/usr/share/doc/x.html", true, "file:///usr/share/doc/x.html"},
        {"ftp://example.org", false, ""},
        {"javascript:alert(1)", false, ""},
        {"http://", false, ""},
        {"http://a b", false, ""},
        {"example.org", false, ""},
    };
    for (const Case& c : cases) {
        // The guides are tried in order and the missing one is passed over, so an empty setting
        // ends at index.html.
        WebSiteTarget t = ResolveWebSite(c.setting, {dir.File("missing.html"), guide});
        EXPECT_EQ(t.ok, c.ok) << c.setting;
        EXPECT_EQ(t.url, c.url) << c.setting;
    }
    EXPECT_FALSE(ResolveWebSite("", {dir.File("missing.html")}).ok);
}

TEST(DesktopBrowser, ABrowserThatFailsOrIsMissingIsReported) {
    TestServices env;
    DesktopUrlOpener opener(LoadString(IDS_BROWSER_START));
    AppServices services = App();
    services.urls = &opener;
    ScopedServices scope(services);
    env.profile.WriteProfileString("GENERAL", "WebSite", "https://example.org/loto");
    // PATH belongs to the whole process, and each case below points it at a folder of its own.
    const QByteArray path = qgetenv("PATH");
    // xdg-open stands in for the desktop's opener: its status says whether a browser took it.
    struct Case {
        const char* name;
        const char* status;  // the exit status of xdg-open; none: there is no xdg-open
        bool reported;
    } cases[] = {
        {"taken", "0", false},
        {"no browser for it", "3", true},
        {"the browser failed", "4", true},
        {"no xdg-open", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir bin;
        if (c.status) {
            // The script writes its argument to a file beside itself, then exits with the status
            // of the case. It names /bin/sh in full and uses only shell built-ins, so it runs with
            // no other folder in PATH.
            bin.Write("xdg-open",
                      std::string("#!/bin/sh\necho \"$1\" > \"${0%/*}/asked\"\nexit ") + c.status + "\n");
            std::filesystem::permissions(bin.File("xdg-open"), std::filesystem::perms::owner_all);
        }
        qputenv("PATH", QByteArray::fromStdString(bin.path()));
        env.messages.shown.clear();
        OpenWebSite();  // the window is not held while the browser starts
        if (c.status) {
            // The content is compared too, because the shell creates the file before echo fills
            // it.
            auto asked = [&] {
                return std::filesystem::exists(bin.File("asked")) &&
                       bin.Read("asked") == "https://example.org/loto\n";
            };
            EXPECT_TRUE(QTest::qWaitFor(asked, 5000));
        }
        if (c.reported) {
            // The status arrives after OpenWebSite() has returned; qWaitFor() processes events
            // meanwhile, so the report can come through.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !env.messages.shown.empty(); }, 5000));
            ASSERT_TRUE(ShownOnce(env.messages, LoadString(IDS_BROWSER_START)));
        } else {
            QTest::qWait(100);  // the status has come by now
            EXPECT_TRUE(NoneShown(env.messages));
        }
    }
    qputenv("PATH", path);
}
