// "Système flash !": a plain random pick of 6 to 10 numbers.
#pragma once

#include <string>

#include "framework/dialog.h"

class QPushButton;
class QLineEdit;
class CUpDown;
class CReadOnlyEdit;

// Both pickers pick 6 to 10 numbers; "Calculer" is enabled only for such a count.
constexpr int kMinPickCount = 6;
constexpr int kMaxPickCount = 10;
constexpr bool IsValidPickCount(int count) {
    return count >= kMinPickCount && count <= kMaxPickCount;
}

class CFlashDlg : public CDialog {
    Q_OBJECT
public:
    explicit CFlashDlg(QWidget* parent = nullptr);

    QPushButton* calculateButton = nullptr;
    QLineEdit* countField = nullptr;
    CUpDown* countArrows = nullptr;
    CReadOnlyEdit* resultField = nullptr;
    int pickCount = 6;
    std::string pickText;
    int active = 0;
    int clickCount = 0;
    std::string countText;

    void OnVScroll();
    void OnCountChange();
    void OnCalculate();

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
};
