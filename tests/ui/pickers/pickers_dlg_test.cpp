/*
 * Tests the two number-picking dialogs, flash and prognostic. A typed suite runs the rules they
 * share, for the count field, the arrows, the button and the result text, on both of them through
 * a small case struct. The later fixtures check what differs: where the random numbers come from,
 * what survives a reopening and how the main window opens each dialog. Picks are checked for their
 * shape, or against a second generator brought to the same state as the shared one. That shared
 * generator outlives a dialog, so a test that expects exact picks has to control its state before
 * the dialog draws.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <sstream>

#include "core/pickers/flash_pick.h"
#include "core/pickers/prognostic_pick.h"
#include "core/pickers/random.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/framework/controls.h"
#include "ui/main/main_dlg.h"
#include "ui/pickers/flash_dlg.h"
#include "ui/pickers/pronostic_dlg.h"
#include "ui/res/templates.h"

namespace {

// The numbers of a pick's text, checked for its shape: count distinct numbers of 1..49,
// ascending, joined by " - " and nothing else.
std::vector<int> ExpectPick(const std::string& text, int count) {
    std::vector<int> numbers;
    std::string rebuilt;
    std::istringstream in(text);
    // stoi skips the space before a number and stops at the one after it, so "3 - 12" splits into
    // "3 " and " 12" and gives 3 and 12. It would accept "3-12" just as well, hence the text
    // rebuilt below and compared with the original.
    for (std::string item; std::getline(in, item, '-');) numbers.push_back(std::stoi(item));
    for (int n : numbers) rebuilt += (rebuilt.empty() ? "" : " - ") + std::to_string(n);
    EXPECT_EQ(text, rebuilt);
    // An empty text gives no numbers and fails here on the count.
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(count)) << text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_TRUE(numbers[i] >= 1 && numbers[i] <= 49) << text;
        // Strictly smaller, so a number drawn twice fails as well as a wrong order.
        if (i > 0) {
            EXPECT_LT(numbers[i - 1], numbers[i]) << text;
        }
    }
    return numbers;
}

// 100 draws with 7 in each, then 16 draws without it that go round all the other numbers:
// 7 is by far the most frequent number and the longest absent.
std::vector<std::string> SevenDominates() {
    // 48 numbers, all but 7; the indexes below are taken modulo 48 to go round them.
    std::vector<int> others;
    for (int n = 1; n <= 49; ++n)
        if (n != 7) others.push_back(n);
    std::vector<std::string> lines;
    for (int i = 0; i < 116; ++i) {
        const bool old = i < 100;
        std::vector<int> numbers;
        if (old) numbers.push_back(7);
        // An old draw starts with 7 and takes six others, so its start moves by 6; a recent one
        // takes seven and moves by 7. Over the 100 old draws each other number comes 12 or 13
        // times, against 100 for the 7. The 16 recent draws take 112 numbers, more than two rounds
        // of the 48, so no other number is absent for long.
        const std::size_t first = static_cast<std::size_t>(old ? i * 6 : i * 7);
        while (numbers.size() < 7) numbers.push_back(others[(first + numbers.size()) % others.size()]);
        // One draw a day from 1 January 2000. The day runs up to 116, past the end of the month,
        // so this counts on the date being carried over: 116 is 25 April.
        std::time_t date = MakeDrawDate(2000, 1, 1 + i);
        std::tm tm{};
        localtime_r(&date, &tm);
        char day[16];
        std::strftime(day, sizeof day, "%Y%m%d", &tm);
        std::string line = std::string("2000XXX;") + day + ";1";
        for (int n : numbers) line += ";" + std::to_string(n);
        lines.push_back(line);
    }
    return lines;
}

// What the typed suite needs to know of a dialog: its class, the id of its result control and a
// way to build it. The flash dialog takes no history, so the argument is ignored.
struct FlashCase {
    using Dialog = CFlashDlg;
    static constexpr int kResultId = IDC_FLASH_RESULT;
    static std::unique_ptr<Dialog> Make(const CHistory&) { return std::make_unique<CFlashDlg>(); }
};

// The same three members for the prognostic, which is built on the history it is given.
struct PronosticCase {
    using Dialog = CPronosticDlg;
    static constexpr int kResultId = IDC_PROGNOSTIC_RESULT;
    static std::unique_ptr<Dialog> Make(const CHistory& history) {
        return std::make_unique<CPronosticDlg>(history);
    }
};

// The dialog under test with its shared controls already looked up. Members are destroyed in
// reverse order, so the dialog goes before the history it was built on and before the test
// services; keep it declared after both.
template <class Case>
class PickerDlg : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = Case::Make(history);
        dlg->Create();
        // The dialog's type depends on the template parameter, so the compiler needs "template" to
        // read control<...> as a call.
        field = dlg->template control<QLineEdit>(IDC_PICK_COUNT);
        arrows = dlg->template control<CUpDown>(IDC_PICK_ARROWS);
        calculate = dlg->template control<QPushButton>(IDC_CALCULATE);
        ASSERT_TRUE(field && arrows && calculate);
    }
    QLineEdit* Result() { return dlg->template control<QLineEdit>(Case::kResultId); }

    TestServices env;
    CHistory history{kLoto1976};  // no draws: every number has the same weight
    std::unique_ptr<typename Case::Dialog> dlg;
    QLineEdit* field = nullptr;
    CUpDown* arrows = nullptr;
    QPushButton* calculate = nullptr;
};

using Pickers = ::testing::Types<FlashCase, PronosticCase>;
TYPED_TEST_SUITE(PickerDlg, Pickers);

TYPED_TEST(PickerDlg, OpensWithSixAndAReadOnlyResult) {
    EXPECT_EQ(this->dlg->active, 1);
    EXPECT_EQ(this->field->text(), "6");
    EXPECT_TRUE(this->calculate->isEnabled());
    EXPECT_TRUE(this->calculate->isDefault());
    EXPECT_NE(qobject_cast<CReadOnlyEdit*>(this->Result()), nullptr);
    EXPECT_EQ(this->dlg->resultField, this->Result());
    EXPECT_EQ(this->Result()->text(), "");
    EXPECT_EQ(this->env.beep.beeps, 0);
    EXPECT_TRUE(NoneShown(this->env.messages));
}

// The steps run on one dialog and in this order, because a text that is no integer leaves the
// count of the step before in force. After "7", "abc" keeps the button enabled; after "5", "5x"
// keeps it disabled and beeps again. The accepted counts are 6 to 10, and spaces around a number
// do no harm.
TYPED_TEST(PickerDlg, CountRule) {
    struct Step {
        const char* text;
        bool enabled;
        int beeps;      // beeps added by this step
        bool message;   // "Tapez un nombre entier." shown
        int pickCount;  // after the step
    } steps[] = {
        // clang-format off
        {"5", false, 1, false, 5},
        {"11", false, 1, false, 11},
        {"", false, 0, false, 11},  // silent, the count is not read
        {"7", true, 0, false, 7},
        {"abc", true, 0, true, 7},  // the previous count decides
        {"5", false, 1, false, 5},
        {"5x", false, 1, true, 5},
        {"10", true, 0, false, 10},
        {" 8 ", true, 0, false, 8},
        // clang-format on
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        // The beep counter runs on through all the steps, so each one compares with its value
        // before the text changes; the messages are simply cleared.
        const int beeps = this->env.beep.beeps;
        this->env.messages.shown.clear();
        this->field->setText(s.text);
        EXPECT_EQ(this->calculate->isEnabled(), s.enabled);
        EXPECT_EQ(this->env.beep.beeps - beeps, s.beeps);
        EXPECT_EQ(this->dlg->pickCount, s.pickCount);
        EXPECT_EQ(this->dlg->countText, s.text);
        if (s.message) {
            ASSERT_TRUE(ShownOnce(this->env.messages, "Tapez un nombre entier."));
            // The refused text is left in the field, focused and wholly selected, so that the next
            // key replaces it.
            EXPECT_EQ(this->dlg->focusWidget(), this->field);
            EXPECT_EQ(this->field->selectedText(), s.text);
        } else {
            EXPECT_TRUE(NoneShown(this->env.messages));
        }
    }
    // Typing key by key goes through the same rule: "1" beeps, "10" does not.
    this->field->clear();
    QTest::keyClicks(this->field, "10");
    EXPECT_TRUE(this->calculate->isEnabled());
    EXPECT_EQ(this->dlg->pickCount, 10);
}

// Calculating reads the field again: the text that is no integer is reported a second time, then
// replaced by the last valid count, 9, which the pick uses.
TYPED_TEST(PickerDlg, NotAnIntegerThenCalculerPicksWithThePreviousCount) {
    this->field->setText("9");
    this->field->setText("neuf");
    this->env.messages.shown.clear();
    QTest::mouseClick(this->calculate, Qt::LeftButton);
    ASSERT_EQ(this->env.messages.shown.size(), 1u);
    EXPECT_EQ(this->field->text(), "9");  // written back
    EXPECT_TRUE(this->calculate->isEnabled());
    ExpectPick(this->dlg->pickText, 9);
    EXPECT_EQ(this->Result()->text().toStdString(), this->dlg->pickText);
}

// Up from 10 gives 6 and down from 6 gives 10, by mouse and by key alike.
TYPED_TEST(PickerDlg, ArrowsAndKeysWrapAround) {
    struct Step {
        const char* start;
        int delta;
        bool byKey;
        const char* shown;
    } steps[] = {
        {"10", +1, false, "6"}, {"6", -1, false, "10"}, {"8", +1, false, "9"},
        {"10", +1, true, "6"},  {"6", -1, true, "10"},  {"7", -1, true, "6"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.start) + (s.delta > 0 ? " up" : " down") + (s.byKey ? " by key" : ""));
        this->field->setText(s.start);
        // A click two pixels from the top edge falls on the upper arrow, one two pixels from the
        // bottom edge on the lower.
        if (s.byKey)
            QTest::keyClick(this->field, s.delta > 0 ? Qt::Key_Up : Qt::Key_Down);
        else
            QTest::mouseClick(
                this->arrows, Qt::LeftButton, {},
                QPoint(this->arrows->width() / 2, s.delta > 0 ? 2 : this->arrows->height() - 2));
        EXPECT_EQ(this->field->text(), s.shown);
        EXPECT_EQ(this->dlg->pickCount, QString(s.shown).toInt());
        EXPECT_TRUE(this->calculate->isEnabled());
    }
    // Neither the start values nor the wrapped ones leave 6 to 10; a step passing through 11 or 5
    // would have beeped.
    EXPECT_EQ(this->env.beep.beeps, 0);
}

TYPED_TEST(PickerDlg, EachPickHasTheCountInAscendingOrder) {
    // Makes the prognostic picks repeatable. The flash dialog seeds again at each click, from the
    // clock and its click count, so this seed has no hold on its picks.
    SharedRandom().Seed(2024);
    std::string previous;
    for (int count = 6; count <= 10; ++count) {
        this->field->setText(QString::number(count));
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(this->calculate, Qt::LeftButton);
            ExpectPick(this->dlg->pickText, count);
            EXPECT_EQ(this->Result()->text().toStdString(), this->dlg->pickText);
            // Starts against an empty string, then against the pick before, so a click that leaves
            // the old result in place fails.
            EXPECT_NE(this->dlg->pickText, previous);
            previous = this->dlg->pickText;
        }
    }
}

class FlashDlg : public ::testing::Test {
protected:
    TestServices env;
};

// The clock stands still here, so the click count alone tells the seeds apart: 1000000001,
// 1000000002 and 1000000003. Equal end states show that the pick came from the shared generator
// and drew exactly as much as expected.
TEST_F(FlashDlg, SeedIsTheTimePlusTheClickCount) {
    env.clock.now = 1'000'000'000;
    CFlashDlg dlg;
    dlg.Create();
    dlg.control<QLineEdit>(IDC_PICK_COUNT)->setText("8");
    std::vector<std::string> picks;
    for (std::uint32_t click = 1; click <= 3; ++click) {
        dlg.OnCalculate();
        EXPECT_EQ(dlg.clickCount, static_cast<int>(click));
        CSharedRandom expected;
        expected.Seed(1'000'000'000u + click);
        EXPECT_EQ(dlg.pickText, FormatPickedNumbers(FlashPick(kLoto1976.numbers, expected, 8)));
        EXPECT_EQ(SharedRandom().State(), expected.State());
        picks.push_back(dlg.pickText);
    }
    // Within one second, yet three different picks.
    EXPECT_NE(picks[0], picks[1]);
    EXPECT_NE(picks[1], picks[2]);
}

// The main window keeps one flash dialog and shows it again, so its count, pick and click count
// are still there after Escape.
TEST_F(FlashDlg, ReopenedFromTheMainWindowKeepsCountAndPick) {
    env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(SevenDominates())));
    CMainDlg main;
    main.Create();
    CDialog* first = nullptr;
    std::string pick;
    // Runs in place of the modal loop, once for each opening; the first call fills the dialog, the
    // second only looks at it.
    ScriptedModal modal([&](CDialog& shown) {
        auto& flash = dynamic_cast<CFlashDlg&>(shown);
        if (!first) {
            first = &shown;
            flash.control<QLineEdit>(IDC_PICK_COUNT)->setText("8");
            QTest::mouseClick(flash.control<QPushButton>(IDC_CALCULATE), Qt::LeftButton);
            pick = flash.pickText;
        } else {
            EXPECT_EQ(&shown, first);
            EXPECT_EQ(flash.control<QLineEdit>(IDC_PICK_COUNT)->text(), "8");
            EXPECT_EQ(flash.control<QLineEdit>(IDC_FLASH_RESULT)->text().toStdString(), pick);
            EXPECT_TRUE(flash.control<QPushButton>(IDC_CALCULATE)->isEnabled());
            EXPECT_EQ(flash.clickCount, 1);
        }
        QTest::keyClick(&shown, Qt::Key_Escape);
        EXPECT_EQ(shown.result(), IDCANCEL);
        return 0;
    });
    QTest::mouseClick(main.control<QPushButton>(IDC_FLASH), Qt::LeftButton);
    main.OnFlash();
    EXPECT_EQ(modal.opened, (std::vector<int>{147, 147}));
    // Also catches a callback that never ran, since the pick would then be empty.
    ExpectPick(pick, 8);
    EXPECT_EQ(main.flashDlg.get(), first);
    EXPECT_EQ(first->parent(), &main);
}

class PronosticDlg : public ::testing::Test {
protected:
    TestServices env;
};

TEST_F(PronosticDlg, DrawsFromTheGoingSequenceAndTheHistoryPool) {
    env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(SevenDominates())));
    CMainDlg main;
    main.Create();
    SharedRandom().Seed(99);
    // Copied after the seeding and before the dialog exists. The opening must then leave the
    // sequence alone, or the picks would drift from those of the copy.
    CSharedRandom expected = SharedRandom();
    const std::vector<std::int32_t> pool = BuildPool(main);
    CPronosticDlg dlg(main);
    dlg.Create();
    EXPECT_EQ(dlg.pool, pool);
    for (int i = 0; i < 3; ++i) {
        dlg.OnCalculate();
        // The copy advances with each call, so the three picks are compared in sequence; the count
        // is the initial 6.
        EXPECT_EQ(dlg.pickText, FormatPickedNumbers(PrognosticPick(kLoto1976.numbers, expected, pool, 6)));
    }
    EXPECT_EQ(SharedRandom().State(), expected.State());
}

TEST_F(PronosticDlg, FirstOpeningOfARunSeedsFromTheClockUnlessSomethingSeededBefore) {
    env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(SevenDominates())));
    CMainDlg main;
    main.Create();
    const std::vector<std::int32_t> pool = BuildPool(main);
    // Builds a new dialog at each call, so nothing but the shared generator links one pick to the
    // next.
    auto firstPick = [&] {
        CPronosticDlg dlg(main);
        dlg.Create();
        dlg.OnCalculate();
        return dlg.pickText;
    };
    auto seededWith = [&](std::uint32_t seed) {
        CSharedRandom expected;
        expected.Seed(seed);
        return FormatPickedNumbers(PrognosticPick(kLoto1976.numbers, expected, pool, 6));
    };
    // A fresh run at two different times: two different first prognostics, each from its clock.
    std::vector<std::string> firsts;
    for (std::time_t now : {NoonOf(2024, 3, 2), NoonOf(2024, 3, 2) + 1}) {
        // Puts the shared generator back to its unseeded state, as at the start of a run; without
        // it the second turn would go on from the first one's sequence.
        SharedRandom() = CSharedRandom();
        env.clock.now = now;
        firsts.push_back(firstPick());
        EXPECT_EQ(firsts.back(), seededWith(static_cast<std::uint32_t>(now)));
    }
    EXPECT_NE(firsts[0], firsts[1]);

    // Seeded already (a flash pick, an earlier prognostic): the sequence goes on.
    SharedRandom() = CSharedRandom();
    SharedRandom().Seed(99);
    CSharedRandom expected = SharedRandom();
    EXPECT_EQ(firstPick(), FormatPickedNumbers(PrognosticPick(kLoto1976.numbers, expected, pool, 6)));
    // Same expression as above, but the copy has moved on: the second dialog must continue the
    // sequence, not restart it from the clock.
    EXPECT_EQ(firstPick(), FormatPickedNumbers(PrognosticPick(kLoto1976.numbers, expected, pool, 6)));
}

// Escape leaves the dialog active with its pick, while the close box empties the result and
// switches the count rule off. The count itself survives both.
TEST_F(PronosticDlg, CloseBoxEmptiesTheResultEscapeDoesNot) {
    CHistory history{kLoto1976};
    CPronosticDlg dlg(history);
    dlg.Create();
    dlg.control<QLineEdit>(IDC_PICK_COUNT)->setText("7");
    dlg.OnCalculate();
    const std::string pick = dlg.pickText;
    ExpectPick(pick, 7);

    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(dlg.pickText, pick);
    EXPECT_EQ(dlg.active, 1);

    dlg.Create();  // the same object shown again
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PROGNOSTIC_RESULT)->text().toStdString(), pick);
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PICK_COUNT)->text(), "7");
    // Clears any IDCANCEL left by the Escape, so that the value read next can only come from
    // close().
    dlg.setResult(0);
    dlg.close();
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(dlg.pickText, "");
    EXPECT_EQ(dlg.active, 0);
    dlg.control<QLineEdit>(IDC_PICK_COUNT)->setText("5");  // closed: the rule is off
    EXPECT_EQ(env.beep.beeps, 0);

    dlg.Create();
    EXPECT_EQ(dlg.active, 1);
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PROGNOSTIC_RESULT)->text(), "");
    // The "5" typed while closed never reached the count, so the field is filled from the 7 kept
    // before.
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PICK_COUNT)->text(), "7");
    EXPECT_TRUE(dlg.control<QPushButton>(IDC_CALCULATE)->isEnabled());
}

// The fixed seed makes the tally repeatable, and being set before the opening it keeps the clock
// out of it.
TEST_F(PronosticDlg, FromTheMainWindowTheDominantNumberComesBackAlmostAlways) {
    env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(SevenDominates())));
    CMainDlg main;
    main.Create();
    SharedRandom().Seed(7);
    int withSeven = 0;
    CDialog* first = nullptr;
    ScriptedModal modal([&](CDialog& shown) {
        auto& dlg = dynamic_cast<CPronosticDlg&>(shown);
        EXPECT_EQ(shown.parent(), &main);
        // A new dialog at each opening, from a count of 6 and an empty result.
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_PICK_COUNT)->text(), "6");
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_PROGNOSTIC_RESULT)->text(), "");
        if (!first) {
            first = &shown;
            for (int i = 0; i < 100; ++i) {
                QTest::mouseClick(dlg.control<QPushButton>(IDC_CALCULATE), Qt::LeftButton);
                // A pick holds distinct numbers, so each adds at most one and the tally cannot
                // pass 100.
                for (int n : ExpectPick(dlg.pickText, 6)) withSeven += n == 7;
            }
            // Left behind on purpose: the second opening must show 6 again, not this 9.
            dlg.control<QLineEdit>(IDC_PICK_COUNT)->setText("9");
        }
        shown.close();
        return 0;
    });
    QTest::mouseClick(main.control<QPushButton>(IDC_PROGNOSTIC), Qt::LeftButton);
    main.OnPrognostic();
    EXPECT_EQ(modal.opened, (std::vector<int>{150, 150}));
    EXPECT_GE(withSeven, 95);
    EXPECT_EQ(env.messages.shown.size(), 0u);
}

}  // namespace
