#pragma once
// A window's icon: square pictures drawn for their sizes (16 x 16 for captions and lists,
// 32 x 32 for larger places). The program's own, drawn here, is the matrix display of the clock.

#include "platform/canvas/Bitmap.h"

#include <map>
#include <memory>

class QIcon;

namespace plat {

class TIcon {
public:
    bool Empty() const { return FPictures.empty(); }
    // Adds the picture drawn for its size (its width), in place of one of that size.
    void AddPicture(const TBitmap& Picture);
    // The picture for a place Size pixels wide: the large one (32 or more) from 32 pixels up,
    // the small one below, each falling back to the other; scaled to Size. Empty without
    // pictures.
    void PictureAt(int Size, TBitmap& Out) const;

    // For the platform layer: every picture as one icon of the host.
    QIcon ToQIcon() const;

private:
    std::map<int, std::shared_ptr<const TBitmap>> FPictures;
};

// The program's own icon: an amber dot matrix on a dark rounded face, at 16 and 32 pixels.
TIcon DefaultApplicationIcon();

} // namespace plat
