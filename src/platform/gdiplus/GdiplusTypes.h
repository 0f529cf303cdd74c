/*
 * Supplies the vocabulary that the flat calls share. Scoped enumerations keep typed arguments from
 * being mixed up, while namespace gdip holds the codes that travel as plain integers and the GUIDs
 * that name image formats and encoders. Records are plain values with defaults, so a declared one
 * is never uninitialised. Graphics objects appear only as incomplete types, reached through
 * pointers.
 */
#pragma once
// Types of our GDI+ flat interface: status values and enumerations with the numeric codes the
// drawing code relies on, value records, and the opaque object handles.

#include <array>
#include <cstdint>

namespace plat {

using ARGB = std::uint32_t;
using BOOL = std::int32_t; // 0 false, any other value true
using REAL = float;
using WCHAR = char16_t;

// Values follow from position, from Ok = 0 to PropertyNotSupported = 20, so a new entry in the
// middle would renumber those after it.
enum class GpStatus : int {
    Ok,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    ObjectBusy,
    InsufficientBuffer,
    NotImplemented,
    Win32Error,
    WrongState,
    Aborted,
    FileNotFound,
    ValueOverflow,
    AccessDenied,
    UnknownImageFormat,
    FontFamilyNotFound,
    FontStyleNotFound,
    NotTrueTypeFont,
    UnsupportedGdiplusVersion,
    GdiplusNotInitialized,
    PropertyNotFound,
    PropertyNotSupported,
};

// Alternate counts crossings, odd being inside; Winding also weighs their direction and fills
// wherever the sum is not 0.
enum class GpFillMode : int { FillModeAlternate, FillModeWinding };
enum class GpUnit : int {
    UnitWorld,
    UnitDisplay,
    UnitPixel,
    UnitPoint,
    UnitInch,
    UnitDocument,
    UnitMillimeter
};

// The percent styles name the share of fore colour in the pattern, not an opacity.
enum class GpHatchStyle : int {
    HatchStyleHorizontal,
    HatchStyleVertical,
    HatchStyleForwardDiagonal,
    HatchStyleBackwardDiagonal,
    HatchStyleCross,
    HatchStyleDiagonalCross,
    HatchStyle05Percent,
    HatchStyle10Percent,
    HatchStyle20Percent,
    HatchStyle25Percent,
    HatchStyle30Percent,
    HatchStyle40Percent,
    HatchStyle50Percent,
    HatchStyle60Percent,
    HatchStyle70Percent,
    HatchStyle75Percent,
    HatchStyle80Percent,
    HatchStyle90Percent,
    HatchStyleLightDownwardDiagonal,
    HatchStyleLightUpwardDiagonal,
    HatchStyleDarkDownwardDiagonal,
    HatchStyleDarkUpwardDiagonal,
    HatchStyleWideDownwardDiagonal,
    HatchStyleWideUpwardDiagonal,
    HatchStyleLightVertical,
    HatchStyleLightHorizontal,
    HatchStyleNarrowVertical,
    HatchStyleNarrowHorizontal,
    HatchStyleDarkVertical,
    HatchStyleDarkHorizontal,
    HatchStyleDashedDownwardDiagonal,
    HatchStyleDashedUpwardDiagonal,
    HatchStyleDashedHorizontal,
    HatchStyleDashedVertical,
    HatchStyleSmallConfetti,
    HatchStyleLargeConfetti,
    HatchStyleZigZag,
    HatchStyleWave,
    HatchStyleDiagonalBrick,
    HatchStyleHorizontalBrick,
    HatchStyleWeave,
    HatchStylePlaid,
    HatchStyleDivot,
    HatchStyleDottedGrid,
    HatchStyleDottedDiamond,
    HatchStyleShingle,
    HatchStyleTrellis,
    HatchStyleSphere,
    HatchStyleSmallGrid,
    HatchStyleSmallCheckerBoard,
    HatchStyleLargeCheckerBoard,
    HatchStyleOutlinedDiamond,
    HatchStyleSolidDiamond,
    // Not a pattern but the number of them, 53; valid styles run from 0 to 52.
    HatchStyleTotal,
};

enum class GpDashStyle : int {
    DashStyleSolid,
    DashStyleDash,
    DashStyleDot,
    DashStyleDashDot,
    DashStyleDashDotDot,
    DashStyleCustom
};
// The flip modes mirror every second tile so that edges meet; Clamp does not repeat at all.
enum class GpWrapMode : int {
    WrapModeTile,
    WrapModeTileFlipX,
    WrapModeTileFlipY,
    WrapModeTileFlipXY,
    WrapModeClamp
};
enum class GpLinearGradientMode : int {
    LinearGradientModeHorizontal,
    LinearGradientModeVertical,
    LinearGradientModeForwardDiagonal,
    LinearGradientModeBackwardDiagonal,
};
// The existing area is the first operand. Exclude keeps what lies only in it, Complement what lies
// only in the new one.
enum class GpCombineMode : int {
    CombineModeReplace,
    CombineModeIntersect,
    CombineModeUnion,
    CombineModeXor,
    CombineModeExclude,
    CombineModeComplement,
};
// Prepend applies the new transform to points before the existing one, Append after it.
enum class GpMatrixOrder : int { MatrixOrderPrepend, MatrixOrderAppend };
enum class GpTextRenderingHint : int {
    TextRenderingHintSystemDefault,
    TextRenderingHintSingleBitPerPixelGridFit,
    TextRenderingHintSingleBitPerPixel,
    TextRenderingHintAntiAliasGridFit,
    TextRenderingHintAntiAlias,
    TextRenderingHintClearTypeGridFit,
};
enum class GpStringAlignment : int { StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar };
enum class GpStringTrimming : int {
    StringTrimmingNone,
    StringTrimmingCharacter,
    StringTrimmingWord,
    StringTrimmingEllipsisCharacter,
    StringTrimmingEllipsisWord,
    StringTrimmingEllipsisPath,
};
enum class GpHotkeyPrefix : int { HotkeyPrefixNone, HotkeyPrefixShow, HotkeyPrefixHide };
enum class GpFlushIntention : int { FlushIntentionFlush, FlushIntentionSync };
// Eight values cover every case because vertical flips equal a turn plus a horizontal flip:
// flipping Y alone is Rotate180FlipX, value 6.
enum class GpRotateFlipType : int {
    RotateNoneFlipNone,
    Rotate90FlipNone,
    Rotate180FlipNone,
    Rotate270FlipNone,
    RotateNoneFlipX,
    Rotate90FlipX,
    Rotate180FlipX,
    Rotate270FlipX,
};
enum class GpColorAdjustType : int {
    ColorAdjustTypeDefault,
    ColorAdjustTypeBitmap,
    ColorAdjustTypeBrush,
    ColorAdjustTypePen,
    ColorAdjustTypeText,
    // Equals 5, the number of categories above it, and so fits as the size of a table indexed by
    // them.
    ColorAdjustTypeCount,
    ColorAdjustTypeAny,
};
enum class GpColorMatrixFlags : int {
    ColorMatrixFlagsDefault,
    ColorMatrixFlagsSkipGrays,
    ColorMatrixFlagsAltGray
};
enum class GpColorChannelFlags : int {
    ColorChannelFlagsC,
    ColorChannelFlagsM,
    ColorChannelFlagsY,
    ColorChannelFlagsK,
    // An end mark equal to the number of channels, 4, not a channel.
    ColorChannelFlagsLast,
};

// Codes passed as plain integers.
namespace gdip {
// Code 0 leaves the choice to the library, and -1 marks an invalid mode.
constexpr int SmoothingModeInvalid = -1, SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1,
              SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4,
              SmoothingModeAntiAlias8x4 = 5, SmoothingModeAntiAlias8x8 = 6;
constexpr int CompositingQualityInvalid = -1, CompositingQualityDefault = 0, CompositingQualityHighSpeed = 1,
              CompositingQualityHighQuality = 2, CompositingQualityGammaCorrected = 3,
              CompositingQualityAssumeLinear = 4;
// Anchor caps carry the bit 0x10, so 0x11 is a square anchor where 1 is a plain square cap.
constexpr int LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3,
              LineCapNoAnchor = 0x10, LineCapSquareAnchor = 0x11, LineCapRoundAnchor = 0x12,
              LineCapDiamondAnchor = 0x13, LineCapArrowAnchor = 0x14, LineCapCustom = 0xFF;
// Codes 0 to 4 match the BrushType codes for the same fills; a pen adds -1 for unknown.
constexpr int PenTypeSolidColor = 0, PenTypeHatchFill = 1, PenTypeTextureFill = 2, PenTypePathGradient = 3,
              PenTypeLinearGradient = 4, PenTypeUnknown = -1;
constexpr int BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2,
              BrushTypePathGradient = 3, BrushTypeLinearGradient = 4;
// Each flag is a separate bit and can be combined: NoWrap with NoClip is 0x1000 | 0x4000 = 0x5000.
constexpr int StringFormatFlagsDirectionRightToLeft = 0x0001, StringFormatFlagsDirectionVertical = 0x0002,
              StringFormatFlagsNoFitBlackBox = 0x0004, StringFormatFlagsDisplayFormatControl = 0x0020,
              StringFormatFlagsNoFontFallback = 0x0400, StringFormatFlagsMeasureTrailingSpaces = 0x0800,
              StringFormatFlagsNoWrap = 0x1000, StringFormatFlagsLineLimit = 0x2000,
              StringFormatFlagsNoClip = 0x4000;
// Styles are bits too: bold and italic give 1 | 2 = 3, and bold with underline gives 5. Test for a
// style with &, not ==.
constexpr int FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3,
              FontStyleUnderline = 4, FontStyleStrikeout = 8;
// Point types of paths.
constexpr std::uint8_t PathPointTypeStart = 0, PathPointTypeLine = 1, PathPointTypeBezier = 3,
                       PathPointTypePathTypeMask = 0x07, PathPointTypeDashMode = 0x10,
                       PathPointTypePathMarker = 0x20, PathPointTypeCloseSubpath = 0x80;
// Pixel formats: bits 8-15 the depth, bit 16 indexed, bit 18 alpha, bit 19 premultiplied.
constexpr int PixelFormat1bppIndexed = 0x00030101, PixelFormat4bppIndexed = 0x00030402,
              PixelFormat8bppIndexed = 0x00030803, PixelFormat16bppRGB565 = 0x00021005,
              PixelFormat24bppRGB = 0x00021808, PixelFormat32bppRGB = 0x00022009,
              PixelFormat32bppARGB = 0x0026200A, PixelFormat32bppPARGB = 0x000E200B;
} // namespace gdip

struct GpPointF {
    REAL X = 0;
    REAL Y = 0;
};
struct GpPoint {
    int X = 0;
    int Y = 0;
};
// Stores a size instead of a far corner, so the right edge is X + Width.
struct GpRectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};
struct GpRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

