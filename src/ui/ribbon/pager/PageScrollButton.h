#pragma once
// The small arrow button at either end of the pager's tab strip (and of a page's toolbar row)
// that scrolls them: a glow-style face, an arrow sized by the pixels per inch, and a click that
// repeats while the left button is held (first after InitRepeatPause, then every RepeatPause).

#include "ui/controls/GlowButtonAppearance.h"
#include "ui/controls/GlowButtonFace.h"

#include "platform/forms/CustomControl.h"

#include <memory>
#include <vector>

namespace plat {
class TTimer;
}

enum class TScrollArrow { saLeft, saTop, saRight, saBottom, saNone };

class TDizPageScrollButton : public plat::TCustomControl {
public:
    explicit TDizPageScrollButton(plat::TComponent* AOwner);
    ~TDizPageScrollButton() override;

    TGlowButtonAppearance& Appearance() { return *FAppearance; }
    void SetAppearance(const TGlowButtonAppearance& Value) { FAppearance->Assign(&Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TButtonPosition ButtonPosition() const { return FButtonPosition; }
    // Stored only: the next paint shows it.
    void SetButtonPosition(TButtonPosition Value) { FButtonPosition = Value; }
    TScrollArrow ScrollArrow() const { return FScrollArrow; }
    void SetScrollArrow(TScrollArrow Value);
    bool MouseInControl() const { return FMouseEnter; }
    bool Pressed() const { return FMouseDown; }
    plat::TTimer* RepeatTimer() const { return FRepeatTimer; }

    int InitRepeatPause = 400;
    int RepeatPause = 100;
    bool RepeatClick = true;
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

    // The arrow's vertical lines as (x, top, bottom-exclusive) for a client of W x H at PPI.
    struct TArrowLine {
        int X, Top, Bottom;
    };
    static std::vector<TArrowLine> ArrowLines(TScrollArrow Arrow, int W, int H, int PPI);

protected:
    void WndProc(plat::TMessage& Message) override;
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;

private:
    void RepeatStep();
    std::vector<plat::TPoint> ParentCorners() const;

    std::unique_ptr<TGlowButtonAppearance> FAppearance;
    bool FTransparent = false;
    TButtonPosition FButtonPosition = TButtonPosition::bpStandalone;
    TScrollArrow FScrollArrow = TScrollArrow::saLeft;
    bool FMouseEnter = false;
    bool FMouseDown = false;
    plat::TTimer* FRepeatTimer = nullptr;
};
