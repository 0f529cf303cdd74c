#pragma once
// Labelled pictures saved side by side into the build folder (gallery/<name>.png) for a person to
// look at; each picture must hold more than one colour.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace gallery {

inline QString GalleryDir()
{
    const char* bin = std::getenv("TESSALY_BINARY_DIR");
    const QString dir = QString(bin ? bin : ".") + "/gallery";
    QDir().mkpath(dir);
    return dir;
}

using Items = std::vector<std::pair<QString, QImage>>;

// Labelled pictures side by side on a plain background, each at least minWidth wide.
inline QImage LabelledSheet(const Items& items, int minWidth = 90, QColor background = QColor(240, 240, 240))
{
    int w = 10, h = 0;
    for (const auto& [label, img] : items) {
        w += std::max(img.width(), minWidth) + 10;
        h = std::max(h, img.height());
    }
    QImage sheet(w, h + 30, QImage::Format_RGB32);
    sheet.fill(background);
    QPainter p(&sheet);
    int x = 10;
    for (const auto& [label, img] : items) {
        p.drawImage(x, 5, img);
        p.setPen(Qt::black);
        p.drawText(QRect(x - 5, h + 8, std::max(img.width(), minWidth) + 10, 20), Qt::AlignHCenter, label);
        x += std::max(img.width(), minWidth) + 10;
    }
    return sheet;
}

// Labelled pictures side by side, scaled up 3 times without smoothing.
inline void SaveSheet(const Items& items, const QString& name)
{
    const QImage sheet = LabelledSheet(items);
    for (const auto& [label, img] : items) {
        QRgb first = img.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < img.height() && !varied; ++y)
            for (int i = 0; i < img.width() && !varied; ++i)
                varied = img.pixel(i, y) != first;
        EXPECT_TRUE(varied) << name.toStdString() << "/" << label.toStdString() << " is blank";
    }
    const QImage big = sheet.scaled(sheet.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString path = GalleryDir() + "/" + name + ".png";
    ASSERT_TRUE(big.save(path)) << path.toStdString();
}

} // namespace gallery
