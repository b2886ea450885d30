// Modal dialogs built from templates, with data exchange between members and controls and a
// message map that binds control notifications to handlers.
#pragma once

#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>
#include <string>
#include <vector>

#include "base/services.h"
#include "ui/framework/dialog_template.h"

class QButtonGroup;
class QLineEdit;
class QAbstractButton;
class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QPixmap;
class CDialog;

// Where the templates' icon controls take their pictures from: icon id at side x side pixels.
// The application registers its resources; until then an icon control stays empty.
using IconPixmapSource = QPixmap (*)(int id, int side);
void SetIconPixmapSource(IconPixmapSource source);

// Fills a dialog's menu bar: menus in order, each item with its text, handler and shortcut.
class MenuBarBuilder {
public:
    explicit MenuBarBuilder(QMenuBar& bar) : bar_(bar) {}
    // Starts a menu; the items that follow go into it.
    void Menu(const std::string& title);
    QAction* Item(const std::string& text, std::function<void()> handler);
    QAction* Item(const std::string& text, std::function<void()> handler, const QKeySequence& keys);
    void Separator();

private:
    QMenuBar& bar_;
    QMenu* menu_ = nullptr;
};

// Thrown inside a data exchange when a field fails; UpdateData catches it.
struct DataExchangeFailure {};

class DataExchange {
public:
    DataExchange(CDialog& dialog, bool saveAndValidate) : dialog_(dialog), save(saveAndValidate) {}

    // Attaches a member to its control (the framework's control object).
    template <class T>
    void Control(int id, T*& member);
    void Text(int id, std::string& value);
    // An integer edit: reading a text that is not an integer shows "Tapez un nombre entier.",
    // puts the focus in the field with its text selected and stops the exchange.
    void Int(int id, int& value);
    void Check(int id, int& value);                   // check box or radio button state, 0 or 1
    void ComboSelection(int id, std::string& value);  // the selected entry's text

    CDialog& dialog() { return dialog_; }

private:
    CDialog& dialog_;

public:
    const bool save;
};

// What DoModal does once the window is built: run its loop. Tests put their own in place.
class IModalRunner {
public:
    virtual ~IModalRunner() = default;
    virtual int Run(CDialog& dialog) = 0;
};
IModalRunner*& ModalRunner();

class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(const DialogTemplate& templ, QWidget* parent = nullptr);
    ~CDialog() override;

    // Builds the window anew from the template, binds the message map and runs OnInitDialog;
    // then runs the modal loop. Gives IDOK or IDCANCEL.
    int DoModal();
    // The first half of DoModal: the window built and initialised, not shown.
    void Create();

    bool UpdateData(bool saveAndValidate = true);
    void EndDialog(int result);

    QWidget* GetDlgItem(int id) const { return controls_.value(id, nullptr); }
    template <class T>
    T* control(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    const DialogTemplate& Template() const { return templ_; }
    // Every control built from the template, with or without an id, in template order.
    const QList<QWidget*>& TemplateControls() const { return templateControls_; }
    // With a menu bar, the controls sit in a client area below it, at the template's places;
    // without one the client area is the dialog itself.
    QMenuBar* MenuBar() const { return menuBar_; }
    QWidget* ClientArea() const { return client_; }

    // Radio buttons of one group; unchecking is allowed, so a group can be left empty.
    void SetRadio(int id, bool checked);
    bool IsRadioChecked(int id) const;
    void EnableControl(int id, bool enable);
    bool IsControlEnabled(int id) const;
    // Focus in an edit, all its text selected, the caret scrolled into view.
    void FocusAndSelect(int id);
    // Edits built as read-only result displays (CReadOnlyEdit); set before Create.
    void SetReadOnlyEdits(std::initializer_list<int> ids) { readOnlyEdits_ = QSet<int>(ids); }
    // The pages of tab control tabId, one template each, in order; set before Create.
    void SetPages(int tabId, std::vector<const DialogTemplate*> pages) {
        pages_.insert(tabId, std::move(pages));
    }
    // Puts another widget in place of a built control: same id, geometry and tab place. The
    // old control is deleted; the dialog takes the new one.
    void ReplaceControl(int id, QWidget* replacement);

    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The close box or the system menu's close command; by default a cancel.
    virtual void OnClose() { OnCancel(); }

protected:
    class MessageMap {
    public:
        explicit MessageMap(CDialog& dialog) : dialog_(dialog) {}
        void OnClicked(int id, std::function<void()> handler);
        void OnChange(int id, std::function<void()> handler);     // edit text changed
        void OnKillFocus(int id, std::function<void()> handler);  // control lost the focus
        void OnColumnClick(int id, std::function<void(int)> handler);
        void OnVScroll(int id, std::function<void()> handler);    // up-down moved
        void OnSelChange(int id, std::function<void()> handler);  // calendar or combo

    private:
        CDialog& dialog_;
    };

    virtual void DoDataExchange(DataExchange&) {}
    virtual void BuildMessageMap(MessageMap&) {}
    // A dialog that adds menus here gets a menu bar above its controls.
    virtual void BuildMenuBar(MenuBarBuilder&) {}
    // First step of Create, before the controls are built.
    virtual void OnCreating() {}
    // Default: writes the members into the controls. Returns true to let the framework set the focus.
    virtual bool OnInitDialog();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { OnCancel(); }
    void accept() override { OnOK(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DataExchange;
    void BuildControls();
    // The controls of a template (the dialog's, or a page's) into parent, in tab order.
    void BuildControlsInto(const std::vector<ControlTemplate>& controls, QWidget* parent);
    QWidget* MakeControl(const ControlTemplate& c, QButtonGroup*& radioGroup, QWidget* parent);
    QWidget* MakeTabControl(const ControlTemplate& c, QWidget* parent);

    const DialogTemplate& templ_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = this;
    QHash<int, QWidget*> controls_;
    QList<QWidget*> templateControls_;
    QHash<QObject*, std::function<void()>> killFocus_;
    QHash<int, QMetaObject::Connection> commands_;  // the default OK and cancel of buttons 1 and 2
    QSet<int> readOnlyEdits_;
    QHash<int, std::vector<const DialogTemplate*>> pages_;
    bool pushing_ = false;  // members being written into the controls
};

template <class T>
void DataExchange::Control(int id, T*& member) {
    member = dialog_.template control<T>(id);
}

// The wait cursor for the life of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
