/*
 * Implements the widgets that dialogs are built from, on top of Qt's line edit, check box and tree
 * widget. The up-down arrows store no number of their own: the buddy edit's text is the position,
 * read and rewritten at each step, after which Scrolled tells the dialog. The list rows are
 * painted by a delegate that keeps laid-out texts and text boxes between paints and leaves the
 * remaining drawing to the style. Columns have to be inserted before the rows, because a row takes
 * its alignments from the columns known when it is made.
 */
#include "ui/framework/controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QtMath>
#include <unordered_map>

// NoFocus keeps both Tab and clicks from giving it the focus, while the program can still change
// the text with setText.
CReadOnlyEdit::CReadOnlyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

// Accepting the key without acting on it also stops Qt from passing it to the parent, where a
// dialog would take Enter or Escape as a command.
void CReadOnlyEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();
}
void CReadOnlyEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}
// The base class is not called, so even a focus set by code starts no blinking cursor and no
// selection here.
void CReadOnlyEdit::focusInEvent(QFocusEvent*) {}
void CReadOnlyEdit::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
}

// Without a focus of its own, a click on the arrows leaves the keyboard in the buddy; the Up and
// Down keys come in through eventFilter.
CUpDown::CUpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

// The buddy is not owned. Its keys are watched only when arrowKeys is set; otherwise the mouse
// alone steps it.
void CUpDown::SetBuddy(QLineEdit* buddy, bool arrowKeys) {
    buddy_ = buddy;
    if (buddy_ && arrowKeys) buddy_->installEventFilter(this);
}

void CUpDown::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

// With a range of 0 to 100, "250" gives 100, and "abc" or an empty text gives 0. Without a buddy
// ok stays false, which gives the lower bound too. The min and max are there because std::clamp
// needs its bounds in order, even when SetRange was given them reversed.
int CUpDown::GetPos() const {
    bool ok = false;
    int value = buddy_ ? buddy_->text().trimmed().toInt(&ok) : lower_;
    if (!ok) return lower_;
    return std::clamp(value, std::min(lower_, upper_), std::max(lower_, upper_));
}

// Writes the number as given, without holding it to the range; GetPos and Step apply the bounds
// when they read it back.
void CUpDown::SetPos(int pos) {
    if (buddy_) buddy_->setText(QString::number(pos));
}

// Starts from the raw text, not from GetPos, and a text that is no number counts as the lower
// bound. In a range of 1 to 49, a step up from 49 gives 1 with wrap and stays at 49 without; a
// step down from 1 gives 49 or 1. The text is written before Scrolled is emitted, so a handler
// reads the new number. The signal comes even when the number did not change.
void CUpDown::Step(int delta) {
    bool ok = false;
    int current = buddy_ ? buddy_->text().trimmed().toInt(&ok) : lower_;
    if (!ok) current = lower_;
    int next = current + delta;
    if (next > upper_) next = wrap_ ? lower_ : upper_;
    if (next < lower_) next = wrap_ ? upper_ : lower_;
    SetPos(next);
    emit Scrolled();
}

void CUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An odd height gives its spare pixel to the lower button: 21 pixels are split into 10 and 11.
    const int half = height() / 2;
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = QRect(0, i * half, width(), i == 0 ? half : height() - half);
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.rect.adjusted(2, 1, -2, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
                               &p, this);
    }
}

void CUpDown::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    // Split at the exact middle, matching the painted halves: above it is up, the rest is down.
    Step(event->position().y() < height() / 2.0 ? +1 : -1);
}

bool CUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // The keys step exactly as a click does. Returning true keeps the key from the edit,
            // and so from the dialog behind it.
            Step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Fills each line with as many words as fit. With room for 100 pixels, words of 60, 30 and 20 and
