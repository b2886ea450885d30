// "Pronostic Tirelune": 6 to 10 numbers drawn with weights from the history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/pickers/pick_count_dlg.h"

class CHistory;

class CPronosticDlg : public CPickCountDlg {
    Q_OBJECT
public:
    // The history's number records give the weights; they must be totalled (RefreshTotals)
    // and outlive the dialog.
    explicit CPronosticDlg(const CHistory& history, QWidget* parent = nullptr);

    std::vector<std::int32_t> pool;  // built anew at each opening

    void OnCalculate() override;
    // The close box: the next opening starts with an empty result.
    void OnClose() override;

protected:
    bool OnInitDialog() override;

private:
    const CHistory& history_;
};
