#pragma once

#include "ui/framework/application.h"

class CMainApp : public CWinApp {
public:
    // The window's words and icons for the dialog layer.
    CMainApp(int& argc, char** argv);
    bool InitInstance() override;

    // --game 2008: the window of the game since 2008 in place of the main window.
    bool game2008 = false;
};
