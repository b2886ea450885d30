// The manual entry of a draw: date, draw of the day, six numbers and the complementary,
// appended as one line to the history file.
#pragma once

#include <QDateTime>
#include <array>
#include <string>

#include "base/game.h"
#include "core/update/draw_line.h"
#include "ui/framework/dialog.h"

class QRadioButton;
class QCalendarWidget;
class QLineEdit;
class QPushButton;

class CManualEntryDlg : public CDialog {
    Q_OBJECT
public:
    explicit CManualEntryDlg(QWidget* parent = nullptr);

    QRadioButton* secondRadio = nullptr;
    QRadioButton* firstRadio = nullptr;
    QCalendarWidget* calendar = nullptr;
    QLineEdit* complementaryEdit = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveCloseButton = nullptr;
    std::array<int, kLoto1976.numbers.highest> numberFlags{};  // the number boxes, element n-1 for number n
    // The ticked boxes as the core takes them.
    NumberSet Numbers() const { return NumberSet::FromFlags(numberFlags); }
    std::string complementaryText;
    int drawSaved = 0;  // 1 once a draw was appended while this object lived
    QDateTime selectedDate;

    // The save step of both save buttons; true when a line was appended.
    bool SaveDraw();
    void OnEntryChanged();
    void OnKillFocusComplementary();
    void OnCalendarSelChange();
    void OnClear();
    void OnSaveDraw();
    void OnOK() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DrawOfDay SelectedDrawOfDay() const;
    // A draw the file holds already, or one older than its newest draw, is asked about
    // (default No); true when the save may go on.
    bool ConfirmAgainstFile(const std::string& name);
    // Selects the date in the calendar without taking it for a choice of the user.
    void SelectInCalendar(const QDate& date);
    // The check of the complementary once the field has been left, run after the event that
    // moved the focus has been handled.
    void CheckComplementaryLater();
    void RunComplementaryCheck(int generation);
    // Forgets a check of the field that has not run yet.
    void DropComplementaryCheck();

    Qt::FocusReason leaveReason_ = Qt::OtherFocusReason;
    bool checkPending_ = false;
    int checkGeneration_ = 0;  // a pending check runs only while this has not moved on
};
