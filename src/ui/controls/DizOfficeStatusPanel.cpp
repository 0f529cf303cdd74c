/*
 * Holds the settings of one status bar panel and tells the bar when they change. Most writers
 * store the value and call Changed, which goes through the owning collection; SetText speaks to
 * the bar directly because new text also concerns the timer, the auto-sizing and accessibility.
 * The bar is looked up through the collection at each use, so a panel without one still stores its
 * values but repaints nothing. The reading direction follows the bar until a different one is set
 * on the panel itself.
 */
#include "ui/controls/DizOfficeStatusPanel.h"

#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/DizOfficeStatusPanels.h"
#include "ui/foundation/DizHintInfo.h"

#include "platform/canvas/CanvasText.h"
#include "platform/canvas/ImageList.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/DateTimeFormat.h"

using namespace plat;

TDizOfficeStatusPanel::TDizOfficeStatusPanel(TDizOfficeStatusPanels* Collection)
    : FCollection(Collection)
    , FTimeFormat(LongTimeFormat())
    , FDateFormat(ShortDateFormat())
    , FProgressStyle(std::make_unique<TProgressStyle>(this))
    , FOfficeHint(std::make_unique<TDizHintInfo>())
{
    // The field is written directly: SetBiDiMode would clear FParentBiDiMode and report a change
    // while the panel is still being built.
    if (TDizOfficeStatusBar* bar = StatusBar())
        FBiDiMode = bar->BiDiMode();
}

// Defined here because the header only declares TDizHintInfo, and the unique_ptr needs the
// complete type to delete it.
TDizOfficeStatusPanel::~TDizOfficeStatusPanel() = default;

void TDizOfficeStatusPanel::Assign(const TDizOfficeStatusPanel& Source)
{
    if (&Source == this)
        return;
    // Going through the writers keeps their side effects, such as repaints and auto-sizing; equal
    // values are mostly skipped by the writers themselves.
    SetText(Source.Text());
    SetWidth(Source.Width());
    SetAlignment(Source.Alignment());
    SetStyle(Source.Style());
    SetDateFormat(Source.DateFormat());
    SetTimeFormat(Source.TimeFormat());
    SetProgress(Source.Progress());
    SetOfficeHint(*Source.FOfficeHint);
    SetAppearanceStyle(Source.AppearanceStyle());
    SetAutoSize(Source.AutoSize());
    SetMinWidth(Source.MinWidth());
    SetVAlignment(Source.VAlignment());
}

int TDizOfficeStatusPanel::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

TDizOfficeStatusBar* TDizOfficeStatusPanel::StatusBar() const
{
    return FCollection ? FCollection->StatusBar() : nullptr;
}

TRect TDizOfficeStatusPanel::Rect() const
{
    TDizOfficeStatusBar* bar = StatusBar();
    // Without a bar there is no geometry, and a rectangle with all corners at -1 is returned.
    return bar ? bar->GetPanelRect(Index()) : plat::Rect(-1, -1, -1, -1);
}

void TDizOfficeStatusPanel::StepIt()
{
    // With Max at 100, a step from 99 gives 100 and further steps change nothing.
    if (FProgressStyle->Position() < FProgressStyle->Max())
        FProgressStyle->SetPosition(FProgressStyle->Position() + 1);
}

std::string TDizOfficeStatusPanel::GetDisplayName() const
{
    return FText.empty() ? std::string("TDizOfficeStatusPanel") : FText;
}

int TDizOfficeStatusPanel::ImageIndexes(int Index) const
{
    if (Index < 0 || Index >= FImageIndexes.Count())
        return -1;
    const std::string& entry = FImageIndexes[Index];
    // The numbers are kept as text and converted on each read. An entry that is not a number
    // raises an exception, so it cannot be mistaken for the -1 of an index out of range.
    const auto value = TryStrToInt(entry);
    if (!value)
        throw Exception("'" + entry + "' is not a valid integer value");
    return static_cast<int>(*value);
}

void TDizOfficeStatusPanel::SetImageIndexes(int Index, int Value)
{
    if (Index < 0)
        return;
    // Writing 7 at index 2 of an empty list first adds three entries of -1 and then replaces the
    // last, giving -1, -1, 7.
    while (FImageIndexes.Count() <= Index)
        FImageIndexes.Add("-1");
    FImageIndexes.SetString(Index, IntToStr(Value));
}

void TDizOfficeStatusPanel::ClearImageIndexes()
{
    FImageIndexes.Clear();
}

void TDizOfficeStatusPanel::ParentBiDiModeChanged()
{
    if (!FParentBiDiMode)
        return;
    if (TDizOfficeStatusBar* bar = StatusBar()) {
        SetBiDiMode(bar->BiDiMode());
        // SetBiDiMode clears this flag when the mode differs, as if the mode had been set by hand.
        // Setting it again keeps the panel following later changes of the bar.
        FParentBiDiMode = true;
    }
}

