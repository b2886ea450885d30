// The number table, the four summaries and the customisable statistics of the main window.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidgetItem>

#include "core/stats/statistics.h"
#include "ui/main/main_dlg.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

const char* const kNeverDrawn = "INCONNUE";

// Adds an entry to a sorted combo box at its place in text order.
void AddSorted(QComboBox* combo, const QString& text) {
    int index = 0;
    while (index < combo->count() && QString::compare(combo->itemText(index), text, Qt::CaseInsensitive) <= 0)
        ++index;
    combo->insertItem(index, text);
}

// Writes the texts of one record into row of the table.
void SetRow(CListCtrl* table, int row, const CNumberStat& n, bool totals) {
    table->SetItemText(row, 0, std::to_string(n.number));
    table->SetItemText(row, 1, std::to_string(totals ? n.count : n.periodCount));
    const std::time_t* date = totals ? n.lastDate : n.periodLastDate;
    table->SetItemText(row, 2, date ? FormatDate(*date) : totals ? kNeverDrawn : "");
}

void AddRow(CListCtrl* table, const CNumberStat& n, bool totals) {
    SetRow(table, table->InsertItem(table->GetItemCount(), std::string(), 0), n, totals);
}

}  // namespace

void CMainDlg::InitStatistics() {
    for (const CDrawYear* year : yearList) AddSorted(yearCombo, QString::number(year->year));
    if (!yearList.IsEmpty())
        yearCombo->setCurrentIndex(yearCombo->findText(QString::number(yearList.Last()->year)));

    RefreshTotals(*this);
    for (const CNumberStat* n : numberList) AddRow(numberTable, *n, true);

    BuildCountSummaries(numberList, summaryMost, summaryLeast);
    BuildDateSummaries(numberList, summaryRecent, summaryOldest);
    SortByNumber(numberList);
    numberSortState = 1;
    ShowSortIndicators();
}

