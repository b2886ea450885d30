/*
 * Builds a dialog from a template of controls, runs it modally and moves values between its
 * controls and the members of the derived class. Create sets the order: the controls are made,
 * then OK and cancel are connected, then the message map binds its handlers, and last OnInitDialog
 * fills the controls. Code elsewhere reaches controls by their id through one map, which also
 * holds the controls on tab pages. UpdateData runs DoDataExchange in either direction, and a field
 * that cannot be read ends the exchange by an exception that it turns into false.
 */
#include "ui/framework/dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ui/framework/controls.h"

// Multiplies in 64 bits, so the product cannot overflow, and rounds halves away from zero: 7 * 3 /
// 2 is 10.5 and gives (21 + 1) / 2 = 11, and -7 gives -11. The denominator must be positive, as
// the rounding relies on its sign.
int MulDiv(int number, int numerator, int denominator) {
    long long product = static_cast<long long>(number) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Returns a reference, so that assigning to the call installs a runner and assigning null takes it
// away. The runner is not owned and must live as long as dialogs are run through it.
IModalRunner*& ModalRunner() {
    static IModalRunner* runner = nullptr;
    return runner;
}

namespace {

QString FromUtf8(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

QRect ToPixels(const DlgRect& r) {
    return QRect(DluToPixelsX(r.x), DluToPixelsY(r.y), DluToPixelsX(r.w), DluToPixelsY(r.h));
}

// Center wins when Right is set as well; without VCenter the text starts at the top.
Qt::Alignment TextAlignment(unsigned style) {
    Qt::Alignment h = (style & Style::Center)  ? Qt::AlignHCenter
                      : (style & Style::Right) ? Qt::AlignRight
                                               : Qt::AlignLeft;
    Qt::Alignment v = (style & Style::VCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    return h | v;
}

// The framework's integer rule: optional blanks and sign, digits, optional blanks, nothing else.
bool ParseInteger(const QString& text, int& value) {
    std::string s = text.trimmed().toStdString();
    if (s.empty()) return false;
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    // A sign alone is no number.
    if (i == s.size()) return false;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    // strtoll reports an overflow through errno but does not reset it, so an older error would
    // otherwise be taken for one. The comparison with int's bounds is needed besides: 3000000000
    // fits a long long but is refused here. On refusal value is left as it was.
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Looks only at the template's own controls, not at those of tab pages. Both the drawing of
// default buttons and the Enter key depend on the answer.
bool HasDefaultButton(const DialogTemplate& templ) {
    for (const ControlTemplate& c : templ.controls)
        if (c.kind == Ctl::DefPushButton) return true;
    return false;
}

}  // namespace

// The type of the widget decides how its text is reached. A combo box is only read here, as its
// selection is set through ComboSelection; for other widgets, or none, value stays as it is.
void DataExchange::Text(int id, std::string& value) {
    QWidget* w = dialog_.GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (save)
            value = edit->text().toStdString();
        else
            edit->setText(QString::fromStdString(value));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (save)
            value = label->text().toStdString();
        else
            label->setText(QString::fromStdString(value));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (save)
            value = button->text().toStdString();
        else
            button->setText(QString::fromStdString(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (save) value = combo->currentText().toStdString();
    }
}

// A text that is no integer leaves value untouched, tells the user and throws, which skips the
// rest of DoDataExchange. Fields exchanged before this one have already reached their members;
// those after it keep their old values.
void DataExchange::Int(int id, int& value) {
    auto* edit = qobject_cast<QLineEdit*>(dialog_.GetDlgItem(id));
    if (!edit) return;
    if (!save) {
        edit->setText(QString::number(value));
        return;
    }
    int parsed = 0;
    if (!ParseInteger(edit->text(), parsed)) {
        App().messages->MessageBox("Tapez un nombre entier.", MB_OK | MB_ICONEXCLAMATION);
        // Done after the message, so that the focus goes to the faulty field once the user has
        // answered, with its text selected for retyping.
        dialog_.FocusAndSelect(id);
        throw DataExchangeFailure{};
    }
    value = parsed;
}

void DataExchange::Check(int id, int& value) {
    auto* button = qobject_cast<QAbstractButton*>(dialog_.GetDlgItem(id));
    if (!button) return;
    if (save) {
        value = button->isChecked() ? 1 : 0;
    } else if (auto* radio = qobject_cast<QRadioButton*>(button)) {
        // Radio buttons go through SetRadio, because an exclusive group does not let its checked
        // button be unchecked directly.
        dialog_.SetRadio(id, value != 0);
        (void)radio;
    } else {
        button->setChecked(value != 0);
    }
}

// Reading gives an empty string when nothing is selected. Writing looks for the exact text first,
// then for an entry that starts with it, so "Lu" can select "Lundi"; with no match the selection
// stays.
void DataExchange::ComboSelection(int id, std::string& value) {
    auto* combo = qobject_cast<QComboBox*>(dialog_.GetDlgItem(id));
    if (!combo) return;
    if (save) {
        value = combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
        return;
    }
    QString wanted = QString::fromStdString(value);
    int index = combo->findText(wanted, Qt::MatchExactly);
    // An empty text is kept out of this search, since it is the start of whatever entry comes
    // first.
    if (index < 0 && !wanted.isEmpty()) index = combo->findText(wanted, Qt::MatchStartsWith);
    if (index >= 0) combo->setCurrentIndex(index);
}

// Sets up the window only; the controls do not exist until Create, so members that need them
// cannot be used in a derived constructor. CustomizeWindowHint drops Qt's default title bar
// buttons, which leaves just the ones named here.
CDialog::CDialog(const DialogTemplate& templ, QWidget* parent) : QDialog(parent), templ_(templ) {
    Qt::WindowFlags flags =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (templ_.style & DialogStyle::MinimizeBox)
        flags |= Qt::Window | Qt::WindowMinimizeButtonHint;
    else
        flags |= Qt::Dialog;
    setWindowFlags(flags);
    setModal(true);
}

CDialog::~CDialog() = default;

void CDialog::Create() {
    // The last moment to register what the building reads, such as the read-only edits and the tab
    // pages.
    OnCreating();
    BuildControls();
    // Buttons 1 and 2 are the dialog's OK and cancel commands unless its message map binds them.
    for (int id : {IDOK, IDCANCEL})
        if (auto* button = control<QAbstractButton>(id))
            commands_.insert(id, connect(button, &QAbstractButton::clicked, this,
                                         [this, id] { id == IDOK ? OnOK() : OnCancel(); }));
    // Bound before OnInitDialog, so the first filling of the controls already runs the change
    // handlers. UpdateData is written with that in mind.
    MessageMap map(*this);
    BuildMessageMap(map);
    OnInitDialog();
}

// Returns the result given to EndDialog. An installed runner takes the place of Qt's own event
// loop and receives the dialog fully built, with IDCANCEL as its result until another is set.
int CDialog::DoModal() {
    Create();
    setResult(IDCANCEL);
    if (IModalRunner* runner = ModalRunner()) return runner->Run(*this);
    exec();
    return result();
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    // Writing a control runs its change handler at once. A handler that reads the controls back
    // then would take stale texts into the members not yet written; those members are already
    // what the controls are getting, so there is nothing to read.
    if (saveAndValidate && pushing_) return true;
    // Stays true through a push started inside another push, and gets its former value back on
    // each way out, the failed one included. A read started by a change handler during a push thus
    // returns true at once, without touching the members.
    QScopedValueRollback<bool> pushing(pushing_, pushing_ || !saveAndValidate);
    DataExchange dx(*this, saveAndValidate);
    try {
        DoDataExchange(dx);
    } catch (const DataExchangeFailure&) {
        // The user has been told by the exchange that failed, so the caller only has to stop what
        // it was doing.
        return false;
    }
    return true;
}

void CDialog::EndDialog(int result) {
    done(result);
}

// Unchecking needs the group's exclusiveness lifted for a moment, as Qt otherwise keeps one button
// of the group checked. This is how a group can be shown with no choice made. Checking a button
// needs no such step, since the group unchecks the others.
void CDialog::SetRadio(int id, bool checked) {
    auto* radio = control<QRadioButton>(id);
    if (!radio) return;
    QButtonGroup* group = radio->group();
    if (group && !checked) {
        group->setExclusive(false);
        radio->setChecked(false);
        group->setExclusive(true);
    } else {
        radio->setChecked(checked);
    }
}

bool CDialog::IsRadioChecked(int id) const {
    auto* radio = control<QRadioButton>(id);
    return radio && radio->isChecked();
}

void CDialog::EnableControl(int id, bool enable) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

bool CDialog::IsControlEnabled(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

void CDialog::FocusAndSelect(int id) {
    QWidget* w = GetDlgItem(id);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->selectAll();
    }
}

// Puts another widget in the place of a control, with its parent, geometry, enabled state, tab
// position and id. The old widget is deleted, and the handlers connected to it end with it, so
// they must be bound again for the new one.
void CDialog::ReplaceControl(int id, QWidget* replacement) {
    QWidget* old = controls_.value(id, nullptr);
    if (!old || !replacement || old == replacement) return;
    // Comes first, because the geometry copied next is relative to the parent, and the tab order
    // links widgets of one window.
    if (replacement->parentWidget() != old->parentWidget()) replacement->setParent(old->parentWidget());
    replacement->setGeometry(old->geometry());
    replacement->setEnabled(old->isEnabled());
    // Needs the old widget alive, hence before the delete.
    QWidget::setTabOrder(old, replacement);
    controls_.insert(id, replacement);
    templateControls_.replace(templateControls_.indexOf(old), replacement);
    delete old;
    // Qt hides a widget when its parent changes, so it has to be shown explicitly.
    replacement->show();
}

// Can run again on a dialog already built: it first removes the widgets and forgets the pointers
// and bindings that referred to them. Direct children are enough, since each deletes its own.
void CDialog::BuildControls() {
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    // Button groups are not widgets, so the loop above misses them; they belong to the dialog
    // itself, also those made for tab pages.
    for (QButtonGroup* group : findChildren<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
        delete group;
    controls_.clear();
    templateControls_.clear();
    killFocus_.clear();
    commands_.clear();
    setWindowTitle(FromUtf8(templ_.caption));
    const int width = DluToPixelsX(templ_.width), height = DluToPixelsY(templ_.height);
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);  // a global menu elsewhere on the screen would change the window
    MenuBarBuilder menus(*menuBar_);
    BuildMenuBar(menus);
    client_ = this;
    int top = 0;
    // Whether the dialog has a menu is known only after BuildMenuBar has had its turn. Without one
    // the controls sit on the dialog itself. With one they sit on a client widget below the bar,
    // so the template's coordinates hold in both cases: a template of 400 by 300 pixels with a bar
    // of 22 makes a window of 400 by 322.
    if (menuBar_->actions().isEmpty()) {
        delete menuBar_;
        menuBar_ = nullptr;
    } else {
        top = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width, top);
        client_ = new QWidget(this);
        client_->setGeometry(0, top, width, height);
    }
    setFixedSize(width, height + top);
    BuildControlsInto(templ_.controls, client_);
}

// Makes the controls in template order, and that order carries meaning: an up-down takes the
// control just before it as its buddy, radio buttons join the group begun before them, and Qt's
// tab order follows creation. The group starts empty at each call, so it does not run from one tab
// page into the next.
void CDialog::BuildControlsInto(const std::vector<ControlTemplate>& controls, QWidget* parent) {
    QButtonGroup* radioGroup = nullptr;
    QWidget* previous = nullptr;
    QList<QWidget*> frames;
    for (const ControlTemplate& c : controls) {
        // A control of another kind that starts a group ends the current run of radio buttons. A
        // radio button with the same style opens its new group in MakeRadioButton.
        if (c.kind != Ctl::AutoRadioButton && (c.style & Style::Group)) radioGroup = nullptr;
        QWidget* w = MakeControl(c, radioGroup, parent);
        if (c.kind == Ctl::UpDown) {
            auto* updown = static_cast<CUpDown*>(w);
            auto* buddy = qobject_cast<QLineEdit*>(previous);
            if (buddy && (c.style & Style::BuddyInt)) {
                updown->SetBuddy(buddy, c.style & Style::ArrowKeys);
                if (c.style & Style::AlignRight) {
                    // Sits inside the buddy's right end, the buddy narrowed to make room.
                    QRect b = buddy->geometry();
                    int width = DluToPixelsX(c.rect.w);
                    // The arrows overlap the narrowed edit by two pixels. For a buddy at x 10, 60
                    // wide, and arrows 12 wide, the edit becomes 50 wide and covers 10 to 59,
                    // while the arrows cover 58 to 69, up to the old right end. Both lines use b,
                    // the geometry taken before the change.
                    buddy->setGeometry(b.x(), b.y(), b.width() - width + 2, b.height());
                    updown->setGeometry(b.right() - width + 1, b.y(), width, b.height());
                }
            }
            updown->SetWrap(c.style & Style::Wrap);
        }
        if (c.style & Style::Disabled) w->setEnabled(false);
        // ClickFocus takes the control out of the Tab order but still lets a click focus it. A
        // control that had no focus at all must not gain one this way.
        if (c.style & Style::NoTabStop)
            w->setFocusPolicy(w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
        if (c.kind == Ctl::GroupBox) frames << w;
        // Controls without an id cannot be looked up, but they are still listed in
        // templateControls_. An id used twice would leave only the later control in the map, so
        // ids must differ across the dialog and its tab pages.
        if (c.id != kNoId) controls_.insert(c.id, w);
        templateControls_.push_back(w);
        previous = w;
        w->show();
    }
    // Frames stay behind the controls they frame and never take their clicks.
    for (QWidget* frame : frames) frame->lower();
}

namespace {

// A check box: a checkable push button, a box whose text wraps within width, or a plain one.
QWidget* MakeCheckBox(const ControlTemplate& c, const QString& text, int width, QWidget* parent) {
    if (c.style & Style::PushLike) {
        auto* button = new QPushButton(text, parent);
        button->setCheckable(true);
        // In a dialog, Qt makes push buttons candidates for the default one when they get the
        // focus; a toggle must not take Enter over from the real default button.
        button->setAutoDefault(false);
        return button;
    }
    if (c.style & Style::MultiLine) {
        auto* box = new CMultiLineCheckBox(parent);
        box->SetWrappedText(text, width);
        return box;
    }
    return new QCheckBox(text, parent);
}

// A radio button in the group of the ones before it, or in a new group from Style::Group on.
QWidget* MakeRadioButton(const ControlTemplate& c, const QString& text, QButtonGroup*& group, QObject* owner,
                         QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    // By default Qt makes radio buttons with the same parent exclude each other. With that off the
    // button group alone decides, so one parent can hold several independent groups.
    radio->setAutoExclusive(false);
    if (!group || (c.style & Style::Group)) {
        // The caller's pointer is changed too, so the next radio button joins this group. The
        // owner is the dialog, where BuildControls looks for groups to delete.
        group = new QButtonGroup(owner);
        group->setExclusive(true);
    }
    group->addButton(radio);
    return radio;
}

QWidget* MakeEdit(const ControlTemplate& c, bool readOnly, QWidget* parent) {
    QLineEdit* edit = readOnly ? new CReadOnlyEdit(parent) : new QLineEdit(parent);
    edit->setFrame(c.style & Style::Border);
    if (c.style & Style::Center) edit->setAlignment(Qt::AlignCenter);
    // The validator holds back typed characters only; setText bypasses it. An empty field passes
    // it, and is refused later when DataExchange::Int reads it.
    if (c.style & Style::Number)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

QWidget* MakeStatic(const ControlTemplate& c, const QString& text, QWidget* parent) {
    QString shown = text;
    // A label has no tab stops here: each tab becomes 8 spaces, wherever it stands in the line.
    shown.replace('\t', QString(8, ' '));
    auto* label = new QLabel(shown, parent);
    // Without this Qt guesses the format, and a text that looks like HTML would lose its tags.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(TextAlignment(c.style));
    return label;
}

// The sheets set here stay behind the shared one that TireluneStyle puts in front at polish, so
// their title position is the one that counts. Mouse events pass through the box to what lies
// beneath it.
QWidget* MakeGroupBox(const ControlTemplate& c, const QString& text, QWidget* parent) {
    auto* box = new QGroupBox(text, parent);
    box->setAlignment((c.style & Style::Center)  ? Qt::AlignHCenter
                      : (c.style & Style::Right) ? Qt::AlignRight
                                                 : Qt::AlignLeft);
    // The application's style sheet places titles on the left; it wins over setAlignment.
    if (c.style & Style::Center)
        box->setStyleSheet("QGroupBox::title { subcontrol-position: top center; left: 0px; }");
    else if (c.style & Style::Right)
        box->setStyleSheet("QGroupBox::title { subcontrol-position: top right; left: 0px; right: 6px; }");
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Holds the one source of icon pictures for all dialogs. It is read while a dialog is being built,
// so it must be set before that; without it the icon's label stays empty.
IconPixmapSource& IconSource() {
    static IconPixmapSource source = nullptr;
    return source;
}

// An icon of 32 x 32 pixels at the template's corner, in a sunken frame when asked.
QWidget* MakeIcon(const ControlTemplate& c, const QRect& r, QWidget* parent) {
    auto* label = new QLabel(parent);
    if (IconSource()) label->setPixmap(IconSource()(c.resource, 32));
    if (c.style & Style::Sunken) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // A sunken icon gets 36 pixels, two on each side around the 32 of the picture, to make room
    // for the frame.
    const int side = (c.style & Style::Sunken) ? 36 : 32;
    label->setGeometry(r.x(), r.y(), side, side);
    return label;
}

// A drop-down list: the template's height is that of the open list, the box has its own.
QWidget* MakeComboBox(const QRect& r, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    // Turns the height left under the box into a number of entries, 16 pixels each and at least 4.
    // A template height of 200 with a box of 24 gives 176 / 16 = 11; a height of 60 gives 2,
    // raised to 4.
    combo->setMaxVisibleItems(std::max(4, (r.height() - combo->sizeHint().height()) / 16));
    combo->setGeometry(r.x(), r.y(), r.width(), combo->sizeHint().height());
    return combo;
}

// A table of the dialog's model: whole rows selected, read only, one tab stop (Tab leaves it,
// the arrows move within it), sorted by a click on a column title unless NoSortHeader.
QWidget* MakeTable(const ControlTemplate& c, QWidget* parent) {
    // No model is set here, so the table is empty until the dialog gives it one. The columns share
    // the full width equally and cannot be dragged, because of the Stretch mode.
    auto* table = new QTableView(parent);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSortingEnabled(!(c.style & Style::NoSortHeader));
    table->horizontalHeader()->setSectionsClickable(!(c.style & Style::NoSortHeader));
    table->setFrameShape((c.style & Style::Border) ? QFrame::StyledPanel : QFrame::NoFrame);
    return table;
}

QWidget* MakeCalendar(QWidget* parent) {
    auto* calendar = new QCalendarWidget(parent);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectionMode(QCalendarWidget::SingleSelection);
    calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    calendar->setFirstDayOfWeek(Qt::Monday);
    return calendar;
}

}  // namespace

void SetIconPixmapSource(IconPixmapSource source) {
    IconSource() = source;
}

// Makes one control and places it. Most kinds fall through to the common setGeometry at the end;
// those with a size of their own return early, as the template's rectangle would overwrite it.
// radioGroup is passed on by reference so that it lives from one control to the next.
QWidget* CDialog::MakeControl(const ControlTemplate& c, QButtonGroup*& radioGroup, QWidget* parent) {
    const QRect r = ToPixels(c.rect);
    const QString text = FromUtf8(c.text);
    QWidget* w = nullptr;
    switch (c.kind) {
        case Ctl::PushButton:
        case Ctl::DefPushButton: {
            auto* button = new QPushButton(text, parent);
            // A focused button becomes the default one only in a dialog that has a default
            // button; in one without (the main window) no button is ever drawn as one.
            button->setAutoDefault(HasDefaultButton(templ_));
            if (c.kind == Ctl::DefPushButton) button->setDefault(true);
            w = button;
            break;
        }
        case Ctl::AutoCheckBox:
            w = MakeCheckBox(c, text, r.width(), parent);
            break;
        case Ctl::AutoRadioButton:
            w = MakeRadioButton(c, text, radioGroup, this, parent);
            break;
        case Ctl::Edit:
            // Whether an edit is read-only decides its class, so the id must be in readOnlyEdits_
            // before the controls are built.
            w = MakeEdit(c, readOnlyEdits_.contains(c.id), parent);
            break;
        case Ctl::Static:
            w = MakeStatic(c, text, parent);
            break;
        case Ctl::GroupBox:
            w = MakeGroupBox(c, text, parent);
            break;
        case Ctl::Icon:
            return MakeIcon(c, r, parent);  // placed by its own size
        case Ctl::ListView: {
            auto* list = new CListCtrl(parent);
            list->SetHeaderClickable(!(c.style & Style::NoSortHeader));
            w = list;
            break;
        }
        case Ctl::ComboBox:
            return MakeComboBox(r, parent);  // placed by its own height
        case Ctl::UpDown:
            w = new CUpDown(parent);
            break;
        case Ctl::MonthCalendar:
            w = MakeCalendar(parent);
            break;
        case Ctl::TabControl:
            w = MakeTabControl(c, parent);
            break;
        case Ctl::Table:
            w = MakeTable(c, parent);
            break;
    }
    w->setGeometry(r);
    return w;
}

// The pages' controls follow the tab control in the tab order, page after page, each page's
// radio buttons a group of their own.
QWidget* CDialog::MakeTabControl(const ControlTemplate& c, QWidget* parent) {
    // Builds each registered page by calling BuildControlsInto again, so the pages' controls land
    // in the same id map as the others and are reached the same way. An id with no registered
    // pages gives an empty tab control.
    auto* tabs = new QTabWidget(parent);
    for (const DialogTemplate* page : pages_.value(c.id)) {
        // Needs no parent, since addTab hands it to the tab control.
        auto* widget = new QWidget;
        tabs->addTab(widget, FromUtf8(page->caption));
        BuildControlsInto(page->controls, widget);
    }
    return tabs;
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    // Enter on the numeric pad carries the keypad modifier, so that one is let through.
    // Combinations with Shift, Ctrl or Alt are left to Qt.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Goes to OnCancel rather than to QDialog, which would reject the dialog without asking
        // the derived class.
        OnCancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The button drawn as the default one (the focused button in a dialog that has a
        // default button, else the template's), or, in a dialog without any, the OK command.
        if (HasDefaultButton(templ_)) {
            for (QWidget* w : controls_)
                if (auto* button = qobject_cast<QPushButton*>(w); button && button->isDefault()) {
                    // A disabled default button still uses up the key: nothing is clicked, and
                    // OnOK is not called in its place.
                    if (button->isEnabled()) button->click();
                    break;
                }
            return;
        }
        OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The event is refused, so the window stays until OnClose decides to end the dialog. An OnClose
// that does nothing leaves it open.
void CDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnClose();
}

// Receives the events of the controls that OnKillFocus has registered. The event is passed on
// after the handler, so the control still does its own work on losing the focus.
bool CDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A box or a menu taking the focus for a moment is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto it = killFocus_.find(watched);
            if (it != killFocus_.end()) {
                // Copied out first: a handler that rebuilds the controls clears killFocus_, which
                // would destroy the function while it runs.
                auto handler = it.value();
                handler();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the built-in OK or cancel connection off before adding the handler, so that a bound button
// does not run both. For other ids take gives an empty connection, whose disconnecting does
// nothing. Binding an id twice runs both handlers.
void CDialog::MessageMap::OnClicked(int id, std::function<void()> handler) {
    QObject::disconnect(dialog_.commands_.take(id));
    if (auto* button = dialog_.control<QAbstractButton>(id))
        QObject::connect(button, &QAbstractButton::clicked, &dialog_, [handler] { handler(); });
}

// textChanged also comes when the program sets a text, not just when the user types, so handlers
// run during UpdateData(false) as well.
void CDialog::MessageMap::OnChange(int id, std::function<void()> handler) {
    if (auto* edit = dialog_.control<QLineEdit>(id))
        QObject::connect(edit, &QLineEdit::textChanged, &dialog_, [handler] { handler(); });
}

// Holds one handler per control, the last one bound. The filter is what brings the control's focus
// events to CDialog::eventFilter.
void CDialog::MessageMap::OnKillFocus(int id, std::function<void()> handler) {
    if (QWidget* w = dialog_.GetDlgItem(id)) {
        w->installEventFilter(&dialog_);
        dialog_.killFocus_.insert(w, std::move(handler));
    }
}

// The clicks come only while the header is clickable, which NoSortHeader turns off in MakeControl.
void CDialog::MessageMap::OnColumnClick(int id, std::function<void(int)> handler) {
    if (auto* list = dialog_.control<CListCtrl>(id))
        QObject::connect(list->header(), &QHeaderView::sectionClicked, &dialog_,
                         [handler](int c) { handler(c); });
}

// Runs after the buddy's text has been changed, so the handler can read the new position at once.
void CDialog::MessageMap::OnVScroll(int id, std::function<void()> handler) {
    if (auto* updown = dialog_.control<CUpDown>(id))
        QObject::connect(updown, &CUpDown::Scrolled, &dialog_, [handler] { handler(); });
}

// Serves calendars and combo boxes alike. Both signals also come when code changes the selection,
// not only when the user does.
void CDialog::MessageMap::OnSelChange(int id, std::function<void()> handler) {
    if (auto* calendar = dialog_.control<QCalendarWidget>(id))
        QObject::connect(calendar, &QCalendarWidget::selectionChanged, &dialog_, [handler] { handler(); });
    else if (auto* combo = dialog_.control<QComboBox>(id))
        QObject::connect(combo, &QComboBox::currentIndexChanged, &dialog_, [handler] { handler(); });
}

// The new menu becomes the current one, to which the following items and separators are added.
void MenuBarBuilder::Menu(const std::string& title) {
    menu_ = bar_.addMenu(QString::fromStdString(title));
}

QAction* MenuBarBuilder::Item(const std::string& text, std::function<void()> handler) {
    return Item(text, std::move(handler), QKeySequence());
}

QAction* MenuBarBuilder::Item(const std::string& text, std::function<void()> handler,
                              const QKeySequence& keys) {
    // An item added before a menu was begun gets one with an empty title rather than failing.
    if (!menu_) Menu("");
    QAction* action = menu_->addAction(QString::fromStdString(text));
    // An empty sequence, as passed by the shorter overload, means no shortcut.
    action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, action, [handler] { handler(); });
    return action;
}

void MenuBarBuilder::Separator() {
    if (menu_) menu_->addSeparator();
}

// Qt keeps override cursors on a stack, so these objects can be nested. The destructor takes off
// one entry, also when an exception leaves the scope, and the wait cursor goes with the outermost
// object.
CWaitCursor::CWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}
