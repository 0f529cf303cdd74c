/*
 * Turns an Archive description into the bytes of a zip file. Build appends each entry's local
 * header, payload and optional descriptor to the output while it collects the central headers in a
 * second string, which goes behind the last entry and is followed by the end records. The
 * overrides in Entry and Archive change what a header claims and leave the payload as it is, so
 * headers and data can be made to disagree.
 */
#include "ZipBuilder.h"

#include "zip/ZVPkCrypt.h"

#include <stdexcept>
#include <zlib.h>

namespace ziptest {

std::string LE16(uint16_t v)
{
    return std::string { static_cast<char>(v & 0xFF), static_cast<char>(v >> 8) };
}

std::string LE32(uint32_t v)
{
    // Low half first: 0x04034b50 becomes the bytes 50 4B 03 04, which read "PK" 03 04 in the file.
    return LE16(static_cast<uint16_t>(v)) + LE16(static_cast<uint16_t>(v >> 16));
}

std::string LE64(uint64_t v)
{
    return LE32(static_cast<uint32_t>(v)) + LE32(static_cast<uint32_t>(v >> 32));
}

std::string Deflate(const std::string& data, int level)
{
    z_stream z {};
    // Negative window bits make zlib write raw deflate without its own header and trailer, the
    // form a zip entry holds.
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // deflateBound sized the buffer for a single call, so anything but Z_STREAM_END is an error.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

uint32_t Crc32(const std::string& data)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string Build(const Archive& a)
{
    std::string out = a.stub;
    // With a 300-byte stub left out of the offsets, base is 300 and the first local header gets
    // offset 0; otherwise it gets 300.
    const uint64_t base = a.offsetsIncludeStub ? 0 : a.stub.size();
    std::string central;
    for (const Entry& e : a.entries) {
        const uint64_t offset = out.size() - base;
        const uint32_t crc = e.crc.value_or(Crc32(e.data));
        std::string payload = e.rawData ? *e.rawData : (e.method == 8 ? Deflate(e.data) : e.data);
        uint16_t flags = e.flags;
        if (!e.password.empty()) {
            flags |= 1;
            TZVPkKeys keys;
            PkInitKeys(e.password, keys);
            std::string header = "0123456789";
            // These two bytes end the 12-byte encryption header and let a reader check the
            // password. A CRC of 0x12345678 gives 34 12; with a descriptor the local header has no
            // CRC, so the time serves.
            const uint16_t checkWord = e.dataDescriptor ? e.time : static_cast<uint16_t>(crc >> 16);
            header += static_cast<char>(checkWord & 0xFF);
            header += static_cast<char>(checkWord >> 8);
            // Header and payload pass through the cipher in one run, because each byte changes the
            // keys for the next.
            std::string enc = header + payload;
            for (char& c : enc)
                c = static_cast<char>(PkEncryptByte(static_cast<uint8_t>(c), keys));
            payload = enc;
        }
        if (e.dataDescriptor)
            flags |= 8;
        // Taken after encryption, so the size includes the 12 header bytes.
        const uint32_t comp = e.compSize.value_or(static_cast<uint32_t>(payload.size()));
        const uint32_t uncomp = e.uncompSize.value_or(static_cast<uint32_t>(e.data.size()));
        std::string localExtra = e.localExtra, centralExtra = e.centralExtra;
        if (e.zip64) {
            // The field holds 8-byte values, uncompressed size first: two make 16 bytes here, and
            // the offset makes it 24 in the central header.
            localExtra = LE16(1) + LE16(16) + LE64(uncomp) + LE64(comp) + localExtra;
            centralExtra = LE16(1) + LE16(24) + LE64(uncomp) + LE64(comp) + LE64(offset) + centralExtra;
        }
        const uint32_t lComp = e.zip64 ? 0xFFFFFFFF : (e.dataDescriptor ? 0 : comp);
        const uint32_t lUncomp = e.zip64 ? 0xFFFFFFFF : (e.dataDescriptor ? 0 : uncomp);
        out += LE32(0x04034b50) + LE16(e.versionNeeded) + LE16(flags) + LE16(e.method) + LE16(e.time)
            + LE16(e.date) + LE32(e.dataDescriptor ? 0 : crc) + LE32(lComp) + LE32(lUncomp)
            + LE16(static_cast<uint16_t>(e.name.size())) + LE16(static_cast<uint16_t>(localExtra.size()))
            + e.name + localExtra + payload;
        if (e.dataDescriptor)
            out += e.descriptor.value_or(LE32(0x08074b50) + LE32(crc) + LE32(comp) + LE32(uncomp));
        central += LE32(0x02014b50) + LE16(e.versionNeeded) + LE16(e.versionNeeded) + LE16(flags)
            + LE16(e.method) + LE16(e.time) + LE16(e.date) + LE32(crc) + LE32(e.zip64 ? 0xFFFFFFFF : comp)
            + LE32(e.zip64 ? 0xFFFFFFFF : uncomp) + LE16(static_cast<uint16_t>(e.name.size()))
            + LE16(static_cast<uint16_t>(centralExtra.size())) + LE16(static_cast<uint16_t>(e.comment.size()))
            + LE16(0) + LE16(0) + LE32(e.externalAttr)
            + LE32(e.zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(offset)) + e.name + centralExtra + e.comment;
    }
    // Measured before the directory is appended, and from the same base as the entry offsets.
    const uint64_t dirStart = out.size() - base;
    out += central;
    const uint16_t count = a.endCount.value_or(static_cast<uint16_t>(a.entries.size()));
    if (a.zip64End) {
        const uint64_t at = out.size() - base;
        // 44 counts the bytes behind the size field: 2+2+4+4 and four 8-byte values. The true
        // entry count goes here, whatever endCount says.
        out += LE32(0x06064b50) + LE64(44) + LE16(45) + LE16(45) + LE32(0) + LE32(0) + LE64(a.entries.size())
            + LE64(a.entries.size()) + LE64(central.size()) + LE64(dirStart);
        out += LE32(0x07064b50) + LE32(0) + LE64(at) + LE32(1);
    }
    out += LE32(0x06054b50) + LE16(0) + LE16(0) + LE16(a.zip64End ? 0xFFFF : count)
        + LE16(a.zip64End ? 0xFFFF : count) + LE32(static_cast<uint32_t>(central.size()))
        + LE32(a.zip64End ? 0xFFFFFFFF : static_cast<uint32_t>(dirStart))
        + LE16(static_cast<uint16_t>(a.comment.size())) + a.comment;
    return out;
}

} // namespace ziptest
