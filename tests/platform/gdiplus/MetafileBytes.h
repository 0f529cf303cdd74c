#pragma once
// Windows metafiles and enhanced metafiles written byte by byte for the player's tests.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace mftest {

struct Le {
    QByteArray b;
    Le& u16(int v)
    {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>((v >> 8) & 0xFF);
        return *this;
    }
    Le& u32(std::uint32_t v)
    {
        u16(static_cast<int>(v & 0xFFFF));
        return u16(static_cast<int>(v >> 16));
    }
    Le& f32(float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(bits);
    }
    Le& rect(int l, int t, int r, int btm) { return u32(l).u32(t).u32(r).u32(btm); }
    Le& bytes(const QByteArray& more)
    {
        b += more;
        return *this;
    }
};

// A 2x2 bitmap of 24 bits: top row red, green; bottom row blue, white (rows stored bottom first).
inline QByteArray DibInfo()
{
    return Le().u32(40).u32(2).u32(2).u16(1).u16(24).u32(0).u32(16).u32(0).u32(0).u32(0).u32(0).b;
}

inline QByteArray DibBits()
{
    const char rows[] = { '\xFF', 0, 0, '\xFF', '\xFF', '\xFF', 0, 0, // blue, white, padding
        0, 0, '\xFF', 0, '\xFF', 0, 0, 0 }; // red, green, padding
    return QByteArray(rows, sizeof rows);
}

// Windows metafile: one record with its parameter words and trailing bytes.
inline QByteArray WmfRecord(int function, std::initializer_list<int> words, QByteArray tail = {})
{
    if (tail.size() % 2)
        tail += '\0';
    Le r;
    r.u32(static_cast<std::uint32_t>(3 + words.size() + tail.size() / 2)).u16(function);
    for (int w : words)
        r.u16(w);
    return r.bytes(tail).b;
}

// A placeable metafile of 48 x 48 units at 96 units an inch.
inline QByteArray Wmf(const QList<QByteArray>& records, int objects = 8)
{
    QByteArray body;
    for (const QByteArray& r : records)
        body += r;
    body += WmfRecord(0, {});
    Le placement;
    placement.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(48).u16(48).u16(96).u32(0);
    int checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<std::uint8_t>(placement.b[i])
            | (static_cast<std::uint8_t>(placement.b[i + 1]) << 8);
    placement.u16(checksum);
    Le header;
    header.u16(1)
        .u16(9)
        .u16(0x300)
        .u32(static_cast<std::uint32_t>((18 + body.size()) / 2))
        .u16(objects)
        .u32(64)
        .u16(0);
    return placement.b + header.b + body;
}

inline QByteArray EmfRecord(std::uint32_t type, QByteArray payload)
{
    while (payload.size() % 4)
        payload += '\0';
    return Le().u32(type).u32(static_cast<std::uint32_t>(8 + payload.size())).bytes(payload).b;
}

// An enhanced metafile framed 12.7 mm square on a reference device of 960 pixels to 254 mm: 48
// pixels at 96 an inch.
inline QByteArray Emf(const QList<QByteArray>& records, int handles = 8)
{
    QByteArray body;
    for (const QByteArray& r : records)
        body += r;
    body += EmfRecord(14, Le().u32(0).u32(16).u32(20).b);
    Le h;
    h.u32(1).u32(88).rect(0, 0, 47, 47).rect(0, 0, 1270, 1270).u32(0x464D4520).u32(0x10000);
    h.u32(static_cast<std::uint32_t>(88 + body.size())).u32(static_cast<std::uint32_t>(records.size() + 2));
    h.u16(handles).u16(0).u32(0).u32(0).u32(0).u32(960).u32(960).u32(254).u32(254);
    return h.b + body;
}

// EMF+ records as the published record layout has them: type, flags, size, data size, data; carried
// in comments of an enhanced metafile after the "EMF+" identifier.
inline QByteArray PlusRecord(int type, int flags, QByteArray data = {})
{
    const int size = static_cast<int>(data.size());
    while (data.size() % 4)
        data += '\0';
    return Le()
        .u16(type)
        .u16(flags)
        .u32(static_cast<std::uint32_t>(12 + data.size()))
        .u32(static_cast<std::uint32_t>(size))
        .bytes(data)
        .b;
}

// The header: version, reference device flags, and 96 dots per inch; dual when plain records
// draw the same picture.
inline QByteArray PlusHeader(bool dual = false)
{
    return PlusRecord(0x4001, dual ? 1 : 0, Le().u32(0xDBC01002).u32(1).u32(96).u32(96).b);
}

inline QByteArray PlusComment(const QList<QByteArray>& records)
{
    QByteArray body;
    for (const QByteArray& r : records)
        body += r;
    return EmfRecord(70, Le().u32(static_cast<std::uint32_t>(4 + body.size())).u32(0x2B464D45).bytes(body).b);
}

inline Le& RectF(Le& le, float x, float y, float w, float h)
{
    return le.f32(x).f32(y).f32(w).f32(h);
}

// An object record: its type in the high byte of the flags, its slot in the low one.
inline QByteArray PlusObject(int kind, int slot, const QByteArray& data)
{
    return PlusRecord(0x4008, (kind << 8) | slot, Le().u32(0xDBC01002).bytes(data).b);
}

inline QByteArray PlusSolidBrush(int slot, std::uint32_t argb)
{
    return PlusObject(1, slot, Le().u32(0).u32(argb).b);
}

} // namespace mftest
