#pragma once
// The main window's status bar on a shown form: 533 x 25, three centred panels of 85, 140 and 50
// pixels, linked to an Office styler in the 2007 Luna scheme. Repaint requests are counted, the
// clock and the lock keys are the test's.

#include "ui/controls/DizOfficeStatusBar.h"

#include "ControlHost.h"

#include <QImage>

namespace statusbartest {

// Counts its repaint requests (the repaint policy, whatever the window system coalesces); its
// window timer is stopped so that the test's ticks are the only ones.
class CountingBar : public TDizOfficeStatusBar {
public:
    explicit CountingBar(plat::TComponent* AOwner)
        : TDizOfficeStatusBar(AOwner)
    {
        WindowTimer().SetEnabled(false);
    }
    int invalidations = 0;

    void Invalidate() override
    {
        ++invalidations;
        TDizOfficeStatusBar::Invalidate();
    }
    void Repaint() override
    {
        ++invalidations;
        TDizOfficeStatusBar::Repaint();
    }
};

class FakeKeyboard : public plat::IKeyboardState {
public:
    bool IsToggled(plat::TLockKey Key) override { return on[static_cast<int>(Key)]; }
    bool on[3] = { false, false, false };
};

// The mark-up the main window writes into panel 2 when an update is announced.
inline std::string UpdateNotice(const std::string& version)
{
    return "<FONT color=\"#2244ff\"><B><blink>Click && get update: ver." + version + "</blink></B></font>";
}

struct MainWindowBar {
    MainWindowBar()
    {
        styler = new TDizOfficeStatusBarOfficeStyler(&host.form);
        styler->SetStyle(TOfficeStatusBarStyle::psOffice2007Luna);
        bar = new CountingBar(&host.form);
        bar->SetParent(&host.form);
        bar->SetHeight(25);
        bar->SetShowSplitter(true);
        bar->SetSimplePanel(false);
        const int widths[] = { 85, 140, 50 };
        for (int w : widths) {
            TDizOfficeStatusPanel* p = bar->Panels().Add();
            p->SetWidth(w);
            p->SetAlignment(plat::TAlignment::taCenter);
        }
        bar->Panels()[0]->SetText("disconnected");
        bar->Panels()[2]->SetButton(true);
        bar->SetStyler(styler);
        keyboard = std::make_shared<FakeKeyboard>();
        bar->SetKeyboardState(keyboard);
        bar->SetClock([this] { return now; });
        testenv::waitUntil([&] { return bar->Width() == 533 && bar->Height() == 25; });
    }

    // The bar as the user sees it now.
    QImage Grab() const { return bar->Widget()->grab().toImage(); }
    QRgb Pixel(int x, int y) const { return Grab().pixel(x, y); }
    void Tick() { bar->Perform(TDizOfficeStatusBar::WM_TIMER, TDizOfficeStatusBar::kTimerId, 0); }
    // Paints settle: whatever was asked for has been painted.
    void Settle() { testenv::pumpFor(std::chrono::milliseconds(30)); }

    controlstest::Host host { 533, 120 };
    TDizOfficeStatusBarOfficeStyler* styler = nullptr;
    CountingBar* bar = nullptr;
    std::shared_ptr<FakeKeyboard> keyboard;
    plat::TDateTime now = plat::EncodeDateTime(2024, 3, 5, 12, 34, 56, 0);
};

inline QColor Rgb(plat::TColor c)
{
    return controlstest::Rgb(c);
}

} // namespace statusbartest
