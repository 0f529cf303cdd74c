#pragma once
// A bar showing a position inside a range, coloured by level: the colour pair changes when the
// percentage passes two thresholds, either for the whole bar or as a stack of level parts. Parts
// are two-half gradients, smooth bars or rows of 7-pixel blocks. In marquee mode (Infinite with
// Animated) a short lit window slides back and forth on a 50 ms timer instead.

#include "ui/controls/ControlTypes.h"

#include "platform/canvas/Canvas.h"
#include "platform/forms/GraphicControl.h"
#include "platform/forms/Timer.h"

#include <string>
#include <vector>

enum class TGaugeOrientation { goHorizontal, goVertical };

// What Paint hands to the gauge drawing.
struct TGaugeSettings {
    plat::TColor Level0Color = plat::clNone, Level0ColorTo = plat::clNone;
    plat::TColor Level1Color = plat::clNone, Level1ColorTo = plat::clNone;
    plat::TColor Level2Color = plat::clNone, Level2ColorTo = plat::clNone;
    plat::TColor Level3Color = plat::clNone, Level3ColorTo = plat::clNone;
    int Level1Perc = 70, Level2Perc = 90;
    plat::TColor BorderColor = plat::clGray;
    plat::TColor Level0BkColor = plat::clNone, Level1BkColor = plat::clNone, Level2BkColor = plat::clNone;
    bool ShowBorder = true, Stacked = false, ShowPercentage = true, ShowPosition = true;
    const plat::TFont* Font = nullptr;
    bool CompletionSmooth = false, ShowGradient = true;
    int Steps = 8;
    int Position = 0; // the percentage
    int Value = 0; // the raw position
    int Max = 100;
    plat::TColor BackgroundColor = plat::clWhite;
    TGaugeOrientation Orientation = TGaugeOrientation::goHorizontal;
    bool Rounded = true;
    std::string Format;
    bool Infinite = false;
    int InfinitePos = 0;
};

// One coloured piece of the bar with its colour pair.
struct TGaugePiece {
    plat::TRect R;
    plat::TColor Color;
    plat::TColor ColorTo;
    friend bool operator==(const TGaugePiece&, const TGaugePiece&) = default;
};

struct TGaugeZone {
    plat::TRect R;
    plat::TColor Color;
    friend bool operator==(const TGaugeZone&, const TGaugeZone&) = default;
};

// Everything the gauge drawing paints, worked out without a canvas.
struct TGaugeLayout {
    plat::TRect Frame; // outline, filled with the background colour
    plat::TRect Bar; // the rectangle the pieces are placed in
    std::vector<TGaugeZone> Zones; // level backgrounds
    std::vector<TGaugePiece> Pieces; // the bar itself
    std::vector<plat::TRect> Masks; // marquee: painted over in the background colour
};

TGaugeLayout LayoutProgressGauge(const plat::TRect& R, const TGaugeSettings& S);
// The text the gauge shows: the percentage with "%", the raw position, or Format filled with the
// raw position and Max.
std::string GaugeText(const TGaugeSettings& S);
// Fills a user's pattern with two integers. Only integer conversions (d, i, u, x, X with flags,
// width, precision and an "n:" argument index) take arguments; "%%" is a percent sign; anything
// else, or a conversion past the two arguments, is copied as it stands.
std::string FormatGaugeText(const std::string& Format, int Arg0, int Arg1);

void DrawProgressGauge(plat::TCanvas& Canvas, const plat::TRect& R, const TGaugeSettings& S);
// Steps bands (0 counts as 1) from FromColor towards ToColor, along X or down Y.
void DrawGaugeGradient(plat::TCanvas& Canvas, plat::TColor FromColor, plat::TColor ToColor, int Steps,
    const plat::TRect& R, bool AlongX);

class TDizProgressBar : public plat::TGraphicControl {
public:
    explicit TDizProgressBar(plat::TComponent* AOwner);
    ~TDizProgressBar() override;

