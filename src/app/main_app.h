#pragma once

#include "ui/framework/application.h"

class CMainApp : public CWinApp {
public:
    // The window's words and icons for the dialog layer.
    CMainApp(int& argc, char** argv);
    bool InitInstance() override;
};
