/*
 * Feeds arbitrary bytes to the Intel HEX reader and to the parsers of a bootloader's reply. One
 * harness checks the digits of an accepted file, the other splits its input into header and reply
 * and takes them through parsing and padding. Neither harness keeps state between inputs.
 */
#include "FirmwareFuzz.h"

#include "FuzzInputs.h"
#include "firmware/BootProtocol.h"
#include "firmware/IntelHexReader.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "platform/classes/SysUtils.h"
#include "platform/net/Charset.h"

#include <string>

using testenv::fuzzRequire;

void FuzzIntelHex(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TIntelHexReader::Result r = TIntelHexReader::Reduce(text);
    // A rejected file must leave no partial image behind.
    if (!r.Ok()) {
        fuzzRequire(r.Digits.empty(), "a rejected text still has digits");
        return;
    }
    fuzzRequire(r.Digits.size() % 2 == 0, "odd number of image digits");
    fuzzRequire(r.Digits.size() / 2 <= TIntelHexReader::MaxImageSize, "image larger than the limit");
    const std::string bytes = TIntelHexReader::DigitsToBytes(r.Digits);
    fuzzRequire(bytes.size() * 2 == r.Digits.size(), "image digits that are not hexadecimal");
}

void FuzzBootReply(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    // Without a newline the header is empty and the whole input is the reply.
    const std::string header = eol == std::string::npos ? std::string() : input.substr(0, eol);
    const std::string raw = eol == std::string::npos ? input : input.substr(eol + 1);
    const TBootDialect dialect = ParseOwnerHeader(header);
    const std::string reply = plat::Win1250ToUtf8(TrimReply(raw));
    const TBLSINFO info = ParseInfoFields(reply, dialect.hstart, -1);
    // The results are dropped: these calls need only survive the input.
    ParseBootloaderAddress(info.BLSAddress);
    ParseBootloaderAddress(dialect.hadr);
    RemoveWhiteSpace(reply);
    for (const std::string& piece : plat::SplitString(reply, dialect.hstart))
        fuzzRequire(piece.size() <= reply.size(), "a piece longer than the reply");
    // The modulo below needs a page size above 0.
    if (info.PageSize > 0 && info.PageSize <= TBootTimings {}.MaxPageSize) {
        // An input of 700 bytes gives 100 characters to pad.
        const std::string padded = TBootProtocol::Pad(std::string(size % 300, 'x'), info.PageSize);
        fuzzRequire(padded.size() % static_cast<size_t>(info.PageSize) == 0, "padding misses a page end");
    }
}