bool TDizOfficeStatusPanel::UseRightToLeftReading() const
{
    // Reading order follows any mode other than left to right, while the alignment below is
    // mirrored for bdRightToLeft alone. A mode that is neither reads right to left but keeps its
    // alignment.
    return SysLocaleMiddleEast() && FBiDiMode != TBiDiMode::bdLeftToRight;
}

bool TDizOfficeStatusPanel::UseRightToLeftAlignment() const
{
    return SysLocaleMiddleEast() && FBiDiMode == TBiDiMode::bdRightToLeft;
}

void TDizOfficeStatusPanel::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetAnimated(bool Value)
{
    FAnimated = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetAnimationImages(TCustomImageList* Value)
{
    // The panel does not own the list, so it must not delete it.
    FAnimationImages = Value;
    // The bar forgets the list when it goes away.
    if (TDizOfficeStatusBar* bar = StatusBar(); bar && Value)
        bar->FreeNotification(Value);
    Changed();
}

void TDizOfficeStatusPanel::SetAnimationDelay(int Value)
{
    if (Value >= 0)
        FAnimationDelay = Value;
}

void TDizOfficeStatusPanel::SetAppearanceStyle(TPanelAppearanceStyle Value)
{
    if (FAppearanceStyle == Value)
        return;
    FAppearanceStyle = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    // Switching on measures the panels at once; switching off just stores the flag and leaves the
    // width alone.
    if (Value)
        if (TDizOfficeStatusBar* bar = StatusBar())
            bar->AutoSizePanels();
}

void TDizOfficeStatusPanel::SetBiDiMode(TBiDiMode Value)
{
    if (FBiDiMode == Value)
        return;
    FBiDiMode = Value;
    // A mode set on the panel itself ends the following of the bar. Setting the mode it already
    // has returns above and leaves the flag unchanged.
    FParentBiDiMode = false;
    Changed();
}

void TDizOfficeStatusPanel::SetParentBiDiMode(bool Value)
{
    if (FParentBiDiMode == Value)
        return;
    FParentBiDiMode = Value;
    // Switching on takes over the bar's mode at once. Switching off keeps the current mode,
    // because the call returns when the flag is false.
    ParentBiDiModeChanged();
}

void TDizOfficeStatusPanel::SetButton(bool Value)
{
    if (FButton == Value)
        return;
    FButton = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetDateFormat(const std::string& Value)
{
    FDateFormat = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetHTMLOffsetX(int Value)
{
    FHTMLOffsetX = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetHTMLOffsetY(int Value)
{
    FHTMLOffsetY = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetImageIndex(int Value)
{
    FImageIndex = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetOfficeHint(const TDizHintInfo& Value)
{
    FOfficeHint->Assign(&Value);
}

void TDizOfficeStatusPanel::SetProgress(const TProgressStyle& Value)
{
    FProgressStyle->Assign(Value);
    Changed();
}

void TDizOfficeStatusPanel::SetStyle(TDizOfficeStatusPanelStyle Value)
{
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetText(const std::string& Value)
{
    // Writing the same text again costs no repaint, sizing or accessibility notice, which matters
    // for styles whose text is rewritten by the timer.
    if (FText == Value)
        return;
    FText = Value;
    TDizOfficeStatusBar* bar = StatusBar();
    if (!bar)
        return;
    bar->UpdateTimerNeed();
    bar->Invalidate();
    // Sizing must come after FText is stored, so that it works with the new text.
    if (FAutoSize)
        bar->AutoSizePanels();
    bar->AccessiblePartChanged(Index());
}

void TDizOfficeStatusPanel::SetTimeFormat(const std::string& Value)
{
    FTimeFormat = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetVAlignment(TVerticalPanelAlignment Value)
{
    if (FVAlignment == Value)
        return;
    FVAlignment = Value;
    Changed();
}

void TDizOfficeStatusPanel::SetWidth(int Value)
{
    if (FWidth == Value)
        return;
    FWidth = Value;
    Changed();
}

bool TDizOfficeStatusPanel::StoresText() const
{
    switch (FStyle) {
    case TDizOfficeStatusPanelStyle::psTime:
    case TDizOfficeStatusPanelStyle::psDate:
    case TDizOfficeStatusPanelStyle::psNumLock:
    case TDizOfficeStatusPanelStyle::psCapsLock:
    case TDizOfficeStatusPanelStyle::psScrollLock:
        return false;
    // A style not listed keeps its text, so a new style whose text is written by the timer must be
    // added above.
    default:
        return true;
    }
}

void TDizOfficeStatusPanel::InvalidateRect()
{
    // Repaints this panel's rectangle only, so frequent updates need not go through Changed.
    if (TDizOfficeStatusBar* bar = StatusBar())
        bar->InvalidatePanel(Index());
}

void TDizOfficeStatusPanel::Changed()
{
    // The panel passes itself, so the collection knows which item changed.
    if (FCollection)
        FCollection->Changed(this);
}
