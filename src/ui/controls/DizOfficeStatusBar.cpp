/*
 * Implements a status bar control that keeps its panels' text current, hit-tests them and answers
 * the mouse. A single timer posts through WndProc to TimerTick, which refreshes clocks, lock keys,
 * blinking HTML and animations; panel changes come back through PanelsChanged, which decides
 * whether the timer is still needed and whether to repaint. Geometry is computed afresh by
 * Layout() for hit tests and content boxes, so no cached positions can go stale. Colours come from
 * the current styler, either a linked one or the internal one the bar falls back to. Event
 * handlers may free the bar, so code that goes on after them checks an alive token first.
 */
#include "ui/controls/DizOfficeStatusBar.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizPictureContainer.h"
#include "ui/foundation/HTMLMarkup.h"
#include "ui/support/RibbonForm.h"

#include "platform/canvas/CanvasText.h"
#include "platform/canvas/ImageList.h"
#include "platform/canvas/ShellOpen.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Form.h"
#include "platform/forms/LayoutDirection.h"
#include "platform/forms/WindowResize.h"

#include <algorithm>

using namespace plat;

namespace {

// One byte per part, which Version() unpacks by shifting, so no part may exceed 255.
constexpr int kVersionNr = (1 << 24) | (6 << 16) | (2 << 8) | 1; // 1.6.2.1

// The text a lock-key panel shows while its key is on.
const char* LockText(TDizOfficeStatusPanelStyle style)
{
    // Any style other than the first two falls through to Scroll Lock, so callers must pass only
    // the three lock-key styles.
    switch (style) {
    case TDizOfficeStatusPanelStyle::psNumLock:
        return "NUM";
    case TDizOfficeStatusPanelStyle::psCapsLock:
        return "CAP";
    default:
        return "SCRL";
    }
}

TLockKey LockKey(TDizOfficeStatusPanelStyle style)
{
    switch (style) {
    case TDizOfficeStatusPanelStyle::psNumLock:
        return TLockKey::lkNumLock;
    case TDizOfficeStatusPanelStyle::psCapsLock:
        return TLockKey::lkCapsLock;
    default:
        return TLockKey::lkScrollLock;
    }
}

bool HasBlink(const std::string& text)
{
    // Looks for the opening of the tag without its closing bracket, so a tag written in any letter
    // case or with attributes still counts.
    return UpperCase(text).find("<BLINK") != std::string::npos;
}

// Anchors that the bar hands to the desktop: web and mail addresses only.
bool IsShellAnchor(const std::string& anchor)
{
    const std::string a = LowerCase(Trim(anchor));
    for (const char* scheme : { "http://", "https://", "ftp://", "mailto:" })
        if (a.rfind(scheme, 0) == 0)
            return true;
    return false;
}

} // namespace

TDummyHintControl::TDummyHintControl(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    // Never drawn: the control exists only so that HintShow can name it as the hint's source and
    // hang a panel's office hint on it.
    SetVisible(false);
}

namespace {

// A panel's words as a screen reader should say them: mark-up, entities and accelerator marks gone.
std::string SpokenPanelText(const TDizOfficeStatusPanel& Panel)
{
    // Only HTML panels carry mark-up; the text of other styles is passed on unchanged.
    if (Panel.Style() != TDizOfficeStatusPanelStyle::psHTML)
        return Panel.Text();
    // Tags and entities go before the accelerator pass, so an ampersand that came from an entity
    // is treated like a typed one.
    const std::string plain = ReplaceRunEntities(HTMLToPlainText(Panel.Text()));
    std::string spoken;
    for (size_t i = 0; i < plain.size(); ++i) {
        // "A&&B &C" becomes "A&B C". A lone '&' at the very end has nothing to underline and is
        // kept.
        if (plain[i] == '&' && i + 1 < plain.size())
            ++i; // "&&" is one '&'; a single one only underlines the next character
        spoken += plain[i];
    }
    return spoken;
}

} // namespace

