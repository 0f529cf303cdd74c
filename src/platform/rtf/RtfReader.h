#pragma once
// A small RTF reader for read-only display: paragraphs of text runs with font, size, bold, italic,
// underline and colour. `\'xx` bytes are read in the code page of the run's font (its charset) or the
// document's, `\uN` is taken with its fallback characters skipped, and unknown or `\*` destinations
// are skipped whole. Bad input never stops it: an unclosed group ends with the data, a stray '}'
// is ignored, and the result says whether the groups were balanced.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct TRtfColor {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    bool operator==(const TRtfColor&) const = default;
};

struct TRtfCharFormat {
    std::string FontName; // empty: the viewer's own font
    int HalfPoints = 24; // size in half points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::optional<TRtfColor> Color; // none: the automatic colour
    bool operator==(const TRtfCharFormat&) const = default;
};

struct TRtfRun {
    std::string Text; // UTF-8; a line break inside a paragraph is '\n', a tab '\t'
    TRtfCharFormat Format;
};

struct TRtfParagraph {
    std::vector<TRtfRun> Runs;
    std::string Text() const;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> Paragraphs;
    // False when a group was left open or a '}' closed none.
    bool Balanced = true;
    // The paragraphs' texts joined with '\n'.
    std::string PlainText() const;
};

TRtfDocument ReadRtf(std::string_view Data);

} // namespace plat
