// The main window as the program makes it: the application and its three forms, the main one shown,
// every message box answered OK. The end of the scope closes it and clears the forms' globals, so the
// next test makes its own.
#pragma once

#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"

#include <memory>

class MainWindowRun {
public:
    MainWindowRun()
        : oldBox_(plat::SetMessageBoxHandler(
            [](const std::string&, const std::string&, int) { return plat::IDOK; }))
        , app_(std::make_unique<plat::TApplication>())
    {
        app_->CreateForm(Form1);
        app_->CreateForm(frmFirmwareUpload);
        app_->CreateForm(frmWiFiList);
        Form1->Show();
    }
    ~MainWindowRun()
    {
        Form1->Close();
        app_.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
        plat::SetMessageBoxHandler(oldBox_);
    }
    MainWindowRun(const MainWindowRun&) = delete;
    MainWindowRun& operator=(const MainWindowRun&) = delete;

private:
    plat::TMessageBoxHandler oldBox_;
    std::unique_ptr<plat::TApplication> app_;
};
