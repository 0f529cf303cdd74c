#pragma once
// The layer the pager lays over its caption band when the form's frame reaches into the client
// area (glass): the pager paints the caption on it through OnTextPaint, and the layer turns mouse
// actions on the band into form actions: dragging a maximized form, resizing the form by its
// top edge (the top six pixel rows), double clicks.
//
// Source: CaptionLayer.cpp.

#include "platform/forms/CustomControl.h"
#include "platform/forms/StdCtrls.h"

#include <functional>
#include <string>

class TDizGlowButton;

using TTextPaintEvent = std::function<void(
    plat::TObject* Sender, std::string& Text, plat::TRect& TxtR, plat::TAlignment& Algn)>;
using TDblClickEvent = std::function<void(plat::TObject* Sender, int X, int Y)>;

class TCaptionLayer : public plat::TCustomControl {
public:
    explicit TCaptionLayer(plat::TComponent* AOwner);

    // Takes the cursor the layer shows outside its resize band.
    void Loaded() override;
    void WndProc(plat::TMessage& Message) override;

    // The caption's painter; without one the default painting draws the glowing caption.
    TTextPaintEvent OnTextPaint;
    // A left double click, with its point.
    TDblClickEvent OnDoubleClick;
    plat::TColor BackColor() const { return FBackColor; }
    void SetBackColor(plat::TColor Value) { FBackColor = Value; }
    // A 1 x 1 transparent glow button repainted with every second paint of the layer.
    TDizGlowButton* RefGlowButton() const { return FRefGlowButton; }
    bool Resizing() const { return FResizing; }
    // OnMouseDown is raised only for a press that starts no resize.

    // The top rows, from 0 to this, resize the form.
    static constexpr int ResizeBand = 5;

protected:
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;

private:
    enum class TResizingClip { rcLeft, rcTop, rcRight, rcBottom };

    plat::TColor FBackColor = plat::clNone;
    TDizGlowButton* FRefGlowButton = nullptr;
    bool FRef = false;
    bool FResizing = false;
    TResizingClip FResizingClip = TResizingClip::rcLeft;
    int FResizingDir = 0;
    int FMouseY = 0;
    plat::TCursor FOldCursor = plat::crDefault;
};
