#pragma once
// The walking-block busy indicator: a square grid of blocks in which the active block walks
// clockwise around the border, one step per timer tick. It shows no amount of progress.

#include "ui/controls/ControlTypes.h"

#include "platform/forms/GraphicControl.h"
#include "platform/forms/Timer.h"

#include <memory>
#include <string>

enum class TWiiGradientDirection { gdHorizontal, gdVertical };

// Colours of the indicator; every setter that changes a value fires OnChange.
class TBlockAppearance : public plat::TObject {
public:
    TBlockAppearance() = default;

    // Copies colours, direction and steps from another appearance without firing OnChange; any
    // other source is ignored.
    void Assign(const plat::TObject* Source);

    plat::TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(plat::TColor Value) { Store(FBackGroundColor, Value); }
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value) { Store(FBorderColor, Value); }
    plat::TColor BlockBorderColor() const { return FBlockBorderColor; }
    void SetBlockBorderColor(plat::TColor Value) { Store(FBlockBorderColor, Value); }
    plat::TColor BlockBorderColorActive() const { return FBlockBorderColorActive; }
    void SetBlockBorderColorActive(plat::TColor Value) { Store(FBlockBorderColorActive, Value); }
    plat::TColor BlockColor() const { return FBlockColor; }
    void SetBlockColor(plat::TColor Value) { Store(FBlockColor, Value); }
    plat::TColor BlockColorTo() const { return FBlockColorTo; }
    void SetBlockColorTo(plat::TColor Value) { Store(FBlockColorTo, Value); }
    plat::TColor BlockColorActive() const { return FBlockColorActive; }
    void SetBlockColorActive(plat::TColor Value) { Store(FBlockColorActive, Value); }
    plat::TColor BlockColorActiveTo() const { return FBlockColorActiveTo; }
    void SetBlockColorActiveTo(plat::TColor Value) { Store(FBlockColorActiveTo, Value); }
    TWiiGradientDirection Direction() const { return FDirection; }
    void SetDirection(TWiiGradientDirection Value);
    int Steps() const { return FSteps; }

    plat::TNotifyEvent OnChange;

protected:
    void Changed();

private:
    void Store(plat::TColor& Field, plat::TColor Value);

    int FSteps = 64;
    TWiiGradientDirection FDirection = TWiiGradientDirection::gdHorizontal;
    plat::TColor FBorderColor = plat::clNone;
    plat::TColor FBackGroundColor = plat::clNone;
    plat::TColor FBlockColor = 0xEECF00;
    plat::TColor FBlockColorTo = plat::clNone;
    plat::TColor FBlockColorActive = plat::clNone;
    plat::TColor FBlockColorActiveTo = plat::clNone;
    plat::TColor FBlockBorderColor = plat::clNone;
    plat::TColor FBlockBorderColorActive = plat::clNone;
};

class TDizWiiProgressBar : public plat::TGraphicControl {
public:
    explicit TDizWiiProgressBar(plat::TComponent* AOwner);
    ~TDizWiiProgressBar() override;

    TBlockAppearance* Appearance() { return FAppearance.get(); }
    // Copies the values; no repaint of its own.
    void SetAppearance(const TBlockAppearance& Value) { FAppearance->Assign(&Value); }
    int Padding() const { return FPadding; }
    void SetPadding(int Value);
    unsigned Interval() const;
    void SetInterval(unsigned Value);
    std::string Version() const { return VersionText(GetVersionNr()); }
    void SetVersion(const std::string&) { }
    unsigned GetVersionNr() const { return 0x01000100; }

    // Moves the active block one place, as a timer tick does.
    void Step() { AdvanceBlock(); }

    // Geometry, in client coordinates: the rectangle the blocks share, and each block's.
    plat::TRect GetInnerRect() const;
    plat::TRect GetBlockRect(int Col, int Row) const;
    int BlockWidth() const { return FBlockWidth; }
    int BlockHeight() const { return FBlockHeight; }
    int BlockCount() const { return FBlockCount; }
    // Grid position of the active block: column 0 is the rightmost, row 0 the bottom one.
    int ActiveCol() const { return FCol; }
    int ActiveRow() const { return FRow; }
    const plat::TTimer& StepTimer() const { return *FTimer; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WndProc(plat::TMessage& Message) override;

    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void Loaded() override;
    void Paint() override;
    void Resize() override { UpdateBlockSize(); }

private:
    void UpdateBlockSize();
    void DrawBlock(int Col, int Row);
    void DrawBlocks();
    void AdvanceBlock();
    void RepaintBlock(int Col, int Row);

    int FBlockCount = 3;
    std::unique_ptr<TBlockAppearance> FAppearance;
    int FPadding = 4;
    plat::TTimer* FTimer; // owned as a component
    int FBlockHeight = 0;
    int FBlockWidth = 0;
    int FCol = 2;
    int FRow = 2;
};

// Fills R with Steps bands (0 counts as 1) from FromColor towards ToColor, left to right when
// AlongX, else top to bottom; the band size is taken one pixel short of the edge.
void DrawBlockGradient(plat::TCanvas& Canvas, plat::TColor FromColor, plat::TColor ToColor, int Steps,
    const plat::TRect& R, bool AlongX);
