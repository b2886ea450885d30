// The main window's menu bar: its menus, items and shortcuts, and what each item runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/strings.h"

namespace {

// One expected menu: the string ids of its title and of its items, in the order shown. Separators
// are not listed, since the test drops them before comparing.
struct MenuItems {
    int title;
    std::vector<int> items;
};
const std::vector<MenuItems> kMenus = {
    {IDS_MENU_FILE, {IDS_MENU_IMPORT, IDS_MENU_UPDATE, IDS_MENU_RESTORE, IDS_MENU_QUIT}},
    {IDS_MENU_TOOLS, {IDS_MENU_ANALYSIS, IDS_MENU_FTP}},
    {IDS_MENU_HELP, {IDS_MENU_GUIDE, IDS_MENU_ABOUT}},
};

// Finds a menu by comparing its visible title with the loaded string, ampersand included: the
// first menu matches as "Fi&chier", not "Fichier". Gives null when no title matches.
QMenu* MenuOf(CMainDlg& dlg, int title) {
    for (QAction* action : dlg.MenuBar()->actions())
        if (action->text().toStdString() == LoadString(title)) return action->menu();
    return nullptr;
}

// Searches a single menu, so the same text under another title is not found. Gives null for an
// unknown menu or item; tests that trigger the result at once count on both being present.
QAction* ItemOf(CMainDlg& dlg, int title, int item) {
    QMenu* menu = MenuOf(dlg, title);
    if (!menu) return nullptr;
    for (QAction* action : menu->actions())
        if (action->text().toStdString() == LoadString(item)) return action;
    return nullptr;
}

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The path goes into the profile before Create, which loads the history it names. The
        // single draw is the starting count of 1 that the import test asserts.
        env.profile.WriteProfileString(
            "GENERAL", "SOURCE", env.dir.Write("loto", HistoryText({"2000XXX;20001206;1;1;2;3;4;5;6;7"})));
        dlg.Create();
    }

    // Declared before the dialog, so it is constructed first and destroyed last: the services
    // outlive the window.
    TestServices env;
    CMainDlg dlg;
};

}  // namespace

TEST_F(MainMenu, MenusItemsAndShortcuts) {
    ASSERT_NE(dlg.MenuBar(), nullptr);
    const QList<QAction*> titles = dlg.MenuBar()->actions();
    // Stops the test on a mismatch, because the loop indexes titles by the positions of kMenus.
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(kMenus.size()));
    for (std::size_t m = 0; m < kMenus.size(); ++m) {
        EXPECT_EQ(titles[m]->text().toStdString(), LoadString(kMenus[m].title));
        ASSERT_NE(titles[m]->menu(), nullptr);
        std::vector<std::string> shown, expected;
        for (QAction* a : titles[m]->menu()->actions())
            if (!a->isSeparator()) shown.push_back(a->text().toStdString());
        for (int id : kMenus[m].items) expected.push_back(LoadString(id));
        EXPECT_EQ(shown, expected);
    }
    // A literal, because the loop above takes its expected texts from LoadString and would accept
    // a changed string.
    EXPECT_EQ(LoadString(IDS_MENU_FILE), "Fi&chier");
    EXPECT_EQ(ItemOf(dlg, IDS_MENU_FILE, IDS_MENU_QUIT)->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(ItemOf(dlg, IDS_MENU_HELP, IDS_MENU_GUIDE)->shortcut(), QKeySequence("F1"));
    EXPECT_TRUE(ItemOf(dlg, IDS_MENU_FILE, IDS_MENU_IMPORT)->shortcut().isEmpty());
}

