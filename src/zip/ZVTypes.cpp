/*
 * Moves the zip records between their in-memory fields and their packed bytes. Each record has one
 * field list, which Load runs with a Reader and Save with a Writer, so both directions share one
 * layout. Neither checks the signature or the buffer's length: the caller must supply kSize bytes.
 * LocalSizesAgree stands apart and compares two records already loaded.
 */
#include "zip/ZVTypes.h"

#include <cstddef>

namespace {

// Reads or writes one little-endian field of the record's width at p, then moves past it.
template <class T> void ReadField(const uint8_t*& p, T& field)
{
    // The field's type picks the width at compile time. Whatever is not 2 or 4 bytes wide is
    // handled as 8, so a one-byte field would need a branch of its own.
    if constexpr (sizeof(T) == 2)
        field = GetLE16(p);
    else if constexpr (sizeof(T) == 4)
        field = GetLE32(p);
    else
        field = GetLE64(p);
    p += sizeof(T);
}

template <class T> void WriteField(uint8_t*& p, const T& field)
{
    if constexpr (sizeof(T) == 2)
        PutLE16(p, field);
    else if constexpr (sizeof(T) == 4)
        PutLE32(p, field);
    else
        PutLE64(p, field);
    p += sizeof(T);
}

// Each record's fields lie back to back on disk in declaration order, so one list of them serves
// both directions; the widths must add up to the record's size.
template <std::size_t Size> auto Reader(const uint8_t* p)
{
    // The comma fold runs left to right, so p, the lambda's own copy, advances in the order the
    // fields are listed.
    return [p](auto&... fields) mutable {
        static_assert((sizeof(fields) + ...) == Size, "the fields must fill the record");
        (ReadField(p, fields), ...);
    };
}

template <std::size_t Size> auto Writer(uint8_t* p)
{
    return [p](const auto&... fields) mutable {
        // This catches a forgotten field or a wrong width, but not two fields of equal width
        // listed in the wrong order.
        static_assert((sizeof(fields) + ...) == Size, "the fields must fill the record");
        (WriteField(p, fields), ...);
    };
}

// Header is deduced as const for Save and as non-const for Load, which lets one list serve both.
// The widths add up to 4 + 5 * 2 + 3 * 4 + 2 * 2 = 30.
template <class Header, class Op> void LocalHeaderFields(Header& h, Op op)
{
    op(h.signature, h.versionNeeded, h.genPurposeFlag, h.compMethod, h.lastModTime, h.lastModDate, h.crc32,
        h.compSize, h.unCompSize, h.nameLength, h.extraLength);
}

// The name, extra field and comment that follow these 46 bytes are left to the caller; only their
// lengths are handled here.
template <class Dir, class Op> void CentralDirFields(Dir& d, Op op)
{
    op(d.signature, d.versionMadeBy, d.extractVersion, d.genPurposeFlag, d.compMethod, d.lastModTime,
        d.lastModDate, d.crc32, d.compSize, d.unCompSize, d.nameLength, d.extraLength, d.commentLength,
        d.diskNumberStart, d.internalAttr, d.externalAttr, d.relOffsetLH);
}

template <class End, class Op> void CentralDirEndFields(End& e, Op op)
{
    op(e.signature, e.diskNumber, e.startDiskNumber, e.entriesOnDisk, e.entriesCentralDir, e.centralDirSize,
        e.offsetStartDir, e.commentLength);
}

// centralDirEndSize is written as it stands, not worked out: a record of 56 bytes without the 4 of
// its signature and the 8 of this field gives 44, kZip64EndRecordBodySize.
template <class End, class Op> void Zip64CentralDirEndFields(End& e, Op op)
{
    op(e.signature, e.centralDirEndSize, e.versionMadeBy, e.versionNeededToExtract, e.diskNumber,
        e.startDiskNumber, e.entriesOnDisk, e.entriesCentralDir, e.centralDirSize, e.offsetStartDir);
}

template <class Locator, class Op> void Zip64LocatorFields(Locator& l, Op op)
{
    op(l.signature, l.startDiskNumber, l.offsetStartDirEnd, l.totalNumberOfDisks);
}

} // namespace

void TZVLocalHeader::Load(const uint8_t* p)
{
    LocalHeaderFields(*this, Reader<kSize>(p));
}
void TZVLocalHeader::Save(uint8_t* p) const
{
    LocalHeaderFields(*this, Writer<kSize>(p));
}

bool LocalSizesAgree(const TZVLocalHeader& Local, const TZVZipCentralDir& Central)
{
    // The local header's own flag decides this, whatever the central record's flag says.
    const bool streamed = (Local.genPurposeFlag & kFlagDataDescriptor) != 0;
    auto same32 = [streamed](uint32_t local, uint32_t central) {
        // Each value is excused on its own: local 100 against central 120 disagrees, but either
        // one being the marker passes. True therefore means that no contradiction was found, not
        // that the values are equal.
        return streamed || local == kMarker32 || central == kMarker32 || local == central;
    };
    return same32(Local.crc32, Central.crc32) && same32(Local.compSize, Central.compSize)
        && same32(Local.unCompSize, Central.unCompSize);
}

void TZVZipCentralDir::Load(const uint8_t* p)
{
    CentralDirFields(*this, Reader<kSize>(p));
}
void TZVZipCentralDir::Save(uint8_t* p) const
{
    CentralDirFields(*this, Writer<kSize>(p));
}

void TZVZipCentralDirEnd::Load(const uint8_t* p)
{
    // Takes the fixed 22 bytes only; the archive comment of commentLength bytes comes after them.
    CentralDirEndFields(*this, Reader<kSize>(p));
}
void TZVZipCentralDirEnd::Save(uint8_t* p) const
{
    CentralDirEndFields(*this, Writer<kSize>(p));
}

void TZVZip64CentralDirEnd::Load(const uint8_t* p)
{
    Zip64CentralDirEndFields(*this, Reader<kSize>(p));
}
void TZVZip64CentralDirEnd::Save(uint8_t* p) const
{
    Zip64CentralDirEndFields(*this, Writer<kSize>(p));
}

void TZVZip64CentralDirEndLocator::Load(const uint8_t* p)
{
    Zip64LocatorFields(*this, Reader<kSize>(p));
}
void TZVZip64CentralDirEndLocator::Save(uint8_t* p) const
{
    Zip64LocatorFields(*this, Writer<kSize>(p));
}
