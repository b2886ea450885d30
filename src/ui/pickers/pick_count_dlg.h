// What both pickers share: the count field with its arrows and the rule that enables "Calculer".
#pragma once

#include <string>

#include "base/game.h"
#include "ui/framework/dialog.h"

class QPushButton;
class QLineEdit;
class CUpDown;
class CReadOnlyEdit;

class CPickCountDlg : public CDialog {
    Q_OBJECT
public:
    QPushButton* calculateButton = nullptr;
    QLineEdit* countField = nullptr;
    CUpDown* countArrows = nullptr;
    CReadOnlyEdit* resultField = nullptr;
    int pickCount = 6;
    std::string pickText;
    int active = 0;
    std::string countText;  // the raw text of the count field

    // The arrows moved: the count takes their position.
    void OnVScroll();
    // An empty field disables "Calculer" silently; a count outside 6..10 beeps and disables it.
    void OnCountChange();
    virtual void OnCalculate() = 0;

protected:
    CPickCountDlg(const DialogTemplate& templ, int resultId, QWidget* parent);
    // Both pickers bind the same controls and members: "Calculer", the count and its arrows,
    // their own result field; then pickCount and pickText.
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;  // the arrows' range, active = 1, then the members pushed

private:
    int resultId_;
};
