// Placeable Windows metafiles and enhanced metafiles: their picture size, and a player that draws
// their records with a QPainter scaled into a rectangle.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>

class QPainter;

namespace plat {

struct MetafileInfo {
    bool enhanced = false; // an enhanced metafile; else a placeable Windows metafile
    QSize size; // natural size in pixels at 96 dots per inch
};

// Reads the header; false when the bytes are neither kind or state an empty picture.
bool ReadMetafileInfo(const QByteArray& bytes, MetafileInfo& info);

// Draws the picture's frame scaled into target (in the painter's coordinates). Records it does not
// know are skipped; a damaged record ends the picture there.
void PlayMetafile(QPainter& painter, const QByteArray& bytes, const QRectF& target);

} // namespace plat
