// The list of every loaded draw, newest first: date, numbers and complementary. The rows are
// read from the records as they come into view, so a long history opens at once.
#pragma once

#include <QAbstractTableModel>
#include <array>

#include "core/history/records.h"
#include "ui/framework/dialog.h"

class QLabel;
class QTableView;

// The draws as three columns of text; row 0 is the newest draw.
class CDrawListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CDrawListModel(const CRefList<CDraw>& draws, QObject* parent = nullptr)
        : QAbstractTableModel(parent), draws_(draws) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const CDraw* DrawAt(int row) const;
    // The text of a column: dateText, numbersText or complementaryText.
    static std::string ColumnText(const CDraw& draw, int column);
    // The longest text of each column that a row of the file's usual shape can give: a date,
    // six numbers of two digits, one number. Longer texts are told by TextLonger when shown.
    static const std::array<std::size_t, 3> kUsualLength;

signals:
    void TextLonger(int column, const QString& text) const;

private:
    const CRefList<CDraw>& draws_;
};

class CDrawListDlg : public CDialog {
    Q_OBJECT
public:
    explicit CDrawListDlg(const CRefList<CDraw>& draws, QWidget* parent = nullptr);

    QTableView* drawView = nullptr;  // control 1147
    QLabel* emptyLabel = nullptr;    // shown over the list when no draw is loaded

protected:
    bool OnInitDialog() override;

private:
    void SizeColumns();
    // A column as wide as text needs, when it is not already.
    void FitText(int column, const QString& text);

    const CRefList<CDraw>& draws_;
    CDrawListModel* model_ = nullptr;
};
