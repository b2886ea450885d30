// Controls the dialogs need beyond Qt's own: the read-only result edit, the up-down arrows,
// the report list view and the image list of the list views.
#pragma once

#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>
#include <string>
#include <vector>

// An edit that ignores keys, characters, the context menu and the focus: a result display.
class CReadOnlyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CReadOnlyEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

// Up-down arrows that write their position into the buddy edit as an integer; with wrap, going
// past one bound gives the other.
class CUpDown : public QWidget {
    Q_OBJECT
public:
    explicit CUpDown(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy, bool arrowKeys);
    QLineEdit* Buddy() const { return buddy_; }
    void SetRange(int lower, int upper);
    void SetWrap(bool wrap) { wrap_ = wrap; }
    int GetPos() const;  // the buddy's number, held within the range
    void SetPos(int pos);
    // One step up (+1) or down (-1), as a click of an arrow does.
    void Step(int delta);

signals:
    void Scrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_ = nullptr;
    int lower_ = 0, upper_ = 100;
    bool wrap_ = false;
};

// A check box whose label wraps onto several lines.
class CMultiLineCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    void SetWrappedText(const QString& text, int width);
};

// The 16 x 16 images shown at the start of list rows.
class CImageList {
public:
    void Add(const QIcon& icon) { images_.push_back(icon); }
    QIcon Get(int index) const {
        return index >= 0 && index < static_cast<int>(images_.size())
                   ? images_[static_cast<std::size_t>(index)]
                   : QIcon();
    }
    int Count() const { return static_cast<int>(images_.size()); }

private:
    std::vector<QIcon> images_;
};

enum class ColumnAlign { Left, Center, Right };

// A list view in report view: rows of texts under column headings, with an image per row.
class CListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CListCtrl(QWidget* parent = nullptr);

    void SetImageList(const CImageList* images) { images_ = images; }
    int WindowWidth() const { return width(); }
    void InsertColumn(int column, const std::string& heading, ColumnAlign align, int width);
    int GetColumnWidth(int column) const { return columnWidth(column); }
    // Inserts a row at index (0 is the top) with the text of column 0 and an image.
    int InsertItem(int index, const std::string& text, int image);
    void SetItemText(int row, int column, const std::string& text);
    std::string GetItemText(int row, int column) const;
    int GetItemImage(int row) const;
    int GetItemCount() const { return topLevelItemCount(); }
    void DeleteAllItems() { clear(); }
    void SetHeaderClickable(bool clickable);

private:
    const CImageList* images_ = nullptr;
    std::vector<ColumnAlign> aligns_;
};
