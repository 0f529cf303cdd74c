#pragma once
// Our GDI+ flat interface. Each call checks its arguments, returns a status value and never
// throws; objects are made by Create calls and freed by the matching Delete/Dispose call. A
// drawing surface made on a device context paints with that context's painter, so GDI+ and
// device-context drawing mix in one paint. Text is zero-terminated UTF-16; a length of -1 means
// "up to the terminator".

#include "platform/canvas/Gdi.h"
#include "platform/gdiplus/ComStream.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Text for the calls below: UTF-8 to zero-terminated UTF-16 and back.
std::u16string GdipWideText(const std::string& utf8);
std::string GdipUtf8Text(const WCHAR* text);

// Start-up and the allocator of wrapper objects (null before start-up).
GpStatus GdiplusStartup(
    std::uintptr_t* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Takes by value the token that GdiplusStartup stored through its pointer, so the caller keeps it
// for the whole session.
void GdiplusShutdown(std::uintptr_t token);
// Answers a bare pointer instead of a status, so the caller has to test for null. The memory goes
// back through GdipFree, not through delete or free.
void* GdipAlloc(std::size_t size);
void GdipFree(void* ptr);

// Drawing surfaces.
GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
// Drawing on this graphics lands in the image, so delete the graphics before disposing of the
// image.
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipFlush(GpGraphics* graphics, GpFlushIntention intention);
// ARGB holds alpha in its top byte: 0xFF000000 is opaque black, 0 fully transparent. In GDI+
// clearing replaces the pixels instead of blending over them.
GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color);
// In GDI+ this is paired with GdipReleaseDC on the same HDC, and calls on the graphics in between
// answer ObjectBusy.
GpStatus GdipGetDC(GpGraphics* graphics, HDC* hdc);
GpStatus GdipReleaseDC(GpGraphics* graphics, HDC hdc);
// The quality is one of the CompositingQuality codes in namespace gdip. As a plain int it is not
// checked by the compiler against codes of another set.
GpStatus GdipSetCompositingQuality(GpGraphics* graphics, int quality);
GpStatus GdipGetCompositingQuality(GpGraphics* graphics, int* quality);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, GpTextRenderingHint mode);
GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, GpTextRenderingHint* mode);
// Takes the SmoothingMode codes of namespace gdip, whose numbers overlap those of
// CompositingQuality with other meanings.
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, int mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, int* mode);
GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
// Writes into a matrix the caller has already created; it does not hand out a new one.
GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
// The order decides which transform meets a point first. With a scale of 2 in place and a move by
// 10 added, x = 1 becomes (1 + 10) * 2 = 22 under Prepend but 1 * 2 + 10 = 12 under Append.
GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order);
// GDI+ angles are in degrees and turn clockwise on a surface whose y axis points down.
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order);
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order);
// The mode combines the rectangle with the clip in force. Intersecting x 0 to 100 with x 50 to 150
// leaves 50 to 100, while Replace would leave 50 to 150.
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, GpCombineMode mode);
GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, GpCombineMode mode);
GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, GpCombineMode mode);
GpStatus GdipResetClip(GpGraphics* graphics);
// Fills a region made beforehand. Handing that region to GdipSetClipRegion with CombineModeReplace
// puts the saved clip back.
GpStatus GdipGetClip(GpGraphics* graphics, GpRegion* region);

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
// The rectangle bounds the whole ellipse, not just the arc. In the box 0, 0, 100, 100 a start of 0
// and sweep of 90 runs from (100, 50) to (50, 100).
GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
    REAL startAngle, REAL sweepAngle);
// The curve runs from point 1 to point 4; points 2 and 3 only pull it and are usually not touched.
GpStatus GdipDrawBezier(
    GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
// Consecutive curves share an end point, so the count has to be 3n + 1: two curves take 7 points.
GpStatus GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, int count);
// GDI+ draws the right edge at x + width itself, so by default a 1-pixel pen around a width of 10
// covers 11 columns, while filling the same rectangle covers 10.
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height);
// The mode settles areas enclosed more than once. The middle of a five-pointed star drawn in one
// stroke stays empty under Alternate and is filled under Winding.
GpStatus GdipFillPolygon(
    GpGraphics* graphics, GpBrush* brush, const GpPointF* points, int count, GpFillMode mode);
GpStatus GdipFillPolygonI(
    GpGraphics* graphics, GpBrush* brush, const GpPoint* points, int count, GpFillMode mode);
