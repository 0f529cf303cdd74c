/*
 * Draws a three-by-three grid of blocks in which one active block circles the rim to show that
 * work is going on. Each timer tick runs AdvanceBlock, which moves the active position and
 * invalidates the control; Paint then redraws the background, the frame and all the blocks from
 * that position. Block sizes are cached by UpdateBlockSize, so the setters, resizing and the
 * appearance's change handler run it again whenever their inputs change. Colours live in a
 * separate appearance object that reports edits through OnChange, and clNone there means that part
 * is not drawn.
 */
#include "ui/controls/DizWiiProgressBar.h"

#include "ui/controls/GlowDrawing.h"
#include "ui/controls/ProgressDrawing.h"

#include "platform/classes/SysUtils.h"

using namespace plat;

// A null source fails the cast and is ignored like a foreign type. OnChange is not copied: the
// handler stays with the target, since the one installed by the progress bar captures that bar.
void TBlockAppearance::Assign(const TObject* Source)
{
    const auto* src = dynamic_cast<const TBlockAppearance*>(Source);
    if (!src || src == this)
        return;
    FSteps = src->FSteps;
    FDirection = src->FDirection;
    FBorderColor = src->FBorderColor;
    FBackGroundColor = src->FBackGroundColor;
    FBlockColor = src->FBlockColor;
    FBlockColorTo = src->FBlockColorTo;
    FBlockColorActive = src->FBlockColorActive;
    FBlockColorActiveTo = src->FBlockColorActiveTo;
    FBlockBorderColor = src->FBlockBorderColor;
    FBlockBorderColorActive = src->FBlockBorderColorActive;
}

void TBlockAppearance::SetDirection(TWiiGradientDirection Value)
{
    if (Value == FDirection)
        return;
    FDirection = Value;
    Changed();
}

void TBlockAppearance::Store(TColor& Field, TColor Value)
{
    if (Value == Field)
        return;
    // The field must hold the new value before Changed runs, because the bar's handler reads the
    // border colour back to size the blocks.
    Field = Value;
    Changed();
}

void TBlockAppearance::Changed()
{
    if (OnChange)
        OnChange(this);
}

TDizWiiProgressBar::TDizWiiProgressBar(TComponent* AOwner)
    : TGraphicControl(AOwner)
    , FAppearance(std::make_unique<TBlockAppearance>())
    , FTimer(new TTimer(this))
{
    // A frame colour moves the blocks in, so their size follows every appearance change.
    FAppearance->OnChange = [this](TObject*) {
        UpdateBlockSize();
        Invalidate();
    };
    // The timer stays off until Loaded or a CM_ENABLEDCHANGED message switches it on.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(120);
    FTimer->SetOnTimer([this](TObject*) { AdvanceBlock(); });
    FCol = FRow = FBlockCount - 1;
    SetBounds(Left(), Top(), 50, 50);
    UpdateBlockSize();
}

TDizWiiProgressBar::~TDizWiiProgressBar()
{
    // The timer is an owned component: stop it before the rest of the control goes.
    FTimer->SetEnabled(false);
}

// Zero and negative values are ignored, so neighbouring blocks keep a gap of at least one pixel.
void TDizWiiProgressBar::SetPadding(int Value)
{
    if (Value == FPadding || Value <= 0)
        return;
    FPadding = Value;
    UpdateBlockSize();
    Invalidate();
}

unsigned TDizWiiProgressBar::Interval() const
{
    return FTimer ? FTimer->Interval() : 0;
}

void TDizWiiProgressBar::SetInterval(unsigned Value)
{
    if (FTimer && FTimer->Interval() != Value)
        FTimer->SetInterval(Value);
}

void TDizWiiProgressBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateBlockSize();
}

void TDizWiiProgressBar::WndProc(TMessage& Message)
{
    // The base class handles the message first, so the cases below act on the state it leaves.
    TGraphicControl::WndProc(Message);
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        // Disabling the control freezes the active block where it is; enabling it resumes from
        // there, as the position is not reset.
        FTimer->SetEnabled(Enabled());
        break;
    case CM_MOUSEENTER:
        if (OnMouseEnter)
            OnMouseEnter(this);
        break;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    default:
        break;
    }
}

void TDizWiiProgressBar::Loaded()
{
    TGraphicControl::Loaded();
    UpdateBlockSize();
    if (!ComponentState().csDesigning) {
        // Highest column and highest row mean the top-left block, because the grid counts from the
        // bottom-right corner.
        FCol = FRow = FBlockCount - 1;
        FTimer->SetEnabled(Enabled());
    }
}

TRect TDizWiiProgressBar::GetInnerRect() const
{
    // A frame takes one more pixel on each side. Without one, a 50-pixel width gives an inner span
    // from 2 to 48.
    const int inset = FAppearance->BorderColor() != clNone ? 3 : 2;
    return Rect(inset, inset, Width() - inset, Height() - inset);
}

void TDizWiiProgressBar::UpdateBlockSize()
{
    const TRect inner = GetInnerRect();
    const int gaps = (FBlockCount - 1) * FPadding;
    // The division drops the remainder: 46 inner pixels less two gaps of 4 leave 38, so three
    // blocks get 12 each and 2 pixels are left over.
    FBlockWidth = (inner.Width() - gaps) / FBlockCount;
    FBlockHeight = (inner.Height() - gaps) / FBlockCount;
}

