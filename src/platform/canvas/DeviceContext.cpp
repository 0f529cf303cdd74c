/*
 * Implements GDI-style device contexts and their drawing objects on top of QPainter and QImage. A
 * context enters a set of live contexts when constructed, and the calls that act on a context
 * check that set before touching it. Selecting, saving and restoring keep a use count on pens,
 * brushes and fonts, and deleting or remaking one is refused while its count is above zero; a
 * bitmap instead records the context holding it. Attributes only sit in the context's state until
 * a TDCPaintScope applies clip and origins to the painter for one drawing call and undoes them
 * afterwards.
 */
#include "platform/canvas/DeviceContext.h"

#include "platform/canvas/FontResolver.h"

#include <QFontMetricsF>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace plat {

namespace {

// Live contexts, so that deleting an object still in use by one of them can be refused. Never
// destroyed: a context held by a static object ends after every function-local static.
std::set<TDeviceContext*>& LiveContexts()
{
    static auto* contexts = new std::set<TDeviceContext*>;
    return *contexts;
}

// Remembers the context IsLiveDC last found alive. The destructor must clear it, or a deleted
// handle would still pass as live.
TDeviceContext*& LastLiveContext()
{
    static TDeviceContext* last = nullptr;
    return last;
}

bool IsStock(const void* object);

// One more (Step 1) or one fewer (Step -1) context state holding each object of State. Stock
// objects are never deleted and are shared by the contexts of every thread: they are not counted.
template <typename Handle> void Count(Handle object, int Step)
{
    if (object && !IsStock(object))
        object->selections += Step;
}

// Covers the three counted handles of a state. The clip is held by value, and the selected bitmap
// is not part of State, so saving and restoring do not touch it.
void CountSelections(const TDeviceContext::State& State, int Step)
{
    Count(State.pen, Step);
    Count(State.brush, Step);
    Count(State.font, Step);
}

// Swaps Object into Slot, moving the selection count from the old object to the new.
template <typename Handle> Handle Exchange(Handle& Slot, Handle Object)
{
    Handle old = std::exchange(Slot, Object);
    // Selecting the object that is already in the slot takes one off and adds one, leaving its
    // count as it was.
    Count(old, -1);
    Count(Object, 1);
    return old;
}

// A memory context still owns its default bitmap while another one is selected. The default's
// selectedInto is null then, so only this search keeps DeleteObject from freeing it a second time.
bool InUseAsDefault(HBITMAP bitmap)
{
    for (TDeviceContext* dc : LiveContexts())
        if (dc->defaultBitmap.get() == bitmap)
            return true;
    return false;
}

bool IsStock(const void* object)
{
    return object == StockPen() || object == StockBrush() || object == StockFont();
}

} // namespace

// Starts with the stock objects in place. SelectObject refuses null, so through it these slots
// stay filled and there is an earlier object to hand back.
TDeviceContext::TDeviceContext()
{
    state.pen = StockPen();
    state.brush = StockBrush();
    state.font = StockFont();
    CountSelections(state, 1);
    LiveContexts().insert(this);
}

TDeviceContext::~TDeviceContext()
{
    // The painter has to end while its image still exists: once selectedInto is cleared below, the
    // bitmap's owner may delete it.
    EndPainting();
    CountSelections(state, -1);
    // Each saved state holds counts of its own; left in place, they would make those objects
    // undeletable for good.
    for (const State& s : saved)
        CountSelections(s, -1);
    // A selected bitmap belongs to the caller and outlives the context, so its link back must go.
    // The default bitmap is freed with the context.
    if (bitmap && bitmap != defaultBitmap.get())
        bitmap->selectedInto = nullptr;
    LiveContexts().erase(this);
    if (LastLiveContext() == this)
        LastLiveContext() = nullptr;
}

QPainter* TDeviceContext::Painter()
{
    // A borrowed painter is never begun here; once inactive it counts as no surface.
    if (borrowed)
        return borrowed->isActive() ? borrowed : nullptr;
    QImage* target = memory ? (bitmap ? &bitmap->image : nullptr) : image;
    if (!target || target->isNull())
        return nullptr;
    if (!own)
        own = std::make_unique<QPainter>();
    // The painter stays active from one drawing call to the next until EndPainting. If it cannot
    // begin on the image, the caller gets null and has nothing to draw with.
    if (!own->isActive() && !own->begin(target))
        return nullptr;
    return own.get();
}

void TDeviceContext::EndPainting()
{
    if (own && own->isActive())
        own->end();
}

