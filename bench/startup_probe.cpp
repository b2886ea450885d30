// The program's start for the start-up benchmark: the same application object and main window
// as tirelune, ended as soon as the window has painted once. "blank" shows an empty dialog
// built the same way instead. Message boxes are answered at once so no run waits on a user.
#include <QEvent>
#include <QTimer>
#include <cstring>

#include "app/main_dlg.h"
#include "framework/application.h"

namespace {

const DialogTemplate kBlankTemplate{1, "Tirelune", 510, 335, {}, DialogStyle::MinimizeBox};

class AnswerAtOnce : public IMessageService {
public:
    int MessageBox(const std::string&, unsigned type) override {
        return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
};

// Ends the dialog's modal loop right after its first paint.
class EndAfterFirstPaint : public QObject {
public:
    explicit EndAfterFirstPaint(CDialog& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, &dialog_, [this] { dialog_.EndDialog(IDCANCEL); });
        }
        return false;
    }

private:
    CDialog& dialog_;
    bool done_ = false;
};

class ProbeApp : public CWinApp {
public:
    ProbeApp(int& argc, char** argv, bool blank) : CWinApp(argc, argv), blank_(blank) {
        App().messages = &answers_;
    }
    bool InitInstance() override {
        if (blank_) {
            CDialog dlg(kBlankTemplate);
            EndAfterFirstPaint end(dlg);
            dlg.DoModal();
        } else {
            CMainDlg dlg;
            EndAfterFirstPaint end(dlg);
            dlg.DoModal();
        }
        return false;
    }

private:
    bool blank_;
    AnswerAtOnce answers_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool blank = argc > 1 && std::strcmp(argv[1], "blank") == 0;
    ProbeApp app(argc, argv, blank);
    return app.Run();
}