TDizOfficeStatusBar::TDizOfficeStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner)
    , FInternalOfficeStatusBarStyler(new TCustomDizOfficeStatusBarStyler(this))
    , FCurrentOfficeStatusBarStyler(FInternalOfficeStatusBarStyler)
    , FPanels(std::make_unique<TDizOfficeStatusPanels>(this))
    , FDummyHintControl(new TDummyHintControl(this))
{
    FInternalOfficeStatusBarStyler->SetName("InternalStyler");
    FInternalOfficeStatusBarStyler->AddStatusBar(this);
    // Set after construction of the collection; from here on each panel change reaches
    // PanelsChanged.
    FPanels->OnChange = [this](TObject* Sender) { PanelsChanged(Sender); };
    SetColor(clBtnFace);
    SetHeight(19);
    SetAlign(TAlign::alBottom);
    SetParentFont(false);
    SetDoubleClicks(true);

    // The timer has no owner and is held by FTimer alone, which lets the destructor stop it before
    // anything else goes. Ticks are sent as WM_TIMER through WndProc, so a message sent by hand
    // takes the same path as a real tick.
    FTimer.reset(new TTimer(nullptr));
    FTimer->SetInterval(kTimerInterval);
    FTimer->SetOnTimer([this](TObject*) { Perform(WM_TIMER, kTimerId, 0); });
    // With no panels yet this leaves the timer disabled; PanelsChanged turns it on when a panel
    // needs it.
    UpdateTimerNeed();
    // What the panels say (a link's state, a failed save) reaches a screen reader too.
    SetAccessibleStatusParts([this] {
        // Built anew on each request, so the parts match the current text. In simple mode the
        // panels are hidden and the single text stands for the whole client area.
        std::vector<TAccessiblePart> parts;
        if (FSimplePanel) {
            parts.push_back({ FSimpleText, ClientRect() });
            return parts;
        }
        for (int i = 0; i < FPanels->Count(); ++i)
            parts.push_back({ SpokenPanelText(*FPanels->Items(i)), FPanels->Items(i)->Rect() });
        return parts;
    });
}

TDizOfficeStatusBar::~TDizOfficeStatusBar()
{
    // Must come first: with the destroying state set, SetStyler(nullptr) neither falls back to the
    // internal styler nor invalidates, and Notification leaves the panels alone.
    MarkDestroying();
    // Ends the ticks before the panels they would update are released.
    FTimer.reset();
    // Leave the linked styler first: its repaints must not reach panels that are going.
    try {
        // An exception must not leave a destructor, so a failure while unlinking is swallowed and
        // teardown goes on.
        SetStyler(nullptr);
    } catch (...) {
    }
    FCurrentOfficeStatusBarStyler = nullptr;
    FPanels.reset();
}

void TDizOfficeStatusBar::SetPanels(const TDizOfficeStatusPanels& Value)
{
    FPanels->Assign(Value);
}

void TDizOfficeStatusBar::SetStyler(TCustomDizOfficeStatusBarStyler* Value)
{
    // A null value is let through even when no styler is linked, because the branch below then
    // restores the internal styler.
    if (Value && Value == FOfficeStatusBarStyler)
        return;
    // The old styler has to forget this bar before the pointer is replaced, or it would go on
    // notifying a bar that no longer uses it.
    if (FOfficeStatusBarStyler && FOfficeStatusBarStyler != FInternalOfficeStatusBarStyler) {
        FOfficeStatusBarStyler->RemoveStatusBar(this);
        RemoveFreeNotification(FOfficeStatusBarStyler);
    }
    FOfficeStatusBarStyler = Value;
    if (Value) {
        FCurrentOfficeStatusBarStyler = Value;
        Value->AddStatusBar(this);
        // Asks to be told when the styler is freed; Notification then drops the pointer and
        // returns to the internal styler.
        FreeNotification(Value);
    } else {
        FCurrentOfficeStatusBarStyler
            = ComponentState().csDestroying ? nullptr : FInternalOfficeStatusBarStyler;
    }
    if (!ComponentState().csDestroying)
        Invalidate();
}

void TDizOfficeStatusBar::RemoveStyler()
{
    FCurrentOfficeStatusBarStyler = FInternalOfficeStatusBarStyler;
    FInternalOfficeStatusBarStyler->AddStatusBar(this);
    Invalidate();
}

void TDizOfficeStatusBar::SetColorTones(const TColorTones& ATones)
{
    const TColorTone& bg = ATones.Background;
    // The flat look is on as soon as one of the three background tones is a real colour; only
    // three clNone values turn it off.
    FMetro = !(bg.BrushColor == clNone && bg.BorderColor == clNone && bg.TextColor == clNone);
    // The tones are written into the styler object itself, so a linked styler is changed, not just
    // this bar's view of it.
    TCustomDizOfficeStatusBarStyler& s = *FCurrentOfficeStatusBarStyler;
    s.SetBorderColor(bg.BorderColor);
    for (TStatusVistaBackground* a : { &s.PanelAppearanceLight(), &s.PanelAppearanceDark() }) {
        // The light appearance takes the background tone and the dark one the foreground tone;
        // hover and selected tones are the same for both.
        const TColorTone& fill = a == &s.PanelAppearanceLight() ? ATones.Background : ATones.Foreground;
        a->SetBorderColor(clNone);
        a->SetColor(fill.BrushColor);
        // All four gradient stops get one colour, which makes the fill flat. The hot and down
        // states below do the same.
        a->SetColorTo(fill.BrushColor);
        a->SetColorMirror(fill.BrushColor);
        a->SetColorMirrorTo(fill.BrushColor);
        a->SetTextColor(fill.TextColor);
        a->SetTextColorHot(ATones.Hover.TextColor);
        a->SetTextColorDown(ATones.Selected.TextColor);
        a->SetColorHot(ATones.Hover.BrushColor);
        a->SetColorHotTo(ATones.Hover.BrushColor);
        a->SetColorMirrorHot(ATones.Hover.BrushColor);
        a->SetColorMirrorHotTo(ATones.Hover.BrushColor);
        a->SetBorderColorHot(ATones.Hover.BorderColor);
        a->SetColorDown(ATones.Selected.BrushColor);
        a->SetColorDownTo(ATones.Selected.BrushColor);
        a->SetColorMirrorDown(ATones.Selected.BrushColor);
        a->SetColorMirrorDownTo(ATones.Selected.BrushColor);
        a->SetBorderColorDown(ATones.Selected.BorderColor);
    }
    // The flat look may change even when no colour does.
    Invalidate();
}

