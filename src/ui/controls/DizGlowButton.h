#pragma once
// The glow button: an Office-style push, check, group and drop-down button whose face fades
// between its normal, hot and pressed colours. It clicks on the mouse, Enter, Space, Esc (as the
// cancel button) and its accelerator, repeats clicks while held, drops down a pop-up menu (from
// the whole button or its split part), shows key tips, measures itself for the ribbon's three
// size states and takes the preset looks and colour tones of the style interfaces.

#include "ui/controls/ControlTypes.h"
#include "ui/controls/GlowButtonAppearance.h"
#include "ui/controls/GlowButtonFace.h"

#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizHintInfo.h"
#include "ui/foundation/DizStyleIF.h"

#include "platform/canvas/Font.h"
#include "platform/canvas/ImageList.h"
#include "platform/forms/ControlActionLink.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TShortCutHintWindow;

enum class TDizButtonStyle { bsButton, bsCheck };
enum class TGlowState { gsHover, gsPush, gsNone };
enum class TGlowButtonState { gsNormal, gsHot, gsDown };
enum class TFocusType { ftBorder, ftHot, ftHotBorder, ftNone };
enum class TButtonSizeState { bsGlyph, bsLabel, bsLarge };
enum class TImageListType { ipActionList, ipOwnLists };
enum class TBorderStyle { bsNone, bsSingle };

using TGlowButtonDrawEvent = std::function<void(
    plat::TObject* Sender, plat::TCanvas& Canvas, const plat::TRect& Rect, TGlowButtonState State)>;
using TSetButtonSizeEvent = std::function<void(plat::TObject* Sender, int& W, int& H)>;
using TOnGetShortCutHintPos
    = std::function<void(plat::TObject* Sender, TButtonSizeState State, TShortCutHintPos& Pos)>;

// The process-wide glow interval in milliseconds (20 at start); 0 or less: no fading anywhere.
int GlowTimerInterval();
void SetGlowTimerInterval(int Value);

// Where the key tip of size w x h goes for a button of size W x H at screen point P.
plat::TPoint GlowShortCutHintPlace(TShortCutHintPos Pos, plat::TPoint P, int W, int H, int w, int h);

class TDizCustomGlowButton;
// Where the button's caption text stands in its client area as it is painted now; empty when it
// shows none.
plat::TRect GlowButtonCaptionRect(TDizCustomGlowButton& Button);
// Moves the button's shown key tip off its caption text, at its height: to the caption's left, over
// the glyph.
void KeepShortCutHintOffCaption(TDizCustomGlowButton& Button);

class TDizCustomGlowButton : public plat::TCustomControl, public IKelTones, public IKelStyle {
public:
    explicit TDizCustomGlowButton(plat::TComponent* AOwner);
    ~TDizCustomGlowButton() override;

    // Copies the button properties of another glow button; any other source is ignored.
    virtual void Assign(const plat::TObject* Source);
    // The form's ModalResult takes the button's, then OnInternalClick, then OnClick or the action.
    void Click() override;
    // The click of key tips, the pager and dialog keys.
    void PerformClick();
    void DoDropDown();
    // Shows the key tip beside the button; a button without ShortCutHint shows none.
    void ShowShortCutHint();
    void HideShortCutHint();
    void UpdateSize();
    // Changes whenever something the button's size follows changes (caption, picture, images, font,
    // layout, size state limits, appearance): layouts computed from its measures hold while it
    // stays. Never the same for two buttons, nor for a button and one that had its address before.
    unsigned long long SizeInputs() const { return FSizeInputs; }
    void GetButtonSizeForState(TButtonSizeState State, plat::TPoint& Size);
    void SetColorTones(const TColorTones& ATones) override;
    void SetComponentStyle(TKelStyle AStyle) override;

    virtual unsigned GetVersionNr() const { return 0x02040503; }
    std::string Version() const { return VersionText(GetVersionNr()); }
    void SetVersion(const std::string&) { }

