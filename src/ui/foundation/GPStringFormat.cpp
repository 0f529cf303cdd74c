/*
 * Owns a GDI+ string format and passes its layout settings through to the native object. Setters
 * return the status of their own call, whereas getters return the value and leave a failure to be
 * found in LastError. No method here sets lastError back to Ok, so an error once recorded stays
 * for the life of the object.
 */
#include "ui/foundation/GPStringFormat.h"

using namespace plat;

TGPStringFormat::TGPStringFormat(int formatFlags, std::uint16_t language)
{
    lastError = GdipCreateStringFormat(formatFlags, language, &nativeFormat);
}

TGPStringFormat::TGPStringFormat(const TGPStringFormat* format)
{
    // A null source is passed on as null rather than dereferenced; the clone's status becomes the
    // first lastError.
    lastError = GdipCloneStringFormat(format ? format->nativeFormat : nullptr, &nativeFormat);
}

// Takes over an existing handle, which the destructor will delete, along with the status to start
// from.
TGPStringFormat::TGPStringFormat(GpStringFormat* cloned, Status status)
    : nativeFormat(cloned)
    , lastError(status)
{
}

TGPStringFormat::~TGPStringFormat()
{
    GdipDeleteStringFormat(nativeFormat);
}

Status TGPStringFormat::SetStatus(Status status)
{
    // Skips success so that a later good call does not hide an earlier failure.
    if (status != Status::Ok)
        lastError = status;
    return status;
}

Status TGPStringFormat::SetAlignment(StringAlignment align)
{
    return SetStatus(GdipSetStringFormatAlign(nativeFormat, align));
}

StringAlignment TGPStringFormat::GetAlignment()
{
    // Near is the answer if the query fails without writing a value.
    StringAlignment align = StringAlignment::StringAlignmentNear;
    SetStatus(GdipGetStringFormatAlign(nativeFormat, &align));
    return align;
}

// Places the text across the lines, vertically for horizontal text, while SetAlignment works along
// the line.
Status TGPStringFormat::SetLineAlignment(StringAlignment align)
{
    return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, align));
}

StringAlignment TGPStringFormat::GetLineAlignment()
{
    StringAlignment align = StringAlignment::StringAlignmentNear;
    SetStatus(GdipGetStringFormatLineAlign(nativeFormat, &align));
    return align;
}

Status TGPStringFormat::SetTrimming(StringTrimming trimming)
{
    return SetStatus(GdipSetStringFormatTrimming(nativeFormat, trimming));
}

StringTrimming TGPStringFormat::GetTrimming()
{
    StringTrimming trimming = StringTrimming::StringTrimmingNone;
    SetStatus(GdipGetStringFormatTrimming(nativeFormat, &trimming));
    return trimming;
}

// Replaces the whole flag set; to add one flag, combine it with GetFormatFlags first.
Status TGPStringFormat::SetFormatFlags(int format)
{
    return SetStatus(GdipSetStringFormatFlags(nativeFormat, format));
}

int TGPStringFormat::GetFormatFlags()
{
    int flags = 0;
    SetStatus(GdipGetStringFormatFlags(nativeFormat, &flags));
    return flags;
}

Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix)
{
    return SetStatus(GdipSetStringFormatHotkeyPrefix(nativeFormat, static_cast<int>(hotkeyPrefix)));
}

HotkeyPrefix TGPStringFormat::GetHotkeyPrefix()
{
    // The flat functions exchange the prefix as an int, hence the casts here and in the setter; 0
    // is the fallback on failure.
    int prefix = 0;
    SetStatus(GdipGetStringFormatHotkeyPrefix(nativeFormat, &prefix));
    return static_cast<HotkeyPrefix>(prefix);
}
