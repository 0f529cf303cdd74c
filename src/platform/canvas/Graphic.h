#pragma once
// Base of the pictures a canvas can draw (bitmaps here; the GDI+ picture of the UI library).
// Pictures travel as the bytes of their file, which stand in for the class library's streams.

#include "platform/canvas/Types.h"
#include "platform/classes/Component.h"

#include <functional>
#include <string>

namespace plat {

class TCanvas;

class TGraphic : public TObject {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);

    // The picture's file bytes; false (and the picture unchanged) when they cannot be read.
    virtual bool LoadFromBytes(const std::string& bytes) = 0;
    virtual std::string SaveToBytes() const = 0;

    std::function<void(TObject*)> OnChange;

protected:
    friend class TCanvas;
    // Draws the picture scaled into rect of the canvas.
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    virtual void Changed();

private:
    bool FTransparent = false;
};

} // namespace plat
