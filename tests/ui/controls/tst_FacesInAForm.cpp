// Every control with a gradient face shows, inside its form, the face it paints alone: at the
// form's origin and at places where the form's painter carries the control's offset, rendered into
// the RGB32 of a window's backing store again and again.
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizGlowButton.h"
#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/DizProgressBar.h"

#include "app/MainButtonLooks.h"

#include "FaceInAForm.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat;

namespace {

TControl* GetDataButton(TForm& form, bool focused)
{
    auto* b = new TDizGlassButton(&form);
    b->SetParent(&form);
    // The look is the first entry of MainWindowButtonLooks, so that list must not be empty:
    // front() on an empty container is undefined.
    ApplyGlassButtonLook(*b, MainWindowButtonLooks().front());
    if (focused) {
        // Qt gives keyboard focus to a widget in the active window, and activation may arrive
        // later through the event loop. The first wait therefore comes before SetFocus, and the
        // second holds the caller back until the button reports its focus.
        form.Widget()->activateWindow();
        testenv::waitUntil([&] { return form.Widget()->isActiveWindow(); });
        b->SetFocus();
        EXPECT_TRUE(testenv::waitUntil([&] { return b->Focused(); }));
    }
    return b;
}

TControl* GlowButton(TForm& form, TKelStyle style, bool down)
{
    auto* b = new TDizGlowButton(&form);
    b->SetParent(&form);
    b->SetBounds(0, 0, 100, 41);
    b->SetCaption("Luna");
    b->SetComponentStyle(style);
    if (down) {
        // The check style is set first, so the button is already a check button when SetDown puts
        // it down.
        b->Style = TDizButtonStyle::bsCheck;
        b->SetDown(true);
    }
    return b;
}

TControl* StatusBar(TForm& form)
{
    auto* styler = new TDizOfficeStatusBarOfficeStyler(&form);
    styler->SetStyle(TOfficeStatusBarStyle::psOffice2007Luna);
    auto* bar = new TDizOfficeStatusBar(&form);
    bar->SetParent(&form);
    bar->SetAlign(TAlign::alNone);
    bar->SetBounds(0, 0, 300, 25);
    bar->SetShowSplitter(true);
    // The widths add up to 275 of the bar's 300 pixels. The loop makes the three panels that
    // indices 0 to 2 below depend on.
    for (int w : { 85, 140, 50 }) {
        TDizOfficeStatusPanel* p = bar->Panels().Add();
        p->SetWidth(w);
        p->SetAlignment(TAlignment::taCenter);
    }
    bar->Panels()[0]->SetText("disconnected");
    bar->Panels()[1]->SetText("10.9.0.2");
    bar->Panels()[2]->SetButton(true);
    bar->Panels()[2]->SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    bar->SetStyler(styler);
    return bar;
}

TControl* UploadProgress(TForm& form, bool rounded)
{
    // As the firmware window's upload bar.
    auto* bar = new TDizProgressBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 0, 248, 18);
    bar->SetStacked(true);
    bar->SetCompletionSmooth(true);
    bar->SetShowBorder(true);
    bar->SetRounded(rounded);
    bar->SetLevel0ColorTo(clWhite);
    bar->SetPosition(62);
    return bar;
}

// Each row pairs a name with a builder that puts one control into the given form and returns it.
// The lambdas fix the builder's extra arguments; StatusBar has none and is listed directly.
const facetest::Face kFaces[] = {
    { "GlassGetData", [](TForm& f) { return GetDataButton(f, false); } },
    { "GlassGetDataFocused", [](TForm& f) { return GetDataButton(f, true); } },
    { "GlowLuna", [](TForm& f) { return GlowButton(f, TKelStyle::tsOffice2007Luna, false); } },
    { "GlowLunaDown", [](TForm& f) { return GlowButton(f, TKelStyle::tsOffice2007Luna, true); } },
    { "GlowObsidian", [](TForm& f) { return GlowButton(f, TKelStyle::tsOffice2007Obsidian, false); } },
    { "StatusBarLuna", StatusBar },
    { "ProgressBar", [](TForm& f) { return UploadProgress(f, false); } },
    { "ProgressBarRounded", [](TForm& f) { return UploadProgress(f, true); } },
};

class FacesInAForm : public ::testing::TestWithParam<facetest::Case> { };

TEST_P(FacesInAForm, ShowTheFaceTheControlPaintsAlone)
{
    facetest::ExpectTheFaceItPaintsAlone(GetParam(), 360, 140);
}

// gtest evaluates the generator while it registers tests, before any test body runs. Each value
// from Cases(kFaces) becomes a test of its own, so a new row in the table is enough to add a face.
INSTANTIATE_TEST_SUITE_P(
    Table, FacesInAForm, ::testing::ValuesIn(facetest::Cases(kFaces)), facetest::CaseName);

} // namespace
