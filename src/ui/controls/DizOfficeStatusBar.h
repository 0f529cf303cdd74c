#pragma once
// The Office-style status bar: a custom control divided into panels (formatted HTML, plain text,
// time, date, lock keys, progress gauges, images, animations) painted in the colours of a styler.
// A 100 ms timer refreshes the timed panels and makes <blink> parts of HTML panels blink; button
// panels light up under the mouse; a press on a panel fires OnPanelClick with its index (from 0);
// anchors of HTML panels are clickable; a size grip sits in the bottom-right corner.

#include "ui/controls/DizOfficeStatusBarStylers.h"
#include "ui/controls/DizOfficeStatusPanels.h"
#include "ui/controls/StatusBarGeometry.h"
#include "ui/controls/StatusBarTypes.h"
#include "ui/foundation/DizHintInfo.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/foundation/GdiplusBase.h"
#include "ui/foundation/HTMLRender.h"

#include "platform/forms/CustomControl.h"
#include "platform/forms/DateTimeFormat.h"
#include "platform/forms/GraphicControl.h"
#include "platform/forms/KeyboardState.h"
#include "platform/forms/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDizPictureContainer;
class TDizOfficeStatusBar;

using TPanelClick = std::function<void(plat::TObject* Sender, int PanelIndex)>;
using TAnchorClick = std::function<void(plat::TObject* Sender, const std::string& Anchor)>;
using TDrawPanelEvent = std::function<void(
    TDizOfficeStatusBar* StatusBar, TDizOfficeStatusPanel* Panel, const plat::TRect& Rect)>;

// Invisible carrier of the hint data of the panel under the mouse.
class TDummyHintControl : public plat::TGraphicControl {
public:
    explicit TDummyHintControl(plat::TComponent* AOwner);
    TDizHintInfo& OfficeHint() { return FOfficeHint; }
    void SetOfficeHint(const TDizHintInfo& Value) { FOfficeHint.Assign(&Value); }

private:
    TDizHintInfo FOfficeHint;
};

class TDizOfficeStatusBar : public plat::TCustomControl, public IKelTones {
public:
    // The bar's window timer: its number and the message it arrives as.
    static constexpr plat::UINT kTimerId = 111;
    static constexpr plat::UINT WM_TIMER = 0x0113;
    static constexpr int kTimerInterval = 100;

    explicit TDizOfficeStatusBar(plat::TComponent* AOwner);
    ~TDizOfficeStatusBar() override;

    TDizOfficeStatusPanels& Panels() { return *FPanels; }
    const TDizOfficeStatusPanels& Panels() const { return *FPanels; }
    // Clears the own collection and copies every panel of Value into it.
    void SetPanels(const TDizOfficeStatusPanels& Value);

