/*
 * Holds an icon's pictures in a map ordered by width, so picking one for a place is a search
 * around the 32-pixel mark. AddPicture stores its own copy, which copies of the icon then share as
 * const. The default icon is painted here at two sizes and added the same way.
 */
#include "platform/forms/Icon.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace plat {

namespace {
constexpr int kLargeIcon = 32;

void AddDrawn(TIcon& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x24, 0x2a));
    const qreal radius = size / 6.0;
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    // Five by five dots; the lit ones make a clock's hands at three o'clock.
    const qreal pitch = size / 5.0;
    // At size 32 the pitch is 6.4 and the dot about 3.97, leaving roughly 1.2 on each side.
    const qreal dot = pitch * 0.62;
    static const char* const lit[5] = { "..#..", "..#..", "..###", ".....", "....." };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            painter.setBrush(lit[row][col] == '#' ? QColor(0xff, 0xb0, 0x20) : QColor(0x48, 0x3c, 0x28));
            painter.drawEllipse(
                QRectF(col * pitch + (pitch - dot) / 2, row * pitch + (pitch - dot) / 2, dot, dot));
        }
    painter.end();
    TBitmap bitmap;
    bitmap.SetImage(image);
    icon.AddPicture(bitmap);
}
} // namespace

void TIcon::AddPicture(const TBitmap& Picture)
{
    if (Picture.Empty())
        return;
    auto copy = std::make_shared<TBitmap>();
    copy->Assign(Picture);
    FPictures[Picture.Width()] = std::move(copy);
}

void TIcon::PictureAt(int Size, TBitmap& Out) const
{
    if (FPictures.empty() || Size <= 0) {
        Out.SetSize(0, 0);
        return;
    }
    // The first picture 32 or more wide. With 16 and 32 held, Size 24 scales the 16 up and Size 48
    // the 32.
    const auto large = FPictures.lower_bound(kLargeIcon);
    const bool hasSmall = large != FPictures.begin();
    const TBitmap* picture = nullptr;
    // The map is not empty here, so a side without pictures means the other has one, and neither
    // std::prev nor the dereference leaves the map.
    if (Size >= kLargeIcon)
        picture = large != FPictures.end() ? large->second.get() : std::prev(large)->second.get();
    else
        picture = hasSmall ? std::prev(large)->second.get() : large->second.get();
    const QImage& image = picture->Image();
    Out.SetImage(image.width() == Size
            ? image
            : image.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QIcon TIcon::ToQIcon() const
{
    QIcon icon;
    for (const auto& [size, picture] : FPictures)
        icon.addPixmap(QPixmap::fromImage(picture->Image()));
    return icon;
}

TIcon DefaultApplicationIcon()
{
    TIcon icon;
    AddDrawn(icon, 16);
    AddDrawn(icon, kLargeIcon);
    return icon;
}

} // namespace plat
