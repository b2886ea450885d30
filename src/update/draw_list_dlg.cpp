#include "update/draw_list_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "framework/table_export.h"
#include "res/strings.h"
#include "res/templates.h"

namespace {

constexpr int kColumns = 3;
const int kTitles[kColumns] = {137, 138, 139};
const Qt::Alignment kAligns[kColumns] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter};

}  // namespace

int CDrawListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(draws_.Count());
}

int CDrawListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

const CDraw* CDrawListModel::DrawAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= draws_.Count()) return nullptr;
    return draws_.At(draws_.Count() - 1 - static_cast<std::size_t>(row));
}

const std::string& CDrawListModel::ColumnText(const CDraw& draw, int column) {
    return column == 0 ? draw.dateText : column == 1 ? draw.numbersText : draw.complementaryText;
}

QVariant CDrawListModel::data(const QModelIndex& index, int role) const {
    const CDraw* draw = index.isValid() ? DrawAt(index.row()) : nullptr;
    if (!draw || index.column() < 0 || index.column() >= kColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(ColumnText(*draw, index.column()));
    if (role == Qt::TextAlignmentRole) return static_cast<int>(kAligns[index.column()] | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CDrawListModel::flags(const QModelIndex& index) const {
    // Never children: the view then lays a row out without asking more of it.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

QVariant CDrawListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(LoadString(kTitles[section]));
    if (role == Qt::TextAlignmentRole) return static_cast<int>(kAligns[section] | Qt::AlignVCenter);
    return {};
}

CDrawListDlg::CDrawListDlg(const CRefList<CDraw>& draws, QWidget* parent)
    : CDialog(kDrawListTemplate, parent), draws_(draws) {}

bool CDrawListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A view over our model in place of the template's list: no widget item per draw. It is
    // built in place and given its model last, as each change of parent or style lays out
    // every row again.
    drawView = new QTreeView(this);
    ReplaceControl(IDC_DRAW_LIST, drawView);
    model_ = new CDrawListModel(draws_, drawView);
    drawView->setRootIsDecorated(false);
    drawView->setItemsExpandable(false);
    drawView->setUniformRowHeights(true);
    drawView->setAllColumnsShowFocus(true);
    drawView->setSelectionMode(QAbstractItemView::SingleSelection);
    drawView->setSelectionBehavior(QAbstractItemView::SelectRows);
    drawView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    drawView->setSortingEnabled(false);
    drawView->setModel(model_);
    QHeaderView* header = drawView->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);

    emptyLabel = new QLabel(QStringLiteral("Aucun tirage chargé"), drawView->viewport());
    emptyLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    emptyLabel->setForegroundRole(QPalette::PlaceholderText);
    emptyLabel->setGeometry(0, 6, drawView->width() - 2 * drawView->frameWidth(),
                            emptyLabel->sizeHint().height());
    emptyLabel->setVisible(draws_.IsEmpty());

    SizeColumns();
    AttachTableExport(drawView, "tirages");
    if (!draws_.IsEmpty()) drawView->setCurrentIndex(model_->index(0, 0));
    return true;
}

void CDrawListDlg::SizeColumns() {
    // The widest text of each column decides; digits have one width, so the longest text is
    // the widest. One pass over the records' lengths, no text is drawn for it.
    const CDraw* longest[kColumns] = {};
    std::size_t length[kColumns] = {};
    for (const CDraw* draw : draws_) {
        for (int c = 0; c < kColumns; ++c) {
            const std::size_t n = CDrawListModel::ColumnText(*draw, c).size();
            if (n > length[c]) {
                length[c] = n;
                longest[c] = draw;
            }
        }
    }
    const QFontMetrics metrics(drawView->font());
    const QFontMetrics headerMetrics(drawView->header()->font());
    // The item's text margins on both sides, and a little air between columns.
    const int margin =
        2 * (drawView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, drawView) + 1) + 8;
    const int headerMargin =
        2 * drawView->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, drawView) + 8;
    for (int c = 0; c < kColumns; ++c) {
        int width =
            headerMetrics.horizontalAdvance(QString::fromStdString(LoadString(kTitles[c]))) + headerMargin;
        if (longest[c])
            width = std::max(width, metrics.horizontalAdvance(
                                        QString::fromStdString(CDrawListModel::ColumnText(*longest[c], c))) +
                                        margin);
        drawView->setColumnWidth(c, width);
    }
}
