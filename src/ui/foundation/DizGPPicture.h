#pragma once
// The picture of the UI library's buttons, toolbars and hints: it keeps the raw bytes of an image
// file and hands them to GDI+ each time it is drawn or measured, so every format GDI+ reads (with
// its alpha channel) can be used. Only the size read from them is kept between uses, and for a
// metafile the decoded image it is painted from.

#include "platform/canvas/Graphic.h"
#include "platform/forms/Control.h"

#include <memory>
#include <string>

class TGPGraphics;
class TGPImage;

enum class TPictureFormat { pfBMP, pfGIF, pfJPG, pfPNG, pfICO, pfTiff, pfMetaFile, pfNone };

class TDizGPPicture : public plat::TGraphic {
public:
    TDizGPPicture() = default;

    // See the class notes: another picture, a bitmap or any graphic is copied as bytes; null
    // empties the picture; any other object leaves the bytes but marks the picture empty.
    void Assign(const plat::TObject* Source);

    bool Empty() const override { return FIsEmpty; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool LoadFromBytes(const std::string& bytes) override;
    std::string SaveToBytes() const override { return FDatastream; }

    // Decode and draw on a GDI+ surface: at the natural size at X, Y, or scaled into X, Y, W, H.
    void DrawImage(TGPGraphics* Graphics, int X, int Y);
    void DrawImageRect(TGPGraphics* Graphics, int X, int Y, int W, int H);
    // Decodes the bytes and sets Width and Height; true when they reached GDI+ (also when it could
    // not decode them, the size then being 0 x 0). Bytes once decoded are not decoded again.
    bool GetImageSizes();
    // Swallows every failure; a file that cannot be read leaves the picture empty.
    void LoadFromFile(const std::string& FileName);
    void LoadFromStream(const std::string& Stream);
    void SaveToStream(std::string& Stream) const { Stream = FDatastream; }
    // Streaming of a stored picture: no size computation and no event.
    void ReadData(const std::string& Stream);
    std::string WriteData() const { return FDatastream; }
    void LoadFromResourceName(const std::string& ResName);
    // A missing resource raises the class library's resource error.
    void LoadFromResourceID(int ResID);
    // "RES://name" or "FILE://path"; anything else is ignored.
    void LoadFromURL(const std::string& URL);
    const std::string& GetFileName() const { return FFileName; }

    TPictureFormat PictureFormat() const;
    const std::string& Data() const { return FDatastream; }

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    plat::TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(plat::TColor Value) { FBackgroundColor = Value; }
    bool TransparentBitmap() const { return FTransparentBitmap; }
    void SetTransparentBitmap(bool Value) { FTransparentBitmap = Value; }
    int Angle() const { return FAngle; }
    void SetAngle(int Value) { FAngle = Value; }

    plat::TNotifyEvent OnClear;

protected:
    void Draw(plat::TCanvas& ACanvas, const plat::TRect& Rect) override;

private:
    void FireClear();

    std::string FFileName;
    std::string FDatastream;
    bool FIsEmpty = true;
    int FWidth = 0;
    int FHeight = 0;
    bool FSized = false; // FWidth and FHeight were read from the bytes held now
    unsigned FLoads = 0; // bytes taken so far
    // A metafile as decoded from the bytes of load FDecodedLoads: its decoding plays it into a raster
    // copy at natural size, which a paint does not need, so it is not done again for each paint.
    std::shared_ptr<TGPImage> FDecoded;
    unsigned FDecodedLoads = 0;
    bool FDoubleBuffered = false;
    plat::TColor FBackgroundColor = plat::clBlack;
    bool FTransparentBitmap = true;
    int FAngle = 0;
};