// Takes no fill mode because the path carries its own, given when it was created.
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);

// The length counts UTF-16 units, not characters: an emoji outside the basic plane counts as 2.
// The rectangle is where GDI+ wraps and aligns the text, as the format directs.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, int length, const GpFont* font,
    const GpRectF* layoutRect, const GpStringFormat* format, const GpBrush* brush);
// The size fits a later GdipDrawString only if the font, format, rectangle and graphics settings
// are the same for both.
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, int length, const GpFont* font,
    const GpRectF* layoutRect, const GpStringFormat* format, GpRectF* boundingBox, int* codepointsFitted,
    int* linesFilled);

// Carries a position but no size; use GdipDrawImageRect where the drawn size must be fixed.
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, int x, int y);
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
// The source rectangle, in srcUnit, is stretched over the destination: 50 pixels drawn 100 wide
// are doubled. The callback can abort the drawing and is handed callbackData.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
    REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
    const GpImageAttributes* imageAttributes, GpImageAbort callback, void* callbackData);

// Pens.
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
// Strokes with a brush in place of a plain colour, so a line can show a gradient, hatch or
// texture.
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width);
GpStatus GdipGetPenColor(GpPen* pen, ARGB* color);
GpStatus GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
// Each brush obtained here has to be freed with GdipDeleteBrush, apart from the pen.
GpStatus GdipGetPenBrushFill(GpPen* pen, GpBrush** brush); // a new brush owned by the caller
// Answers a PenType code; for the five fill kinds the numbers equal the BrushType ones.
GpStatus GdipGetPenFillType(GpPen* pen, int* type);
GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style);
GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style);
// Takes a LineCap code. A square cap lengthens the line by half the pen's width: at width 10, a
// line starting at x = 0 is painted from -5.
GpStatus GdipSetPenStartCap(GpPen* pen, int cap);
GpStatus GdipSetPenEndCap(GpPen* pen, int cap);
GpStatus GdipGetPenEndCap(GpPen* pen, int* cap);

// Brushes. Every kind is a GpBrush; a call for one kind refuses a brush of another kind.
GpStatus GdipDeleteBrush(GpBrush* brush);
GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone);
// Ask for the BrushType code first when the kind is unknown, then use the calls of that kind.
GpStatus GdipGetBrushType(GpBrush* brush, int* type);
GpStatus GdipCreateSolidFill(ARGB color, GpBrush** brush);
GpStatus GdipGetSolidFillColor(GpBrush* brush, ARGB* color);
GpStatus GdipSetSolidFillColor(GpBrush* brush, ARGB color);
// The fore colour paints the pattern and the back colour the space between; each has its own
// alpha.
GpStatus GdipCreateHatchBrush(GpHatchStyle style, ARGB foreColor, ARGB backColor, GpBrush** brush);
GpStatus GdipGetHatchStyle(GpBrush* brush, GpHatchStyle* style);
GpStatus GdipGetHatchForegroundColor(GpBrush* brush, ARGB* color);
GpStatus GdipGetHatchBackgroundColor(GpBrush* brush, ARGB* color);
// The colours sit at the two points and blend between them; the wrap mode governs what lies
// beyond. For a run from 0 to 100, position 130 looks like 30 under Tile and like 70 under
// TileFlipX.
GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
    GpWrapMode wrapMode, GpBrush** brush);
GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
    GpWrapMode wrapMode, GpBrush** brush);
GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, GpLinearGradientMode mode,
    GpWrapMode wrapMode, GpBrush** brush);
GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, GpLinearGradientMode mode,
    GpWrapMode wrapMode, GpBrush** brush);
// In GDI+ a true isAngleScalable adapts the angle to the rectangle's proportions, so it changes
// the slope unless the rectangle is square.
GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
    BOOL isAngleScalable, GpWrapMode wrapMode, GpBrush** brush);
GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
    BOOL isAngleScalable, GpWrapMode wrapMode, GpBrush** brush);