QImage* TDeviceContext::TargetImage()
{
    if (borrowed) {
        QPaintDevice* device = borrowed->device();
        // The device type is what makes the cast below valid; any device other than a QImage
        // answers null.
        if (device && device->devType() == QInternal::Image)
            return static_cast<QImage*>(device);
        return nullptr;
    }
    if (memory)
        return bitmap ? &bitmap->image : nullptr;
    return image;
}

QTransform TDeviceContext::LogicalToDevice() const
{
    // The viewport origin is added and the window origin subtracted: with viewport x 10 and window
    // x 4, logical x 20 lands on 26.
    return QTransform::fromTranslate(
        state.viewportOrg.X - state.windowOrg.X, state.viewportOrg.Y - state.windowOrg.Y);
}

QPoint TDeviceContext::LogicalToDevice(int x, int y) const
{
    return { x + state.viewportOrg.X - state.windowOrg.X, y + state.viewportOrg.Y - state.windowOrg.Y };
}

// The painter remains the caller's: deleting the context neither ends nor deletes it.
HDC CreatePainterDC(QPainter* painter)
{
    auto* dc = new TDeviceContext;
    dc->borrowed = painter;
    return dc;
}

HDC CreateImageDC(QImage* image)
{
    auto* dc = new TDeviceContext;
    dc->image = image;
    return dc;
}

// The context passed in is ignored. The new one holds a 1 by 1 black bitmap of its own, which the
// first SelectObject returns; selecting it again later releases the caller's bitmap.
HDC CreateCompatibleDC(HDC)
{
    auto* dc = new TDeviceContext;
    dc->memory = true;
    dc->defaultBitmap = std::make_unique<TGdiBitmap>();
    dc->defaultBitmap->image = QImage(1, 1, QImage::Format_RGB32);
    dc->defaultBitmap->image.fill(Qt::black);
    dc->defaultBitmap->selectedInto = dc;
    dc->bitmap = dc->defaultBitmap.get();
    return dc;
}

bool IsLiveDC(HDC dc)
{
    // Every call on a context asks first; most ask about the one asked about last.
    if (!dc)
        return false;
    if (dc == LastLiveContext())
        return true;
    // Looks up the address alone and reads nothing through it, so a stale or made-up handle is not
    // dereferenced.
    if (LiveContexts().count(dc) == 0)
        return false;
    LastLiveContext() = dc;
    return true;
}

bool WholePixelShift(const QTransform& t)
{
    // Scaling and rotation are ruled out by the type. A shift of 3.0 passes and one of 2.5 does
    // not.
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx())
        && t.dy() == std::round(t.dy());
}

bool DeleteDC(HDC dc)
{
    if (!IsLiveDC(dc))
        return false;
    delete dc;
    return true;
}

namespace {

// True when Region, moved by Offset, holds every pixel the painter's engine may draw: setting it
// as a clip would leave every pixel as it is.
bool ClipIsMoot(QPainter* painter, const QRegion& Region, QPoint Offset)
{
    QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // An empty region has no rectangles, so it is not moot and still gets set, hiding everything.
    // With several rectangles the bounding box would prove nothing about the gaps between them.
    if (Region.rectCount() != 1 || !device || device->devType() != QInternal::Image)
        return false;
    const QRegion system = engine->systemClip();
    const QRect area
        = system.isEmpty() ? QRect(0, 0, device->width(), device->height()) : system.boundingRect();
    // On a 100 by 100 image, a region of that size at the origin moved by (5, 0) misses the first
    // five columns, so the clip is needed.
    return Region.boundingRect().translated(Offset).contains(area);
}

} // namespace

TDCPaintScope::TDCPaintScope(HDC dc, bool Light)
{
    // Both early returns leave FPainter null: the scope then tests false and its destructor does
    // nothing.
    if (!IsLiveDC(dc))
        return;
    FPainter = dc->Painter();
    if (!FPainter)
        return;
    // Must be read before this scope sets its own clip, so that it reflects only clipping and
    // transforms already on a borrowed painter.
    FWholePixelClip
        = !FPainter->hasClipping() && FPainter->worldTransform().type() <= QTransform::TxTranslate;
    const QRegion* clip = dc->state.clip ? &*dc->state.clip : nullptr;
    if (clip && FWholePixelClip) {
        const QTransform t = FPainter->deviceTransform();
        if (WholePixelShift(t)) {
            // Points into the context's state, not at a copy, so the context's clip must not be
            // replaced or restored while the scope is open.
            FContextClip = clip;
            FClipOffset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
            if (ClipIsMoot(FPainter, *clip, FClipOffset))
                clip = nullptr;
        }
    }
    // The light path puts back no clip, so it is taken only when there is none to set.
    FLight = Light && !clip;
    if (FLight) {
        FSavedTransform = FPainter->worldTransform();
        FSavedHints = FPainter->renderHints();
    } else {
        FPainter->save();
    }
    // The region is in device coordinates, so it goes on before the translation below, which would
    // otherwise shift it. Intersecting keeps any clip the painter already had.
    if (clip)
        FPainter->setClipRegion(*clip, Qt::IntersectClip);
    FPainter->translate(
        dc->state.viewportOrg.X - dc->state.windowOrg.X, dc->state.viewportOrg.Y - dc->state.windowOrg.Y);
}

