/*
 * Checks what the copy and CSV export commands of a table view put on the clipboard and in a file.
 * Make builds the same three rows in a list control, a tree view or a table view, and the
 * parameterized suite runs its tests once for each kind. A test finds a command by its visible
 * text and triggers it, after queueing in env.files the file name that the export will ask for;
 * message boxes are recorded in env.messages. The clipboard is shared by the whole process, so a
 * test must copy before it reads it. The last test repeats the checks on the program's own
 * windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/common/table_export.h"
#include "ui/framework/controls.h"
#include "ui/main/main_dlg.h"
#include "ui/res/templates.h"
#include "ui/update/draw_list_dlg.h"

namespace {

// The same three rows in each kind of view the program has.
enum class Kind { ListCtrl, TreeView, TableView };

// A Qt view does not own the model set on it, so both are held here. For the list control model
// stays null, since its rows go straight into the control.
struct Table {
    std::unique_ptr<QAbstractItemView> view;
    std::unique_ptr<QStandardItemModel> model;
};

// The last cell holds the CSV separator and quotes on purpose: copied as text it stays as it is,
// while the export must write it as "a;b ""c""".
const char* const kRows[3][3] = {
    {"1", "12", "05/07/2000"}, {"2", "7", "08/07/2000"}, {"3", "0", "a;b \"c\""}};

Table Make(Kind kind) {
    Table t;
    if (kind == Kind::ListCtrl) {
        auto* list = new CListCtrl;
        list->InsertColumn(0, "Numéro", ColumnAlign::Left, 50);
        list->InsertColumn(1, "Sorties", ColumnAlign::Center, 50);
        list->InsertColumn(2, "Dernières", ColumnAlign::Right, 80);
        for (int r = 0; r < 3; ++r) {
            // InsertItem makes the row together with its first cell, so SetItemText starts at
            // column 1.
            list->InsertItem(r, kRows[r][0], 0);
            for (int c = 1; c < 3; ++c) list->SetItemText(r, c, kRows[r][c]);
        }
        t.view.reset(list);
        return t;
    }
    t.model = std::make_unique<QStandardItemModel>(3, 3);
    t.model->setHorizontalHeaderLabels({"Numéro", "Sorties", "Dernières"});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.model->setItem(r, c, new QStandardItem(QString::fromUtf8(kRows[r][c])));
    if (kind == Kind::TreeView)
        t.view.reset(new QTreeView);
    else
        t.view.reset(new QTableView);
    // This also creates the selection model that SelectRows uses, so it has to come before any
    // selection.
    t.view->setModel(t.model.get());
    return t;
}

// The text is compared with its mnemonic ampersand included. Gives null when no action of the view
// matches.
QAction* ActionNamed(QAbstractItemView& view, const char* text) {
    for (QAction* a : view.actions())
        if (a->text() == QString::fromUtf8(text)) return a;
    return nullptr;
}

// Each select call adds a whole row to the ones before it, because the flags hold no Clear: {0, 2}
// selects two rows and leaves row 1 out.
void SelectRows(QAbstractItemView& view, std::initializer_list<int> rows) {
    view.clearSelection();
    for (int r : rows)
        view.selectionModel()->select(view.model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::string Clipboard() {
    return QApplication::clipboard()->text().toStdString();
}

class TableExport : public ::testing::TestWithParam<Kind> {
protected:
    TestServices env;
};

}  // namespace

TEST_P(TableExport, CopiesTheSelectedRowsOrAllAsTabSeparatedText) {
    Table t = Make(GetParam());
    AttachTableExport(t.view.get(), "numeros");
    QAbstractItemView& view = *t.view;
    EXPECT_EQ(view.contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* copy = ActionNamed(view, "&Copier");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(ActionNamed(view, "&Exporter en CSV ..."), nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));

    // Emptied first, so that the text read below can only come from this trigger.
    QApplication::clipboard()->clear();
    copy->trigger();  // nothing selected: every row
    EXPECT_EQ(Clipboard(),
              "Numéro\tSorties\tDernières\n1\t12\t05/07/2000\n2\t7\t08/07/2000\n3\t0\ta;b \"c\"\n");

    // Ctrl+C in the shown table, on two rows apart.
    view.show();
    // Key shortcuts are matched in the active window, so the view must be active and focused
    // before Ctrl+C is sent.
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    SelectRows(view, {0, 2});
    QTest::keyClick(view.viewport(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "Numéro\tSorties\tDernières\n1\t12\t05/07/2000\n3\t0\ta;b \"c\"\n");
    view.hide();
}

TEST_P(TableExport, ExportsTheWholeTableAsCsv) {
    Table t = Make(GetParam());
    AttachTableExport(t.view.get(), "numeros");
    SelectRows(*t.view, {1});  // a selection does not narrow the export
    const std::string path = env.dir.File("out.csv");
    // The answer is queued before the trigger because the file name is asked for while the command
    // runs.
    env.files.Answer(path);
    ActionNamed(*t.view, "&Exporter en CSV ...")->trigger();
    ASSERT_EQ(env.files.asked.size(), 1u);
    EXPECT_EQ(env.files.asked[0].suggested, "numeros.csv");
    EXPECT_EQ(env.files.asked[0].filters, std::vector<std::string>{"Fichiers CSV (*.csv)"});
    // Unlike the copied text, the export uses semicolons and CRLF line ends, and only the cell
    // that needs quotes gets them.
    EXPECT_EQ(ReadFile(path),
              "Numéro;Sorties;Dernières\r\n1;12;05/07/2000\r\n2;7;08/07/2000\r\n3;0;\"a;b \"\"c\"\"\"\r\n");
    EXPECT_TRUE(NoneShown(env.messages));
}

INSTANTIATE_TEST_SUITE_P(Views, TableExport,
                         ::testing::Values(Kind::ListCtrl, Kind::TreeView, Kind::TableView),
                         [](const auto& info) {
                             return std::string(info.param == Kind::ListCtrl   ? "ListCtrl"
                                                : info.param == Kind::TreeView ? "TreeView"
                                                                               : "TableView");
                         });

TEST(TableExportColumns, FollowTheHeaderAsShown) {
    Table t = Make(Kind::TableView);
    auto* table = static_cast<QTableView*>(t.view.get());
    // Moving column 2 to the front shows the columns as 2, 0, 1. With column 1 then hidden,
    // "Dernières" and "Numéro" are left, in that order.
    table->horizontalHeader()->moveSection(2, 0);
    table->setColumnHidden(1, true);
    EXPECT_EQ(TableTabText(table, false).toStdString(),
              "Dernières\tNuméro\n05/07/2000\t1\n08/07/2000\t2\na;b \"c\"\t3\n");
}

TEST(TableExportFile, CancelWritesNothingAndAFailureKeepsTheOldFile) {
    TestServices env;
    Table t = Make(Kind::TreeView);
    // An empty file name is the cancelled dialog: the export returns false and says nothing.
    env.files.Answer("");
    EXPECT_FALSE(ExportTableCsv(t.view.get(), "tirages"));
    EXPECT_TRUE(NoneShown(env.messages));

    const std::string missing = env.dir.File("no-such-folder/out.csv");
    env.files.Answer(missing);
    EXPECT_FALSE(ExportTableCsv(t.view.get(), "tirages"));
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_TRUE(ShownWith(env.messages, {"Impossible d'écrire le fichier «\u00a0" + missing + "\u00a0»"}));

    // A successful export replaces an old file whole.
    const std::string path = env.dir.Write("old.csv", std::string(10000, 'x'));
    env.files.Answer(path);
    EXPECT_TRUE(ExportTableCsv(t.view.get(), "tirages"));
    EXPECT_EQ(ReadFile(path).rfind("Numéro;Sorties;Dernières\r\n", 0), 0u);
    // The old file was 10000 times "x", far longer than the export, and no exported cell has that
    // letter, so one left over would mean the file was not cut.
    EXPECT_EQ(ReadFile(path).find('x'), std::string::npos);
}

// Every table of the program has the two commands: the three of the main window and the
// draws list.
TEST(TableExportEverywhere, MainWindowAndDrawsList) {
    TestServices env;
    // The source is set before the window is created, so that the window loads these two draws.
    env.profile.WriteProfileString(
        "GENERAL", "SOURCE",
        env.dir.Write("loto", HistoryText({"2000XXX;20000705;1;1;2;3;4;5;6;7",
                                           "2000XXX;20000708;1;1;8;9;10;11;12;13"})));
    CMainDlg main;
    main.Create();
    CListCtrl* numbers = main.control<CListCtrl>(IDC_NUMBER_TABLE);
    for (CListCtrl* list :
         {numbers, main.control<CListCtrl>(IDC_RESULT_TABLE), main.control<CListCtrl>(IDC_WIN_LIST)}) {
        ASSERT_NE(list, nullptr);
        ASSERT_NE(ActionNamed(*list, "&Copier"), nullptr);
        ASSERT_NE(ActionNamed(*list, "&Exporter en CSV ..."), nullptr);
    }
    SelectRows(*numbers, {0});
    ActionNamed(*numbers, "&Copier")->trigger();
    // Number 1 is in both draws, so its row says 2 and the later date, 08/07/2000.
    EXPECT_EQ(Clipboard(), "Numéro\tSorties\tDernières\n1\t2\t08/07/2000\n");

    // The cast holds because OnDrawsList opens the draws list, and the script must exist before
    // that call.
    ScriptedModal modal([&](CDialog& dialog) {
        auto& list = static_cast<CDrawListDlg&>(dialog);
        env.files.Answer(env.dir.File("tirages.csv"));
        ActionNamed(*list.drawView, "&Exporter en CSV ...")->trigger();
        return IDCANCEL;
    });
    main.OnDrawsList();
    EXPECT_EQ(env.files.asked.at(0).suggested, "tirages.csv");
    EXPECT_EQ(ReadFile(env.dir.File("tirages.csv")),
              "Date;Numéros;Comp.\r\n08/07/2000;1 - 8 - 9 - 10 - 11 - 12;13\r\n"
              "05/07/2000;1 - 2 - 3 - 4 - 5 - 6;7\r\n");
}
