#pragma once
// The picture of the UI library's buttons, toolbars and hints: it keeps the raw bytes of an image
// file and has GDI+ decode them, so every format GDI+ reads (with its alpha channel) can be used;
// its size is read from their header. What it is painted from is made once for each load and kept:
// the image GDI+ took (a metafile's records, a raster's pixels as last drawn) and for a bitmap
// drawn with its transparent colour the class library's bitmap.

#include "platform/canvas/Graphic.h"
#include "platform/forms/Control.h"
#include "ui/foundation/DizImageBytes.h"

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
    // Reads Width and Height from the bytes' header, decoding nothing; true when they reached GDI+
    // (also when it could not read them, the size then being 0 x 0). Bytes once read are not read
    // again.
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
    // The picture held now as GDI+ took it (null when it could not): made once for each load.
    TGPImage* Decoded();
    // The bitmap held now as the class library's bitmap, drawn with the colour of its bottom-left
    // pixel transparent (null when it could not be read): made once for each load.
    plat::TBitmap* KeptBitmap();
    // The header's size and format of the bytes held now, read once for each load.
    const TImageBytesInfo& Info();

    std::string FFileName;
    std::string FDatastream;
    bool FIsEmpty = true;
    int FWidth = 0;
    int FHeight = 0;
    bool FSized = false; // FWidth and FHeight were read from the bytes held now
    unsigned FLoads = 0; // bytes taken so far
    // The picture as taken from the bytes of load FDecodedLoads: it keeps what a paint makes of it
    // (a metafile's raster copy, a raster's scaled pixels) until other bytes come.
    std::shared_ptr<TGPImage> FDecoded;
    unsigned FDecodedLoads = 0;
    std::shared_ptr<plat::TBitmap> FBitmap;
    unsigned FBitmapLoads = 0;
    TImageBytesInfo FInfo;
    unsigned FInfoLoads = 0;
    bool FDoubleBuffered = false;
    plat::TColor FBackgroundColor = plat::clBlack;
    bool FTransparentBitmap = true;
    int FAngle = 0;
};