// a space of 4, the first line takes two words (94), and the third, which would make 118, starts
// the next line. Runs of spaces shrink to one.
void CMultiLineCheckBox::SetWrappedText(const QString& text, int width) {
    // The label is wrapped by hand: a check box does not wrap its text itself.
    QFontMetrics metrics(font());
    // What is left for the text once the box, the gap beside it and two spare pixels are taken
    // off.
    int room = width - style()->pixelMetric(QStyle::PM_IndicatorWidth) -
               style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) - 2;
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        QString candidate = line.isEmpty() ? word : line + ' ' + word;
        // A line's first word is taken even when it is too wide alone, so no empty line comes out.
        // The & marking the shortcut letter is not drawn as a character, so it is left out of the
        // measure.
        if (!line.isEmpty() && metrics.horizontalAdvance(QString(candidate).remove('&')) > room) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty()) lines << line;
    setText(lines.join('\n'));
}

namespace {

// Paints a cell as the style does, but its text from a laid-out copy kept for the next paint:
// the style lays each text out again three times at every paint (its size, its elision, the
// drawing), which is most of the cost of redrawing a table. The style still draws the
// background, the image and the focus, and it draws any text that does not fit.
class KeptTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Takes one of two ways: the style draws the whole cell, or it draws the cell without its text
    // and the kept layout is painted on top. The method is const, as Qt declares it, which is why
    // the caches it fills are mutable.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The kept layouts are single lines, so empty, multi-line and wrapped texts go to the
        // style whole.
        if (opt.text.isEmpty() || opt.text.contains(QLatin1Char('\n')) ||
            (opt.features & QStyleOptionViewItem::WrapText)) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        const QString text = opt.text;
        // Cleared so that the style's drawing below leaves the text out; otherwise it would be
        // painted twice.
        opt.text.clear();
        // The margin is taken off on both sides: with a metric of 2 it is 3, and a box 60 wide
        // leaves 54 for the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = TextRect(opt, style, widget).adjusted(margin, 0, -margin, 0);
        const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
        // The reference points into the cache and holds only until the next call of Laid, which
        // may clear or replace entries.
        const QStaticText& laid = Laid(text, opt.font, align, textRect.width());
        if (laid.size().width() > textRect.width()) {
            opt.text = text;  // elided by the style
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // The text colour follows the cell's state, disabled, in an inactive window or selected,
        // so that it suits the background the style has just drawn.
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        // The view uses the same painter for the cells that follow, so the clip, pen and font set
        // here must be undone.
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(
            group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        const QSize size(textRect.width(), qCeil(laid.size().height()));
        // The layout already places the text horizontally within its width, so the rectangle has
        // the full width and serves to find the vertical position.
        painter->drawStaticText(QStyle::alignedRect(opt.direction, align, size, textRect).topLeft(), laid);
        painter->restore();
    }

private:
    // The cell's text box, beside the image, as the style places it: the same for every cell of
    // one size and shape, so asked of the style once for each (without the text, which does
    // not move the box).
    QRect TextRect(const QStyleOptionViewItem& opt, QStyle* style, const QWidget* widget) const {
        const Shape shape{opt.rect.size(),
                          bool(opt.features & QStyleOptionViewItem::HasDecoration),
                          opt.decorationSize,
                          style,
                          opt.decorationPosition,
                          opt.direction,
                          {}};
        // Boxes are kept relative to the cell's corner. For a cell at (100, 40) whose text box
        // starts at (103, 40), the kept corner is (3, 0), and the cell at (100, 60) gets (103,
        // 60).
        for (const Shape& known : shapes_)
            if (known.Same(shape)) return known.box.translated(opt.rect.topLeft());
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        if (shapes_.size() == 16) shapes_.clear();  // a table has a shape per column
        shapes_.push_back(shape);
        shapes_.back().box = box.translated(-opt.rect.topLeft());
        return box;
    }

    // Finds or makes the layout for a text, alignment and width. The font is compared apart from
    // the key, so an entry made with another font is replaced and a changed font never shows an
    // old layout.
    const QStaticText& Laid(const QString& text, const QFont& font, Qt::Alignment align, int width) const {
        if (kept_.size() > 4096) kept_.clear();  // the texts of a table are few; a bound all the same
        Key key{text, static_cast<int>(align), width};
        auto it = kept_.find(key);
        if (it != kept_.end() && it->second.font == font) return it->second.laid;
        if (it != kept_.end()) kept_.erase(it);
        QStaticText laid(text);
        QTextOption option(align);
        // ManualWrap breaks no line by itself: a text too long for the column comes out wider than
        // the width, which is how paint knows to let the style elide it.
        option.setWrapMode(QTextOption::ManualWrap);
        laid.setTextOption(option);
        laid.setTextWidth(width);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        // Lays the text out now, with the font paint will set, so that drawing it needs no second
        // layout.
        laid.prepare(QTransform(), font);
        return kept_.emplace(std::move(key), Kept{font, std::move(laid)}).first->second.laid;
    }

    // A column's width is part of the key, so resizing it makes new entries; the old ones stay
    // until the bound in Laid clears them.
    struct Key {
        QString text;
        int align, width;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return qHash(k.text) ^ (std::size_t(k.align) << 7) ^ (std::size_t(k.width) << 13);
        }
    };
    struct Kept {
        QFont font;
        QStaticText laid;
    };
    // What the text box's place depends on, with the box found for it. Same leaves the box out,
    // since a shape being looked up has none yet.
    struct Shape {
        QSize size;
        bool image;
        QSize decoration;
        const QStyle* style;
        QStyleOptionViewItem::Position decorationPosition;
        Qt::LayoutDirection direction;
        QRect box;
        bool Same(const Shape& o) const {
            return size == o.size && image == o.image && decoration == o.decoration && style == o.style &&
                   decorationPosition == o.decorationPosition && direction == o.direction;
        }
    };
    mutable std::unordered_map<Key, Kept, KeyHash> kept_;
    mutable std::vector<Shape> shapes_;
};

}  // namespace

