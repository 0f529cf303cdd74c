#pragma once
// A test form that draws its own frame: a frameless 400 x 300 window at (100, 100) whose hit test
// answers 5-pixel edges and a 30-pixel caption.

#include "platform/forms/ControlMessages.h"
#include "platform/forms/Form.h"

namespace testforms {

class FramelessForm : public plat::TForm {
public:
    FramelessForm()
        : plat::TForm(nullptr)
    {
        SetBorderStyle(plat::TFormBorderStyle::bsNone);
        SetBounds(100, 100, 400, 300);
    }
    int HitTest(int X, int Y) const override
    {
        const bool left = X < 5, right = X >= Width() - 5, top = Y < 5, bottom = Y >= Height() - 5;
        if (top && left)
            return plat::HTTOPLEFT;
        if (bottom && right)
            return plat::HTBOTTOMRIGHT;
        if (left)
            return plat::HTLEFT;
        if (right)
            return plat::HTRIGHT;
        if (top)
            return plat::HTTOP;
        if (bottom)
            return plat::HTBOTTOM;
        return Y < 30 ? plat::HTCAPTION : plat::HTCLIENT;
    }
};

} // namespace testforms
