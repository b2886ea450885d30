// "Système flash !": a plain random pick of 6 to 10 numbers.
#pragma once

#include "ui/pickers/pick_count_dlg.h"

class CFlashDlg : public CPickCountDlg {
    Q_OBJECT
public:
    explicit CFlashDlg(QWidget* parent = nullptr);

    int clickCount = 0;

    void OnCalculate() override;
};
