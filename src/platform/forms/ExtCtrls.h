#pragma once
// Panel and image controls.

#include "platform/forms/Control.h"

#include <string>

namespace plat {

// bvSpace keeps the bevel's room but draws no edge.
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container with a centred caption, a background colour and an optional bevel.
class TPanel : public TControl {
public:
    explicit TPanel(TComponent* AOwner);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);

protected:
    void CaptionChanged() override;

private:
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
};

// Shows a picture given as image-file bytes; takes clicks and mouse presses.
class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    bool LoadFromFile(const std::string& path);
    bool LoadFromBytes(const std::string& bytes);
    bool Empty() const;
    int PictureWidth() const;
    int PictureHeight() const;
    void SetStretch(bool value);
    void SetCenter(bool value);
    void SetProportional(bool value);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

private:
    friend class ImageWidget;
    void MousePressed(TMouseButton button, TShiftState shift, int x, int y);
    void MouseReleased(TMouseButton button, TShiftState shift, int x, int y, bool inside);
};

} // namespace plat