void TDizOfficeStatusBar::SetSimplePanel(bool Value)
{
    if (FSimplePanel == Value)
        return;
    FSimplePanel = Value;
    Invalidate();
}

void TDizOfficeStatusBar::SetSimpleText(const std::string& Value)
{
    if (FSimpleText == Value)
        return;
    FSimpleText = Value;
    Invalidate();
}

void TDizOfficeStatusBar::SetSizeGrip(bool Value)
{
    if (FSizeGrip == Value)
        return;
    FSizeGrip = Value;
    Invalidate();
}

void TDizOfficeStatusBar::SetShowSplitter(bool Value)
{
    if (FShowSplitter == Value)
        return;
    FShowSplitter = Value;
    Invalidate();
}

void TDizOfficeStatusBar::SetStretchPanel(int Value)
{
    // -1 is accepted besides the valid indexes: with three panels, -1 to 2 pass and anything else
    // is ignored without an error. The panels must therefore exist before an index is set.
    if (Value < -1 || Value >= FPanels->Count())
        return;
    FStretchPanel = Value;
    Invalidate();
}

void TDizOfficeStatusBar::SetUseSystemFont(bool Value)
{
    if (FUseSystemFont == Value)
        return;
    FUseSystemFont = Value;
    if (Value) {
        SetParentFont(false);
        // Turning the property off does not bring an earlier font back; the last one applied
        // stays.
        ApplySystemFont();
    }
}

void TDizOfficeStatusBar::SetImages(TCustomImageList* Value)
{
    // The bar does not own the list. It swaps its free notification from the old list to the new
    // one, so that Notification can clear the pointer if the list is freed first.
    if (FImages)
        RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value)
        FreeNotification(Value);
    Invalidate();
}

void TDizOfficeStatusBar::SetAntiAlias(TAntiAlias Value)
{
    FAntiAlias = Value;
    Invalidate();
}

void TDizOfficeStatusBar::SetDisabledImages(TCustomImageList* Value)
{
    if (FDisabledImages)
        RemoveFreeNotification(FDisabledImages);
    FDisabledImages = Value;
    if (Value)
        FreeNotification(Value);
    Invalidate();
}

void TDizOfficeStatusBar::SetPictureContainer(TDizPictureContainer* Value)
{
    if (FContainer)
        RemoveFreeNotification(FContainer);
    FContainer = Value;
    if (Value)
        FreeNotification(Value);
}

void TDizOfficeStatusBar::SetBiDiMode(TBiDiMode Value)
{
    if (FBiDiMode == Value)
        return;
    FBiDiMode = Value;
    for (int i = 0; i < FPanels->Count(); ++i)
        FPanels->Items(i)->ParentBiDiModeChanged();
    Invalidate();
}

bool TDizOfficeStatusBar::UseRightToLeftAlignment() const
{
    // Both conditions are needed: on a system without a Middle East locale the right-to-left mode
    // alone does not change the alignment.
    return SysLocaleMiddleEast() && FBiDiMode == TBiDiMode::bdRightToLeft;
}

std::string TDizOfficeStatusBar::Version() const
{
    const int v = GetVersionNr();
    return IntToStr((v >> 24) & 0xFF) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF)
        + "." + IntToStr(v & 0xFF);
}

int TDizOfficeStatusBar::GetVersionNr()
{
    return kVersionNr;
}

TStatusBarLayout TDizOfficeStatusBar::Layout() const
{
    TStatusBarLayout layout;
    layout.Widths.reserve(static_cast<size_t>(FPanels->Count()));
    // These are the panels' set widths; the stretch index and the client width go along so that
    // the layout can work out the widths shown.
    for (int i = 0; i < FPanels->Count(); ++i)
        layout.Widths.push_back(FPanels->Items(i)->Width());
    layout.StretchPanel = FStretchPanel;
    layout.Width = ClientWidth();
    layout.Height = ClientHeight();
    layout.Mirrored = plat::MirroredLayout(*this);
    return layout;
}

