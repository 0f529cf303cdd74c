#pragma once
// Toolbar buttons painted into a white picture for pixel probes, with the styler's button colours
// set to plain, easily told colours; a button whose mouse handlers and messages tests can reach.

#include "ToolBarFixture.h"

#include "CanvasSurface.h"

#include "ui/menus_styles/DizMenus.h"

#include <QImage>

#include <functional>

namespace toolbartest {

// BGR values as the canvas takes them.
constexpr plat::TColor kHot = 0x0080FF, kHotTo = 0x00FFFF, kDown = 0xFF0000, kChecked = 0x00C000;
constexpr plat::TColor kBorder = 0x800080, kBorderHot = 0x000080, kBorderDown = 0x008080,
                       kBorderChecked = 0x808000;
constexpr plat::TColor kOwnColor = 0xC0C0FF;

inline QRgb Rgb(plat::TColor c)
{
    const auto v = static_cast<plat::COLORREF>(plat::ColorToRGB(c));
    return qRgb(plat::GetRValue(v), plat::GetGValue(v), plat::GetBValue(v));
}

inline QRgb At(const QImage& img, int x, int y)
{
    return img.pixel(x, y) | 0xFF000000u;
}

class OpenButton : public TZuzAdirAdoButton {
public:
    using TZuzAdirAdoButton::MouseDown;
    using TZuzAdirAdoButton::MouseMove;
    using TZuzAdirAdoButton::MouseUp;
    using TZuzAdirAdoButton::TZuzAdirAdoButton;
    void Press(int x, int y) { MouseDown(plat::TMouseButton::mbLeft, 0, x, y); }
    void Release(int x, int y) { MouseUp(plat::TMouseButton::mbLeft, 0, x, y); }
};

// A popup menu that runs a handler instead of showing (its Popup is modal: it returns when the
// handler did).
class ScriptedMenu : public TDizPopupMenu {
public:
    using TDizPopupMenu::TDizPopupMenu;
    void ShowPopup(int X, int Y) override
    {
        ++shown;
        at = { X, Y };
        if (onShow)
            onShow();
    }
    std::function<void()> onShow;
    int shown = 0;
    plat::TPoint at;
};

// The button's face as DrawButton paints it.
inline QImage Face(TDizCustomToolBarButton& b)
{
    testpaint::CanvasSurface s(b.Width(), b.Height());
    b.DrawButton(s.canvas);
    return s.finish().copy();
}

// A toolbar whose styler paints buttons in the plain colours above.
struct StyledBar : Bar {
    StyledBar()
    {
        TButtonAppearance& a = bar->CurrentStyler()->ButtonAppearance();
        a.SetColorHot(kHot);
        a.SetColorHotTo(plat::clNone);
        a.SetColorDown(kDown);
        a.SetColorDownTo(plat::clNone);
        a.SetColorChecked(kChecked);
        a.SetColorCheckedTo(plat::clNone);
        a.SetBorderColor(kBorder);
        a.SetBorderHotColor(kBorderHot);
        a.SetBorderDownColor(kBorderDown);
        a.SetBorderCheckedColor(kBorderChecked);
    }
    OpenButton* Add()
    {
        auto* b = new OpenButton(&form);
        b->SetParent(bar);
        return b;
    }
};

} // namespace toolbartest
