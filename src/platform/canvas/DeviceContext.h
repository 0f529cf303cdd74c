#pragma once
// What a device-context handle stands for, for the layer's own code (the canvas classes, the
// GDI+ layer and the forms layer): the painter it draws with, its selected objects and its
// attributes. A context borrows the painter of a paint event, or paints into an image through a
// painter of its own that starts on first use.

#include "platform/canvas/Gdi.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

// Pens, brushes and fonts count the context states (current and saved) that hold them, so that
// deleting one asks the object instead of every live context.
struct TGdiPen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    int selections = 0;
};

struct TGdiBrush {
    int style = BS_SOLID;
    int hatch = 0;
    COLORREF color = 0xFFFFFF;
    int selections = 0;
};

// A line of text as Qt shaped it: its glyph runs, placed from the start of the baseline, its
// advance with every blank, the box of its glyphs' outlines, and its font's decoration lines.
struct TShapedText {
    // Where drawText puts the lines of a decorated font: their width and their heights below the
    // baseline (negative above it).
    struct TLines {
        qreal width = 1;
        qreal under = 0;
        qreal strike = 0;
        qreal over = 0;
    };
    QList<QGlyphRun> runs;
    qreal advance = 0;
    QRectF ink;
    TLines lines;
};

// A text as one line: its extent, and once it was drawn its shaping (none where drawText lays it
// out in ways a kept shaping cannot follow).
struct TKeptLine {
    TSize size;
    bool shapeTried = false;
    std::optional<TShapedText> shaped;
};

// Texts measured and drawn in one font description, shared by every font object made from it:
// by their characters for the measures of lines being broken, by their UTF-8 for whole lines.
struct TTextExtents {
    std::mutex lock;
    std::unordered_map<QString, TSize> sizes;
    std::unordered_map<std::string, TKeptLine> lines;
    std::optional<TEXTMETRIC> metrics; // the font's, once asked
};

struct TGdiFont {
    LOGFONT lf;
    QFont font; // resolved once from lf
    std::shared_ptr<TTextExtents> extents;
    int selections = 0;
};

struct TGdiRegion {
    QRegion region;
};

struct TGdiBitmap {
    QImage image;
    TDeviceContext* selectedInto = nullptr;
};

struct TDeviceContext {
    struct State {
        HPEN pen = nullptr;
        HBRUSH brush = nullptr;
        HFONT font = nullptr;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        TPoint pos;
        TPoint windowOrg;
        TPoint viewportOrg;
        std::optional<QRegion> clip; // device coordinates; none = no clipping
    };

    TDeviceContext();
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // The painter to draw with, null when the context has no surface (a memory context without
    // a bitmap, or an empty image).
    QPainter* Painter();
    // Ends a painter of its own, so that its image may be resized, replaced or read whole;
    // the next drawing call starts it again.
    void EndPainting();
    // The image drawn into, when the surface is one (memory contexts, image contexts, and
    // painters of paint events that paint into an image).
    QImage* TargetImage();
    // Logical coordinates to the painter's coordinates (window and viewport origins).
    QTransform LogicalToDevice() const;
    QPoint LogicalToDevice(int x, int y) const;

    QPainter* borrowed = nullptr;
    QImage* image = nullptr;
    HBITMAP bitmap = nullptr;
    bool memory = false;
    std::unique_ptr<TGdiBitmap> defaultBitmap; // what a memory context holds until one is selected
    std::unique_ptr<QPainter> own;
    State state;
    std::vector<State> saved;
};

// Whether dc is a context that exists now: every call refuses a null, deleted or made-up handle.
bool IsLiveDC(HDC dc);

// True when t at most shifts by whole pixels, so logical pixels land on device pixels one to one.
bool WholePixelShift(const QTransform& t);

// A context drawing with a painter that stays active for the context's whole life.
HDC CreatePainterDC(QPainter* painter);
// A context drawing into an image that outlives it.
HDC CreateImageDC(QImage* image);

// Brackets one drawing call: saves the painter, applies the context's clipping and origins, and
// restores the painter at the end so nothing leaks into the next call of either layer.
class TDCPaintScope {
public:
    // Light: the caller draws without changing the painter's state, so when no clip has to be set
    // the scope puts back the transform and render hints itself instead of saving the painter.
    explicit TDCPaintScope(HDC dc, bool Light = false);
    ~TDCPaintScope();
    TDCPaintScope(const TDCPaintScope&) = delete;
    TDCPaintScope& operator=(const TDCPaintScope&) = delete;
    QPainter* painter() const { return FPainter; }
    explicit operator bool() const { return FPainter != nullptr; }
    // True when every clip on the painter falls on whole device pixels (the context's region
    // under a plain translation), so a pixel is either drawn in full or left alone.
    bool WholePixelClip() const { return FWholePixelClip; }
    // True when the painter's clip is known to leave every pixel of Box (device pixels) alone:
    // there is no clip, or only the context's region, set under a whole-pixel translation.
    bool ClipCovers(const QRect& Box) const;

private:
    QPainter* FPainter = nullptr;
    bool FWholePixelClip = false;
    const QRegion* FContextClip = nullptr; // set with FClipOffset when it is the painter's only clip
    QPoint FClipOffset;
    bool FLight = false;
    QTransform FSavedTransform;
    QPainter::RenderHints FSavedHints;
};

// Stock objects selected into a fresh context.
HPEN StockPen();
HBRUSH StockBrush();
HFONT StockFont();

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
// The font a LOGFONT describes, resolved to an installed family.
QFont FontFromLogFont(const LOGFONT& lf);

} // namespace plat
