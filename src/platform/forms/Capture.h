#pragma once
// The pointer capture: while a control holds it, every move and release reaches that control, in
// its client coordinates, wherever the pointer is (also after the control moved into another
// window). The control that loses it hears WM_CAPTURECHANGED (LParam: the new holder or null):
// on another control's capture, on release, when it hides, when a pop-up menu opens and when the
// program loses the activation.

namespace plat {

class TControl;

void SetCaptureControl(TControl* Control);
// The capture a press of the control's own takes (csCaptureMouse), riding on the host's grab of it.
void SetPressCapture(TControl* Control);
// The holder, or null.
TControl* GetCaptureControl();
void ReleaseCapture();
// Whether the left mouse button is held down now.
bool IsLeftMouseButtonDown();

// For the platform layer: the holder was hidden, or moved into another window.
void CaptureControlHidden(TControl* Control);
void CaptureControlReparented(TControl* Control);

} // namespace plat
