// String formats: alignment, line alignment, trimming, flags and hot-key prefix of laid-out text.
#include "platform/gdiplus/GpObjects.h"

namespace plat {

namespace {

// Creates, copies and edits the settings object that text layout reads; nothing is measured or
// drawn here. Creation needs the layer started, while the other calls only need valid pointers.
// Setters check their value before storing it, except for the flags, so a refused call leaves the
// format unchanged. Created and cloned formats belong to the caller, who releases them with
// GdipDeleteStringFormat.
constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// Accepts 0 up to StringAlignmentFar. With GDI+'s values 0, 1 and 2 pass while -1 and 3 are
// refused. Both alignment setters rely on it, since an enum argument can carry any integer.
bool ValidAlign(GpStringAlignment a)
{
    const int v = static_cast<int>(a);
    return v >= 0 && v <= static_cast<int>(GpStringAlignment::StringAlignmentFar);
}

} // namespace

GpStatus GdipCreateStringFormat(int formatAttributes, std::uint16_t language, GpStringFormat** format)
{
    if (!format)
        return kBad;
    *format = nullptr;
    // *format is already null at this point, so a caller that ignores the status does not keep a
    // stale pointer.
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    *format = new GpStringFormat;
    (*format)->flags = formatAttributes;
    (*format)->language = language;
    return kOk;
}

// Copies the whole object, so later changes to either format do not reach the other.
GpStatus GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone)
{
    if (!format || !clone)
        return kBad;
    *clone = new GpStringFormat(*format);
    return kOk;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format)
{
    if (!format)
        return kBad;
    delete format;
    return kOk;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, GpStringAlignment align)
{
    if (!format || !ValidAlign(align))
        return kBad;
    format->align = align;
    return kOk;
}

GpStatus GdipGetStringFormatAlign(GpStringFormat* format, GpStringAlignment* align)
{
    if (!format || !align)
        return kBad;
    *align = format->align;
    return kOk;
}

// Sets the placement of the block of lines within the rectangle's height, apart from align, which
// places each line across its width.
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, GpStringAlignment align)
{
    if (!format || !ValidAlign(align))
        return kBad;
    format->lineAlign = align;
    return kOk;
}

GpStatus GdipGetStringFormatLineAlign(GpStringFormat* format, GpStringAlignment* align)
{
    if (!format || !align)
        return kBad;
    *align = format->lineAlign;
    return kOk;
}

GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, GpStringTrimming trimming)
{
    const int v = static_cast<int>(trimming);
    // StringTrimmingEllipsisPath is the upper bound; a trimming value added after it would be
    // refused until this check is changed.
    if (!format || v < 0 || v > static_cast<int>(GpStringTrimming::StringTrimmingEllipsisPath))
        return kBad;
    format->trimming = trimming;
    return kOk;
}

GpStatus GdipGetStringFormatTrimming(GpStringFormat* format, GpStringTrimming* trimming)
{
    if (!format || !trimming)
        return kBad;
    *trimming = format->trimming;
    return kOk;
}

// Replaces the whole flag word without checking its bits. To change one flag, read the current
// value, alter that bit and write the result back.
GpStatus GdipSetStringFormatFlags(GpStringFormat* format, int flags)
{
    if (!format)
        return kBad;
    format->flags = flags;
    return kOk;
}

GpStatus GdipGetStringFormatFlags(GpStringFormat* format, int* flags)
{
    if (!format || !flags)
        return kBad;
    *flags = format->flags;
    return kOk;
}

GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, int hotkeyPrefix)
{
    // The prefix mode is a plain int, so it is held to the range 0 to HotkeyPrefixHide here.
    if (!format || hotkeyPrefix < 0 || hotkeyPrefix > static_cast<int>(GpHotkeyPrefix::HotkeyPrefixHide))
        return kBad;
    format->hotkeyPrefix = hotkeyPrefix;
    return kOk;
}

GpStatus GdipGetStringFormatHotkeyPrefix(GpStringFormat* format, int* hotkeyPrefix)
{
    if (!format || !hotkeyPrefix)
        return kBad;
    *hotkeyPrefix = format->hotkeyPrefix;
    return kOk;
}

} // namespace plat