struct GpColorMatrix {
    // Starts as all zeros, which is not the identity: it would turn every colour into transparent
    // black. For no change, set the five diagonal entries to 1. GDI+ multiplies the row (R, G, B,
    // A, 1) by it, so the last row holds offsets.
    REAL m[5][5] = {};
};

// One replacement pair; a remap table is an array of these.
struct GpColorMap {
    ARGB oldColor = 0;
    ARGB newColor = 0;
};

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4 {};
    // Compares all four members, so GUIDs are equal only if every byte is.
    friend bool operator==(const GUID&, const GUID&) = default;
};

// Raw image formats (B96B3CAA-... to B96B3CB5-0728-11D3-9D7B-0000F81EF32E).
namespace gdip {
// The format GUIDs differ only in their first field, so that is the one argument.
constexpr GUID MakeImageFormat(std::uint32_t first)
{
    return GUID { first, 0x0728, 0x11D3, { 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
}
constexpr GUID ImageFormatUndefined = MakeImageFormat(0xB96B3CA9);
constexpr GUID ImageFormatMemoryBMP = MakeImageFormat(0xB96B3CAA);
constexpr GUID ImageFormatBMP = MakeImageFormat(0xB96B3CAB);
constexpr GUID ImageFormatEMF = MakeImageFormat(0xB96B3CAC);
constexpr GUID ImageFormatWMF = MakeImageFormat(0xB96B3CAD);
constexpr GUID ImageFormatJPEG = MakeImageFormat(0xB96B3CAE);
constexpr GUID ImageFormatPNG = MakeImageFormat(0xB96B3CAF);
constexpr GUID ImageFormatGIF = MakeImageFormat(0xB96B3CB0);
constexpr GUID ImageFormatTIFF = MakeImageFormat(0xB96B3CB1);
constexpr GUID ImageFormatEXIF = MakeImageFormat(0xB96B3CB2);
// The codes jump from 0xB96B3CB2 to 0xB96B3CB5 here, so they cannot be worked out by counting on.
constexpr GUID ImageFormatIcon = MakeImageFormat(0xB96B3CB5);
// Encoders (557CF400-1A04-11D3-9A73-0000F81EF32E and following).
constexpr GUID MakeEncoder(std::uint32_t first)
{
    return GUID { first, 0x1A04, 0x11D3, { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
}
// Encoders have a different base from the formats: a picture loaded from PNG reports
// ImageFormatPNG, but saving as PNG takes EncoderPNG. The numbers here also skip, from 402 to 405.
constexpr GUID EncoderBMP = MakeEncoder(0x557CF400);
constexpr GUID EncoderJPEG = MakeEncoder(0x557CF401);
constexpr GUID EncoderGIF = MakeEncoder(0x557CF402);
constexpr GUID EncoderTIFF = MakeEncoder(0x557CF405);
constexpr GUID EncoderPNG = MakeEncoder(0x557CF406);
} // namespace gdip

struct GpEncoderParameters {
    std::uint32_t Count = 0; // parameters are not interpreted by our encoders
};

struct GpColorPalette {
    std::uint32_t Flags = 0;
    std::uint32_t Count = 0;
    // Room is fixed at 256 colours, enough for 8-bit indexes; Count says how many are in use, such
    // as 2 for a 1-bit image.
    ARGB Entries[256] = {};
};

// Answers true to abort a long image operation.
using GpImageAbort = BOOL (*)(void* callbackData);

// The defaults ask for version 1 with no debug callback, so a plain declaration is ready to pass.
struct GdiplusStartupInput {
    std::uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = 0;
    BOOL SuppressExternalCodecs = 0;
};
using NotificationHookProc = GpStatus (*)(std::uintptr_t* token);
using NotificationUnhookProc = void (*)(std::uintptr_t token);
// In GDI+ these hooks matter when SuppressBackgroundThread is set, as the program then has to call
// them itself.
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook = nullptr;
    NotificationUnhookProc NotificationUnhook = nullptr;
};

// Object handles.
struct GpGraphics;
// Callers can hold a pointer to such a type but not create, copy or measure one, so objects have
// to come from the Create calls.
struct GpPen;
struct GpBrush;
// The flat calls take GpBrush even where one kind is required, so the kind is checked when the
// call runs, not by the compiler.
struct GpSolidFill;
struct GpHatch;
struct GpLineGradient;
struct GpPathGradient;
struct GpTexture;
struct GpPath;
struct GpRegion;
struct GpFontFamily;
struct GpFontCollection;
struct GpFont;
struct GpStringFormat;
struct GpImage;
// The bitmap calls are likewise declared with GpImage pointers.
struct GpBitmap;
struct GpImageAttributes;
struct GpMatrix;

} // namespace plat