// No count is passed: the array needs room for two values, the start and end colours.
GpStatus GdipGetLineColors(GpBrush* brush, ARGB* colors);
GpStatus GdipGetLineRect(GpBrush* brush, GpRectF* rect);
GpStatus GdipSetLineGammaCorrection(GpBrush* brush, BOOL useGammaCorrection);
GpStatus GdipGetLineGammaCorrection(GpBrush* brush, BOOL* useGammaCorrection);
// Both arrays hold count entries. A factor is the share of the end colour at its position, so
// factors 0, 1, 0 at positions 0, 0.5, 1 put the end colour in the middle and the start colour at
// both ends.
GpStatus GdipSetLineBlend(GpBrush* brush, const REAL* factors, const REAL* positions, int count);
// These colours take over from the brush's two; in GDI+ the positions must begin at 0 and finish
// at 1.
GpStatus GdipSetLinePresetBlend(GpBrush* brush, const ARGB* colors, const REAL* positions, int count);
GpStatus GdipSetLineWrapMode(GpBrush* brush, GpWrapMode wrapMode);
GpStatus GdipGetLineWrapMode(GpBrush* brush, GpWrapMode* wrapMode);
// The centre colour fades towards the surround colours along the path's outline.
GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpBrush** brush);
GpStatus GdipGetPathGradientCenterColor(GpBrush* brush, ARGB* color);
GpStatus GdipSetPathGradientCenterColor(GpBrush* brush, ARGB color);
GpStatus GdipGetPathGradientPointCount(GpBrush* brush, int* count);
GpStatus GdipGetPathGradientSurroundColorCount(GpBrush* brush, int* count);
// The count works both ways: the caller sets it to the room in the array, and it comes back as the
// number of colours.
GpStatus GdipGetPathGradientSurroundColorsWithCount(GpBrush* brush, ARGB* colors, int* count);
// The count is a pointer here as well, so it needs a variable that the call can change, not a
// constant.
GpStatus GdipSetPathGradientSurroundColorsWithCount(GpBrush* brush, const ARGB* colors, int* count);
GpStatus GdipGetPathGradientCenterPoint(GpBrush* brush, GpPointF* point);
GpStatus GdipGetPathGradientCenterPointI(GpBrush* brush, GpPoint* point);
// Moving this point shifts the spot where the centre colour is reached, leaving the outline as it
// is.
GpStatus GdipSetPathGradientCenterPoint(GpBrush* brush, const GpPointF* point);
GpStatus GdipSetPathGradientCenterPointI(GpBrush* brush, const GpPoint* point);
GpStatus GdipSetPathGradientWrapMode(GpBrush* brush, GpWrapMode wrapMode);
GpStatus GdipSetPathGradientGammaCorrection(GpBrush* brush, BOOL useGammaCorrection);
GpStatus GdipSetPathGradientPresetBlend(GpBrush* brush, const ARGB* colors, const REAL* positions, int count);
// Tiles the whole image; the variants that take a rectangle use just that part as the tile.
GpStatus GdipCreateTexture(GpImage* image, GpWrapMode wrapMode, GpBrush** texture);
GpStatus GdipCreateTexture2(
    GpImage* image, GpWrapMode wrapMode, REAL x, REAL y, REAL width, REAL height, GpBrush** texture);
GpStatus GdipCreateTexture2I(
    GpImage* image, GpWrapMode wrapMode, int x, int y, int width, int height, GpBrush** texture);
// Has no wrap mode parameter, as image attributes carry one of their own, set by
// GdipSetImageAttributesWrapMode.
GpStatus GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y,
    REAL width, REAL height, GpBrush** texture);
GpStatus GdipCreateTextureIAI(GpImage* image, const GpImageAttributes* imageAttributes, int x, int y,
    int width, int height, GpBrush** texture);
