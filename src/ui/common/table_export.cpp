/*
 * Turns what an item view shows into text, tab-separated for the clipboard or as CSV for a file.
 * Both forms start from TableRows, which follows the header's column order and reads the view's
 * own model, so sorting and filtering done by a proxy carry over. AttachTableExport hangs the two
 * commands on a view, whose actions then call CopyTable and ExportTableCsv.
 */
#include "ui/common/table_export.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>
#include <cerrno>
#include <set>
#include <vector>

#include "base/file_exception.h"
#include "base/replace_file.h"
#include "base/services.h"
#include "ui/res/strings.h"

namespace {

const QHeaderView* HeaderOf(const QAbstractItemView* view) {
    if (auto* tree = qobject_cast<const QTreeView*>(view)) return tree->header();
    if (auto* table = qobject_cast<const QTableView*>(view)) return table->horizontalHeader();
    return nullptr;
}

// One line of text per cell: tabs and line breaks would split it.
QString CellText(const QVariant& value) {
    QString text = value.toString();
    // The pair CR LF goes first, so that it becomes one space and not two.
    text.replace('\t', ' ').replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    return text;
}

// Inner quotes are doubled and the field is wrapped only when it has to be: 3,50 stays as it is,
// while a"b;c becomes "a""b;c".
std::string CsvField(const QString& text) {
    std::string field = text.toStdString();
    if (field.find_first_of(";\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::vector<std::vector<QString>> TableRows(const QAbstractItemView* view, bool selectedOnly) {
    std::vector<std::vector<QString>> rows;
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model) return rows;
    // The columns as shown: in their visual order, hidden ones left out.
    std::vector<int> columns;
    const QHeaderView* header = HeaderOf(view);
    // Without a header the model's own order is used. logicalIndex gives -1 for a position the
    // header does not have, and that position is skipped.
    for (int visual = 0; visual < model->columnCount(); ++visual) {
        const int logical = header ? header->logicalIndex(visual) : visual;
        if (logical < 0 || (header && header->isSectionHidden(logical))) continue;
        columns.push_back(logical);
    }
    std::vector<QString> head;
    for (int c : columns) head.push_back(CellText(model->headerData(c, Qt::Horizontal, Qt::DisplayRole)));
    rows.push_back(std::move(head));

    // Selected cells of one row collapse to one entry, and only top-level rows count, since the
    // loop below reads no others. An empty set means no restriction, so copying with nothing
    // selected takes the whole table.
    std::set<int> chosen;
    if (selectedOnly && view->selectionModel())
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
            if (!index.parent().isValid()) chosen.insert(index.row());
    for (int r = 0; r < model->rowCount(); ++r) {
        if (!chosen.empty() && !chosen.count(r)) continue;
        std::vector<QString> row;
        for (int c : columns) row.push_back(CellText(model->data(model->index(r, c), Qt::DisplayRole)));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString TableTabText(const QAbstractItemView* view, bool selectedOnly) {
    QString text;
    for (const auto& row : TableRows(view, selectedOnly)) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) text += '\t';
            text += row[c];
        }
        text += '\n';
    }
    return text;
}

std::string TableCsv(const QAbstractItemView* view) {
    std::string csv;
    for (const auto& row : TableRows(view, false)) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) csv += ';';
            csv += CsvField(row[c]);
        }
        csv += "\r\n";
    }
    return csv;
}

void CopyTable(const QAbstractItemView* view) {
    QApplication::clipboard()->setText(TableTabText(view, true));
}

bool ExportTableCsv(const QAbstractItemView* view, const std::string& suggestedName) {
    const std::string path = App().files->SaveFileName(LoadString(IDS_EXPORT_CSV_TITLE),
                                                       suggestedName + ".csv", {LoadString(IDS_CSV_FILTER)});
    // An empty path means no file was chosen: no message, nothing written.
    if (path.empty()) return false;
    const std::string csv = TableCsv(view);
    try {
        CReplacementFile file(path);
        // A failed write joins the other failures in the one handler; leaving before Commit keeps
        // the old file.
        if (!file.Write(csv.data(), csv.size())) throw CFileException(path, errno, path);
        file.Commit();
    } catch (const CFileException&) {
        App().messages->MessageBox(FormatString(IDS_EXPORT_FAILED, path.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void AttachTableExport(QAbstractItemView* view, const std::string& suggestedName) {
    if (!view) return;
    if (view->selectionMode() == QAbstractItemView::SingleSelection)
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The actions belong to the view and go with it, so the captured pointer stays valid as long
    // as they can fire.
    auto* copy = new QAction(QString::fromStdString(LoadString(IDS_COPY)), view);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C answers only while this view or a child of it has the focus; several tables in one
    // window would otherwise claim the same key.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, view, [view] { CopyTable(view); });
    auto* exportCsv = new QAction(QString::fromStdString(LoadString(IDS_EXPORT_CSV)), view);
    QObject::connect(exportCsv, &QAction::triggered, view,
                     [view, suggestedName] { ExportTableCsv(view, suggestedName); });
    view->addAction(copy);
    view->addAction(exportCsv);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
}
