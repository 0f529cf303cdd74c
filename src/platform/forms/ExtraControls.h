#pragma once
// Shape, progress bar and scroll box of the class library.

#include "platform/forms/Control.h"

namespace plat {

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum class TShapeBrushStyle { bsSolid, bsClear };

// A figure drawn with a pen and filled with a brush; a pen of width W leaves its frame W pixels
// wide inside the control's edges.
class TShape : public TControl {
public:
    explicit TShape(TComponent* AOwner);
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType value);
    void SetPen(TColor color, int width);
    void SetBrush(TColor color, TShapeBrushStyle style = TShapeBrushStyle::bsSolid);

private:
    friend class ShapeWidget;
    TShapeType FShape = TShapeType::stRectangle;
    TColor FPenColor = clBlack;
    int FPenWidth = 1;
    TColor FBrushColor = clWhite;
    TShapeBrushStyle FBrushStyle = TShapeBrushStyle::bsSolid;
};

class TProgressBar : public TControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int value);
    void SetMax(int value);
    // Positions outside Min..Max are held at the nearer end.
    void SetPosition(int value);
};

enum class TControlBorderStyle { bsNone, bsSingle };

// Its children scroll; the scroll range follows how far they reach.
class TScrollBox : public TControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    void SetBorderStyle(TControlBorderStyle value);
    TControlBorderStyle BorderStyle() const { return FBorderStyle; }
    // Ctl3D off draws the box flat.
    void SetCtl3D(bool value);
    bool Ctl3D() const { return FCtl3D; }
    int VertScrollRange() const;
    int VertScrollPosition() const;
    void SetVertScrollPosition(int value);

private:
    TControlBorderStyle FBorderStyle = TControlBorderStyle::bsSingle;
    bool FCtl3D = true;
};

} // namespace plat
