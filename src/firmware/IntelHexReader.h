#pragma once
// Intel HEX reader of the bootloader component: checks every record and lays the data bytes out by
// address from 0, filling gaps with 0xFF, as the flash will hold them.

#include <cstddef>
#include <string>

class TIntelHexReader {
public:
    // The largest image a file may describe; no target has more flash than this.
    static constexpr size_t MaxImageSize = 16u * 1024u * 1024u;

    struct Result {
        // For each image byte from address 0 its two digits as the file wrote them (case kept), or
        // "FF" where no record put data. Empty when the text was rejected.
        std::string Digits;
        // Why the text was rejected; empty when it was taken.
        std::string Error;
        bool Ok() const { return Error.empty(); }
    };

    // Reads the text of a whole file (lines ended by CR LF, CR or LF).
    static Result Reduce(const std::string& text);

    // The image bytes that a digit text stands for: pairs read from the front, one byte each; a
    // trailing odd digit or a pair that is not hexadecimal ends the conversion.
    static std::string DigitsToBytes(const std::string& digits);
};
