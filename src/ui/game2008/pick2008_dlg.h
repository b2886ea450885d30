// "Système Flash !" and "Le pronostic ..." of the game since 2008: how many numbers and chance
// numbers first, then the pick, which "Mettre dans la grille" hands to the window.
#pragma once

#include "base/number_set.h"
#include "core/history/history2008.h"
#include "ui/framework/dialog.h"

class CPick2008Dlg : public CDialog {
    Q_OBJECT
public:
    enum class Kind { Flash, Prognostic };
    CPick2008Dlg(Kind kind, const History2008& history, QWidget* parent = nullptr);

    // "C&alculer": the counts read, refused outside 5..9 and 1..10.
    bool OnCalculate();
    void OnToGrid();

    int count = 5;
    int chanceCount = 1;
    NumberSet numbers, chances;  // the last pick
    bool putInGrid = false;

protected:
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;

private:
    Kind kind_;
    const History2008& history_;
    int clicks_ = 0;
};