// Positions are measured back from the right and bottom edges, so leftover pixels gather at the
// left and top. With 12-pixel blocks and an inner span of 2 to 48, column 0 covers 36 to 48 and
// column 2 covers 4 to 16. An index past the grid gives a rectangle of -1s, which RepaintBlock
// takes as nothing to repaint.
TRect TDizWiiProgressBar::GetBlockRect(int Col, int Row) const
{
    if (Col >= FBlockCount || Row >= FBlockCount)
        return Rect(-1, -1, -1, -1);
    const TRect inner = GetInnerRect();
    const int left = inner.Right - Col * FPadding - (Col + 1) * FBlockWidth;
    const int top = inner.Bottom - Row * FPadding - (Row + 1) * FBlockHeight;
    return Rect(left, top, left + FBlockWidth, top + FBlockHeight);
}

// The branch order settles the corners, each of which lies on two sides. From (2,2), as column and
// row, the walk goes (1,2), (0,2), (0,1), (0,0), (1,0), (2,0), (2,1) and back to (2,2): eight
// ticks a lap, with the centre block never active.
void TDizWiiProgressBar::AdvanceBlock()
{
    const int m = FBlockCount - 1;
    const int oldCol = FCol;
    const int oldRow = FRow;
    if (FRow == m) {
        if (FCol > 0)
            --FCol; // along the top row to the right
        else
            --FRow; // down from the top-right corner
    } else if (FCol == 0) {
        if (FRow > 0)
            --FRow; // down the right column
        else
            ++FCol; // left from the bottom-right corner
    } else if (FRow == 0) {
        if (FCol < m)
            ++FCol; // along the bottom row to the left
        else
            ++FRow; // up from the bottom-left corner
    } else if (FCol == m) {
        if (FRow < m)
            ++FRow; // up the left column
        else
            --FCol;
    }
    RepaintBlock(oldCol, oldRow);
    RepaintBlock(FCol, FRow);
}

void TDizWiiProgressBar::RepaintBlock(int Col, int Row)
{
    // The next paint redraws the whole control, so the picture is the same as after a full paint.
    const TRect r = GetBlockRect(Col, Row);
    if (r.Left >= 0)
        Invalidate();
}

void TDizWiiProgressBar::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    // Background, frame and blocks are painted in this order so that later parts lie on top.
    if (FAppearance->BackGroundColor() != clNone)
        FillWith(canvas, FAppearance->BackGroundColor(), client);
    if (FAppearance->BorderColor() != clNone)
        FrameWith(canvas, FAppearance->BorderColor(), client);
    DrawBlocks();
}

void TDizWiiProgressBar::DrawBlocks()
{
    for (int col = 0; col < FBlockCount; ++col)
        for (int row = 0; row < FBlockCount; ++row)
            DrawBlock(col, row);
}

void TDizWiiProgressBar::DrawBlock(int Col, int Row)
{
    if (Col >= FBlockCount || Row >= FBlockCount)
        return;
    const bool active = Col == FCol && Row == FRow;
    const TBlockAppearance& a = *FAppearance;
    const TColor from = active ? a.BlockColorActive() : a.BlockColor();
    const TColor to = active ? a.BlockColorActiveTo() : a.BlockColorTo();
    const TColor frame = active ? a.BlockBorderColorActive() : a.BlockBorderColor();
    const TRect r = GetBlockRect(Col, Row);
    TCanvas& canvas = *Canvas();
    // The end colour picks the style: set, it gives a gradient; clNone gives a plain fill with the
    // start colour; both clNone leave the interior unpainted. With the default colours the active
    // block is therefore a moving gap among filled ones.
    if (to != clNone)
        DrawBlockGradient(
            canvas, from, to, a.Steps(), r, a.Direction() == TWiiGradientDirection::gdHorizontal);
    else if (from != clNone)
        FillWith(canvas, from, r);
    if (frame != clNone)
        FrameWith(canvas, frame, r);
}

void DrawBlockGradient(
    TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool AlongX)
{
    if (Steps <= 0)
        Steps = 1;
    const double band = double(AlongX ? R.Right - 1 - R.Left : R.Bottom - 1 - R.Top) / Steps;
    const int bandSize = RoundToInt(band);
    // Each band starts at its own rounded offset, so rounding errors do not add up, and is one
    // pixel wider than bandSize so that no gap opens between bands. With 64 steps over 12 pixels,
    // band is about 0.17 and bandSize 0: every fill is one pixel wide, several share a pixel and
    // the last one wins. The final offset rounds to 11, which reaches the edge.
    for (int n = 0; n < Steps; ++n) {
        const int o = RoundToInt(n * band);
        FillWith(Canvas, GradientStepColor(FromColor, ToColor, n, Steps),
            AlongX ? Rect(R.Left + o, R.Top, R.Left + o + bandSize + 1, R.Bottom)
                   : Rect(R.Left, R.Top + o, R.Right, R.Top + o + bandSize + 1));
    }
}
