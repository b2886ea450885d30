#pragma once

#include "ui/framework/application.h"

class CMainApp : public CWinApp {
public:
    using CWinApp::CWinApp;
    bool InitInstance() override;
};