int TDizOfficeStatusBar::GetPanel(int X) const
{
    return Layout().PanelAt(X);
}

TRect TDizOfficeStatusBar::GetPanelRect(int Index) const
{
    return Layout().PanelRect(Index);
}

void TDizOfficeStatusBar::InvalidatePanel(int Index)
{
    // Repaints are whole-bar here: the host coalesces them into one paint anyway.
    Invalidate();
    (void)Index;
}

void TDizOfficeStatusBar::UpdateTimerNeed()
{
    // Either may be missing while the bar is being built or torn down.
    if (!FTimer || !FPanels)
        return;
    using S = TDizOfficeStatusPanelStyle;
    // One panel that needs ticks is enough, so the loop stops at the first. HTML counts only if it
    // blinks, an animation only if it has an image list.
    bool timed = false;
    for (int i = 0; i < FPanels->Count() && !timed; ++i) {
        const TDizOfficeStatusPanel& panel = *FPanels->Items(i);
        switch (panel.Style()) {
        case S::psHTML:
            timed = HasBlink(panel.Text());
            break;
        case S::psTime:
        case S::psDate:
        case S::psNumLock:
        case S::psCapsLock:
        case S::psScrollLock:
            timed = true;
            break;
        case S::psAnimation:
            timed = panel.AnimationImages() != nullptr;
            break;
        default:
            break;
        }
    }
    FTimer->SetEnabled(timed);
}

void TDizOfficeStatusBar::PanelsChanged(TObject*)
{
    // Runs even inside a BeginUpdate block, while the repaint waits until the update count is back
    // to zero.
    UpdateTimerNeed();
    if (FPanels && FPanels->UpdateCount() == 0)
        Invalidate();
}

bool TDizOfficeStatusBar::CanShowSizeGrip() const
{
    auto* form = dynamic_cast<TForm*>(Parent());
    if (!form)
        return false;
    const TFormBorderStyle style = form->BorderStyle();
    if (style == TFormBorderStyle::bsSizeable || style == TFormBorderStyle::bsSizeToolWin)
        return true;
    // A ribbon pager draws the form's frame itself, so a form of any border style may be sized.
    for (int i = 0; i < form->ControlCount(); ++i)
        if (IsRibbonPager(form->Controls(i)))
            return true;
    return false;
}

bool TDizOfficeStatusBar::IsSizeGripVisible() const
{
    // The grip needs the property, a form that can be sized and a window that is not maximized.
    if (!FSizeGrip || !CanShowSizeGrip())
        return false;
    auto* form = dynamic_cast<TForm*>(Parent());
    return !form || form->WindowState() != TWindowState::wsMaximized;
}

TStatusVistaBackground& TDizOfficeStatusBar::AppearanceOf(const TDizOfficeStatusPanel& Panel) const
{
    // Needs a current styler, so it must not be called once the destructor has cleared that
    // pointer.
    return Panel.AppearanceStyle() == TPanelAppearanceStyle::psDark
        ? FCurrentOfficeStatusBarStyler->PanelAppearanceDark()
        : FCurrentOfficeStatusBarStyler->PanelAppearanceLight();
}

TStatusPanelBoxOptions TDizOfficeStatusBar::BoxOptions(int Index) const
{
    TStatusPanelBoxOptions o;
    // Only a linked styler can ask for a border; a border colour on the internal one has no effect
    // here.
    o.StylerBorder = FOfficeStatusBarStyler && FOfficeStatusBarStyler->BorderColor() != clNone;
    o.Metro = FMetro;
    o.ShowSplitter = FShowSplitter;
    // The leftmost panel has no splitter. The grip sits over the last panel: in the bar's right
    // corner, in its left one when the bar is laid out right to left.
    const bool mirrored = plat::MirroredLayout(*this);
    const int last = FPanels->Count() - 1;
    // With three panels the leftmost has index 0, or index 2 when mirrored. The grip stays with
    // index 2 either way and only changes its side.
    o.FirstPanel = Index == (mirrored ? last : 0);
    o.GripOnThisPanel = IsSizeGripVisible() && Index == last;
    o.GripAtLeft = mirrored;
    return o;
}

bool TDizOfficeStatusBar::PanelContentBox(int Index, TRect& Content) const
{
    const TRect paint = Layout().PaintRect(Index);
    // A panel with no visible area gives false, as does one whose frame and splitter leave no
    // room. Callers must not use Content then.
    if (paint.IsEmpty())
        return false;
    Content = StatusPanelBoxes(paint, BoxOptions(Index)).Content;
    return !Content.IsEmpty();
}