GpStatus GdipResetTextureTransform(GpBrush* brush);
// Moves the pattern inside the shapes it fills, not the shapes. The order matters just as it does
// for the world transform.
GpStatus GdipTranslateTextureTransform(GpBrush* brush, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleTextureTransform(GpBrush* brush, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotateTextureTransform(GpBrush* brush, REAL angle, GpMatrixOrder order);
GpStatus GdipSetTextureWrapMode(GpBrush* brush, GpWrapMode wrapMode);
GpStatus GdipGetTextureWrapMode(GpBrush* brush, GpWrapMode* wrapMode);
// Release the image with GdipDisposeImage once done; that is separate from deleting the brush.
GpStatus GdipGetTextureImage(GpBrush* brush, GpImage** image); // a new image owned by the caller

// Paths.
GpStatus GdipCreatePath(GpFillMode mode, GpPath** path);
// Each point has one type byte built from the PathPointType codes. A closed triangle is 0, 1,
// 0x81: a start, a line, and a line with the close flag.
GpStatus GdipCreatePath2(
    const GpPointF* points, const std::uint8_t* types, int count, GpFillMode mode, GpPath** path);
GpStatus GdipClonePath(GpPath* path, GpPath** clone);
GpStatus GdipDeletePath(GpPath* path);
// Lets one path object be filled again. GDI+ also sets the fill mode back to Alternate here.
GpStatus GdipResetPath(GpPath* path);
GpStatus GdipGetPathFillMode(GpPath* path, GpFillMode* mode);
// Joins the figure's last point to its first, and what is added next starts a new figure.
GpStatus GdipClosePathFigure(GpPath* path);
// In GDI+ a line added to an open figure is first joined to that figure's last point, so separate
// strokes need a new figure between them.
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipAddPathLine2I(GpPath* path, const GpPoint* points, int count);
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathRectangleI(GpPath* path, int x, int y, int width, int height);
// Adds only the curve; GdipAddPathPie also adds the two sides to the centre and closes the figure.
GpStatus GdipAddPathArc(
    GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
GpStatus GdipAddPathPie(
    GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
// Closes the shape itself, so the first point need not be repeated at the end.
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, int count);
GpStatus GdipAddPathPolygonI(GpPath* path, const GpPoint* points, int count);
// The curve passes through every point given, unlike a Bezier curve with its control points.
GpStatus GdipAddPathCurve(GpPath* path, const GpPointF* points, int count);
GpStatus GdipAddPathCurveI(GpPath* path, const GpPoint* points, int count);
// The tension sets how tightly the curve bends: 0 gives straight lines between the points, and
// GDI+ uses 0.5 when none is passed.
GpStatus GdipAddPathCurve2(GpPath* path, const GpPointF* points, int count, REAL tension);
GpStatus GdipAddPathCurve2I(GpPath* path, const GpPoint* points, int count, REAL tension);
GpStatus GdipAddPathBezier(
    GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
// Adds the outlines of the letters as figures, so text can be stroked, filled with a gradient or
// used as a clip. It takes family, style and size apart, with no GpFont.
GpStatus GdipAddPathString(GpPath* path, const WCHAR* string, int length, const GpFontFamily* family,
    int style, REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format);
// The matrix and pen are there so that the box can allow for a transform and for the width of the
// stroke.
GpStatus GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
// Ask for this first, then size the arrays for GdipGetPathPoints and GdipGetPathTypes by it; entry
// i of one belongs to entry i of the other.
GpStatus GdipGetPointCount(GpPath* path, int* count);
GpStatus GdipGetPathPoints(GpPath* path, GpPointF* points, int count);
GpStatus GdipGetPathTypes(GpPath* path, std::uint8_t* types, int count);
// The answer is in result; the status only says whether the test could be made.
GpStatus GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// Regions.
GpStatus GdipCreateRegion(GpRegion** region); // the infinite region
GpStatus GdipCreateRegionRect(const GpRectF* rect, GpRegion** region);
GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region);
GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone);
GpStatus GdipDeleteRegion(GpRegion* region);
// Changes the region in place, so clone it first if the old shape is still needed.
GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, GpCombineMode mode);
GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, GpCombineMode mode);
// Exclude and Complement mirror each other. For a region over x 0 to 10 and another over 5 to 15,
// Exclude leaves 0 to 5 and Complement 10 to 15.
GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, GpCombineMode mode);
GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result);
GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
// Infinite is a state of its own, not a very large rectangle, and is what GdipCreateRegion starts
// with.
GpStatus GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect);

// Fonts.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** family);
GpStatus GdipGetGenericFontFamilyMonospace(GpFontFamily** family);
// The buffer must hold 32 units, which leaves 31 for the name and one for the terminator. The
// compiler treats the parameter as a pointer and does not check its length.
GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], std::uint16_t language);
// The size counts in the given unit: 12 points are 16 pixels at 96 dots per inch.
GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, int style, GpUnit unit, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
// The number means little without the unit from GdipGetFontUnit, so read the two together.
GpStatus GdipGetFontSize(GpFont* font, REAL* size);
GpStatus GdipGetFontStyle(GpFont* font, int* style);
GpStatus GdipGetFontUnit(GpFont* font, GpUnit* unit);
GpStatus GdipGetFamily(GpFont* font, GpFontFamily** family);

