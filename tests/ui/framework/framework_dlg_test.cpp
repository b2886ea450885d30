/*
 * Checks how the dialog framework turns a DialogTemplate into Qt widgets that behave like the
 * controls it describes. Small templates and CDialog subclasses give each test only the controls
 * it needs, and one test builds every template of the program. Create must come first, since it
 * makes the controls that control<T>(id) and GetDlgItem then find. Values travel between the
 * fields and the members through DoDataExchange, and the arrows report each step through the
 * message map. The remaining tests look at dialog unit rounding, keyboard handling, pages in tabs
 * and the French texts of Qt itself.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/framework/controls.h"
#include "ui/framework/dialog.h"
#include "ui/res/templates.h"

namespace {

// clang-format off
const DialogTemplate kSample{999, "Essai", 100, 60,
                             {
                                 {10, Ctl::Edit, "", {5, 5, 30, 12}, Style::Border | Style::TabStop},
                                 {11, Ctl::UpDown, "", {35, 5, 10, 12},
                                  Style::BuddyInt | Style::AlignRight | Style::ArrowKeys | Style::Wrap},
                                 {12, Ctl::Edit, "", {5, 20, 30, 12}, Style::Border},
                                 {13, Ctl::Edit, "", {5, 35, 30, 12}, Style::Border},
                                 {14, Ctl::AutoRadioButton, "Un", {50, 20, 40, 10}, Style::Group},
                                 {15, Ctl::AutoRadioButton, "Deux", {50, 32, 40, 10}},
                                 {1, Ctl::DefPushButton, "OK", {50, 45, 40, 12}},
                             }};
// clang-format on

class Sample : public CDialog {
public:
    // Edit 13 is marked in the constructor because Create decides the widget's class: the tests
    // then find a CReadOnlyEdit under that id.
    Sample() : CDialog(kSample) { SetReadOnlyEdits({13}); }
    int first = 1, second = 2;
    std::string text;
    int scrolled = 0;

protected:
    // The order matters to the tests: field 10 is read first, and when it is refused, second keeps
    // its old value even if field 12 is valid.
    void DoDataExchange(DataExchange& dx) override {
        dx.Int(10, first);
        dx.Int(12, second);
        dx.Text(13, text);
    }
    void BuildMessageMap(MessageMap& map) override {
        map.OnVScroll(11, [this] { ++scrolled; });
    }
};

// Any template, built as it is, with a menu bar above its controls or without one.
class AnyTemplate : public CDialog {
public:
    AnyTemplate(const DialogTemplate& templ, bool menu) : CDialog(templ), menu_(menu) {}

protected:
    void BuildMenuBar(MenuBarBuilder& menus) override {
        // Adding nothing to the builder leaves the dialog without a menu bar, and MenuBar() is
        // then null.
        if (!menu_) return;
        menus.Menu("Fichier");
        menus.Item("Quitter", [] {});
    }

private:
    bool menu_;
};

}  // namespace

TEST(Framework, EveryControlOfEveryTemplateAtItsPlace) {
    TestServices env;
    for (const DialogTemplate* templ : AllTemplates()) {
        // Both layouts are tried because a menu bar moves the controls into a client area of its
        // own below the bar. Without one the dialog itself is the client area.
        for (bool menu : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "template " << templ->id << (menu ? " with" : " without") << " a menu bar");
            AnyTemplate dlg(*templ, menu);
            dlg.Create();
            ASSERT_EQ(dlg.MenuBar() != nullptr, menu);
            ASSERT_EQ(dlg.ClientArea() != &dlg, menu);
            if (menu) {
                EXPECT_EQ(dlg.ClientArea()->pos(), QPoint(0, dlg.MenuBar()->height()));
            }
            ExpectControlsAtTemplatePlaces(dlg);
        }
    }
}

// A horizontal unit is 1.5 pixels and a vertical one 1.625. Halves round away from zero, also
// below it: -3 * 6 / 4 is -4.5 and gives -5.
TEST(Framework, DialogUnitsRoundAsMulDiv) {
    EXPECT_EQ(DluToPixelsX(145), 218);  // 217.5 rounds up
    EXPECT_EQ(DluToPixelsY(230), 374);  // 373.75
    EXPECT_EQ(DluToPixelsX(0), 0);
    EXPECT_EQ(MulDiv(-3, 6, 4), -5);
}

TEST(Framework, IntegerFieldsAcceptOnlyIntegers) {
    TestServices env;
    Sample dlg;
    dlg.Create();
    EXPECT_EQ(dlg.control<QLineEdit>(10)->text(), "1");
    struct Case {
        const char* text;
        bool ok;
        // Spaces around the number and a plus sign are accepted; an empty field, trailing letters
        // and a number too large for a 32-bit int are not. The value 0 of the refused cases is not
        // compared.
        int value;
    } cases[] = {{"42", true, 42}, {" -7 ", true, -7}, {"+3", true, 3},          {"", false, 0},
                 {"4x", false, 0}, {"x", false, 0},    {"99999999999", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
        // The same dialog serves every case, so members and messages are reset. Otherwise a value
        // left by the last case could pass for one that was kept.
        dlg.first = 1;
        dlg.second = 2;
        env.messages.shown.clear();
        dlg.control<QLineEdit>(10)->setText(c.text);
        dlg.control<QLineEdit>(12)->setText("8");
        // True moves the fields into the members. A refusal leaves both members as they were and
        // shows exactly one message.
        EXPECT_EQ(dlg.UpdateData(true), c.ok) << c.text;
        EXPECT_EQ(dlg.first, c.ok ? c.value : 1) << c.text;
        EXPECT_EQ(dlg.second, c.ok ? 8 : 2) << c.text;
        EXPECT_EQ(env.messages.shown.size(), c.ok ? 0u : 1u) << c.text;
    }
}

TEST(Framework, UpDownWrapsAndWritesItsBuddy) {
    TestServices env;
    Sample dlg;
    dlg.Create();
    auto* arrows = dlg.control<CUpDown>(11);
    arrows->SetRange(6, 10);
    auto* field = dlg.control<QLineEdit>(10);
    // The template names no buddy for the arrows: they take edit 10, the control listed just
    // before them.
    EXPECT_EQ(arrows->Buddy(), field);
    // QRect::right() is the last column inside the rectangle, so the arrows cover the field's last
    // two pixel columns.
    EXPECT_EQ(arrows->geometry().left(), field->geometry().right() - 1);
    field->setText("10");
    // In the range 6 to 10 a step up from 10 wraps to 6, and a step down from 6 wraps back to 10.
    arrows->Step(+1);
    EXPECT_EQ(field->text(), "6");
    arrows->Step(-1);
    EXPECT_EQ(field->text(), "10");
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), "6");
    // Two calls of Step and one arrow key in the field make three notifications, so a key counts
    // like a step.
    EXPECT_EQ(dlg.scrolled, 3);
}

TEST(Framework, ReadOnlyEditIgnoresKeysMenuAndFocus) {
    TestServices env;
    Sample dlg;
    dlg.Create();
    auto* edit = dlg.control<CReadOnlyEdit>(13);
    ASSERT_NE(edit, nullptr);
    // Setting the text from code still works; only the user's keys are ignored.
    edit->setText("1 - 2 - 3");
    QTest::keyClicks(edit, "abc");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "1 - 2 - 3");
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST(Framework, RadioGroupsCanBeCleared) {
    TestServices env;
    Sample dlg;
    dlg.Create();
    dlg.SetRadio(14, true);
    dlg.SetRadio(15, true);
    EXPECT_FALSE(dlg.IsRadioChecked(14));
    // Qt refuses to uncheck the checked button of an exclusive group through a plain
    // setChecked(false), so SetRadio has to do more than that to leave the group empty.
    dlg.SetRadio(15, false);
    EXPECT_FALSE(dlg.IsRadioChecked(14));
    EXPECT_FALSE(dlg.IsRadioChecked(15));
}

TEST(Framework, EnterClicksTheDefaultButtonAndEscapeCancels) {
    TestServices env;
    Sample dlg;
    dlg.Create();
    int clicks = 0;
    QObject::connect(dlg.control<QPushButton>(1), &QPushButton::clicked, [&] { ++clicks; });
    dlg.control<QLineEdit>(10)->setFocus();
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

TEST(Framework, SpeaksFrench) {
    QLineEdit edit;
    // The caller owns this menu. Declared after the edit, it is also destroyed before it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    EXPECT_TRUE(texts.join("|").remove(QChar('&')).contains("Copier")) << texts.join("|").toStdString();
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().monthName(5).toStdString(), "mai");
    // Qt counts the days from Monday as 1, so day 3 is Wednesday.
    EXPECT_EQ(QLocale().dayName(3).toStdString(), "mercredi");
}

// Qt's own texts are French whatever the session's locale (the tests run in C.UTF-8).
TEST(Framework, QtOwnTextsAreFrench) {
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "Annuler");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove('&'), "Enregistrer");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text().remove('&'), "Ouvrir");

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // An item's text may carry its shortcut after a tab and an ampersand for its mnemonic, so
    // "&Copier\tCtrl+C" is reduced to "Copier".
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) items << action->text().section('\t', 0, 0).remove('&');
    EXPECT_TRUE(items.contains("Copier")) << items.join(", ").toStdString();
    EXPECT_TRUE(items.contains("Coller")) << items.join(", ").toStdString();

    // The file dialog of the imports and exports (Qt's own widgets offscreen).
    QFileDialog files(nullptr, "Importer");
    // A native dialog would have no Qt labels to search, so Qt's own widgets are asked for.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (QLabel* label : files.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.join("|").contains("Nom de fichier")) << labels.join("|").toStdString();
}

namespace {

// clang-format off
const DialogTemplate kPage{998, "&Page", 80, 30,
                           {
                               {21, Ctl::AutoRadioButton, "A", {5, 5, 30, 10}, Style::Group},
                               {22, Ctl::AutoRadioButton, "B", {40, 5, 30, 10}},
                               {23, Ctl::Table, "", {5, 16, 70, 12}, Style::TabStop},
                           }};
const DialogTemplate kWithPages{997, "Pages", 100, 80,
                                {
                                    {kNoId, Ctl::Static, "Sans id", {5, 3, 40, 8}},
                                    {20, Ctl::AutoRadioButton, "Seul", {50, 3, 40, 10}, Style::Group},
                                    {30, Ctl::TabControl, "", {5, 15, 90, 60}, Style::TabStop},
                                }};
// clang-format on

class WithPages : public CDialog {
public:
    // The page template is a constant that outlives the dialog, so its address can be handed over.
    WithPages() : CDialog(kWithPages) { SetPages(30, {&kPage}); }

protected:
    void BuildMenuBar(MenuBarBuilder& menus) override {
        menus.Item("&Essai", [] {});
    }
};

}  // namespace

// Under a menu bar every control sits in the client area at its place, with or without an id;
// a page's controls sit on their page, its radio buttons a group of their own.
TEST(Framework, ControlsOfTheClientAreaAndOfPages) {
    WithPages dlg;
    dlg.Create();
    ASSERT_NE(dlg.MenuBar(), nullptr);
    QLabel* label = nullptr;
    // A control with kNoId cannot be looked up by id, so the label is found by its text.
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (l->text() == "Sans id") label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), dlg.ClientArea());
    // The place is relative to the client area, so the menu bar's height is not added.
    EXPECT_EQ(label->pos(), QPoint(DluToPixelsX(5), DluToPixelsY(3)));

    auto* tabs = dlg.control<QTabWidget>(30);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "&Page");
    // The page's controls are reached through the dialog by id, though their parent is the page,
    // and their places count from its corner.
    for (int id : {21, 22, 23}) EXPECT_EQ(dlg.GetDlgItem(id)->parentWidget(), tabs->widget(0)) << id;
    EXPECT_EQ(dlg.GetDlgItem(23)->pos(), QPoint(DluToPixelsX(5), DluToPixelsY(16)));
    auto* table = dlg.control<QTableView>(23);
    ASSERT_NE(table, nullptr);
    // With this off, Tab leaves the table for the next control instead of walking through its
    // cells.
    EXPECT_FALSE(table->tabKeyNavigation());
    // In one exclusive group, checking 21 would clear 20. Both stay checked, so the page's buttons
    // form a separate group.
    dlg.SetRadio(20, true);
    dlg.SetRadio(21, true);
    EXPECT_TRUE(dlg.IsRadioChecked(20));
    EXPECT_TRUE(dlg.IsRadioChecked(21));
}
