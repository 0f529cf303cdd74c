#pragma once
// The class library's hint window: a borderless top-most popup that never takes the focus, sizes
// itself to its text (text width + 6, text height + 4) and draws the text on its own canvas.
// Its window is made on first need (text, show or paint); CreateWnd runs each time it is made.

#include "platform/forms/CustomControl.h"

namespace plat {

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);

    bool HandleAllocated() const { return FHandleAllocated; }
    void HandleNeeded();
    // Frees the window; the next need makes it again (and runs CreateWnd again).
    void DestroyHandle() { FHandleAllocated = false; }

    void SetVisible(bool value) override;

protected:
    // The window's creation step; derived windows set their creation-time values here.
    virtual void CreateWnd() { }
    // Sizes the window to its text, each time the text changes and when the window is made:
    // text width + 6, text height + 4 (an empty text gives the height of a line).
    virtual void FitToText();
    void Paint() override;
    void WndProc(TMessage& Message) override;

private:
    bool FHandleAllocated = false;
};

} // namespace plat
