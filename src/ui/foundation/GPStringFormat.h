#pragma once
// TGPStringFormat: alignments, trimming, flags and hot-key prefix of GDI+ text. Its kept status
// is lastError and it has no GetLastStatus.

#include "ui/foundation/GdiplusBase.h"

#include <cstdint>

class TGPStringFormat : public TGdiplusBase {
public:
    explicit TGPStringFormat(int formatFlags = 0, std::uint16_t language = 0);
    explicit TGPStringFormat(const TGPStringFormat* format); // a copy; the source may be null
    TGPStringFormat(plat::GpStringFormat* clonedStringFormat, Status status); // adopts
    ~TGPStringFormat() override;

    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment();
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment();
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming();
    Status SetFormatFlags(int format);
    int GetFormatFlags();
    Status SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix);
    HotkeyPrefix GetHotkeyPrefix();

    plat::GpStringFormat* Native() const { return nativeFormat; }
    Status LastError() const { return lastError; }

protected:
    Status SetStatus(Status status);
    plat::GpStringFormat* nativeFormat = nullptr;
    Status lastError = Status::Ok;
};
