/*
 * Maps paths to icons in two image lists that are built on first use and shared from then on.
 * ShellIconIndex picks an icon name by directory or MIME type and passes it to TSystemIcons::Add,
 * which appends the icon to both lists and remembers its index by name.
 */
#include "platform/canvas/ShellIcons.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>

#include <map>

namespace plat {

namespace {

// Drawn when the desktop has no icon theme: a sheet of paper or a folder.
QImage FallbackIcon(bool folder, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The shapes are laid out on a grid of 16 units: at size 32, u is 2 and the folder's body is
    // 26 by 18 at (2, 8).
    const qreal u = size / 16.0;
    if (folder) {
        p.setPen(QColor(160, 120, 20));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1 * u, 4 * u, 13 * u, 9 * u));
        p.drawRect(QRectF(1 * u, 2 * u, 5 * u, 2 * u));
    } else {
        p.setPen(QColor(110, 110, 110));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3 * u, 1 * u, 10 * u, 13 * u));
    }
    return image;
}

struct TSystemIcons {
    TCustomImageList small { nullptr };
    TCustomImageList large { nullptr };
    std::map<std::string, int> byName;

    TSystemIcons()
    {
        // The sizes come before the first Add, which reads them to choose the icon size, and
        // SetSize would empty a filled list.
        small.SetSize(16, 16);
        large.SetSize(32, 32);
        // On the empty lists these two take index 0 for the plain document and 1 for the folder.
        Add("text-x-generic", false);
        Add("folder", true);
    }

    int Add(const std::string& name, bool folder)
    {
        if (auto it = byName.find(name); it != byName.end())
            return it->second;
        const QIcon icon = QIcon::fromTheme(QString::fromStdString(name));
        for (TCustomImageList* list : { &small, &large }) {
            const int size = list->Width();
            QImage image = icon.isNull() ? QImage() : icon.pixmap(size, size).toImage();
            // An icon of another size must not reach the list: one 64 wide would be cut into two
            // entries in the large list and put the two lists out of step.
            if (image.isNull() || image.width() != size || image.height() != size)
                image = FallbackIcon(folder, size);
            TBitmap bitmap;
            bitmap.SetImage(image);
            list->Add(bitmap);
        }
        // Each list has just gained exactly one picture, so the last index of the small list holds
        // for the large one too.
        const int index = small.Count() - 1;
        byName[name] = index;
        return index;
    }
};

TSystemIcons& Icons()
{
    static TSystemIcons icons;
    return icons;
}

} // namespace

TCustomImageList& SystemImageList(bool large)
{
    return large ? Icons().large : Icons().small;
}

int ShellIconIndex(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (info.exists() && info.isDir())
        return Icons().Add("folder", true);
    QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(
        name, info.exists() ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension);
    const std::string icon = type.iconName().toStdString();
    // The generic icon is used when the theme has it but lacks the specific one. With neither, the
    // specific name is added and gets the fallback sheet.
    if (QIcon::hasThemeIcon(type.iconName()) || !QIcon::hasThemeIcon(type.genericIconName()))
        return Icons().Add(icon, false);
    return Icons().Add(type.genericIconName().toStdString(), false);
}

} // namespace plat