    // The linked styler (null: the internal one paints).
    TCustomDizOfficeStatusBarStyler* Styler() const { return FOfficeStatusBarStyler; }
    void SetStyler(TCustomDizOfficeStatusBarStyler* Value);
    // The styler whose colours are used now.
    TCustomDizOfficeStatusBarStyler* CurrentStyler() const { return FCurrentOfficeStatusBarStyler; }
    TCustomDizOfficeStatusBarStyler* InternalStyler() const { return FInternalOfficeStatusBarStyler; }
    // Back to the internal styler's colours; Styler keeps its value.
    void RemoveStyler();

    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    bool ShowSplitter() const { return FShowSplitter; }
    void SetShowSplitter(bool Value);
    int StretchPanel() const { return FStretchPanel; }
    // Accepted from -1 to Panels().Count() - 1; other values are ignored.
    void SetStretchPanel(int Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool Value) { FAutoHint = Value; }
    bool AnchorHint() const { return FAnchorHint; }
    void SetAnchorHint(bool Value) { FAnchorHint = Value; }
    plat::TColor URLColor() const { return FURLColor; }
    void SetURLColor(plat::TColor Value) { FURLColor = Value; }
    TURLStyle URLStyle() const { return FURLStyle; }
    void SetURLStyle(TURLStyle Value) { FURLStyle = Value; }
    plat::TCustomImageList* Images() const { return FImages; }
    void SetImages(plat::TCustomImageList* Value);
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    plat::TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(plat::TCustomImageList* Value);
    TDizPictureContainer* PictureContainer() const { return FContainer; }
    void SetPictureContainer(TDizPictureContainer* Value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    // True in a right-to-left locale with BiDiMode TBiDiMode::bdRightToLeft.
    bool UseRightToLeftAlignment() const;
    // "1.6.2.1"; the packed number is GetVersionNr.
    std::string Version() const;
    static int GetVersionNr();

    TPanelClick OnPanelClick;
    TPanelClick OnPanelDblClick;
    TPanelClick OnPanelRightClick;
    TAnchorClick OnAnchorClick;
    TAnchorClick OnAnchorEnter;
    TAnchorClick OnAnchorExit;
    TDrawPanelEvent OnDrawPanel;
    plat::TNotifyEvent OnHint;

    // Geometry of the hit tests: the panel under X (-1 for none) and a panel's rectangle
    // ((-1, -1, -1, -1) outside the collection).
    int GetPanel(int X) const;
    plat::TRect GetPanelRect(int Index) const;
    // The panel widths and the bar's size as the geometry functions take them.
    TStatusBarLayout Layout() const;
    // The anchor (and its title) of HTML text under a point, laid out as it is painted.
    bool GetAnchorAt(int X, int Y, std::string& Anchor, std::string& Title);

    // A panel's rectangle repainted, or the whole bar for an index outside the collection.
    void InvalidatePanel(int Index);
    // Sets the Width of every AutoSize panel from its content.
    void AutoSizePanels();
    bool IsSizeGripVisible() const;
    virtual bool CanShowSizeGrip() const;
    // One timer tick's refresh of the time, date, lock-key, blinking and animated panels.
    virtual void UpdateTimedPanels();
    virtual bool DoHintEvent();
    // Reverses the panel order, keeping the outer panels' widths where they were.
    void FlipChildren(bool AllLevels);
    // The colour-tone interface: a flat look in the tones' colours (cleared tones end it). The
    // colours go into the current styler.
    void SetColorTones(const TColorTones& ATones) override;
    bool Metro() const { return FMetro; }

    // Where the timed panels get the time and the lock-key states (the system's by default).
    void SetClock(std::function<plat::TDateTime()> Clock) { FClock = std::move(Clock); }
    void SetKeyboardState(std::shared_ptr<plat::IKeyboardState> State) { FKeyboardState = std::move(State); }

    // The tick counter (0..10) that drives blinking and animation.
    int TimerCount() const { return FTimerCount; }
    // Runs the window timer only while a panel changes with time (a clock, a date, a lock key,
    // an animation, blinking mark-up); called when panels or their texts change.
    void UpdateTimerNeed();
    bool TimerRunning() const { return FTimer && FTimer->Enabled(); }
    int HotPanelIndex() const { return FHotPanelIndex; }
    int DownPanelIndex() const { return FDownPanelIndex; }
    TDummyHintControl& HintCarrier() { return *FDummyHintControl; }

    void WndProc(plat::TMessage& Message) override;

protected:
    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void Paint() override;
    // Paints one panel in its painted rectangle; descendants may draw panels their own way.
    virtual void DrawPanel(TDizOfficeStatusPanel* Panel, const plat::TRect& Rect);
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void Resize() override;
    // The 100 ms window timer (a test may stop it and tick by hand).
    plat::TTimer& WindowTimer() { return *FTimer; }

private:
    // Painting steps (DizOfficeStatusBarPaint.cpp). They draw on PaintCanvas: the control's
    // canvas, or an off-screen bitmap of the bar's size while a panel needs one.
    plat::TCanvas& PaintCanvas() { return FPaintCanvas ? *FPaintCanvas : *Canvas(); }
    void DrawPanelOn(TDizOfficeStatusPanel& Panel, const plat::TRect& Rect);
    void PaintSimplePanel();
    void DrawPanelBackground(TDizOfficeStatusPanel& Panel, int Index, const TStatusPanelBoxes& Boxes);
    void DrawPanelContent(
        TDizOfficeStatusPanel& Panel, const plat::TRect& Rect, plat::TRect R, plat::TAlignment A);
    void DrawHTMLPanel(TDizOfficeStatusPanel& Panel, const plat::TRect& R, plat::TAlignment A);
    void DrawProgressPanel(TDizOfficeStatusPanel& Panel, const plat::TRect& R);
    void DrawImagePanel(TDizOfficeStatusPanel& Panel, plat::TRect R, plat::TAlignment A, unsigned Flags);
    void DrawSizeGrip(const plat::TRect& Grip);
    void DrawOuterFrame();
    // Image Index of Images at (X, Y), in the disabled look unless Enabled.
    void DrawListImage(plat::TCustomImageList* List, int Index, int X, int Y, bool Enabled);

    void PanelsChanged(plat::TObject* Sender);
    void TimerTick();
    void MouseLeft();
    void HintShow(plat::THintInfo& Info);
    void ApplySystemFont();
    // The appearance that paints a panel.
    TStatusVistaBackground& AppearanceOf(const TDizOfficeStatusPanel& Panel) const;
    // The panel's content box as painting lays it out; false when nothing of it shows.
    bool PanelContentBox(int Index, plat::TRect& Content) const;
    TStatusPanelBoxOptions BoxOptions(int Index) const;
    THTMLRenderOptions HTMLOptions(bool Simple) const;
    // The hot or down panel moves to Index (-1 clears it); both panels repaint.
    void SetTrackedPanel(int& Tracked, int Index, int Y);
    plat::IKeyboardState& KeyboardState();
    // Text a measuring font: the bar's font with the panel's text style.
    void PrepareFont(const TDizOfficeStatusPanel& Panel);
    bool PanelMeasure(TDizOfficeStatusPanel& Panel, int& Width);

    TCustomDizOfficeStatusBarStyler* FInternalOfficeStatusBarStyler; // owned through the component tree
    TCustomDizOfficeStatusBarStyler* FOfficeStatusBarStyler = nullptr;
    TCustomDizOfficeStatusBarStyler* FCurrentOfficeStatusBarStyler;
    std::unique_ptr<TDizOfficeStatusPanels> FPanels;
    std::string FSimpleText;
    plat::TCursor FOldCursor = plat::crDefault;
    bool FSimplePanel = false;
    bool FSizeGrip = true;
    bool FUseSystemFont = true;
    bool FAutoHint = false;
    plat::TColor FURLColor = plat::clBlue;
    TURLStyle FURLStyle = TURLStyle::usUnderline;
    int FTimerCount = 0;
    plat::TCustomImageList* FImages = nullptr;
    int FMousePanel = -1;
    std::string FAnchor;
    bool FAnchorHint = false;
    TDizPictureContainer* FContainer = nullptr;
    int FHotPanelIndex = -1;
    int FDownPanelIndex = -1;
    TDummyHintControl* FDummyHintControl; // owned through the component tree
    plat::TCustomImageList* FDisabledImages = nullptr;
    TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
    int FStretchPanel = -1;
    bool FShowSplitter = true;
    bool FMetro = false;
    int FDTHeight = 19;
    TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;

    // What painting measured of an HTML panel's mark-up, by panel index, kept while everything the
    // measure reads stays: a blinking notice repaints ten times a second with the same layout.
    struct THTMLFit {
        std::string text, fontName;
        plat::TRect box;
        int offsetX = 0, fontHeight = 0, orientation = 0;
        std::uint8_t fontStyle = 0;
        plat::TFontPitch pitch = plat::TFontPitch::fpDefault;
        plat::TAlignment alignment = plat::TAlignment::taLeftJustify;
        const void* images = nullptr;
        const void* container = nullptr;
        int extentX = 0, extentY = 0;
        bool operator==(const THTMLFit& o) const
        {
            return text == o.text && fontName == o.fontName && box == o.box && offsetX == o.offsetX
                && fontHeight == o.fontHeight && orientation == o.orientation && fontStyle == o.fontStyle
                && pitch == o.pitch && alignment == o.alignment && images == o.images
                && container == o.container;
        }
    };
    // The measured extents of the panel's mark-up in R (measured now unless kept).
    const THTMLFit& FitHTMLPanel(
        TDizOfficeStatusPanel& Panel, const plat::TRect& R, plat::TAlignment A, THTMLRenderOptions Options);
    std::vector<THTMLFit> FHTMLFits;

    plat::TCanvas* FPaintCanvas = nullptr;
    std::unique_ptr<plat::TTimer, plat::ComponentDeleter> FTimer;
    std::function<plat::TDateTime()> FClock = plat::Now;
    std::shared_ptr<plat::IKeyboardState> FKeyboardState;
    // Expires when the bar goes; event handlers may free it.
};
