/*
 * Keeps the values in plain fields and reports changes to one owning panel. Writers take one of
 * two routes: Min, Max and Position go through CheckPercentage, the others through Store, and both
 * end in InvalidateOwner. Nothing is drawn or validated here; the panel is merely told that its
 * area is out of date.
 */
#pragma once
// The gauge settings of a progress panel: range and position, four colour levels, border, text
// decoration. Min, Max and Position repaint the panel only when the whole percentage changes;
// every other writer stores without comparing and repaints the panel.

#include "ui/controls/StatusBarTypes.h"

#include "platform/canvas/Colors.h"
#include "platform/classes/Component.h"

#include <string>

class TDizOfficeStatusPanel;

// Setters accept what they are given: Min may exceed Max, and Position may lie outside the range.
// Readers of these values have to cope with that.
class TProgressStyle : public plat::TObject {
public:
    // Owner may be null; the settings then work as a plain store without repaints.
    explicit TProgressStyle(TDizOfficeStatusPanel* Owner);

    // Copies every setting straight into the fields: no repaint, no percentage check.
    void Assign(const TProgressStyle& Source);

    int Min() const { return FMin; }
    // Changing the range can move the percentage while Position stays the same, so both limits run
    // the same check as Position.
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);

    plat::TColor BackGround() const { return FBackground; }
    // Setting the same colour again still invalidates the panel, so a caller that writes many
    // settings causes one invalidation per call.
    void SetBackGround(plat::TColor Value) { Store(FBackground, Value); }
    TProgressIndication Indication() const { return FIndication; }
    void SetIndication(TProgressIndication Value) { Store(FIndication, Value); }
    plat::TColor Level0Color() const { return FLevel0Color; }
    void SetLevel0Color(plat::TColor Value) { Store(FLevel0Color, Value); }
    plat::TColor Level0ColorTo() const { return FLevel0ColorTo; }
    void SetLevel0ColorTo(plat::TColor Value) { Store(FLevel0ColorTo, Value); }
    plat::TColor Level1Color() const { return FLevel1Color; }
    void SetLevel1Color(plat::TColor Value) { Store(FLevel1Color, Value); }
    plat::TColor Level1ColorTo() const { return FLevel1ColorTo; }
    void SetLevel1ColorTo(plat::TColor Value) { Store(FLevel1ColorTo, Value); }
    plat::TColor Level2Color() const { return FLevel2Color; }
    void SetLevel2Color(plat::TColor Value) { Store(FLevel2Color, Value); }
    plat::TColor Level2ColorTo() const { return FLevel2ColorTo; }
    void SetLevel2ColorTo(plat::TColor Value) { Store(FLevel2ColorTo, Value); }
    plat::TColor Level3Color() const { return FLevel3Color; }
    void SetLevel3Color(plat::TColor Value) { Store(FLevel3Color, Value); }
    plat::TColor Level3ColorTo() const { return FLevel3ColorTo; }
    void SetLevel3ColorTo(plat::TColor Value) { Store(FLevel3ColorTo, Value); }
    int Level1Perc() const { return FLevel1Perc; }
    // The two limits are stored independently; neither their order nor a range of 0 to 100 is
    // enforced.
    void SetLevel1Perc(int Value) { Store(FLevel1Perc, Value); }
    int Level2Perc() const { return FLevel2Perc; }
    void SetLevel2Perc(int Value) { Store(FLevel2Perc, Value); }
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value) { Store(FBorderColor, Value); }
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool Value) { Store(FShowBorder, Value); }
    bool Stacked() const { return FStacked; }
    void SetStacked(bool Value) { Store(FStacked, Value); }
    bool ShowPercentage() const { return FShowPercentage; }
    void SetShowPercentage(bool Value) { Store(FShowPercentage, Value); }
    bool CompletionSmooth() const { return FCompletionSmooth; }
    void SetCompletionSmooth(bool Value) { Store(FCompletionSmooth, Value); }
    bool ShowGradient() const { return FShowGradient; }
    void SetShowGradient(bool Value) { Store(FShowGradient, Value); }
    const std::string& Suffix() const { return FSuffix; }
    void SetSuffix(const std::string& Value) { Store(FSuffix, Value); }
    const std::string& Prefix() const { return FPrefix; }
    void SetPrefix(const std::string& Value) { Store(FPrefix, Value); }

    TDizOfficeStatusPanel* Owner() const { return FOwner; }

private:
    // The field is written before the panel is invalidated, so a repaint that follows sees the new
    // value. Both parameters share T, so the value must have exactly the field's type.
    template <typename T> void Store(T& Field, const T& Value)
    {
        Field = Value;
        InvalidateOwner();
    }
    // Repaints the owning panel when the whole percentage moved.
    void CheckPercentage();
    // Does nothing without an owner.
    void InvalidateOwner();

    int FMin = 0;
    int FPosition = 0;
    int FMax = 100;
    // The whole percentage at the last check, not a setting. It starts at 0, which matches
    // Position 0 in the default range of 0 to 100.
    int FOldPerc = 0;
    TProgressIndication FIndication = TProgressIndication::piPercentage;
    plat::TColor FBackground = plat::clNone;
    // Not owned: this class never deletes the panel, which must outlive it or at least its last
    // setter call.
    TDizOfficeStatusPanel* FOwner;
    plat::TColor FLevel0Color = plat::clLime;
    // Colour numbers hold blue, green and red from high byte to low, so 0xCAFFFF below is a pale
    // yellow and 0xCACAFF a pale red. Each ColorTo default is a lighter partner of its level
    // colour.
    plat::TColor FLevel0ColorTo = 0xE1FFE1;
    plat::TColor FLevel1Color = plat::clYellow;
    plat::TColor FLevel1ColorTo = 0xCAFFFF;
    plat::TColor FLevel2Color = 0x53A9FF;
    plat::TColor FLevel2ColorTo = 0xA8D3FF;
    plat::TColor FLevel3Color = plat::clRed;
    plat::TColor FLevel3ColorTo = 0xCACAFF;
    // Percentages, not positions: with a range of 0 to 200, 70 corresponds to position 140.
    int FLevel1Perc = 70;
    int FLevel2Perc = 90;
    plat::TColor FBorderColor = plat::clBlack;
    bool FShowBorder = false;
    bool FStacked = false;
    bool FShowPercentage = true;
    bool FCompletionSmooth = false;
    bool FShowGradient = true;
    std::string FSuffix;
    std::string FPrefix;
};
