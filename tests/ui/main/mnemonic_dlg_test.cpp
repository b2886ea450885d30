#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <set>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/templates.h"

namespace {

// The letter that follows the first single "&" of a label, lower case; 0 when none.
char MnemonicOf(const char* text) {
    for (const char* p = text; p && *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return (p[1] >= 'A' && p[1] <= 'Z') ? char(p[1] - 'A' + 'a') : p[1];
    }
    return 0;
}

char MnemonicOf(const QString& text) {
    return MnemonicOf(text.toUtf8().constData());
}

// The letters of the window's controls.
std::set<char> ControlLetters() {
    std::set<char> letters;
    for (const ControlTemplate& c : kMainTemplate.controls)
        if (char letter = MnemonicOf(c.text); c.id != kNoId && letter) letters.insert(letter);
    return letters;
}

// The main window shown and active, as keyboard shortcuts need it; hidden again at the end.
class MainDlgKeys : public ::testing::Test {
protected:
    void SetUp() override {
        env.profile.WriteProfileString(
            "GENERAL", "SOURCE",
            env.dir.Write("loto", HistoryText({"2000XXX;20001206;1;1;2;3;4;5;6;7",
                                               "2000XXX;20001209;1;1;2;3;8;9;10;11"})));
        dlg.Create();
        dlg.show();
        dlg.activateWindow();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    void TearDown() override { dlg.hide(); }
    void PressAlt(char letter) { QTest::keyClick(&dlg, letter, Qt::AltModifier); }

    TestServices env;
    ScriptedModal modal;  // the commands' own dialogs answer at once
    CMainDlg dlg;
};

}  // namespace

// Each labelled button of the window is clicked by Alt and its letter once it is enabled, and
// no two share a letter (a shared letter only moves the focus between them).
TEST_F(MainDlgKeys, EveryMnemonicClicksItsEnabledButton) {
    std::map<char, int> owners;
    for (const ControlTemplate& c : kMainTemplate.controls) {
        const char letter = MnemonicOf(c.text);
        if (c.id == kNoId || !letter) continue;
        EXPECT_TRUE(owners.emplace(letter, c.id).second)
            << "Alt+" << letter << " on both " << owners[letter] << " and " << c.id;
        auto* button = dlg.control<QAbstractButton>(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // A mnemonic presses the button at once and clicks it when the press is shown.
        if (!button->isEnabled()) {
            PressAlt(letter);
            EXPECT_FALSE(button->isDown()) << "disabled " << c.id;
            dlg.EnableControl(c.id, true);
        }
        PressAlt(letter);
        EXPECT_TRUE(button->isDown()) << "Alt+" << letter << " on " << c.id;
        EXPECT_TRUE(clicks.count() == 1 || clicks.wait(5000)) << "Alt+" << letter << " on " << c.id;
        EXPECT_EQ(clicks.count(), 1) << c.id;
    }
    // The eleven labelled commands of the dashboard, the grid and the statistics.
    EXPECT_EQ(owners.size(), 11u);
}

TEST_F(MainDlgKeys, AltGRunsTheStatisticsOfThePeriod) {
    auto* results = dlg.control<CListCtrl>(IDC_RESULT_TABLE);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->GetItemCount(), 0);
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("2");  // the last two draws, all there are
    QSignalSpy clicks(dlg.control<QAbstractButton>(IDC_GO), &QAbstractButton::clicked);
    PressAlt('g');
    ASSERT_TRUE(clicks.wait(5000));
    EXPECT_EQ(results->GetItemCount(), 49);
    EXPECT_EQ(dlg.lastPeriod.mode, PeriodMode::LastDraws);
    EXPECT_TRUE(NoneShown(env.messages));
}

// A menu's letter opens it and clashes with no control's; the items of a menu have letters of
// their own too. A title whose every letter is taken has none: "Aide", whose guide is on F1.
TEST_F(MainDlgKeys, MenuLettersAreFreeAndOpenTheirMenus) {
    const std::set<char> taken = ControlLetters();
    std::set<char> titles;
    for (QAction* title : dlg.MenuBar()->actions()) {
        const char letter = MnemonicOf(title->text());
        QMenu* menu = title->menu();
        ASSERT_NE(menu, nullptr);
        if (!letter) {
            for (QChar ch : title->text().toLower())
                EXPECT_TRUE(taken.count(ch.toLatin1()))
                    << title->text().toStdString() << " could use " << ch.toLatin1();
        } else {
            EXPECT_FALSE(taken.count(letter)) << title->text().toStdString();
            EXPECT_TRUE(titles.insert(letter).second) << title->text().toStdString();
            PressAlt(letter);
            EXPECT_TRUE(menu->isVisible()) << "Alt+" << letter;
            menu->hide();
        }
        std::set<char> items;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            const char itemLetter = MnemonicOf(item->text());
            EXPECT_NE(itemLetter, 0) << item->text().toStdString();
            EXPECT_FALSE(taken.count(itemLetter)) << item->text().toStdString();
            EXPECT_TRUE(items.insert(itemLetter).second) << item->text().toStdString();
        }
    }
    EXPECT_EQ(titles.size(), 2u);
}

TEST_F(MainDlgKeys, F1OpensTheGuideAndCtrlQQuits) {
    QTest::keyClick(&dlg, Qt::Key_F1);
    ASSERT_EQ(env.urls.opened.size(), 1u);
    EXPECT_NE(env.urls.opened[0].find("/guide/index.html"), std::string::npos);
    EXPECT_EQ(dlg.result(), 0);
    QTest::keyClick(&dlg, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
}

// Alt alone, then the arrow keys: the way to the menu without a letter.
TEST_F(MainDlgKeys, AltAloneThenArrowsReachTheHelpMenu) {
    QMenuBar* bar = dlg.MenuBar();
    QTest::keyPress(&dlg, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&dlg, Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Left);  // from the first menu round to the last
    QAction* help = bar->actions().last();
    EXPECT_EQ(bar->activeAction(), help);
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_TRUE(help->menu()->isVisible());
    help->menu()->hide();
    QTest::keyClick(bar, Qt::Key_Escape);
}
