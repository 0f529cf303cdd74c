#pragma once
// Image-file bytes handed to GDI+ the way the picture classes do it: copied into a fresh memory
// stream and decoded from there; nothing decoded is kept here (the pictures keep what they decode).
// Their size and format are read from their header alone.

#include "platform/canvas/Canvas.h"
#include "ui/foundation/GPImage.h"

#include <memory>
#include <string>

enum class TImageBytesFormat { Unknown, Bmp, Gif, Jpeg, Png, Icon, Tiff, MetaFile };

struct TImageBytesInfo {
    bool Streamed = false; // the bytes reached GDI+ (also when it could not read them)
    int Width = 0; // 0 x 0 when GDI+ could not read them
    int Height = 0;
    TImageBytesFormat Format = TImageBytesFormat::Unknown; // as GDI+ reports it
};

// The decoded image, or null when the bytes could not be put into a stream (then Streamed is
// false) or there are none. Raises "Could not allocate memory for image" when no memory is left
// for the copy.
std::unique_ptr<TGPImage> DecodeImageBytes(const std::string& bytes, bool& Streamed);
// The size and format the bytes' header states, as a decode would find them, read without
// decoding a pixel; Streamed when there are bytes at all.
TImageBytesInfo ImageBytesInfo(const std::string& bytes);
// The colour of pixel (x, y) of the decoded bytes (for keying a colour out); false when the bytes
// could not be streamed or decoded.
bool ImageBytesPixel(const std::string& bytes, int x, int y, ARGB& color);
// Draws the decoded image scaled into rect of the canvas; rotated by angle degrees about
// (rect.Left + width / 2, rect.Top + height / 2) when angle is not 0. Answers the decoded image's
// size and format (0 x 0 when it could not be decoded). With skipBitmaps a BMP picture is left for
// the caller to draw its own way.
TImageBytesInfo DrawImageBytes(plat::TCanvas& canvas, const plat::TRect& rect, const std::string& bytes,
    int angle = 0, bool skipBitmaps = false);
// The same with an image decoded before by DecodeImageBytes (null: the bytes did not reach GDI+).
TImageBytesInfo DrawDecodedImage(
    plat::TCanvas& canvas, const plat::TRect& rect, TGPImage* image, int angle = 0, bool skipBitmaps = false);
// Draws the part source of an animation's frame (from 0), as it shows over the frames before
// it, into rect of the canvas.
void DrawImageBytesFrame(plat::TCanvas& canvas, const plat::TRect& rect, const std::string& bytes, int frame,
    const plat::TRect& source);
// The same with an image decoded before (null: nothing is drawn); a later frame than the one it
// shows is composed on from that one.
void DrawDecodedFrame(
    plat::TCanvas& canvas, const plat::TRect& rect, TGPImage* image, int frame, const plat::TRect& source);