    TGlowButtonAppearance& Appearance() { return FAppearance; }
    void SetAppearance(const TGlowButtonAppearance& Value) { FAppearance.Assign(&Value); }
    bool Down() const { return FDownChecked; }
    void SetDown(bool Value);

    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value) { Store(FAntiAlias, Value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { Store(FBorderStyle, Value); }
    TDizGPPicture* Picture() { return FPicture.get(); }
    TDizGPPicture* DownPicture() { return FDownPicture.get(); }
    TDizGPPicture* DisabledPicture() { return FDisabledPicture.get(); }
    TDizGPPicture* HotPicture() { return FHotPicture.get(); }
    plat::TCustomImageList* Images() const { return FImages; }
    void SetImages(plat::TCustomImageList* Value);
    plat::TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(plat::TCustomImageList* Value);
    plat::TCustomImageList* HotImages() const { return FHotImages; }
    void SetHotImages(plat::TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TImageListType ImageListType() const { return FImageListType; }
    void SetImageListType(TImageListType Value);
    int MarginVert() const { return FMarginVert; }
    void SetMarginVert(int Value) { StoreSize(FMarginVert, Value); }
    int MarginHorz() const { return FMarginHorz; }
    void SetMarginHorz(int Value) { StoreSize(FMarginHorz, Value); }
    const std::vector<std::string>& Notes() const { return FNotes; }
    void SetNotes(const std::vector<std::string>& Value);
    plat::TFont* NotesFont() { return &FNotesFont; }
    TDizHintInfo* OfficeHint() { return FOfficeHint.get(); }
    TButtonPosition Position() const { return FPosition; }
    void SetPosition(TButtonPosition Value) { Store(FPosition, Value); }
    bool Rounded() const { return FRounded; }
    void SetRounded(bool Value) { Store(FRounded, Value); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { StoreSize(FShowCaption, Value); }
    bool ShowDisabled() const { return FShowDisabled; }
    void SetShowDisabled(bool Value) { Store(FShowDisabled, Value); }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value) { Store(FSpacing, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { Store(FTransparent, Value); }
    StringTrimming Trimming() const { return FTrimming; }
    void SetTrimming(StringTrimming Value) { Store(FTrimming, Value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { Store(FWordWrap, Value); }

    // Stored values that act when used.
    bool Cancel = false;
    bool Default = false;
    TFocusType FocusType = TFocusType::ftBorder;
    int ModalResult = 0;
    int InitRepeatPause = 400;
    int RepeatPause = 100;
    bool RepeatClick = false;
    std::string ShortCutHint;
    TShortCutHintPos ShortCutHintPos = TShortCutHintPos::shpTop;
    bool UseAppearance = false;
    TDizButtonStyle Style = TDizButtonStyle::bsButton;
    bool DropDownSplit = true;
    plat::TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(plat::TPopupMenu* Value);

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    bool AlwaysShowAccel() const { return FAlwaysShowAccel; }
    void SetAlwaysShowAccel(bool Value) { Store(FAlwaysShowAccel, Value); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value) { Store(FLayout, Value); }
    TButtonSizeState MaxButtonSizeState() const { return FMaxButtonSizeState; }
    void SetMaxButtonSizeState(TButtonSizeState Value);
    TButtonSizeState MinButtonSizeState() const { return FMinButtonSizeState; }
    void SetMinButtonSizeState(TButtonSizeState Value);
    bool DropDownButton() const { return FDropDownButton; }
    void SetDropDownButton(bool Value);
    TDropDownPosition DropDownPosition() const { return FDropDownPosition; }
    void SetDropDownPosition(TDropDownPosition Value);
    TDropDownDirection DropDownDirection() const { return FDropDownDirection; }
    void SetDropDownDirection(TDropDownDirection Value) { Store(FDropDownDirection, Value); }

    // Members the ribbon toolbar drives.
    const std::string& WideCaption() const { return FWideCaption; }
    void SetWideCaption(const std::string& Value);
    TButtonSizeState ButtonSizeState() const { return FButtonSizeState; }
    void SetButtonSizeState(TButtonSizeState Value);
    bool DrawSplitLineAlways() const { return FDrawSplitLineAlways; }
    void SetDrawSplitLineAlways(bool Value);
    bool KeepDown = false;
    bool StaticButton = false;
    bool DesignClicks = false;
    bool OverlappedText = false;
    bool DefaultPicDrawing = true;
    bool DefaultCaptionDrawing = true;
    int CommandID = -1;
    bool CustomizerCreated = false;
    bool IsOnRibbon() const { return FIsOnRibbon; }
    virtual void SetIsOnRibbon(bool Value) { FIsOnRibbon = Value; }
    plat::TCustomImageList* InternalImages = nullptr;
    plat::TGraphic* Icon = nullptr;
    bool InternalIsOnGlassQAT = false;
    // Set by the quick access toolbar on its glow buttons: the face takes its quick-access drawing.
    bool InternalIsOnQAT = false;

    plat::TNotifyEvent OnInternalClick;
    plat::TKeyEvent OnInternalKeyDown;
    plat::TNotifyEvent OnInternalDropDown;
    TSetButtonSizeEvent OnSetButtonSize;
    TOnGetShortCutHintPos OnGetShortCutHintPos;
    TGlowButtonDrawEvent OnDrawButton;
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;
    plat::TNotifyEvent OnDropDown;

    // Run-time state, for the painting of descendants and for tests.
    TDizButtonState State() const { return FState; }
    bool Hot() const { return FHot; }
    bool Pressed() const { return FDown; }
    bool DroppedDown() const { return FDroppedDown; }
    bool InDropDownPart() const { return FInButton; }
    TGlowState GlowState() const { return FGlowState; }
    int StepHover() const { return FStepHover; }
    int StepPush() const { return FStepPush; }
    plat::TTimer* GlowTimer() const { return FTimer; }
    plat::TTimer* RepeatTimer() const { return FRepeatTimer; }
    TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHint; }
    TKelStyle ComponentStyle() const { return FCompStyle; }
    // The colours, kinds and flags the next paint would hand the face painter; given Font, the
    // caption's font as well (set into it, and In.Font pointing at it).
    TGlowFaceInputs FaceInputs(plat::TFont* Font = nullptr);

    void WndProc(plat::TMessage& Message) override;
    // A menu button drops its menu down without a DropDownMenu and on key-tip activation; a
    // descendant that always drops its menu answers IsDropDown (none of the library's classes
    // does): its key tip drops it, and a toolbar styles it like a menu glow button as well. The
    // ribbon asks both from outside.
    virtual bool IsMenuButton() const { return false; }
    virtual bool IsDropDown() const { return false; }

protected:
    virtual void RepeatTimerExpired();
    virtual void AfterDrawButton() { }
    virtual void PrepareGlyph(plat::TBitmap&) { }
    virtual void PreparePicture(TDizGPPicture*&) { }
    virtual bool HasBorder() const { return FBorderStyle == TBorderStyle::bsSingle; }
    virtual bool HasFocusBorder() const;
    // Measures the face's content for In (Measure set) into In.Size. The default draws nothing; a
    // descendant may measure another way, such as painting the face into a scratch image.
    virtual void MeasureFace(TGlowFaceInputs& In);

    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void KeyDown(unsigned short& Key, plat::TShiftState Shift) override;
    void KeyUp(unsigned short& Key, plat::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoEnter() override;
    void DoExit() override;
    std::unique_ptr<plat::TControlActionLink> CreateActionLink() override;
    void ActionChange(plat::TObject* Sender, bool CheckDefaults) override;

private:
    template <class T> void Store(T& Field, T Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Invalidate();
    }
    template <class T> void StoreSize(T& Field, T Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        UpdateSize();
    }
    void SetList(plat::TCustomImageList*& Field, plat::TCustomImageList* Value);
    void AppearanceChanged();
    void UpdateExclusive();
    void ButtonPressed(plat::TMessage& Message);
    void MouseEnter();
    void MouseLeave();
    void LeftButtonUp(plat::TMessage& Message);
    void Tracking();
    void CreateGlowTimer();
    void CreateTouchGlowTimer();
    void StartGlow(TGlowState State, int Increment);
    void GlowTick();
    bool DialogChar(plat::TMessage& Message);
    void DropMenu();
    void PopupAt(plat::TPopupMenu& Menu);
    void NormalizeState();
    // The face inputs of the current state; PrepareGlyph and PreparePicture run on the way.
    TGlowFaceInputs Prepare(plat::TFont& Font, plat::TBitmap& Glyph);
    // The colour set of the state, and the glow between the looks while it fades.
    void StateColours(TGlowFaceInputs& In, bool Pressed, bool DisabledLook) const;
    // The image list and picture of the state (the down picture only when asked).
    void StateImages(TGlowFaceInputs& In, bool DownPicture);
    void ActionImages(TGlowFaceInputs& In);
    // The inputs every face of this button shares.
    void ButtonInputs(TGlowFaceInputs& In);
    void MeasureAndResize();
    // The measuring glyph, 1 x 1 until PrepareGlyph makes it more.
    plat::TBitmap& MeasureGlyph();
    // The corner pixels the face leaves to the parent.
    std::vector<plat::TPoint> PaintCorners(const TGlowFaceInputs& In) const;
    int ScaledWidth(int Pixels) const;

    TGlowButtonAppearance FAppearance;
    std::unique_ptr<TDizGPPicture> FPicture, FDownPicture, FDisabledPicture, FHotPicture;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    plat::TFont FNotesFont;
    std::vector<std::string> FNotes;
    plat::TChangeLink FImageChangeLink, FDisabledImageChangeLink, FHotImageChangeLink;
    plat::TCustomImageList* FImages = nullptr;
    plat::TCustomImageList* FDisabledImages = nullptr;
    plat::TCustomImageList* FHotImages = nullptr;
    plat::TPopupMenu* FDropDownMenu = nullptr;
    int FImageIndex = -1;
    TImageListType FImageListType = TImageListType::ipActionList;
    TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
    bool FAutoSize = false;
    unsigned long long FSizeInputs = 0;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    int FMarginVert = 1, FMarginHorz = 1;
    TButtonPosition FPosition = TButtonPosition::bpStandalone;
    bool FRounded = true;
    bool FShowCaption = true;
    bool FShowDisabled = true;
    int FSpacing = 2;
    bool FTransparent = false;
    StringTrimming FTrimming = StringTrimming::StringTrimmingNone;
    bool FWordWrap = true;
    bool FAllowAllUp = false;
    bool FAlwaysShowAccel = false;
    int FGroupIndex = 0;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    TButtonSizeState FMaxButtonSizeState = TButtonSizeState::bsLarge;
    TButtonSizeState FMinButtonSizeState = TButtonSizeState::bsGlyph;
    TButtonSizeState FButtonSizeState = TButtonSizeState::bsLarge;
    bool FDropDownButton = false;
    TDropDownPosition FDropDownPosition = TDropDownPosition::dpRight;
    TDropDownDirection FDropDownDirection = TDropDownDirection::ddDown;
    std::string FWideCaption;
    bool FDrawSplitLineAlways = false;
    bool FIsOnRibbon = false;

    TDizButtonState FState = TDizButtonState::absUp;
    bool FDownChecked = false; // Down
    bool FDown = false; // the pressed look
    bool FLeftDown = false; // still held when the mouse left
    bool FMouseDown = false;
    bool FMouseInControl = false;
    bool FMouseEnter = false;
    bool FHasMouse = false;
    bool FHot = false;
    bool FInButton = false; // over the drop-down part
    bool FDragging = false;
    bool FDroppedDown = false;
    bool FHasFocus = false;
    bool FActive = false;
    bool FInitialDown = false;
    bool FDownBeforePress = false;
    plat::TTimer* FTimer = nullptr; // glow timer, owned as a component while it runs
    TGlowState FGlowState = TGlowState::gsNone;
    int FStepHover = 0, FStepPush = 0, FTimeInc = 0;
    plat::TTimer* FRepeatTimer = nullptr;
    TButtonLayout FOldLayout = TButtonLayout::blGlyphLeft;
    TDropDownPosition FOldDropDownPosition = TDropDownPosition::dpRight;
    bool FFirstPaint = true;
    bool FPainting = false;
    bool FMeasureQueued = false;
    // The glyph handed to PrepareGlyph while measuring, kept between measures: measuring reads
    // only its size, and the ribbon measures often.
    std::unique_ptr<plat::TBitmap> FMeasureGlyph;
    TShortCutHintWindow* FShortCutHint = nullptr;
    TKelStyle FCompStyle = TKelStyle::tsCustom;
};

// The published face of the glow button; all behaviour is in TDizCustomGlowButton.
class TDizGlowButton : public TDizCustomGlowButton {
public:
    using TDizCustomGlowButton::TDizCustomGlowButton;
};
