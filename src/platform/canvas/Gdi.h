#pragma once
// The device-context drawing interface the controls call directly (gdi32/user32 style): device
// contexts, pens, brushes, fonts, regions and bitmaps as handles, and the calls that draw with
// them. A device context paints through the painter that the forms layer hands over, or into an
// image; the GDI+ layer draws on the same painter, so both kinds of drawing mix in one paint.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct TDeviceContext;
struct TGdiPen;
struct TGdiBrush;
struct TGdiFont;
struct TGdiRegion;
struct TGdiBitmap;

using HDC = TDeviceContext*;
using HPEN = TGdiPen*;
using HBRUSH = TGdiBrush*;
using HFONT = TGdiFont*;
using HRGN = TGdiRegion*;
using HBITMAP = TGdiBitmap*;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Pen styles.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_INSIDEFRAME = 6;
// Brush styles and hatches.
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;
// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Mix modes of pens (SetROP2).
constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_COPYPEN = 13, R2_WHITE = 16;
// Raster operations of BitBlt.
constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                        SRCINVERT = 0x00660046, PATCOPY = 0x00F00021, DSTINVERT = 0x00550009,
                        BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Region kinds and combine modes.
constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 2, ETO_CLIPPED = 4;
// DrawText formats.
constexpr unsigned DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
                   DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
                   DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_EDITCONTROL = 0x2000,
                   DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000,
                   DT_RTLREADING = 0x20000, DT_WORD_ELLIPSIS = 0x40000, DT_HIDEPREFIX = 0x100000,
                   DT_PREFIXONLY = 0x200000;
// Font weights, qualities and text-metric pitch bits.
constexpr int FW_NORMAL = 400, FW_BOLD = 700;
constexpr int DEFAULT_QUALITY = 0, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5;
constexpr int TMPF_FIXED_PITCH = 1, TMPF_VECTOR = 2, TMPF_TRUETYPE = 4, TMPF_DEVICE = 8;

struct LOGFONT {
    int lfHeight = 0; // < 0: character (em) height in pixels; > 0: cell height; 0: default
    int lfWidth = 0;
    int lfEscapement = 0; // tenths of a degree, counter-clockwise
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    int lfCharSet = 1; // DEFAULT_CHARSET
    int lfOutPrecision = 0;
    int lfClipPrecision = 0;
    int lfQuality = DEFAULT_QUALITY;
    int lfPitchAndFamily = 0;
    std::string lfFaceName; // UTF-8
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    bool tmItalic = false;
    bool tmUnderlined = false;
    bool tmStruckOut = false;
    int tmPitchAndFamily = 0;
};

// Device contexts.
HDC CreateCompatibleDC(HDC reference); // a memory context with no bitmap; reference may be null
bool DeleteDC(HDC dc);
int SaveDC(HDC dc); // answers the saved level, 0 on failure
bool RestoreDC(HDC dc, int savedDC); // a negative value counts back from the latest save

// Objects.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateNullBrush();
// Makes a pen or brush that no context holds (not stock, not selected) into the one the matching
// Create call would make, keeping its handle: what deleting it and creating the new one does,
// without the memory going back and forth. False, the object unchanged, when it is held or the
// style is not one the Create calls accept.
bool RemakePen(HPEN pen, int style, int width, COLORREF color);
bool RemakeBrush(HBRUSH brush, int style, int hatch, COLORREF color);
HFONT CreateFontIndirect(const LOGFONT& lf);
bool GetObject(HFONT font, LOGFONT& lf);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
bool GetBitmapSize(HBITMAP bitmap, TSize& size);
// Each answers the object it replaces (which the caller selects back before deleting it).
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap); // memory contexts only
// Deleting an object still selected into a context is refused (false), as is a null handle.
bool DeleteObject(HPEN pen);
bool DeleteObject(HBRUSH brush);
bool DeleteObject(HFONT font);
bool DeleteObject(HRGN region);
bool DeleteObject(HBITMAP bitmap);

// Attributes.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetWindowOrgEx(HDC dc, TPoint& origin);
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetViewportOrgEx(HDC dc, TPoint& origin);
bool MoveToEx(HDC dc, int x, int y, TPoint* old);

// Regions (device coordinates) and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const std::vector<TPoint>& points);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
bool PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, TRect& box);
int SelectClipRgn(HDC dc, HRGN region); // a copy is taken; null removes the clipping
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, TRect& box);
// Whether any of rect (logical) may show: inside the context's clipping and, while a paint event
// paints, the part of the window it repaints. True when that cannot be told.
bool RectVisible(HDC dc, const TRect& rect);

// Drawing.
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const std::vector<TPoint>& points);
bool Polygon(HDC dc, const std::vector<TPoint>& points);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, const TRect& rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect& rect, HBRUSH brush);
bool DrawFocusRect(HDC dc, const TRect& rect);
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, std::uint32_t rop);
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
    int hSrc, std::uint32_t rop);

// Text (UTF-8 strings).
bool TextOut(HDC dc, int x, int y, const std::string& text);
bool ExtTextOut(HDC dc, int x, int y, unsigned options, const TRect* rect, const std::string& text);
bool GetTextExtentPoint32(HDC dc, const std::string& text, TSize& size);
bool GetTextMetrics(HDC dc, TEXTMETRIC& tm);
// Answers the height of the text; with DT_CALCRECT only measures, widening or narrowing rect.
int DrawText(HDC dc, const std::string& text, TRect& rect, unsigned format);

} // namespace plat
