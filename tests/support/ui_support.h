// Helpers of the window tests: dialogs driven as objects, modal loops answered by a script.
#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/dialog.h"

// Answers every DoModal while alive: the handler gets the built, initialised dialog and gives
// its result (the dialog's own result when it returns 0). The previous runner comes back after.
class ScriptedModal : public IModalRunner {
public:
    using Handler = std::function<int(CDialog&)>;
    explicit ScriptedModal(Handler handler = {}) : handler_(std::move(handler)), saved_(ModalRunner()) {
        ModalRunner() = this;
    }
    ~ScriptedModal() override { ModalRunner() = saved_; }
    int Run(CDialog& dialog) override {
        opened.push_back(dialog.Template().id);
        int result = handler_ ? handler_(dialog) : 0;
        return result ? result : dialog.result();
    }
    std::vector<int> opened;  // template ids of the dialogs shown, in order

private:
    Handler handler_;
    IModalRunner* saved_;
};

// Each window test ends with no top-level window visible: the listener in ui_main.cpp checks.

// Saves a picture of the widget as PNG.
bool SaveScreenshot(QWidget& widget, const std::string& path);

// Checks that every control of the dialog's template, with or without an id, sits in the
// client area at the template's place converted to pixels (an icon by its corner, a drop-down
// list by its top, an up-down inside its buddy's right end).
void ExpectControlsAtTemplatePlaces(const CDialog& dialog);
