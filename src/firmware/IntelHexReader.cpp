/*
 * Turns Intel HEX text into one flat image of digit pairs, and digit pairs into bytes. Reduce
 * splits the text into lines, has parseRecord check each one by itself, and then applies it:
 * address records move a running base, data records go through ImageBuilder at base plus offset.
 * The first problem ends the work with a line number and a reason, and no digits are handed out.
 * The order of records matters, since a base counts just for the data after it and the end record
 * must come last.
 */
#include "firmware/IntelHexReader.h"

#include <cstdint>
#include <vector>

namespace {

// Takes both letter cases and gives -1 for anything else, so it serves as the digit test as well
// as the conversion.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Value of the pair at pos, or -1.
int pairAt(const std::string& s, size_t pos)
{
    // Both characters must exist; a lone last digit gives -1 instead of a read past the end.
    if (pos + 1 >= s.size())
        return -1;
    const int hi = hexValue(s[pos]);
    const int lo = hexValue(s[pos + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Empty lines in the middle are kept, so line numbers in error texts match the file. A final line
// break adds no extra line, and a last line without a break still counts.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // The LF of a CR LF pair is skipped here; otherwise each such break would add an empty
            // line, which parseRecord refuses.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string hex(uint32_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    // The body runs once even for zero, so 0 gives "0x0" and not a bare "0x".
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return "0x" + s;
}

enum RecordType { rtData = 0, rtEnd = 1, rtSegment = 2, rtStartSegment = 3, rtLinear = 4, rtStartLinear = 5 };

// The image being built: digit pairs per address, and which addresses a record has filled.
class ImageBuilder {
public:
    // Empty text on success, else the reason.
    std::string Place(uint32_t address, const std::string& line, size_t firstPair)
    {
        // What is left after the characters before the data and the two checksum digits, in pairs:
        // a line of 43 characters with firstPair 9 holds (43 - 9 - 2) / 2 = 16 bytes.
        const size_t count = (line.size() - firstPair - 2) / 2;
        // Tested before the resize, so a record with a far address is refused instead of making
        // the image grow up to it.
        if (address + count > TIntelHexReader::MaxImageSize)
            return "data at " + hex(address) + " lies beyond the largest image of "
                + std::to_string(TIntelHexReader::MaxImageSize / (1024 * 1024)) + " MiB";
        // Both containers grow together, one flag and two digits per byte. New digits start as
        // 'F', so a gap that no record fills reads as FF.
        if (address + count > FFilled.size()) {
            FFilled.resize(address + count, false);
            FDigits.resize(2 * (address + count), 'F');
        }
        for (size_t i = 0; i < count; ++i) {
            // A second record for the same byte is refused even if the value is equal. Bytes
            // placed before the clash stay here, but Reduce then drops the whole image.
            if (FFilled[address + i])
                return "data overlaps earlier data at " + hex(static_cast<uint32_t>(address + i));
            FFilled[address + i] = true;
            FDigits[2 * (address + i)] = line[firstPair + 2 * i];
            FDigits[2 * (address + i) + 1] = line[firstPair + 2 * i + 1];
        }
        return {};
    }
    std::string Take() { return std::move(FDigits); }

private:
    std::vector<bool> FFilled;
    std::string FDigits;
};

struct Record {
    int count = 0;
    uint32_t address = 0;
    int type = 0;
    uint32_t value = 0; // big-endian value of the data bytes of an address record
};

// Checks one line's form and checksum; answers the reason it fails, empty when it is sound.
std::string parseRecord(const std::string& raw, std::string& line, Record& rec)
{
    // Trailing blanks are cut from the copy, and that copy is what Place later reads; its digit
    // count relies on the checksum being the last two characters.
    line = raw;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.empty())
        return "empty line";
    if (line[0] != ':')
        return "does not start with ':'";
    for (size_t i = 1; i < line.size(); ++i) {
        if (hexValue(line[i]) < 0)
            return "character '" + std::string(1, line[i]) + "' is not a hexadecimal digit";
    }
    // The shortest record is 11 characters: the colon, then 2 digits of count, 4 of address, 2 of
    // type and 2 of checksum. With this and the digit test above, the pairAt calls below cannot
    // give -1.
    if (line.size() < 11)
        return "record too short";
    rec.count = pairAt(line, 1);
    rec.address = static_cast<uint32_t>(pairAt(line, 3) * 256 + pairAt(line, 5));
    rec.type = pairAt(line, 7);
    const size_t expected = 11 + 2 * static_cast<size_t>(rec.count);
    if (line.size() != expected)
        return "record length does not match its byte count " + std::to_string(rec.count);
    // The bytes of a sound record, checksum included, add up to 0 modulo 256. For :0100000041BE
    // the sum is 01 + 41 + BE = 0x100, whose low byte is 0.
    unsigned sum = 0;
    for (size_t pos = 1; pos < line.size(); pos += 2)
        sum += static_cast<unsigned>(pairAt(line, pos));
    if ((sum & 0xFF) != 0) {
        const unsigned given = static_cast<unsigned>(pairAt(line, line.size() - 2));
        // The sum already holds the given checksum, so taking it out and negating gives the right
        // one: with BF in place of BE, 0xBF - 0x101 leaves 0xBE in the low byte.
        const unsigned want = (given - sum) & 0xFF;
        return "checksum mismatch (record has " + hex(given) + ", data needs " + hex(want) + ")";
    }
    if (rec.type > rtStartLinear)
        return "unknown record type " + std::to_string(rec.type);
    // Indexed by record type, so the type test above must come first; -1 lets a data record have
    // any count.
    static const int fixedCount[] = { -1, 0, 2, 4, 2, 4 };
    if (fixedCount[rec.type] >= 0 && rec.count != fixedCount[rec.type])
        return "record type " + std::to_string(rec.type) + " needs " + std::to_string(fixedCount[rec.type])
            + " data bytes";
    rec.value = 0;
    if (rec.type != rtData) {
        for (int i = 0; i < rec.count; ++i)
            rec.value = rec.value * 256 + static_cast<uint32_t>(pairAt(line, 9 + 2 * static_cast<size_t>(i)));
    }
    return {};
}

} // namespace

TIntelHexReader::Result TIntelHexReader::Reduce(const std::string& text)
{
    Result result;
    ImageBuilder image;
    // Added to the 16-bit address of each data record; an address record replaces it and does not
    // add to it.
    uint32_t base = 0;
    bool ended = false;
    const std::vector<std::string> lines = splitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        auto fail = [&](const std::string& why) {
            result.Error = "line " + std::to_string(n + 1) + ": " + why;
            return result;
        };
        std::string line;
        Record rec;
        const std::string bad = parseRecord(lines[n], line, rec);
        // Tested after parsing so that a repeated end record gets its own message. Even an empty
        // line after the end record is refused.
        if (ended)
            return fail(rec.type == rtEnd && bad.empty() ? "second end-of-file record"
                                                         : "text after the end-of-file record");
        if (!bad.empty())
            return fail(bad);
        switch (rec.type) {
        case rtData:
            if (std::string why = image.Place(base + rec.address, line, 9); !why.empty())
                return fail(why);
            break;
        case rtEnd:
            ended = true;
            break;
        case rtSegment:
            // A segment counts in units of 16 bytes: 0x1000 gives base 0x10000.
            base = rec.value * 16;
            break;
        case rtLinear:
            // The value is the upper half of a 32-bit address: 0x0001 gives base 0x10000, and
            // 0x0100 gives 16 MiB, where Place refuses any data.
            base = rec.value << 16;
            break;
        default:
            break; // start addresses mean nothing to a flash image
        }
    }
    // Catches a file that was cut off between two records, and an empty text too.
    if (!ended) {
        result.Error = "missing end-of-file record";
        return result;
    }
    result.Digits = image.Take();
    return result;
}

std::string TIntelHexReader::DigitsToBytes(const std::string& digits)
{
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (size_t pos = 0; pos + 1 < digits.size(); pos += 2) {
        const int v = pairAt(digits, pos);
        if (v < 0)
            break;
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}
