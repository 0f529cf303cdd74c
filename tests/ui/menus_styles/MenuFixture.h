#pragma once
// Fixed menu layouts for the menu engine's tests and gallery: a geometry that answers from set
// rectangles, a client surface for the items and a window surface for the frame, and pixel reads
// as TColor values.

#include "ui/menus_styles/MenuDrawing.h"
#include "ui/menus_styles/MenuSystem.h"

#include <QImage>
#include <QPainter>

#include "CanvasSurface.h"

#include <memory>
#include <optional>

namespace menutest {

inline plat::TColor At(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return static_cast<plat::TColor>(plat::RGB(qRed(c), qGreen(c), qBlue(c)));
}

// A drop-down (or the bar) of a fixed size: items paint on the client surface, the frame on the
// window surface, which is 3 pixels larger on each side as a menu window's border is.
struct FixedMenu final : IMenuGeometry {
    FixedMenu(int clientW, int clientH)
        : client(clientW, clientH)
        , window(clientW + 6, clientH + 6)
    {
    }
    virtual ~FixedMenu() = default;
    FixedMenu(const FixedMenu&) = delete;
    FixedMenu& operator=(const FixedMenu&) = delete;
    plat::TRect MenuRect() override { return { 0, 0, client.image.width(), client.image.height() }; }
    bool BarClientRect(plat::TRect& R) override
    {
        if (!barClient)
            return false;
        R = *barClient;
        return true;
    }
    int OtherWindowClientWidth() override { return otherWidth; }
    bool IsLastBarItemInRow() override { return lastInRow; }
    plat::TCanvas* MenuWindowCanvas(plat::TSize& size) override
    {
        if (!hasWindow)
            return nullptr;
        size = { window.image.width(), window.image.height() };
        return &window.canvas;
    }
    bool OwnerBarItemRect(plat::TRect& R) override
    {
        if (!ownerBarItem)
            return false;
        R = *ownerBarItem;
        return true;
    }
    bool SubMenuOpensRight() override { return opensRight; }

    // The window as the screen shows it: the frame, the items inside the border, and nothing of
    // the arrow column and the outer ring that the window's region cuts off.
    QImage Composed()
    {
        client.finish();
        QImage& w = window.finish();
        QImage out = w.copy();
        QPainter p(&out);
        const int AW = MenuArrowWidth();
        p.drawImage(3, 3, client.image.copy(0, 0, client.image.width() - AW, client.image.height()));
        p.end();
        return out.copy(1, 1, out.width() - 2 - AW, out.height() - 2);
    }

    testpaint::CanvasSurface client;
    testpaint::CanvasSurface window;
    bool hasWindow = true;
    std::optional<plat::TRect> barClient;
    std::optional<plat::TRect> ownerBarItem;
    int otherWidth = 0;
    bool lastInRow = false;
    bool opensRight = true;
};

// A drop-down item of the first bar item of a main menu.
inline TMenuItemFacts DropDownItem(const std::string& caption)
{
    TMenuItemFacts f;
    f.Caption = caption;
    f.Depth = 1;
    f.ParentIsBarItem = true;
    f.ParentIsFirstVisibleBarItem = true;
    return f;
}

inline TMenuItemFacts BarItem(const std::string& caption)
{
    TMenuItemFacts f;
    f.Caption = caption;
    f.BarItem = true;
    f.HasSubItems = true;
    return f;
}

// Sets the screen's pixels per inch and takes AW again; restores 96 when it goes.
struct ScreenDpi {
    explicit ScreenDpi(int ppi)
    {
        MenuSystem().PixelsPerInch = [ppi] { return ppi; };
        RecomputeMenuArrowWidth();
    }
    ~ScreenDpi()
    {
        ResetMenuSystem();
        RecomputeMenuArrowWidth();
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;
};

// The platform menu font at the scale of the screen.
struct ScaledMenuFont : ScreenDpi {
    explicit ScaledMenuFont(int ppi)
        : ScreenDpi(ppi)
    {
        MenuSystem().MenuFont = [ppi](plat::TFont& f) {
            f.SetName("Segoe UI");
            f.SetHeight(-12 * ppi / 96);
            f.SetStyle({});
            f.SetColor(plat::clWindowText);
        };
    }
};

} // namespace menutest
