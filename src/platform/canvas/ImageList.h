#pragma once
// The class library's image list: pictures of one size kept side by side, drawn by index onto a
// canvas with their transparency, and the change links that let controls repaint when it changes.

#include "platform/canvas/Bitmap.h"
#include "platform/classes/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class TCustomImageList;

// Colour depth of an image list: 24-bit pictures keep only an on/off mask, 32-bit ones their
// alpha channel.
enum class TColorDepth { cd24Bit, cd32Bit };
// How Draw treats the background: dsTransparent and dsNormal with no background colour draw
// through the mask; the others are kept for the callers that set them.
enum class TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };

// A control's registration for change notices of an image list.
class TChangeLink {
public:
    TChangeLink() = default;
    ~TChangeLink();
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;

    TCustomImageList* Sender() const { return FSender; }
    std::function<void(TObject* Sender)> OnChange;

private:
    friend class TCustomImageList;
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the size empties the list, as the class library's does.
    void SetSize(int width, int height);
    int Count() const;

    // Adds the bitmap cut into pieces of the list's width (at least one); answers the first index.
    int Add(TBitmap& image);
    // The same, with every pixel of maskColor transparent.
    int AddMasked(TBitmap& image, TColor maskColor);
    // Adds a copy of image Index of another list (of the same size); answers the new index, or -1
    // for an index out of range.
    int AddImage(const TCustomImageList& Value, int Index);
    void Delete(int index);
    void Clear();

    // Changing the depth empties the list, as the class library's does.
    TColorDepth ColorDepth() const { return FColorDepth; }
    void SetColorDepth(TColorDepth value);
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle value) { FDrawingStyle = value; }

    // Draws image index with its transparency at (x, y); nothing for an index out of range.
    void Draw(TCanvas& canvas, int x, int y, int index);
    // Disabled (Enabled false): the image's shape in the button-highlight colour one pixel right
    // and down, under the same shape in the button-shadow colour.
    void Draw(TCanvas& canvas, int x, int y, int index, bool Enabled);
    // The image in grey, its transparency kept (the saturated look of a disabled image).
    void DrawSaturated(HDC dc, int x, int y, int index);
    // The image as a picture file with its alpha (the list's icon of that image); empty for an
    // index out of range. Made once and kept until the list changes.
    std::string GetIconBytes(int index) const;
    // Copies image index into bitmap (transparent parts become the bitmap's transparent colour).
    bool GetBitmap(int index, TBitmap& bitmap);
    // For the platform layer: picture index with its alpha; nullptr for an index out of range.
    const QImage* Picture(int index) const;

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);
    std::function<void(TObject* Sender)> OnChange;

private:
    struct TImages;
    int AddPieces(TBitmap& image, const TColor* maskColor);
    void Changed();

    void Paint(HDC dc, int x, int y, const QImage& image);

    TColorDepth FColorDepth = TColorDepth::cd32Bit;
    TDrawingStyle FDrawingStyle = TDrawingStyle::dsNormal;
    int FWidth = 16;
    int FHeight = 16;
    std::unique_ptr<TImages> FImages; // 32-bit pictures with alpha
    std::vector<TChangeLink*> FLinks;
};

} // namespace plat