bool TDCPaintScope::ClipCovers(const QRect& Box) const
{
    if (!FPainter || !FPainter->hasClipping())
        return true;
    // The painter is clipped by something this scope cannot describe, so the cautious answer is
    // no.
    if (!FContextClip)
        return false;
    // Moves the box back into the region's coordinates: with an offset of (10, 0), device x 12 is
    // compared as 2.
    const QRect box = Box.translated(-FClipOffset);
    if (FContextClip->rectCount() == 1)
        return FContextClip->boundingRect().contains(box);
    // The region may be in pieces, so the box is covered only if cutting it with the region loses
    // nothing.
    return FContextClip->intersected(box) == QRegion(box);
}

TDCPaintScope::~TDCPaintScope()
{
    if (!FPainter)
        return;
    if (!FLight) {
        FPainter->restore();
        return;
    }
    FPainter->setWorldTransform(FSavedTransform);
    if (const QPainter::RenderHints now = FPainter->renderHints(); now != FSavedHints) {
        // First turns off the hints added since the scope opened, then turns the saved ones back
        // on, which also covers hints the caller had cleared.
        FPainter->setRenderHints(now & ~FSavedHints, false);
        FPainter->setRenderHints(FSavedHints, true);
    }
}

// The copy holds the same objects as the current state, so they are counted once more. The result
// is the new depth, which RestoreDC takes as a level; 0 means failure.
int SaveDC(HDC dc)
{
    if (!IsLiveDC(dc))
        return 0;
    dc->saved.push_back(dc->state);
    CountSelections(dc->state, 1);
    return static_cast<int>(dc->saved.size());
}

bool RestoreDC(HDC dc, int savedDC)
{
    if (!IsLiveDC(dc) || dc->saved.empty())
        return false;
    const int count = static_cast<int>(dc->saved.size());
    // Negative values count back from the latest save. With three saved, -1 gives level 3 and -3
    // gives level 1, while -4 gives 0 and is refused, as is 0 itself.
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (level < 1 || level > count)
        return false;
    // The current state goes, and every saved one above the level; the level's becomes current.
    CountSelections(dc->state, -1);
    for (size_t i = static_cast<size_t>(level); i < dc->saved.size(); ++i)
        CountSelections(dc->saved[i], -1);
    // The counts of the saved state pass to the current one along with its handles, so nothing is
    // recounted here.
    dc->state = dc->saved[static_cast<size_t>(level - 1)];
    dc->saved.resize(static_cast<size_t>(level - 1));
    return true;
}

HPEN StockPen()
{
    static TGdiPen pen;
    return &pen;
}

HBRUSH StockBrush()
{
    static TGdiBrush brush;
    return &brush;
}

HFONT StockFont()
{
    // Built on the first call and never deleted, so contexts that end during program exit can
    // still refer to it.
    static TGdiFont* font = [] {
        LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfFaceName = "Tahoma";
        return CreateFontIndirect(lf);
    }();
    return font;
}

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