    plat::TColor Level0Color() const { return FLevel0Color; }
    void SetLevel0Color(plat::TColor Value) { SetAndInvalidate(FLevel0Color, Value); }
    plat::TColor Level0ColorTo() const { return FLevel0ColorTo; }
    void SetLevel0ColorTo(plat::TColor Value) { SetAndInvalidate(FLevel0ColorTo, Value); }
    plat::TColor Level1Color() const { return FLevel1Color; }
    void SetLevel1Color(plat::TColor Value) { SetAndInvalidate(FLevel1Color, Value); }
    plat::TColor Level1ColorTo() const { return FLevel1ColorTo; }
    void SetLevel1ColorTo(plat::TColor Value) { SetAndInvalidate(FLevel1ColorTo, Value); }
    plat::TColor Level2Color() const { return FLevel2Color; }
    void SetLevel2Color(plat::TColor Value) { SetAndInvalidate(FLevel2Color, Value); }
    plat::TColor Level2ColorTo() const { return FLevel2ColorTo; }
    void SetLevel2ColorTo(plat::TColor Value) { SetAndInvalidate(FLevel2ColorTo, Value); }
    plat::TColor Level3Color() const { return FLevel3Color; }
    void SetLevel3Color(plat::TColor Value) { SetAndInvalidate(FLevel3Color, Value); }
    plat::TColor Level3ColorTo() const { return FLevel3ColorTo; }
    void SetLevel3ColorTo(plat::TColor Value) { SetAndInvalidate(FLevel3ColorTo, Value); }
    int Level1Perc() const { return FLevel1Perc; }
    void SetLevel1Perc(int Value) { SetAndInvalidate(FLevel1Perc, Value); }
    int Level2Perc() const { return FLevel2Perc; }
    void SetLevel2Perc(int Value) { SetAndInvalidate(FLevel2Perc, Value); }
    plat::TColor Level0BkColor() const { return FLevel0BkColor; }
    void SetLevel0BkColor(plat::TColor Value) { SetIfChanged(FLevel0BkColor, Value); }
    plat::TColor Level1BkColor() const { return FLevel1BkColor; }
    void SetLevel1BkColor(plat::TColor Value) { SetIfChanged(FLevel1BkColor, Value); }
    plat::TColor Level2BkColor() const { return FLevel2BkColor; }
    void SetLevel2BkColor(plat::TColor Value) { SetIfChanged(FLevel2BkColor, Value); }
    plat::TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(plat::TColor Value) { SetAndInvalidate(FBackgroundColor, Value); }
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value) { SetAndInvalidate(FBorderColor, Value); }
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool Value) { SetAndInvalidate(FShowBorder, Value); }
    bool Stacked() const { return FStacked; }
    void SetStacked(bool Value) { SetAndInvalidate(FStacked, Value); }
    bool ShowPercentage() const { return FShowPercentage; }
    void SetShowPercentage(bool Value) { SetAndInvalidate(FShowPercentage, Value); }
    bool ShowPosition() const { return FShowPosition; }
    void SetShowPosition(bool Value) { SetAndInvalidate(FShowPosition, Value); }
    bool ShowGradient() const { return FShowGradient; }
    void SetShowGradient(bool Value) { SetAndInvalidate(FShowGradient, Value); }
    bool CompletionSmooth() const { return FCompletionSmooth; }
    void SetCompletionSmooth(bool Value) { SetAndInvalidate(FCompletionSmooth, Value); }
    int Steps() const { return FSteps; }
    void SetSteps(int Value) { SetAndInvalidate(FSteps, Value); }
    // The text font; any change of it repaints.
    plat::TFont* Font() { return &FFontPercentage; }
    void SetFont(const plat::TFont& Value) { FFontPercentage.Assign(Value); }
    const std::string& Format() const { return FFormat; }
    void SetFormat(const std::string& Value);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    TGaugeOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TGaugeOrientation Value) { SetAndInvalidate(FOrientation, Value); }
    bool Rounded() const { return FRounded; }
    void SetRounded(bool Value) { SetAndInvalidate(FRounded, Value); }
    bool Infinite() const { return FInfinite; }
    void SetInfinite(bool Value);
    bool Animated() const { return FAnimated; }
    void SetAnimated(bool Value);
    int InfiniteInterval() const { return FInfiniteInterval; }
    void SetInfiniteInterval(int Value);
    int InfinitePos() const { return FInfinitePos; }
    std::string Version() const { return VersionText(GetVersionNr()); }
    void SetVersion(const std::string&) { }
    unsigned GetVersionNr() const { return 0x01030001; }

    // Position + 1; at Max or above it wraps to Min.
    void StepUp();
    // Position - 1 while above Min.
    void StepDown();
    // The shown percentage of the current position.
    int Percent() const;
    // The settings a paint would draw with (the font is the control's).
    TGaugeSettings Settings() const;

    void MarqueeTimerTick();
    const plat::TTimer& MarqueeTimer() const { return *FTimer; }

protected:
    void Paint() override;

private:
    template <class T> void SetAndInvalidate(T& Field, T Value)
    {
        Field = Value;
        Invalidate();
    }
    void SetIfChanged(plat::TColor& Field, plat::TColor Value)
    {
        if (Field != Value)
            SetAndInvalidate(Field, Value);
    }
    void UpdateTimer();

    plat::TColor FLevel0Color = plat::clLime, FLevel0ColorTo = 0xE1FFE1;
    plat::TColor FLevel1Color = plat::clYellow, FLevel1ColorTo = 0xCAFFFF;
    plat::TColor FLevel2Color = 0x53A9FF, FLevel2ColorTo = 0xA8D3FF;
    plat::TColor FLevel3Color = plat::clRed, FLevel3ColorTo = 0xCACAFF;
    int FLevel1Perc = 70;
    int FLevel2Perc = 90;
    plat::TColor FBorderColor = plat::clGray;
    bool FShowBorder = true;
    bool FStacked = false;
    bool FShowPercentage = true;
    plat::TFont FFontPercentage;
    bool FCompletionSmooth = false;
    bool FShowGradient = true;
    int FSteps = 8;
    int FPosition = 50;
    plat::TColor FBackgroundColor = plat::clWhite;
    TGaugeOrientation FOrientation = TGaugeOrientation::goHorizontal;
    bool FShowPosition = true;
    int FMin = 0;
    int FMax = 100;
    int FMaxIncrement = 1;
    bool FRounded = true;
    std::string FFormat;
    bool FAnimated = false;
    bool FInfinite = false;
    int FInfinitePos = 0;
    bool FInfiniteInc = false;
    int FInfiniteInterval = 50;
    int FOldBlockPos = 0;
    int FOldPos = 0;
    plat::TTimer* FTimer; // owned as a component
    plat::TColor FLevel0BkColor = plat::clNone, FLevel1BkColor = plat::clNone, FLevel2BkColor = plat::clNone;
};