// From a window without a usable history: the import, then the reload it offers.
TEST_F(MainMenu, ImportThenReload) {
    // One path is queued: the first import gets this file, and the second finds the chooser with
    // nothing left to give.
    env.files.script.push_back(env.dir.Write("archive.csv",
                                             "annee_numero_de_tirage;boule_complementaire;date_de_tirage;1er_"
                                             "ou_2eme_tirage;boule_1;boule_2;boule_3;"
                                             "boule_4;boule_5;boule_6\n2000053;9;20000708;1;3;8;17;22;30;"
                                             "49\n1976002;31;19760603;1;10;26;42;1;4;14\n"));
    ASSERT_EQ(dlg.drawCount, 1);
    // Answers are queued in the order the messages come: the question before the import, its
    // report, then the offer to reload.
    env.messages.Answer(IDYES);  // the file's one draw is not in the archive
    env.messages.Answer(IDOK);
    env.messages.Answer(IDYES);
    ItemOf(dlg, IDS_MENU_FILE, IDS_MENU_IMPORT)->trigger();
    ASSERT_EQ(env.messages.shown.size(), 3u);
    EXPECT_EQ(env.messages.shown[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(env.messages.shown[1].text.rfind(
                  "L'archive «\u00a0archive.csv\u00a0» est importée\u00a0: 2 tirages.", 0),
              0u);
    EXPECT_EQ(env.messages.shown[2].text, LoadString(IDS_UPDATE_DONE));
    EXPECT_EQ(dlg.drawCount, 2);
    // The archive lists 20000708 before 19760603, yet the last draw is the one of 2000: the loaded
    // list puts the newest at the end.
    EXPECT_EQ(dlg.drawList.Last()->dateText(), "08/07/2000");

    // Given up in the file chooser: nothing more.
    ItemOf(dlg, IDS_MENU_FILE, IDS_MENU_IMPORT)->trigger();
    EXPECT_EQ(env.messages.shown.size(), 3u);
    EXPECT_EQ(env.files.asked.size(), 2u);
}

// "Revenir à l'historique précédent ...": nothing kept is told; otherwise a question (No by
// default), then the two versions swap and the reload is offered.
TEST_F(MainMenu, RestorePreviousAsksThenSwapsBack) {
    const std::string current = ReadFile(env.dir.File("loto"));
    QAction* restore = ItemOf(dlg, IDS_MENU_FILE, IDS_MENU_RESTORE);
    ASSERT_NE(restore, nullptr);
    restore->trigger();
    ASSERT_TRUE(ShownOnce(env.messages, FormatString(IDS_RESTORE_NONE, env.dir.File("loto").c_str())));
    EXPECT_EQ(ReadFile(env.dir.File("loto")), current);

    const std::string previous =
        HistoryText({"2000XXX;20001206;1;1;2;3;4;5;6;7", "2000XXX;20001209;1;8;9;10;11;12;13;14"});
    // The kept version sits beside the history, under its name plus ".bak". It holds two draws
    // against one, hence the "1" and "2" in the question.
    env.dir.Write("loto.bak", previous);
    const std::string question = FormatString(IDS_RESTORE_ASK, env.dir.File("loto").c_str(), "1", "2");
    env.messages.shown.clear();
    env.messages.Answer(IDNO);
    restore->trigger();
    ASSERT_TRUE(ShownOnce(env.messages, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(ReadFile(env.dir.File("loto")), current);

    env.messages.shown.clear();
    env.messages.Answer(IDYES);
    env.messages.Answer(IDYES);  // the reload
    restore->trigger();
    ASSERT_EQ(env.messages.shown.size(), 2u);
    EXPECT_EQ(env.messages.shown[1].text, LoadString(IDS_UPDATE_DONE));
    // The two contents are exchanged, not copied one way: the text that was current is now the
    // kept one.
    EXPECT_EQ(ReadFile(env.dir.File("loto")), previous);
    EXPECT_EQ(ReadFile(env.dir.File("loto.bak")), current);
    EXPECT_EQ(dlg.drawCount, 2);
}

TEST_F(MainMenu, ItemsOpenTheirWindows) {
    // Closes each window with IDCANCEL as it opens, so that trigger returns, and records its id.
    ScriptedModal modal([](CDialog&) { return IDCANCEL; });
    ItemOf(dlg, IDS_MENU_FILE, IDS_MENU_UPDATE)->trigger();
    ItemOf(dlg, IDS_MENU_TOOLS, IDS_MENU_ANALYSIS)->trigger();
    ItemOf(dlg, IDS_MENU_TOOLS, IDS_MENU_FTP)->trigger();
    ItemOf(dlg, IDS_MENU_HELP, IDS_MENU_ABOUT)->trigger();
    EXPECT_EQ(modal.opened, (std::vector<int>{141, 310, 300, 100}));
    EXPECT_TRUE(NoneShown(env.messages));
    // Still 0 after four items, so the IDCANCEL below can come only from the quit item.
    EXPECT_EQ(dlg.result(), 0);

    ItemOf(dlg, IDS_MENU_FILE, IDS_MENU_QUIT)->trigger();
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

// The guide installed with the program, even when "Site Web" is set to another address.
TEST_F(MainMenu, GuideOpensTheUserGuide) {
    env.profile.WriteProfileString("GENERAL", "WebSite", "https://example.org/loto");
    ItemOf(dlg, IDS_MENU_HELP, IDS_MENU_GUIDE)->trigger();
    ASSERT_EQ(env.urls.opened.size(), 1u);
    const std::string& url = env.urls.opened[0];
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    // The last 17 characters are exactly the length of "/guide/index.html"; the installation
    // folder before them is left free.
    EXPECT_EQ(url.substr(url.size() - 17), "/guide/index.html") << url;

    env.urls.succeed = false;
    ItemOf(dlg, IDS_MENU_HELP, IDS_MENU_GUIDE)->trigger();
    ASSERT_TRUE(ShownOnce(env.messages, LoadString(IDS_BROWSER_START)));
}