// String formats.
GpStatus GdipCreateStringFormat(int formatAttributes, std::uint16_t language, GpStringFormat** format);
GpStatus GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
// Places text along the line, while the line alignment places the lines within the rectangle. Near
// is the left side for left-to-right text and the right side for right-to-left text.
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, GpStringAlignment align);
GpStatus GdipGetStringFormatAlign(GpStringFormat* format, GpStringAlignment* align);
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, GpStringAlignment align);
GpStatus GdipGetStringFormatLineAlign(GpStringFormat* format, GpStringAlignment* align);
GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, GpStringTrimming trimming);
GpStatus GdipGetStringFormatTrimming(GpStringFormat* format, GpStringTrimming* trimming);
// Sets the whole flag value. To add one flag, get the current flags, OR it in and set the result,
// or the others are lost.
GpStatus GdipSetStringFormatFlags(GpStringFormat* format, int flags);
GpStatus GdipGetStringFormatFlags(GpStringFormat* format, int* flags);
// Takes a GpHotkeyPrefix value as an int. For "&File", None draws the ampersand, Show underlines
// the F and Hide draws plain "File".
GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, int hotkeyPrefix);
GpStatus GdipGetStringFormatHotkeyPrefix(GpStringFormat* format, int* hotkeyPrefix);

// Images and bitmaps. A bitmap is an image; the pixel calls refuse an image that is not one.
GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image);
GpStatus GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image);
// Reads through IStream, so a stream that has just been written needs a Seek to where the picture
// begins.
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image);
GpStatus GdipCloneImage(GpImage* image, GpImage** clone);
// Frees bitmaps as well, since they travel under the same handle type.
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format);
GpStatus GdipGetImageWidth(GpImage* image, std::uint32_t* width);
GpStatus GdipGetImageHeight(GpImage* image, std::uint32_t* height);
GpStatus GdipGetImagePixelFormat(GpImage* image, int* format);
GpStatus GdipGetImageThumbnail(GpImage* image, std::uint32_t thumbWidth, std::uint32_t thumbHeight,
    GpImage** thumbImage, GpImageAbort callback, void* callbackData);
// The encoder constants in namespace gdip choose the file type; the ImageFormat ones are different
// GUIDs.
GpStatus GdipSaveImageToFile(
    GpImage* image, const WCHAR* filename, const GUID* encoder, const GpEncoderParameters* params);
// Writing advances the stream, so seek back to the start before calling ReadRemaining on it.
GpStatus GdipSaveImageToStream(
    GpImage* image, IStream* stream, const GUID* encoder, const GpEncoderParameters* params);
GpStatus GdipSaveAdd(GpImage* image, const GpEncoderParameters* params);
GpStatus GdipSaveAddImage(GpImage* image, GpImage* newImage, const GpEncoderParameters* params);
// Alters the image itself. Turns by 90 or 270 degrees swap width and height: 40 by 30 becomes 30
// by 40.
GpStatus GdipImageRotateFlip(GpImage* image, GpRotateFlipType type);
// Frames of an animation in time (any dimension is taken as time); selecting one decodes it as
// the reader shows it, drawn over the frames before it.
GpStatus GdipImageGetFrameCount(GpImage* image, const GUID* dimensionID, std::uint32_t* count);
// Indexes count from 0, so the last valid one is the frame count minus 1.
GpStatus GdipImageSelectActiveFrame(GpImage* image, const GUID* dimensionID, std::uint32_t frameIndex);
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpImage** bitmap);
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpImage** bitmap);
// The stride is the distance in bytes from one row to the next. GDI+ wants a multiple of 4, so 5
// pixels at 24 bits need 15 bytes and a stride of 16.
GpStatus GdipCreateBitmapFromScan0(
    int width, int height, int stride, int format, std::uint8_t* scan0, GpImage** bitmap);