THTMLRenderOptions TDizOfficeStatusBar::HTMLOptions(bool Simple) const
{
    THTMLRenderOptions o;
    o.Images = FImages;
    o.FocusIndex = -1;
    o.HotLink = -1;
    o.ShadowOffset = 1;
    // The counter runs from 0 to 10, so blink text spends six ticks (0 to 5) in one phase and five
    // (6 to 10) in the other.
    o.BlinkPhase = FTimerCount > 5;
    o.SkipBlinkText = true; // the off phase leaves the panel's own background under blink text
    o.HotOnly = FURLStyle == TURLStyle::usNone;
    o.WrapWords = !Simple;
    o.URLColor = FURLColor;
    o.HoverColor = clNone;
    o.HoverFontColor = clNone;
    o.ShadowColor = clGray;
    o.Container = FContainer;
    o.LineSpacing = 0;
    // Panels are always rendered left to right; their reading direction is applied through the
    // alignment chosen in GetAnchorAt. Simple text has no panel alignment and takes the bar's own
    // mode.
    o.BiDiMode = Simple ? FBiDiMode : TBiDiMode::bdLeftToRight;
    o.HighlightColor = clHighlight;
    o.HighlightTextColor = clHighlightText;
    return o;
}

bool TDizOfficeStatusBar::GetAnchorAt(int X, int Y, std::string& Anchor, std::string& Title)
{
    Anchor.clear();
    Title.clear();
    TRect r;
    std::string text;
    THTMLRenderOptions o;
    if (FSimplePanel) {
        r = Rect(1, 1, ClientWidth() - 1, ClientHeight() - 1);
        text = FSimpleText;
        o = HTMLOptions(true);
    } else {
        // The panel whose painted text lies under the point, laid out as DrawPanel lays it out.
        const TStatusBarLayout layout = Layout();
        int index = -1;
        for (int i = 0; i < FPanels->Count() && index < 0; ++i) {
            const TRect p = layout.PaintRect(i);
            // The right edge is excluded, so the pixel where two panels meet belongs to one of
            // them only.
            if (p.Left <= X && X < p.Right)
                index = i;
        }
        TRect content;
        if (index < 0 || !PanelContentBox(index, content))
            return false;
        TDizOfficeStatusPanel& panel = *FPanels->Items(index);
        if (panel.Style() != TDizOfficeStatusPanelStyle::psHTML)
            return false;
        text = panel.Text();
        o = HTMLOptions(false);
        // Has to precede the measuring pass, because the text's extent depends on the font.
        PrepareFont(panel);
        const TAlignment a = UseRightToLeftAlignment() ? TAlignment::taRightJustify : panel.Alignment();
        THTMLRenderResult size;
        // First of two passes: this one finds the text's size, from which the aligned rectangle is
        // derived. The second pass below looks for a link at the point inside that rectangle.
        o.MeasureOnly = true;
        TRect measure = content;
        measure.Left += panel.HTMLOffsetX();
        RenderHTML(*Canvas(), text, measure, o, size);
        r = StatusHTMLTextRect(
            content, panel.HTMLOffsetX(), a, panel.VAlignment(), size.ExtentX, size.ExtentY);
    }
    // Nothing is painted in the hit pass either; simple text skips the first pass, so the flag is
    // set here for both.
    o.MeasureOnly = true;
    o.HitX = X;
    o.HitY = Y;
    THTMLRenderResult hit;
    if (!RenderHTML(*Canvas(), text, r, o, hit))
        return false;
    Anchor = hit.HitReference;
    Title = hit.HitTitle;
    return true;
}

void TDizOfficeStatusBar::PrepareFont(const TDizOfficeStatusPanel& Panel)
{
    TFont* font = PaintCanvas().Font();
    font->Assign(*Font());
    // The typeface and size are the bar's, but the style is replaced by the one of the panel's
    // appearance.
    font->SetStyle(AppearanceOf(Panel).TextStyle());
}

bool TDizOfficeStatusBar::PanelMeasure(TDizOfficeStatusPanel& Panel, int& Width)
{
    using S = TDizOfficeStatusPanelStyle;
    std::string text;
    int imageWidth = 0;
    switch (Panel.Style()) {
    case S::psText:
    case S::psTime:
    case S::psDate:
        text = Panel.Text();
        break;
    case S::psNumLock:
    case S::psCapsLock:
    case S::psScrollLock:
        // Measures the key's word even while the key is off and the panel blank, so the width does
        // not jump when the key is pressed.
        text = LockText(Panel.Style());
        break;
    case S::psImage:
        text = Panel.Text();
        if (FImages && Panel.ImageIndex() >= 0)
            imageWidth = FImages->Width();
        break;
    default:
        return false;
    }
    // False leaves Width untouched, and the panel keeps its present width. An image panel without
    // text ends here too.
    if (text.empty())
        return false;
    TRect calc;
    DrawPanelText(*Canvas(), Panel.Alignment(), DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER,
        Rect(0, 0, 1000, 100), text, Canvas()->Font(), Enabled(), false, FAntiAlias, true, false, calc);
    // Tests the property and not whether the grip shows, so the width does not depend on the
    // window being maximized.
    const bool lastWithGrip = FSizeGrip && Panel.Index() == FPanels->Count() - 1;
    Width = StatusAutoTextWidth(calc.Right - calc.Left, imageWidth, Panel.MinWidth(), lastWithGrip);
    return true;
}

