/*
 * Mark-up lives in a small line store with a change callback; the label lays that text out, paints
 * it and looks up the link under a point. Text goes in through HTMLText or SetHTMLText, and
 * DrawHTML is the overridable step that takes text, rectangle and options and hands its findings
 * back in a THTMLRenderResult. Appearance, layout and hover state are private fields of the label,
 * and the inline getters return them as stored, without measuring anything. The events are public
 * function objects that stay empty until a caller assigns them.
 */
#pragma once
// A label that shows mini-HTML mark-up: formatted text with links, pictures and lists, bevels, a
// border, a gradient background, optional auto-sizing, link hover effects, clicks on links and
// anchor hints. Painting and hit testing lay the text out in the same rectangle.

#include "platform/canvas/ImageList.h"
#include "platform/classes/StringList.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/GraphicControl.h"
#include "ui/foundation/DizPictureContainer.h"
#include "ui/foundation/HTMLRender.h"

#include <functional>
#include <memory>
#include <string>

enum class TAutoSizeType { asVertical, asHorizontal, asBoth };
enum class TGradientType { gtFullHorizontal, gtFullVertical, gtBottomLine, gtCenterLine, gtTopLine };
enum class TVAlignment { tvaTop, tvaCenter, tvaBottom };

using TAnchorClick = std::function<void(plat::TObject* Sender, const std::string& Anchor)>;
using TAnchorHintEvent = std::function<void(plat::TObject* Sender, std::string& Anchor)>;
using TNewSizeEvent = std::function<void(plat::TObject* Sender, int NewWidth, int NewHeight)>;

// The label's mark-up lines; every change is announced to the label.
class THTMLTextLines {
public:
    int Count() const { return FLines.Count(); }
    // Read-only, like Lines(): an edit has to go through Add, SetText or Clear, which gives the
    // store its chance to announce it.
    const std::string& operator[](int Index) const { return FLines[Index]; }
    const plat::TStringList& Lines() const { return FLines; }
    std::string Text() const { return FLines.Text(); }
    void Add(const std::string& Line);
    void SetText(const std::string& Text);
    void Clear();

private:
    // FOnChange and Changed are private, so this friendship is what lets the label hook itself up
    // to its own lines.
    friend class THTMLTextLabel;
    void Changed();

    plat::TStringList FLines;
    // Empty until assigned; calling an empty std::function throws std::bad_function_call, so a
    // call needs a target or a test first.
    std::function<void()> FOnChange;
};

class THTMLTextLabel : public plat::TGraphicControl {
public:
    explicit THTMLTextLabel(plat::TComponent* AOwner);
    ~THTMLTextLabel() override;

    // Hands out the label's own store, not a copy, so callers edit the mark-up in place. The
    // reference is good only while the label lives.
    THTMLTextLines& HTMLText() { return FHTMLText; }
    // The lines become one line, joined without a separator (line breaks are dropped).
    void SetHTMLText(const plat::TStringList& Value);

    // The plain text of the mark-up.
    std::string Text() const;
    // The address of a member: it is not null, must not be deleted by the caller, and dies with
    // the label.
    TDizHTMLPictureCache* ImageCache() { return &FImageCache; }
    // The text's size on the label's canvas in a 4096 x 4096 rectangle.
    plat::TSize HTMLSize();
    // The text's size laid out AMaxWidth wide, measured with the label's font.
    plat::TSize GetSizeWithMaxWidth(int AMaxWidth);
    // XSize and YSize report stored numbers, both 0 at first. For a fresh measurement call
    // HTMLSize or GetSizeWithMaxWidth.
    int XSize() const { return FXSize; }
    int YSize() const { return FYSize; }

    void BeginUpdate();
    void EndUpdate();
    // Draws the text on another canvas (printing) in r.
    void HTMLPrint(plat::TCanvas& Canvas, plat::TRect r);
    void HilightText(const std::string& HiText, bool DoCase);
    void MarkText(const std::string& HiText, bool DoCase);
    void UnHilightText();
    void UnMarkText();
    // Runs Paint at once within the call, rather than marking the label for a later repaint. Paint
    // is virtual, so a derived class's version is the one that runs.
    void Doit() { Paint(); }