// Rows stay in the order they were inserted, since Qt's sorting is off. Uniform row heights spare
// the view measuring each row, which requires rows of one height. The delegate has the list as its
// parent because setItemDelegate takes no ownership.
CListCtrl::CListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setItemDelegate(new KeptTextDelegate(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    setSortingEnabled(false);
    setColumnCount(0);
}

void CListCtrl::SetHeaderClickable(bool clickable) {
    header()->setSectionsClickable(clickable);
}

// The column must not be negative. A number past the end adds the columns up to it, with Left as
// the alignment of those skipped; an existing column is overwritten, not shifted. Rows already in
// the list keep their alignment.
void CListCtrl::InsertColumn(int column, const std::string& heading, ColumnAlign align, int width) {
    if (column >= columnCount()) setColumnCount(column + 1);
    if (static_cast<int>(aligns_.size()) <= column) aligns_.resize(static_cast<std::size_t>(column) + 1);
    aligns_[static_cast<std::size_t>(column)] = align;
    QTreeWidgetItem* head = headerItem();
    head->setText(column, QString::fromStdString(heading));
    Qt::Alignment a = align == ColumnAlign::Left     ? Qt::AlignLeft
                      : align == ColumnAlign::Center ? Qt::AlignHCenter
                                                     : Qt::AlignRight;
    head->setTextAlignment(column, a | Qt::AlignVCenter);
    setColumnWidth(column, width);
}

int CListCtrl::InsertItem(int index, const std::string& text, int image) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(text));
    // The image's number is kept beside the icon, so that GetItemImage can return it even when no
    // image list is set.
    item->setData(0, Qt::UserRole, image);
    if (images_) item->setIcon(0, images_->Get(image));
    for (int c = 0; c < static_cast<int>(aligns_.size()); ++c) {
        ColumnAlign align = aligns_[static_cast<std::size_t>(c)];
        Qt::Alignment a = align == ColumnAlign::Left     ? Qt::AlignLeft
                          : align == ColumnAlign::Center ? Qt::AlignHCenter
                                                         : Qt::AlignRight;
        item->setTextAlignment(c, a | Qt::AlignVCenter);
    }
    // Out-of-range places go to the nearest end: in a list of 3 rows, 99 becomes 3 and -1 becomes
    // 0. The caller gets the row really used, which it needs for SetItemText.
    index = std::clamp(index, 0, topLevelItemCount());
    insertTopLevelItem(index, item);
    return index;
}

void CListCtrl::SetItemText(int row, int column, const std::string& text) {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, QString::fromStdString(text));
}

std::string CListCtrl::GetItemText(int row, int column) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column).toStdString() : std::string();
}

// Gives -1 for a row that does not exist.
int CListCtrl::GetItemImage(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}
