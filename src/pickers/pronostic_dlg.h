// "Pronostic Tirelune": 6 to 10 numbers drawn with weights from the history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialog.h"

class QPushButton;
class QLineEdit;
class CUpDown;
class CReadOnlyEdit;
class CHistory;

class CPronosticDlg : public CDialog {
    Q_OBJECT
public:
    // The history's number records give the weights; they must be totalled (RefreshTotals)
    // and outlive the dialog.
    explicit CPronosticDlg(const CHistory& history, QWidget* parent = nullptr);

    CUpDown* countArrows = nullptr;
    CReadOnlyEdit* resultField = nullptr;
    QLineEdit* countField = nullptr;
    QPushButton* calculateButton = nullptr;
    int pickCount = 6;
    std::string pickText;
    int active = 0;
    std::string countText;
    std::vector<std::int32_t> pool;  // built anew at each opening

    void OnVScroll();
    void OnCountChange();
    void OnCalculate();
    // The close box: the next opening starts with an empty result.
    void OnClose() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;

private:
    const CHistory& history_;
};
