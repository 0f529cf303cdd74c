#pragma once
// The glass button: a translucent coloured body over whatever its parent shows, a white shine
// over the upper half, a glow from the bottom centre while it is held, two thin frames, an
// optional symbol and picture, and its caption. It works as a push button, a check button
// (tasCheck) or one of a group of exclusive buttons (GroupIndex), clicks on the mouse, Enter,
// Space and its accelerator, and shows a key tip when the ribbon asks through CM_HINTSHOW.

#include "ui/controls/ControlTypes.h"
#include "ui/controls/GlassButtonShapes.h"

#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizHintInfo.h"
#include "ui/foundation/GdiplusBase.h"

#include "platform/forms/ControlActionLink.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Timer.h"

#include <functional>
#include <memory>
#include <string>

class TGPGraphics;
class TShortCutHintWindow;

enum class TGlassToolButtonStyle { tasButton, tasCheck };

using TCustomBackgroundSymbolEvent
    = std::function<void(plat::TObject* Sender, const plat::TRect& ARect, TGPGraphics& AGraphics)>;

class TDizCustomGlassButton : public plat::TCustomControl {
public:
    explicit TDizCustomGlassButton(plat::TComponent* AOwner);
    ~TDizCustomGlassButton() override;

    // The class library's click: OnClick. Every input path that clicks calls it.
    void Click() override;
    void ShowShortCutHint();
    void HideShortCutHint();
    virtual unsigned GetVersionNr() const { return 0x01030003; }
    std::string Version() const { return VersionText(GetVersionNr()); }
    void SetVersion(const std::string&) { }

    // Draws the whole face onto a canvas.
    virtual void DrawButton(plat::TCanvas& ACanvas);

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value) { Store(FAntiAlias, Value); }
    plat::TColor BackColor() const { return FBackColor; }
    void SetBackColor(plat::TColor Value) { Store(FBackColor, Value); }
    TBackGroundSymbol BackGroundSymbol() const { return FBackGroundSymbol; }
    void SetBackGroundSymbol(TBackGroundSymbol Value) { Store(FBackGroundSymbol, Value); }
    plat::TColor BackGroundSymbolColor() const { return FBackGroundSymbolColor; }
    void SetBackGroundSymbolColor(plat::TColor Value) { Store(FBackGroundSymbolColor, Value); }
    // Opaque colour under the translucent body; clNone = the parent shows through.
    plat::TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(plat::TColor Value) { Store(FBackgroundColor, Value); }
    TButtonDirection ButtonDirection() const { return FButtonDirection; }
    void SetButtonDirection(TButtonDirection Value) { Store(FButtonDirection, Value); }
    TButtonShape ButtonShape() const { return FButtonShape; }
    void SetButtonShape(TButtonShape Value) { Store(FButtonShape, Value); }
    int CornerRadius() const { return FCornerRadius; }
    void SetCornerRadius(int Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool ForceTransparent() const { return FForceTransparent; }
    void SetForceTransparent(bool Value) { Store(FForceTransparent, Value); }
    plat::TColor ForeColor() const { return FForeColor; }
    void SetForeColor(plat::TColor Value) { Store(FForeColor, Value); }
    plat::TColor GlowColor() const { return FGlowColor; }
    void SetGlowColor(plat::TColor Value) { Store(FGlowColor, Value); }
    plat::TColor InnerBorderColor() const { return FInnerBorderColor; }
    void SetInnerBorderColor(plat::TColor Value) { Store(FInnerBorderColor, Value); }
    plat::TColor OuterBorderColor() const { return FOuterBorderColor; }
    void SetOuterBorderColor(plat::TColor Value) { Store(FOuterBorderColor, Value); }
    plat::TColor ShineColor() const { return FShineColor; }
    void SetShineColor(plat::TColor Value) { Store(FShineColor, Value); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value) { Store(FLayout, Value); }
    TDizHintInfo* OfficeHint() { return FOfficeHint.get(); }
    void SetOfficeHint(const TDizHintInfo& Value) { FOfficeHint->Assign(&Value); }
    TDizGPPicture* Picture() { return FIPicture.get(); }
    void SetPicture(const TDizGPPicture& Value) { FIPicture->Assign(&Value); }
    TDizGPPicture* PictureDisabled() { return FIPictureDisabled.get(); }
    void SetPictureDisabled(const TDizGPPicture& Value) { FIPictureDisabled->Assign(&Value); }
    TDizGPPicture* PictureDown() { return FIPictureDown.get(); }
    void SetPictureDown(const TDizGPPicture& Value) { FIPictureDown->Assign(&Value); }
    const std::string& ShortCutHint() const { return FShortCutHintText; }
    void SetShortCutHint(const std::string& Value) { FShortCutHintText = Value; }
    TShortCutHintPos ShortCutHintPos() const { return FShortCutHintPos; }
    void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { Store(FShowCaption, Value); }
    bool ShowFocusRect() const { return FShowFocusRect; }
    void SetShowFocusRect(bool Value) { Store(FShowFocusRect, Value); }
    TGlassToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TGlassToolButtonStyle Value) { FStyle = Value; }

    // What the button shows and tracks, for the painting and for tests.
    TDizButtonState State() const { return FState; }
    bool MouseInControl() const { return FMouseInControl; }
    bool MouseDownInControl() const { return FMouseDownInControl; }
    bool Active() const { return FActive; }
    TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHint; }
    // The picture the face shows now, or null when that picture is empty.
    TDizGPPicture* CurrentPicture();

    void WndProc(plat::TMessage& Message) override;

    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;
    TCustomBackgroundSymbolEvent OnCustomBackgroundSymbol;

