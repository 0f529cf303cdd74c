#pragma once
// The firmware window made as the program makes it, with every box and password prompt answered
// by the test, its files in a private temporary folder, and the hardware path counted.

#include "SimProcess.h"

#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "ui/controls/DizGlassButton.h"

#include "TestEnv.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TestWindow : public TfrmFirmwareUpload {
public:
    using TfrmFirmwareUpload::TfrmFirmwareUpload;
    int hw = 0;
    // The real hardware path runs too, after being counted.
    bool realHW = false;
    void ProgramBootloaderHW() override
    {
        ++hw;
        if (realHW)
            TfrmFirmwareUpload::ProgramBootloaderHW();
    }
};

class FirmwareWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldBox = plat::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, int) {
            boxes.emplace_back(text, caption);
            return answer;
        });
        oldAsk
            = plat::SetInputQueryHandler([this](const std::string&, const std::string&, std::string& value) {
                  ++asks;
                  value = password;
                  return true;
              });
        // No module answers there: a connection test fails on the machine itself.
        SetDeviceAddressSource([] { return std::make_pair(std::string("127.0.0.1"), std::string("9")); });
        fresh();
    }
    void TearDown() override
    {
        w.reset();
        SetDeviceAddressSource({});
        plat::SetMessageBoxHandler(oldBox);
        plat::SetInputQueryHandler(oldAsk);
    }

    // A new window, as created at program start.
    void fresh()
    {
        w.reset();
        w = std::make_unique<TestWindow>(nullptr);
        w->AfterConstruction();
        w->Show();
        boxes.clear();
        asks = 0;
        password = "VelvetOrchid";
    }
    void click(plat::TControl* c) { QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); }
    void choose(plat::TRadioButton* rb) { QTest::mouseClick(rb->Widget(), Qt::LeftButton, {}, QPoint(6, 6)); }
    void hotSpot(Qt::MouseButton button, Qt::KeyboardModifiers keys)
    {
        QTest::mousePress(w->Image1->Widget(), button, keys, QPoint(5, 5));
        QTest::mouseRelease(w->Image1->Widget(), button, keys, QPoint(5, 5));
    }
    void enterServiceMode()
    {
        if (w->WiFiMode())
            hotSpot(Qt::RightButton, Qt::ControlModifier);
        ASSERT_FALSE(w->WiFiMode());
    }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < w->Memo3->LineCount(); ++i)
            if (!w->Memo3->Line(i).empty())
                out.push_back(w->Memo3->Line(i));
        return out;
    }
    bool hasLine(const std::string& line) const
    {
        const auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool hasLineStarting(const std::string& start) const
    {
        for (const std::string& l : logLines())
            if (l.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::string joined() const
    {
        std::string all;
        for (const std::string& l : logLines())
            all += l + " | ";
        return all;
    }

    testenv::TempDir tmp;
    testenv::ScopedEnv tmpdir { "TMPDIR", tmp.path() };
    // The marks of uploads under way live beside the settings: each test has its own.
    testenv::TempDir config;
    testenv::ScopedEnv xdg { "XDG_CONFIG_HOME", config.path() };
    testenv::TempDir dir;
    std::unique_ptr<TestWindow> w;
    std::vector<std::pair<std::string, std::string>> boxes;
    int asks = 0;
    // What the message boxes answer.
    int answer = plat::IDOK;
    std::string password = "VelvetOrchid";
    plat::TMessageBoxHandler oldBox;
    plat::TInputQueryHandler oldAsk;
};