namespace {

QFont BuildFont(const LOGFONT& lf)
{
    std::optional<std::string> family = ResolveFontFamily(lf.lfFaceName);
    if (!family) {
        static const std::string fallback = GenericFontFamily(TGenericFamily::SansSerif);
        family = fallback;
    }
    QFont font(QString::fromStdString(*family));
    font.setBold(lf.lfWeight >= 600);
    // Any weight but normal is passed on exactly, held within 100 to 900, so 1000 becomes 900. A
    // weight of 0 or less leaves the family's default.
    if (lf.lfWeight != FW_NORMAL && lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    font.setStrikeOut(lf.lfStrikeOut);
    font.setStyleStrategy(
        lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    int em = 11;
    // A negative height is the em size itself, so -11 gives 11 pixels; a height of 0 keeps the
    // default of 11.
    if (lf.lfHeight < 0) {
        em = -lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        // A cell height: the em is the part of it without the internal leading.
        QFont probe = font;
        // Measures the cell at an em of 100 pixels and scales from that. If the cell there is 125
        // high, a requested height of 20 gives an em of 16.
        probe.setPixelSize(100);
        QFontMetricsF fm(probe);
        const double cell = fm.ascent() + fm.descent();
        em = std::max(1, static_cast<int>(std::lround(lf.lfHeight * 100.0 / cell)));
    }
    font.setPixelSize(std::max(1, em));
    return font;
}

} // namespace

namespace {

struct TResolvedFont {
    QFont font;
    std::shared_ptr<TTextExtents> extents;
};

// Canvases make a new font object for every change of their font, many per paint; the resolved
// font for one description, and the extents measured in it, do not change while the program runs.
const TResolvedFont& Resolved(const LOGFONT& lf)
{
    constexpr size_t kMaxKept = 256;
    // One map for each thread, so lookups need no lock. The extents may still be reached from
    // another thread through a font object, and they carry their own mutex.
    thread_local std::map<std::tuple<std::string, int, int, int, int, int, bool, bool, bool>, TResolvedFont>
        fonts;
    auto key = std::make_tuple(lf.lfFaceName, lf.lfHeight, lf.lfWidth, lf.lfWeight, lf.lfQuality,
        lf.lfCharSet, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut);
    if (const auto it = fonts.find(key); it != fonts.end())
        return it->second;
    // Dropping everything invalidates references returned earlier, so callers must copy what they
    // need at once. Existing font objects keep their extents alive through the shared pointer.
    if (fonts.size() >= kMaxKept)
        fonts.clear();
    return fonts.emplace(std::move(key), TResolvedFont { BuildFont(lf), std::make_shared<TTextExtents>() })
        .first->second;
}

} // namespace

QFont FontFromLogFont(const LOGFONT& lf)
{
    return Resolved(lf).font;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // A negative width becomes 0, and the mask keeps only the 24 colour bits.
    return new TGdiPen { style, std::max(0, width), color & 0xFFFFFF, 0 };
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return new TGdiBrush { BS_SOLID, 0, color & 0xFFFFFF, 0 };
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return new TGdiBrush { BS_HATCHED, hatch, color & 0xFFFFFF, 0 };
}

HBRUSH CreateNullBrush()
{
    return new TGdiBrush { BS_NULL, 0, 0, 0 };
}

// Overwrites an existing pen in place, sparing a delete and a new allocation. It is refused while
// any current or saved state holds the pen, since those contexts would see it change.
bool RemakePen(HPEN pen, int style, int width, COLORREF color)
{
    if (!pen || IsStock(pen) || pen->selections > 0 || style < PS_SOLID || style > PS_INSIDEFRAME)
        return false;
    *pen = { style, std::max(0, width), color & 0xFFFFFF, 0 };
    return true;
}

bool RemakeBrush(HBRUSH brush, int style, int hatch, COLORREF color)
{
    if (!brush || IsStock(brush) || brush->selections > 0)
        return false;
    switch (style) {
    case BS_SOLID:
        *brush = { BS_SOLID, 0, color & 0xFFFFFF, 0 };
        return true;
    case BS_NULL:
        *brush = { BS_NULL, 0, 0, 0 };
        return true;
    case BS_HATCHED:
        // Checked before the assignment, so a refused call leaves the brush as it was.
        if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
            return false;
        *brush = { BS_HATCHED, hatch, color & 0xFFFFFF, 0 };
        return true;
    default:
        return false;
    }
}

HFONT CreateFontIndirect(const LOGFONT& lf)
{
    const TResolvedFont& resolved = Resolved(lf);
    return new TGdiFont { lf, resolved.font, resolved.extents, 0 };
}

bool GetObject(HFONT font, LOGFONT& lf)
{
    if (!font)
        return false;
    lf = font->lf;
    return true;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    auto* bitmap = new TGdiBitmap;
    // A zero width or height still gives a valid handle, but with a null image: Painter finds no
    // surface in it, and GetBitmapSize reports 0 by 0 even for a bitmap asked for as 0 by 50.
    if (width > 0 && height > 0) {
        bitmap->image = QImage(width, height, QImage::Format_RGB32);
        if (bitmap->image.isNull()) {
            delete bitmap;
            return nullptr;
        }
        // QImage leaves new pixels uninitialised, so they are filled before anyone can read them.
        bitmap->image.fill(Qt::black);
    }
    return bitmap;
}

bool GetBitmapSize(HBITMAP bitmap, TSize& size)
{
    if (!bitmap)
        return false;
    size = { bitmap->image.width(), bitmap->image.height() };
    return true;
}

// Returns the pen it replaces. Callers select that one back before deleting their own, because
// DeleteObject refuses a pen still in use.
HPEN SelectObject(HDC dc, HPEN pen)
{
    if (!IsLiveDC(dc) || !pen)
        return nullptr;
    return Exchange(dc->state.pen, pen);
}

HBRUSH SelectObject(HDC dc, HBRUSH brush)
{
    if (!IsLiveDC(dc) || !brush)
        return nullptr;
    return Exchange(dc->state.brush, brush);
}

HFONT SelectObject(HDC dc, HFONT font)
{
    if (!IsLiveDC(dc) || !font)
        return nullptr;
    return Exchange(dc->state.font, font);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap)
{
    if (!IsLiveDC(dc) || !bitmap || !dc->memory)
        return nullptr;
    // A bitmap can be in one context at a time; selecting it again into the same one is allowed.
    if (bitmap->selectedInto && bitmap->selectedInto != dc)
        return nullptr;
    // The context's painter is still drawing on the old bitmap's image, so it ends before the
    // switch; the next drawing call begins one on the new image.
    dc->EndPainting();
    HBITMAP old = dc->bitmap;
    // Cleared before the new link is set, so that reselecting the same bitmap ends with its link
    // in place.
    if (old)
        old->selectedInto = nullptr;
    dc->bitmap = bitmap;
    bitmap->selectedInto = dc;
    return old;
}

bool DeleteObject(HPEN pen)
{
    if (!pen || IsStock(pen) || pen->selections > 0)
        return false;
    delete pen;
    return true;
}

bool DeleteObject(HBRUSH brush)
{
    if (!brush || IsStock(brush) || brush->selections > 0)
        return false;
    delete brush;
    return true;
}

bool DeleteObject(HFONT font)
{
    if (!font || IsStock(font) || font->selections > 0)
        return false;
    delete font;
    return true;
}

// Needs no use count: a context keeps its clip as a QRegion value, not as a region handle.
bool DeleteObject(HRGN region)
{
    if (!region)
        return false;
    delete region;
    return true;
}

bool DeleteObject(HBITMAP bitmap)
{
    if (!bitmap || bitmap->selectedInto || InUseAsDefault(bitmap))
        return false;
    delete bitmap;
    return true;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!IsLiveDC(dc))
        return CLR_INVALID;
    // Stored colours are cut to 24 bits, so a returned earlier colour cannot be mistaken for
    // CLR_INVALID.
    return std::exchange(dc->state.textColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC dc)
{
    return IsLiveDC(dc) ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    if (!IsLiveDC(dc))
        return CLR_INVALID;
    return std::exchange(dc->state.bkColor, color & 0xFFFFFF);
}

COLORREF GetBkColor(HDC dc)
{
    return IsLiveDC(dc) ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    if (!IsLiveDC(dc) || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC dc)
{
    return IsLiveDC(dc) ? dc->state.bkMode : 0;
}

int SetROP2(HDC dc, int mode)
{
    if (!IsLiveDC(dc) || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(dc->state.rop2, mode);
}

bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old)
{
    if (!IsLiveDC(dc))
        return false;
    if (old)
        *old = dc->state.windowOrg;
    // Takes effect with the next TDCPaintScope; one already open has applied the old origin to its
    // painter.
    dc->state.windowOrg = { x, y };
    return true;
}

bool GetWindowOrgEx(HDC dc, TPoint& origin)
{
    if (!IsLiveDC(dc))
        return false;
    origin = dc->state.windowOrg;
    return true;
}

bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old)
{
    if (!IsLiveDC(dc))
        return false;
    if (old)
        *old = dc->state.viewportOrg;
    dc->state.viewportOrg = { x, y };
    return true;
}

bool GetViewportOrgEx(HDC dc, TPoint& origin)
{
    if (!IsLiveDC(dc))
        return false;
    origin = dc->state.viewportOrg;
    return true;
}

// Draws nothing; it only moves the current position, which is part of State and so is saved and
// restored with it.
bool MoveToEx(HDC dc, int x, int y, TPoint* old)
{
    if (!IsLiveDC(dc))
        return false;
    if (old)
        *old = dc->state.pos;
    dc->state.pos = { x, y };
    return true;
}

} // namespace plat
