#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <map>

#include "app/main_dlg.h"
#include "res/templates.h"
#include "support/test_support.h"
#include "support/ui_support.h"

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
    void TearDown() override {
        dlg.hide();
        EXPECT_EQ(VisibleTopLevels(), 0);
    }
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
    auto* results = dlg.control<CListCtrl>(1113);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->GetItemCount(), 0);
    dlg.control<QLineEdit>(1105)->setText("2");  // the last two draws, all there are
    QSignalSpy clicks(dlg.control<QAbstractButton>(1112), &QAbstractButton::clicked);
    PressAlt('g');
    ASSERT_TRUE(clicks.wait(5000));
    EXPECT_EQ(results->GetItemCount(), 49);
    EXPECT_EQ(dlg.lastPeriodMode, 1);
    EXPECT_TRUE(env.messages.shown.empty());
}
