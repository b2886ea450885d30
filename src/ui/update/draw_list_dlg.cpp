#include "ui/update/draw_list_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "ui/common/table_export.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

constexpr int kColumns = 3;
const int kTitles[kColumns] = {137, 138, 139};
const Qt::Alignment kAligns[kColumns] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter};

// The focus of a list: one frame around the current row, none around its cells.
class RowFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

class DrawTableView : public QTableView {
public:
    explicit DrawTableView(QWidget* parent) : QTableView(parent) {
        setItemDelegate(new RowFocusDelegate(this));
    }

    // The height of the model's first row, as the view would measure it, before the view has it.
    int FirstRowHeight(const QAbstractItemModel& model) const {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int height = 0;
        for (int c = 0; c < model.columnCount(); ++c)
            height = std::max(height, itemDelegate()->sizeHint(option, model.index(0, c)).height());
        return height;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        const QModelIndex current = currentIndex();
        if (!hasFocus() || !current.isValid()) return;
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.state |= QStyle::State_KeyboardFocusChange;
        const bool selected = selectionModel() && selectionModel()->isSelected(current);
        focus.backgroundColor = palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                                selected ? QPalette::Highlight : QPalette::Window);
        const QHeaderView* header = horizontalHeader();
        focus.rect = QRect(-header->offset(), rowViewportPosition(current.row()), header->length(),
                           rowHeight(current.row()));
        QPainter painter(viewport());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
};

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

std::string CDrawListModel::ColumnText(const CDraw& draw, int column) {
    return column == 0 ? draw.dateText() : column == 1 ? draw.numbersText() : draw.complementaryText();
}

const std::array<std::size_t, 3> CDrawListModel::kUsualLength = {10, 6 * 2 + 5 * 3, 2};

QVariant CDrawListModel::data(const QModelIndex& index, int role) const {
    const CDraw* draw = index.isValid() ? DrawAt(index.row()) : nullptr;
    if (!draw || index.column() < 0 || index.column() >= kColumns) return {};
    if (role == Qt::DisplayRole) {
        const std::string text = ColumnText(*draw, index.column());
        QString shown = QString::fromStdString(text);
        if (text.size() > kUsualLength[static_cast<std::size_t>(index.column())])
            emit TextLonger(index.column(), shown);
        return shown;
    }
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
    // A view over our model in place of the template's list: no widget item per draw, and a
    // table view lays out no row it does not show. It is built in place and given its model
    // last, as each change of parent or style lays out the rows again.
    auto* view = new DrawTableView(this);
    drawView = view;
    ReplaceControl(IDC_DRAW_LIST, drawView);
    model_ = new CDrawListModel(draws_, drawView);
    drawView->setShowGrid(false);
    drawView->setWordWrap(false);
    drawView->setCornerButtonEnabled(false);
    drawView->verticalHeader()->hide();
    drawView->setSelectionMode(QAbstractItemView::SingleSelection);
    drawView->setSelectionBehavior(QAbstractItemView::SelectRows);
    drawView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    drawView->setSortingEnabled(false);
    drawView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = drawView->horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Every row as high as the first, as in a list of uniform rows: no other row is measured.
    // Set before the model, as a change afterwards resizes every row one by one.
    QHeaderView* rows = drawView->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    if (!draws_.IsEmpty()) rows->setDefaultSectionSize(view->FirstRowHeight(*model_));
    drawView->setModel(model_);
    connect(model_, &CDrawListModel::TextLonger, this, &CDrawListDlg::FitText, Qt::QueuedConnection);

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

namespace {

// The item's text margins on both sides, and a little air between columns.
int TextMargin(const QWidget* view) {
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 8;
}

}  // namespace

void CDrawListDlg::SizeColumns() {
    // Digits have one width: the longest text of the usual shape, written with the widest
    // digit, is as wide as any usual text. Texts beyond that shape are met when shown (FitText),
    // so the opening reads no record.
    const QFontMetrics metrics(drawView->font());
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
    const QString usual[kColumns] = {"00/00/0000", "00 - 00 - 00 - 00 - 00 - 00", "00"};
    const QFontMetrics headerMetrics(drawView->horizontalHeader()->font());
    const int headerMargin =
        2 * drawView->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, drawView) + 8;
    for (int c = 0; c < kColumns; ++c) {
        int width =
            headerMetrics.horizontalAdvance(QString::fromStdString(LoadString(kTitles[c]))) + headerMargin;
        if (!draws_.IsEmpty()) {
            int text = metrics.horizontalAdvance(usual[c]);
            text += static_cast<int>(usual[c].count('0')) * (digit - metrics.horizontalAdvance(QChar('0')));
            width = std::max(width, text + TextMargin(drawView));
        }
        drawView->setColumnWidth(c, width);
    }
}

void CDrawListDlg::FitText(int column, const QString& text) {
    const int width = drawView->fontMetrics().horizontalAdvance(text) + TextMargin(drawView);
    if (width > drawView->columnWidth(column)) drawView->setColumnWidth(column, width);
}
