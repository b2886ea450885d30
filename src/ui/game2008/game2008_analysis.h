// The analysis of the game since 2008 over the window's period: each number's and chance
// number's count against a fair draw (z, gaps), both chi-square tests in words, the pairs and
// the chart of the counts.
#pragma once

#include <QString>

#include "core/analysis/analysis2008.h"
#include "ui/framework/dialog.h"

class QTabWidget;
class QTableWidget;

class CAnalysis2008Dlg : public CDialog {
    Q_OBJECT
public:
    CAnalysis2008Dlg(const Period2008& period, QString periodText, QWidget* parent = nullptr);

    const Analysis2008& Figures() const { return figures_; }
    QTabWidget* pages = nullptr;
    QTableWidget *numberView = nullptr, *chanceView = nullptr, *pairView = nullptr;

protected:
    bool OnInitDialog() override;

private:
    const Period2008& period_;
    QString periodText_;
    Analysis2008 figures_;
};

// The verdict of a chi-square test in plain French.
QString FairnessWords(const FairnessTest& test, const QString& what);