void TDizOfficeStatusBar::AutoSizePanels()
{
    for (int i = 0; i < FPanels->Count(); ++i) {
        TDizOfficeStatusPanel& panel = *FPanels->Items(i);
        if (!panel.AutoSize())
            continue;
        // Set again for each panel, so that no measurement starts from a font left by the one
        // before.
        Canvas()->Font()->Assign(*Font());
        if (panel.Style() == TDizOfficeStatusPanelStyle::psHTML) {
            THTMLRenderOptions o = HTMLOptions(false);
            o.MeasureOnly = true;
            THTMLRenderResult size;
            RenderHTML(*Canvas(), panel.Text(), Rect(0, 0, 1000, 100), o, size);
            panel.SetWidth(StatusAutoHTMLWidth(size.ExtentX, panel.MinWidth()));
            continue;
        }
        int width;
        if (PanelMeasure(panel, width))
            panel.SetWidth(width);
    }
}

IKeyboardState& TDizOfficeStatusBar::KeyboardState()
{
    // Fetched on first use and kept for later ticks.
    if (!FKeyboardState)
        FKeyboardState = SystemKeyboardState();
    return *FKeyboardState;
}

void TDizOfficeStatusBar::UpdateTimedPanels()
{
    if (ComponentState().csDestroying)
        return;
    using S = TDizOfficeStatusPanelStyle;
    for (int i = 0; i < FPanels->Count(); ++i) {
        TDizOfficeStatusPanel& panel = *FPanels->Items(i);
        switch (panel.Style()) {
        case S::psHTML:
            // At counts 5 and 10 the tick is about to move the counter to 6 or 0, where the blink
            // phase flips, so only these two need a repaint.
            if ((FTimerCount == 5 || FTimerCount == 10) && HasBlink(panel.Text())) {
                const std::string text = panel.Text();
                // The final text is the same as before, so it is emptied and put back to make a
                // real change. The copy has to be taken before the emptying.
                panel.SetText("");
                panel.SetText(text);
            }
            break;
        case S::psTime:
            panel.SetText(FormatDateTime(panel.TimeFormat(), FClock()));
            break;
        case S::psDate:
            panel.SetText(FormatDateTime(panel.DateFormat(), FClock()));
            break;
        case S::psNumLock:
        case S::psCapsLock:
        case S::psScrollLock:
            panel.SetText(KeyboardState().IsToggled(LockKey(panel.Style())) ? LockText(panel.Style()) : "");
            break;
        case S::psAnimation: {
            TCustomImageList* frames = panel.AnimationImages();
            // A delay of 2 steps at counts 0, 3, 6 and 9, a delay of 0 on every tick. From a delay
            // of 10 upwards only count 0 matches, once per eleven ticks.
            if (!frames || FTimerCount % (panel.AnimationDelay() + 1) != 0)
                break;
            const int next = panel.AnimIndex() + 1;
            // Wraps after the last frame: with four frames, index 3 is followed by 0.
            panel.SetAnimIndex(next >= frames->Count() ? 0 : next);
            const std::string text = panel.Text();
            // The text may well be empty here, and emptying it again would change nothing, so a
            // placeholder is used to force the change.
            panel.SetText("*");
            panel.SetText(text);
            break;
        }
        default:
            break;
        }
    }
}

void TDizOfficeStatusBar::TimerTick()
{
    // The panels see the count before it advances; the blink test at 5 and 10 relies on this
    // order.
    UpdateTimedPanels();
    if (++FTimerCount > 10)
        FTimerCount = 0;
}

void TDizOfficeStatusBar::Loaded()
{
    TCustomControl::Loaded();
    // Records the loaded height before it may be made odd below: a bar loaded at 24 becomes 25.
    FDTHeight = Height();
    // MouseMove compares with this cursor, so that a bar designed with the hand cursor keeps it
    // when the mouse leaves a link.
    FOldCursor = Cursor();
    // The bar's height is always odd after loading.
    if (Height() % 2 == 0)
        SetHeight(Height() + 1);
    // The order matters: clocks need their text and the font must be final before AutoSizePanels
    // measures either.
    UpdateTimedPanels();
    ApplySystemFont();
    AutoSizePanels();
}