protected:
    void Loaded() override;
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void KeyPress(char& Key) override;
    void DoEnter() override;
    void DoExit() override;
    std::unique_ptr<plat::TControlActionLink> CreateActionLink() override;
    // A custom action's GroupIndex also becomes the button's when asked to, or while it has none.
    void ActionChange(plat::TObject* Sender, bool CheckDefaults) override;
    // Frames, body, glow, shine and symbol.
    virtual void DrawBody(TGPGraphics& Graphics);
    virtual void DoCustomBackgroundSymbol(TGPGraphics& Graphics, const plat::TRect& Rect);

private:
    template <class T> void Store(T& Field, T Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Invalidate();
    }
    void NormalizeState();
    void DrawSymbol(TGPGraphics& Graphics);
    void UpdateExclusive();
    void ButtonPressed(plat::TMessage& Message);
    void LeftButtonUp(plat::TMessage& Message);
    void MouseEnter();
    void MouseLeave();
    void CheckMouseInControl();
    bool InsideForState(int X, int Y) const;

    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FMouseInControl = false;
    TGlassToolButtonStyle FStyle = TGlassToolButtonStyle::tasButton;
    TDizButtonState FState = TDizButtonState::absUp;
    bool FMouseDownInControl = false;
    bool FDragging = false;
    bool FInitialDown = false;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    std::unique_ptr<TDizGPPicture> FIPictureDown, FIPictureDisabled, FIPicture;
    TShortCutHintWindow* FShortCutHint = nullptr; // owned as a component while it exists
    TShortCutHintPos FShortCutHintPos = TShortCutHintPos::shpTop;
    std::string FShortCutHintText;
    plat::TColor FBackColor = plat::clBlack;
    plat::TColor FForeColor = 0xFFFFFF;
    plat::TColor FInnerBorderColor = plat::clBlack;
    plat::TColor FOuterBorderColor = 0xFFFFFF;
    plat::TColor FShineColor = 0xFFFFFF;
    plat::TColor FGlowColor = 0xFFBD8D;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
    bool FShowCaption = true;
    bool FShowFocusRect = false;
    bool FActive = false;
    int FCornerRadius = 4;
    TBackGroundSymbol FBackGroundSymbol = TBackGroundSymbol::bsNone;
    plat::TColor FBackGroundSymbolColor = 0xFFFFFF;
    TButtonShape FButtonShape = TButtonShape::btsRectangle;
    TButtonDirection FButtonDirection = TButtonDirection::bdRight;
    bool FForceTransparent = false;
    plat::TColor FBackgroundColor = plat::clNone;
};

// The published face of the glass button; all behaviour is in TDizCustomGlassButton.
class TDizGlassButton : public TDizCustomGlassButton {
public:
    using TDizCustomGlassButton::TDizCustomGlassButton;
};
