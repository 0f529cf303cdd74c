/*
 * Keeps an image file's raw bytes and derives the rest from them on demand: size, GDI+ image,
 * canvas bitmap and format. Taking new bytes replaces FDatastream, clears FSized and raises
 * FLoads; Decoded, KeptBitmap and Info compare that count with the one their kept result was made
 * for and rebuild it when they differ. A new way of taking bytes must do all three steps, or the
 * picture would draw from the earlier ones. The drawing methods do nothing while FIsEmpty is set,
 * even with bytes present.
 */
#include "ui/foundation/DizGPPicture.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ProgramResources.h"
#include "platform/classes/SysUtils.h"
#include "ui/foundation/DizImageBytes.h"
#include "ui/foundation/GPGraphics.h"

#include <cstdint>
#include <fstream>
#include <iterator>

using namespace plat;

namespace {

std::uint16_t Word(const std::string& d, size_t i)
{
    // The casts to unsigned keep a byte such as 0x89 from turning negative where char is signed.
    // The low byte comes first: 0x42, 0x4D gives 0x4D42.
    return static_cast<std::uint16_t>(
        static_cast<std::uint8_t>(d[i]) | (static_cast<std::uint8_t>(d[i + 1]) << 8));
}

std::uint32_t DWord(const std::string& d, size_t i)
{
    return Word(d, i) | (static_cast<std::uint32_t>(Word(d, i + 2)) << 16);
}

} // namespace

void TDizGPPicture::FireClear()
{
    if (OnClear)
        OnClear(this);
}

void TDizGPPicture::Assign(const TObject* Source)
{
    // Set first so the branch for an unknown source can simply return; the others set the flag
    // again from what they took.
    FIsEmpty = true;
    if (!Source) {
        FDatastream.clear();
        FSized = false;
        ++FLoads;
        FIsEmpty = true;
        Changed();
        FireClear();
        return;
    }
    if (const auto* picture = dynamic_cast<const TDizGPPicture*>(Source)) {
        // The size the source read from these very bytes holds here as well; it is taken after
        // the change event, which sees the old one, unless the handler loaded other bytes.
        const bool known = picture != this && picture->FSized;
        const int width = picture->FWidth, height = picture->FHeight;
        if (picture != this) {
            FDatastream = picture->FDatastream;
            FSized = false;
        }
        const unsigned loads = ++FLoads;
        FIsEmpty = FDatastream.empty();
        Changed();
        // A handler that loads during Changed raises the count, say from 5 to 6, and the copied
        // size is then dropped.
        if (known && loads == FLoads && !FIsEmpty) {
            FWidth = width;
            FHeight = height;
            FSized = true;
        }
    } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        FDatastream = bitmap->SaveToBytes();
        FSized = false;
        ++FLoads;
        FIsEmpty = FDatastream.empty();
        Changed();
    } else if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        FDatastream = graphic->SaveToBytes();
        FSized = false;
        ++FLoads;
        FIsEmpty = false;
        Changed();
    } else {
        return; // nothing to take from; the old bytes stay, the picture counts as empty
    }
    GetImageSizes();
}

bool TDizGPPicture::LoadFromBytes(const std::string& bytes)
{
    LoadFromStream(bytes);
    return true;
}

// Both counts start at 0, so before the first load this returns null without decoding. A failed
// decode is recorded like a good one, since the count is stored either way.
TGPImage* TDizGPPicture::Decoded()
{
    if (FDecodedLoads != FLoads) { // loads count from 1
        FDecoded.reset();
        bool streamed = false;
        FDecoded = DecodeImageBytes(FDatastream, streamed);
        if (FDecoded && FDecoded->GetLastStatus() != Status::Ok)
            FDecoded.reset(); // refused: tried again only for other bytes
        FDecodedLoads = FLoads;
    }
    return FDecoded.get();
}

TBitmap* TDizGPPicture::KeptBitmap()
{
    if (FBitmapLoads != FLoads) {
        FBitmap = std::make_shared<TBitmap>();
        if (FBitmap->LoadFromBytes(FDatastream)) {
            FBitmap->SetTransparentMode(TTransparentMode::tmAuto);
            FBitmap->SetTransparent(true);
        } else {
            FBitmap.reset();
        }
        FBitmapLoads = FLoads;
    }
    return FBitmap.get();
}

const TImageBytesInfo& TDizGPPicture::Info()
{
    if (FInfoLoads != FLoads) {
        FInfo = ImageBytesInfo(FDatastream);
        FInfoLoads = FLoads;
    }
    return FInfo;
}

void TDizGPPicture::DrawImage(TGPGraphics* Graphics, int X, int Y)
{
    if (FIsEmpty || FDatastream.empty() || !Graphics)
        return;
    if (TGPImage* image = Decoded())
        Graphics->DrawImage(image, X, Y);
}

void TDizGPPicture::DrawImageRect(TGPGraphics* Graphics, int X, int Y, int W, int H)
{
    if (FIsEmpty || FDatastream.empty() || !Graphics)
        return;
    if (TGPImage* image = Decoded())
        Graphics->DrawImageRect(image, X, Y, W, H);
}