GpStatus GdipBitmapGetPixel(GpImage* bitmap, int x, int y, ARGB* color);
GpStatus GdipBitmapSetPixel(GpImage* bitmap, int x, int y, ARGB color);
// An HBITMAP's viewers may ignore alpha, so the background says what transparent parts are laid
// over.
GpStatus GdipCreateHBITMAPFromBitmap(GpImage* bitmap, HBITMAP* hbmReturn, ARGB background);
// Our own call beside GDI+'s: what an image file's header states, read without decoding a pixel.
// The raw format and size are those GdipLoadImageFromStream gives the same bytes (a metafile's
// from its frame or placeable header). UnknownImageFormat when no reader knows the bytes or can
// tell their size; OutOfMemory when they claim more pixels than a decode takes on.
struct GpImageHeader {
    // The default names no real format, so a header that was never filled is not taken for a
    // picture.
    GUID rawFormat = gdip::ImageFormatUndefined;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
// Works on bytes already in memory, so no stream position is moved.
GpStatus ReadImageHeader(const void* data, std::size_t size, GpImageHeader* header);
// Our own: how many times a picture's pixels were made so far (a bitmap or frame decoded, a metafile
// played into a raster copy, a copy scaled for drawing; the canvas's bitmaps count too). Two counts
// tell whether a call made any.
std::uint64_t ImagePixelsMade();

// Image attributes.
GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes);
// Gives a separate object that needs its own GdipDisposeImageAttributes.
GpStatus GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone);
GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes);
// The type names the class of drawing that the setting applies to, so one object can hold
// different adjustments for bitmaps, brushes, pens and text.
GpStatus GdipSetImageAttributesToIdentity(GpImageAttributes* attributes, GpColorAdjustType type);
GpStatus GdipResetImageAttributes(GpImageAttributes* attributes, GpColorAdjustType type);
// The gray matrix matters with ColorMatrixFlagsAltGray, where GDI+ applies it to gray shades and
// the colour matrix to the rest. A false enableFlag turns the adjustment off.
GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, GpColorAdjustType type,
    BOOL enableFlag, const GpColorMatrix* colorMatrix, const GpColorMatrix* grayMatrix,
    GpColorMatrixFlags flags);
// The threshold is a fraction of full intensity; each colour channel goes to 0 or to its maximum,
// 0.5 splitting near 127.
GpStatus GdipSetImageAttributesThreshold(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, REAL threshold);
GpStatus GdipSetImageAttributesGamma(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, REAL gamma);
GpStatus GdipSetImageAttributesNoOp(GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag);
// GDI+ makes a colour transparent when red, green and blue each lie between the two bounds; being
// in range on one channel is not enough.
GpStatus GdipSetImageAttributesColorKeys(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, ARGB colorLow, ARGB colorHigh);
GpStatus GdipSetImageAttributesOutputChannel(
    GpImageAttributes* attributes, GpColorAdjustType type, BOOL enableFlag, GpColorChannelFlags channelFlags);
GpStatus GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* attributes,
    GpColorAdjustType type, BOOL enableFlag, const WCHAR* colorProfileFilename);
// The size counts map entries, not bytes.
GpStatus GdipSetImageAttributesRemapTable(GpImageAttributes* attributes, GpColorAdjustType type,
    BOOL enableFlag, std::uint32_t mapSize, const GpColorMap* map);
GpStatus GdipSetImageAttributesWrapMode(
    GpImageAttributes* attributes, GpWrapMode wrap, ARGB color, BOOL clamp);
// The palette is both input and output, so keep a copy if the unadjusted colours are needed.
GpStatus GdipGetImageAttributesAdjustedPalette(
    GpImageAttributes* attributes, GpColorPalette* palette, GpColorAdjustType type);

// Matrices.
GpStatus GdipCreateMatrix(GpMatrix** matrix);
// A point maps to x' = m11*x + m21*y + dx and y' = m12*x + m22*y + dy, so m12 feeds y and m21
// feeds x.
GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
// Three points are read though no count is passed: where the rectangle's upper-left, upper-right
// and lower-left corners go. The fourth corner follows from them.
GpStatus GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix);
GpStatus GdipCreateMatrix3I(const GpRect* rect, const GpPoint* dstplg, GpMatrix** matrix);
GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
GpStatus GdipDeleteMatrix(GpMatrix* matrix);
GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
// The order is m11, m12, m21, m22, dx, dy; the identity reads 1, 0, 0, 1, 0, 0.
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements); // six values
GpStatus GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, GpMatrixOrder order);
GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order);
GpStatus GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, GpMatrixOrder order);
// There is no inverse when m11*m22 - m12*m21 is 0, as after scaling x by 0; GdipIsMatrixInvertible
// tells beforehand.
GpStatus GdipInvertMatrix(GpMatrix* matrix);
// Overwrites the points with their images.
GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, int count);
GpStatus GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, int count);
// Vectors ignore the translation: with dx = 10, a point (1, 1) goes to (11, 1) but a vector (1, 1)
// stays as it is.
GpStatus GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, int count);
GpStatus GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, int count);
GpStatus GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result);
GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result);

} // namespace plat