    bool AutoSizing() const { return FAutoSizing; }
    void SetAutoSizing(bool Value);
    TAutoSizeType AutoSizeType() const { return FAutoSizeType; }
    void SetAutoSizeType(TAutoSizeType Value);
    TVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value);
    bool Ellipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    int LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int Value);
    plat::TColor URLColor() const { return FURLColor; }
    void SetURLColor(plat::TColor Value);
    bool Hover() const { return FHover; }
    // Stores the flag without asking for a repaint, as do the other setters written inline in this
    // class. What is already on screen stays until something else repaints the label.
    void SetHover(bool Value) { FHover = Value; }
    plat::TColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(plat::TColor Value) { FHoverColor = Value; }
    plat::TColor HoverFontColor() const { return FHoverFontColor; }
    void SetHoverFontColor(plat::TColor Value) { FHoverFontColor = Value; }
    plat::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(plat::TColor Value);
    int ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int Value);
    bool AnchorHint() const { return FAnchorHint; }
    void SetAnchorHint(bool Value) { FAnchorHint = Value; }
    bool HintShowFull() const { return FHintShowFull; }
    void SetHintShowFull(bool Value) { FHintShowFull = Value; }
    bool HTMLHint() const { return FHTMLHint; }
    void SetHTMLHint(bool Value) { FHTMLHint = Value; }
    plat::TCustomImageList* Images() const { return FImages; }
    // The list is kept as a plain pointer, so FImages has to be null or point to a live list
    // whenever it is read. The same rule holds for FContainer and FFocusControl.
    void SetImages(plat::TCustomImageList* Value);
    TDizPictureContainer* DizPictureContainer() const { return FContainer; }
    void SetDizPictureContainer(TDizPictureContainer* Value);
    plat::TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(plat::TBevelCut Value);
    plat::TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(plat::TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    plat::TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(plat::TFormBorderStyle Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value);
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor Value);
    TGradientType GradientType() const { return FGradientType; }
    void SetGradientType(TGradientType Value);
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    plat::TControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(plat::TControl* Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value) { FShowAccelChar = Value; }
    std::string Version() const;

    TAnchorClick OnAnchorClick;
    TAnchorClick OnAnchorEnter;
    TAnchorClick OnAnchorExit;
    // The anchor comes by non-const reference, unlike in the click, enter and exit events, so a
    // handler can replace the string and the caller sees the new one.
    TAnchorHintEvent OnAnchorHint;
    plat::TNotifyEvent OnMouseLeave;
    plat::TNotifyEvent OnMouseEnter;
    TNewSizeEvent OnNewSize;

    void WndProc(plat::TMessage& Message) override;

protected:
    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;

    // Virtual, so that a derived label can report a number of its own.
    virtual int GetVersionNr() const { return 0x02020004; }
    virtual std::string GetJoinedHTML() const;
    virtual void DoAnchorClick(const std::string& Anchor);
    virtual void HTMLChanged();
    // Options arrive by value, so an override may alter its copy freely; Text and Rect are
    // read-only, and the outcome goes back through both the return value and Result.
    virtual bool DrawHTML(plat::TCanvas& Canvas, const std::string& Text, const plat::TRect& Rect,
        THTMLRenderOptions Options, THTMLRenderResult& Result);

private:
    // The rectangle the text is laid out in, as painting and hit testing both use it (grown for
    // auto-sizing, moved for vertical alignment); the measured extent, when measuring was needed.
    plat::TRect LayoutRect(plat::TCanvas& canvas, const std::string& text, plat::TSize& extent);
    plat::TRect FrameRect() const;
    void DrawFrames(plat::TCanvas& canvas);
    void DrawBackground(plat::TCanvas& canvas, const plat::TRect& r);
    // Gives two answers: the anchor as the return value and a rectangle through HitRect, which the
    // caller must supply.
    std::string AnchorAt(int X, int Y, bool UseTitle, plat::TRect& HitRect);
    void InvalidateInParent(const plat::TRect& R);
    // HintShow and DialogChar take the message by reference, so what they write into it is seen by
    // the code that dispatched it.
    void HintShow(plat::TMessage& Message);
    void DialogChar(plat::TMessage& Message);
    void MouseLeave();
    // Builds a fresh options value on each call, so a caller can adjust it for one drawing without
    // changing the label.
    THTMLRenderOptions BaseOptions() const;
    // T is deduced from both arguments, so field and value must have exactly the same type: an int
    // field with a long value does not compile.
    template <typename T> void SetAndRepaint(T& field, T value);

    std::string FAnchor;
    bool FAutoSizing = false;
    TAutoSizeType FAutoSizeType = TAutoSizeType::asVertical;
    THTMLTextLines FHTMLText;
    bool FAnchorHint = false;
    plat::TCustomImageList* FImages = nullptr;
    TDizHTMLPictureCache FImageCache;
    int FUpdateCount = 0;
    plat::TColor FURLColor = plat::clBlue;
    plat::TBevelCut FBevelInner = plat::TBevelCut::bvNone;
    plat::TBevelCut FBevelOuter = plat::TBevelCut::bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    plat::TFormBorderStyle FBorderStyle = plat::TFormBorderStyle::bsNone;
    int FShadowOffset = 2;
    plat::TColor FShadowColor = plat::clGray;
    bool FHover = false;
    // Starts at -1, below any valid index, so no link counts as hovered. FOldHoverHyperLink starts
    // equal to it, so comparing the two shows no change at first.
    int FHoverHyperLink = -1;
    int FOldHoverHyperLink = -1;
    plat::TColor FHoverColor = plat::clNone;
    plat::TColor FHoverFontColor = plat::clNone;
    TVAlignment FVAlignment = TVAlignment::tvaTop;
    bool FEllipsis = false;
    // Starts empty: its width and height are both -1 - (-1) = 0, so it covers no pixel.
    plat::TRect FCurrHoverRect { -1, -1, -1, -1 };
    TDizPictureContainer* FContainer = nullptr;
    TGradientType FGradientType = TGradientType::gtFullHorizontal;
    plat::TColor FBorderColor = plat::clBlack;
    int FLineWidth = 2;
    int FLineSpacing = 0;
    bool FHTMLHint = false;
    bool FHintShowFull = false;
    plat::TChangeLink FILChangeLink;
    int FXSize = 0;
    int FYSize = 0;
    plat::TColor FColorTo = plat::clNone;
    bool FTransparent = true;
    TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
    plat::TControl* FFocusControl = nullptr;
    bool FShowAccelChar = true;
    // Starts outside the label, whose own coordinates begin at 0.
    plat::TPoint FMousePos { -1, -1 };
    // Cleared when the label goes, so code after an event handler knows whether it still exists.
};