bool TDizGPPicture::GetImageSizes()
{
    if (FIsEmpty || FDatastream.empty())
        return false;
    if (FSized)
        return true;
    const TImageBytesInfo info = ImageBytesInfo(FDatastream);
    if (!info.Streamed)
        return false;
    FWidth = info.Width;
    FHeight = info.Height;
    FSized = true;
    return true;
}

void TDizGPPicture::LoadFromFile(const std::string& FileName)
{
    try {
        std::ifstream in(FileName, std::ios::binary);
        if (!in)
            throw Exception("Cannot open file \"" + FileName + "\"");
        std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        if (in.bad())
            throw Exception("Cannot read file \"" + FileName + "\"");
        FDatastream = std::move(bytes);
        FSized = false;
        ++FLoads;
        FIsEmpty = false;
        FFileName = FileName;
        FireClear();
        GetImageSizes();
        Changed();
    } catch (...) {
        // The throws above end here, as does one from an event handler; the flag keeps bytes of an
        // earlier picture from being drawn.
        FIsEmpty = true;
    }
}

void TDizGPPicture::LoadFromStream(const std::string& Stream)
{
    FDatastream = Stream;
    FSized = false;
    ++FLoads;
    FIsEmpty = false;
    // Runs before Changed, so a handler already finds the new size; Assign does these in the other
    // order.
    GetImageSizes();
    Changed();
}

void TDizGPPicture::ReadData(const std::string& Stream)
{
    FDatastream = Stream;
    FSized = false;
    // Makes the kept image, bitmap and header info stale; the size stays the old one until
    // GetImageSizes or Draw reads it.
    ++FLoads;
    FIsEmpty = false;
}

void TDizGPPicture::LoadFromResourceName(const std::string& ResName)
{
    // A name that is not found changes nothing, while the lookup by number throws.
    if (const auto bytes = FindRCData(ResName))
        LoadFromStream(*bytes);
}

void TDizGPPicture::LoadFromResourceID(int ResID)
{
    const auto bytes = FindRCData(ResID);
    if (!bytes)
        throw Exception("Resource " + IntToStr(ResID) + " not found");
    LoadFromStream(*bytes);
}

void TDizGPPicture::LoadFromURL(const std::string& URL)
{
    const std::string upper = UpperCase(URL);
    if (upper.rfind("RES://", 0) == 0) {
        if (URL.size() > 6)
            LoadFromResourceName(URL.substr(6));
    } else if (upper.rfind("FILE://", 0) == 0) {
        if (URL.size() > 7)
            LoadFromFile(URL.substr(7));
    }
}

TPictureFormat TDizGPPicture::PictureFormat() const
{
    const std::string& d = FDatastream;
    // The metafile test reads bytes 40 to 43, so 44 bytes is the least that keeps each read below
    // in range.
    if (d.size() < 44)
        return TPictureFormat::pfNone;
    const std::uint16_t w0 = Word(d, 0);
    if (w0 == 0x4D42)
        return TPictureFormat::pfBMP;
    if (w0 == 0x4949)
        return Word(d, 2) == 42 ? TPictureFormat::pfTiff : TPictureFormat::pfNone;
    // Big-endian TIFF stores 42 as 0x00, 0x2A, which Word reads low byte first as 0x2A00.
    if (w0 == 0x4D4D)
        return Word(d, 2) == 0x2A00 ? TPictureFormat::pfTiff : TPictureFormat::pfNone;
    if (w0 == 0xD8FF)
        return TPictureFormat::pfJPG;
    if (DWord(d, 0) == 0x474E5089 && DWord(d, 4) == 0x0A1A0A0D)
        return TPictureFormat::pfPNG;
    if (DWord(d, 0) == 0x9AC6CDD7 || (DWord(d, 0) == 1 && DWord(d, 40) == 0x464D4520))
        return TPictureFormat::pfMetaFile;
    if (d.compare(0, 3, "GIF") == 0)
        return TPictureFormat::pfGIF;
    if (Word(d, 2) == 1)
        return TPictureFormat::pfICO;
    return TPictureFormat::pfNone;
}

void TDizGPPicture::Draw(TCanvas& ACanvas, const TRect& Rect)
{
    if (FIsEmpty || FDatastream.empty())
        return;
    const TImageBytesInfo info = Info();
    if (info.Format == TImageBytesFormat::Bmp && FTransparentBitmap) {
        // Bitmaps go through the class library's bitmap, with its automatic transparent colour.
        if (TBitmap* bitmap = KeptBitmap())
            ACanvas.StretchDraw(Rect, bitmap);
        // Returns even without a bitmap, so this path never falls back to GDI+ and applies no
        // angle.
        return;
    }
    DrawDecodedImage(ACanvas, Rect, Decoded(), FAngle);
    // Fills in the size for bytes taken by ReadData, which reads none, without raising an event.
    if (info.Streamed) {
        FWidth = info.Width;
        FHeight = info.Height;
        FSized = true;
    }
}
