#pragma once
// The class library's speed button: a flat picture button without focus that shows its frame
// only while the pointer is over it or it is down. The glyph bitmap holds NumGlyphs pictures side
// by side (up, disabled, ...); its bottom-left pixel's colour is see-through.

#include "platform/canvas/Bitmap.h"
#include "platform/forms/CustomControl.h"

#include <memory>
#include <vector>

namespace plat {

class TSpeedButton : public TCustomControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    // Copies the picture.
    void SetGlyph(const TBitmap& value);
    bool HasGlyph() const { return !FParts.empty(); }

    bool MouseInControl() const { return FMouseInControl; }
    bool Down() const { return FPressed; }
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void SplitGlyph();

    TBitmap FGlyph;
    std::vector<std::unique_ptr<TBitmap>> FParts; // up, disabled (made when not given)
    int FNumGlyphs = 1;
    bool FFlat = false;
    bool FMouseInControl = false;
    bool FPressed = false;
};

} // namespace plat