void CMainDlg::ShowSortIndicators() {
    // State 2k+1 is column k shown straight (ascending), 2k+2 the same column reversed.
    auto show = [](CListCtrl* table, int state) {
        QHeaderView* header = table->header();
        header->setSortIndicatorShown(table->GetItemCount() > 0 && state >= 1 && state <= 6);
        if (state >= 1 && state <= 6)
            header->setSortIndicator((state - 1) / 2, state % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    };
    show(numberTable, numberSortState);
    show(resultTable, resultSortState);
}

void CMainDlg::ShowStatList(StatTable table, bool reversed) {
    const bool totals = table == StatTable::Numbers;
    CListCtrl* view = totals ? numberTable : resultTable;
    const CNumberRefList& list = totals ? numberList : resultList;

    // The selection goes with the number it was on, not with the row.
    const QTreeWidgetItem* current = view->currentItem();
    const QString selectedNumber = current && current->isSelected() ? current->text(0) : QString();
    // The rows of a redraw are the same records in another order: their texts are rewritten in
    // place rather than the rows made anew, and only the cells that changed are painted again.
    const int rows = static_cast<int>(list.Count());
    if (view->GetItemCount() != rows) {
        view->DeleteAllItems();
        for (int r = 0; r < rows; ++r) view->InsertItem(r, std::string(), 0);
    }
    int row = 0;
    if (reversed)
        for (auto it = list.rbegin(); it != list.rend(); ++it) SetRow(view, row++, **it, totals);
    else
        for (const CNumberStat* n : list) SetRow(view, row++, *n, totals);
    if (selectedNumber.isEmpty()) return;
    for (int r = 0; r < rows; ++r) {
        QTreeWidgetItem* item = view->topLevelItem(r);
        if (item->text(0) != selectedNumber) continue;
        view->setCurrentItem(item);
        view->scrollToItem(item);
        break;
    }
}

namespace {

// One click on a column header: the same header reverses the display, another reorders.
void ColumnClick(CMainDlg& dlg, CMainDlg::StatTable table, int column, CNumberRefList& list, int& state) {
    if (column < 0 || column > 2) return;
    const int straight = 1 + 2 * column, reversed = straight + 1;
    const StatSet set = table == CMainDlg::StatTable::Numbers ? StatSet::Totals : StatSet::Period;
    if (state == straight) {
        dlg.ShowStatList(table, true);
        state = reversed;
        return;
    }
    if (state != reversed) {
        if (column == 0) SortByNumber(list);
        if (column == 1) SortByCount(list, set);
        if (column == 2) SortByLastDate(list, set);
    }
    dlg.ShowStatList(table, false);
    state = straight;
}

}  // namespace

void CMainDlg::OnColumnClickNumbers(int column) {
    // The header flips its own indicator on a click: it is set back from the state each time.
    if (numberTable->GetItemCount() == 0)
        App().messages->MessageBox(LoadString(IDS_NO_DATA), MB_OK | MB_ICONINFORMATION);
    else
        ColumnClick(*this, StatTable::Numbers, column, numberList, numberSortState);
    ShowSortIndicators();
}

void CMainDlg::OnColumnClickResults(int column) {
    if (resultTable->GetItemCount() > 0)
        ColumnClick(*this, StatTable::Results, column, resultList, resultSortState);
    ShowSortIndicators();
}

void CMainDlg::OnModeLastDraws() {
    yearCombo->setEnabled(false);
    periodDrawsEdit->setEnabled(true);
    periodYearsEdit->setEnabled(false);
}

void CMainDlg::OnModeLastYears() {
    yearCombo->setEnabled(false);
    periodDrawsEdit->setEnabled(false);
    periodYearsEdit->setEnabled(true);
}

void CMainDlg::OnModeOneYear() {
    yearCombo->setEnabled(true);
    periodDrawsEdit->setEnabled(false);
    periodYearsEdit->setEnabled(false);
}

void CMainDlg::OnGo() {
    if (numberTable->GetItemCount() == 0) return;
    // Each computation sets lastPeriod when it shows its result.
    if (lastDrawsRadio->isChecked())
        ComputeLastDraws();
    else if (lastYearsRadio->isChecked())
        ComputeLastYears();
    else if (oneYearRadio->isChecked())
        ComputeOneYear();
}

bool CMainDlg::ComputeLastDraws() {
    return ComputePeriod(PeriodMode::LastDraws);
}
bool CMainDlg::ComputeLastYears() {
    return ComputePeriod(PeriodMode::LastYears);
}
bool CMainDlg::ComputeOneYear() {
    return ComputePeriod(PeriodMode::OneYear);
}

void CMainDlg::CompleteResultList() {
    ::CompleteResultList(numberList, resultList);
}

bool CMainDlg::ComputePeriod(PeriodMode mode) {
    UpdateData(true);
    const Period period{mode, mode == PeriodMode::LastDraws   ? periodDraws
                              : mode == PeriodMode::LastYears ? periodYears
                                                              : IntegerValue(periodYear)};
    // Compared with what the table shows, not with the last read of the fields: another
    // handler may have read a new value since the table was computed.
    if (lastPeriod == period) return false;

    resultTable->DeleteAllItems();
    resultList.RemoveAll();
    lastPeriod = {};
    ShowSortIndicators();

    const PeriodResult computed = ::ComputePeriod(*this, period, resultList);
    if (!computed) {
        // A year outside the list is refused without a word: the list offers the valid ones.
        if (mode != PeriodMode::OneYear) {
            App().messages->MessageBox(PeriodRefusalText(mode, computed.error()), MB_OK | MB_ICONEXCLAMATION);
            FocusAndSelect(mode == PeriodMode::LastDraws ? IDC_PERIOD_DRAWS : IDC_PERIOD_YEARS);
        }
        return false;
    }
    lastPeriod = period;
    resultSortState = 1;
    ShowStatList(StatTable::Results, false);
    ShowSortIndicators();
    return true;
}