void TDizOfficeStatusBar::ApplySystemFont()
{
    // Does nothing while properties are still being read; Loaded calls it again afterwards.
    if (ComponentState().csLoading || !FUseSystemFont)
        return;
    // The desktop's status-bar (hint) font: 9 points of "Segoe UI", 8 of "Tahoma" before it.
    const std::string name = GetDefaultFontName();
    Font()->SetName(name);
    Font()->SetSize(name == "Segoe UI" ? 9 : 8);
}

void TDizOfficeStatusBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    if (AComponent == static_cast<TComponent*>(FContainer))
        FContainer = nullptr;
    // The destructor marks the bar before it releases the panels, so the loop at the end must not
    // be reached from there.
    if (ComponentState().csDestroying)
        return;
    if (AComponent == static_cast<TComponent*>(FImages))
        FImages = nullptr;
    if (AComponent == static_cast<TComponent*>(FDisabledImages))
        FDisabledImages = nullptr;
    if (FOfficeStatusBarStyler && AComponent == static_cast<TComponent*>(FOfficeStatusBarStyler)) {
        // The styler is going away by itself, so it is only forgotten here, without asking it to
        // remove the bar.
        FOfficeStatusBarStyler = nullptr;
        FCurrentOfficeStatusBarStyler = FInternalOfficeStatusBarStyler;
        Invalidate();
    }
    for (int i = 0; i < FPanels->Count(); ++i) {
        TDizOfficeStatusPanel& panel = *FPanels->Items(i);
        if (panel.AnimationImages() && AComponent == static_cast<TComponent*>(panel.AnimationImages()))
            panel.SetAnimationImages(nullptr);
    }
}

void TDizOfficeStatusBar::SetTrackedPanel(int& Tracked, int Index, int Y)
{
    // Serves both the hot and the pressed panel, whichever index is passed by reference. A
    // negative index means no panel: the old one is released and repainted.
    if (Index < 0) {
        if (Tracked >= 0) {
            const int old = Tracked;
            Tracked = -1;
            InvalidatePanel(old);
        }
        return;
    }
    if (Index == Tracked)
        return;
    if (Tracked >= 0) {
        const int old = Tracked;
        Tracked = -1;
        InvalidatePanel(old);
    }
    // Only button panels are tracked. Moving from button panel 1 to plain panel 2 therefore
    // repaints 1 and leaves the index at -1.
    if (FPanels->Items(Index)->Button() && Y > 0 && Y < Height()) {
        Tracked = Index;
        InvalidatePanel(Index);
    }
}

void TDizOfficeStatusBar::MouseMove(TShiftState Shift, int X, int Y)
{
    std::string anchor, title;
    const bool onAnchor = GetAnchorAt(X, Y, anchor, title);
    const int i = GetPanel(X);
    if (i != FMousePanel)
        FMousePanel = i;
    SetTrackedPanel(FHotPanelIndex, i, Y);
    const plat::TAliveToken alive = AliveToken();
    // A default cursor means the mouse was off any link; a different anchor means it went straight
    // from one link to another. In that second case OnAnchorEnter fires again with no OnAnchorExit
    // between.
    if (onAnchor && (Cursor() == crDefault || anchor != FAnchor)) {
        FAnchor = anchor;
        SetCursor(crHandPoint);
        if (OnAnchorEnter)
            OnAnchorEnter(this, anchor);
    } else if (!onAnchor && Cursor() == crHandPoint && FOldCursor != crHandPoint) {
        SetCursor(crDefault);
        if (OnAnchorExit)
            OnAnchorExit(this, "");
    }
    // The enter and exit handlers may have freed the bar.
    if (!alive)
        return;
    TCustomControl::MouseMove(Shift, X, Y);
}

void TDizOfficeStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press on the grip belongs to the window frame: it resizes the form, nothing else.
    if (Button == TMouseButton::mbLeft && IsSizeGripVisible()
        && StatusSizeGripHit(ClientWidth(), ClientHeight(), X, Y, plat::MirroredLayout(*this))
        && StartSizeGripDrag(this))
        return;
    const plat::TAliveToken alive = AliveToken();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!alive)
        return;
    const int i = GetPanel(X);
    SetTrackedPanel(FDownPanelIndex, i, Y);
    // Copies: a handler may free the bar, and with it the event it runs from.
    if (Button == TMouseButton::mbLeft && OnPanelClick) {
        const auto handler = OnPanelClick;
        handler(this, i);
    } else if (Button == TMouseButton::mbRight && OnPanelRightClick) {
        const auto handler = OnPanelRightClick;
        handler(this, i);
    }
    // Links answer the left button only. The anchor is looked up after the click handler, so text
    // which that handler changed is what counts.
    if (!alive || Button != TMouseButton::mbLeft)
        return;
    std::string anchor, title;
    if (!GetAnchorAt(X, Y, anchor, title))
        return;
    // Web and mail addresses go straight to the desktop and do not raise OnAnchorClick; every
    // other anchor is left to that event.
    if (IsShellAnchor(anchor))
        ShellExecuteOpen(anchor);
    else if (OnAnchorClick) {
        const auto handler = OnAnchorClick;
        handler(this, anchor);
    }
}

void TDizOfficeStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const plat::TAliveToken alive = AliveToken();
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!alive)
        return;
    // Any button released, at any position, ends the pressed state.
    SetTrackedPanel(FDownPanelIndex, -1, Y);
}

void TDizOfficeStatusBar::MouseLeft()
{
    SetTrackedPanel(FDownPanelIndex, -1, 0);
    SetTrackedPanel(FHotPanelIndex, -1, 0);
    FMousePanel = -1;
}

void TDizOfficeStatusBar::Resize()
{
    TCustomControl::Resize();
    Invalidate();
}

bool TDizOfficeStatusBar::DoHintEvent()
{
    if (!OnHint)
        return false;
    OnHint(this);
    return true;
}

void TDizOfficeStatusBar::HintShow(THintInfo& Info)
{
    const int i = GetPanel(Info.CursorPos.X);
    if (i < 0 || i >= FPanels->Count())
        return;
    TDizOfficeStatusPanel& panel = *FPanels->Items(i);
    std::string anchor, title;
    const bool html = panel.Style() == TDizOfficeStatusPanelStyle::psHTML;
    // The style is tested first, so a link search with its two rendering passes is made only for
    // HTML panels.
    if (html && FAnchorHint && GetAnchorAt(Info.CursorPos.X, Info.CursorPos.Y, anchor, title)) {
        FDummyHintControl->SetOfficeHint(panel.OfficeHint());
        FDummyHintControl->OfficeHint().SetTitle("");
        // A link without a title shows its target instead.
        const std::string text = title.empty() ? anchor : title;
        TStringList notes;
        notes.Add(text);
        FDummyHintControl->OfficeHint().SetNotes(notes);
        Info.HintStr = text;
        Info.CursorPos = Point(Info.CursorPos.X + 10, Info.CursorPos.Y - 10);
    } else {
        FDummyHintControl->SetOfficeHint(panel.OfficeHint());
    }
    FDummyHintControl->ShowHint = true;
    Info.HintControl = FDummyHintControl;
}

void TDizOfficeStatusBar::FlipChildren(bool AllLevels)
{
    const int count = FPanels->Count();
    if (FSimplePanel || count == 0)
        return;
    const int firstWidth = FPanels->Items(0)->Width();
    int othersWidth = 0;
    for (int i = 0; i < count - 1; ++i)
        othersWidth += FPanels->Items(i)->Width();
    // The width the last panel has on screen when it fills the rest of the bar: set widths of 50,
    // 80 and 20 in a client width of 300 give 300 - 130 = 170.
    const int lastShown = ClientWidth() - othersWidth;

    TDizOfficeStatusPanels copy(nullptr);
    // Assigning within the collection would overwrite panels that are still to be read, so the
    // reversal reads from a copy.
    copy.Assign(*FPanels);
    FPanels->BeginUpdate();
    for (int i = 0; i < count; ++i)
        FPanels->Items(i)->Assign(*copy.Items(count - 1 - i));
    if (count >= 2) {
        // Continuing the example, the reversed widths 20, 80 and 50 become 170, 80 and 50, so the
        // bar looks mirrored and is still filled.
        FPanels->Items(count - 1)->SetWidth(firstWidth);
        FPanels->Items(0)->SetWidth(lastShown);
    }
    FPanels->EndUpdate();
    (void)AllLevels;
}

void TDizOfficeStatusBar::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_TIMER:
        // Timer messages with another id are swallowed without an effect.
        if (Message.WParam == kTimerId)
            TimerTick();
        return;
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids a flash before the bar paints itself.
        Message.Result = 1;
        return;
    case CM_HINTSHOW:
        // The inherited handling comes first, so that HintShow has the last word on the hint's
        // text, position and control.
        TCustomControl::WndProc(Message);
        if (Message.WParam == 0 && Message.LParam)
            HintShow(*reinterpret_cast<THintInfo*>(Message.LParam));
        Message.Result = 0;
        return;
    default:
        break;
    }
    // The inherited call runs mouse handlers that may free the bar, so nothing below may touch it
    // before the check.
    const plat::TAliveToken alive = AliveToken();
    TCustomControl::WndProc(Message);
    if (!alive)
        return;
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
        // The x position sits in the low word and is read as signed, so a point left of the bar
        // stays negative instead of becoming a large number.
        if (OnPanelDblClick)
            OnPanelDblClick(this, GetPanel(LoWordSigned(Message.LParam)));
        break;
    case CM_MOUSELEAVE:
        MouseLeft();
        break;
    case CM_COLORCHANGED:
    case CM_SYSCOLORCHANGE:
        Invalidate();
        break;
    default:
        break;
    }
}
