#pragma once
// Inside the forms layer: the Qt menus and the style through which owner-drawn menu items are
// measured and painted by their handlers.

#include "platform/forms/MenuOwnerDraw.h"

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include <functional>

namespace plat::ownerdraw {

// The menu item a Qt action stands for; null when none or gone.
using ItemLookup = std::function<TMenuItem*(const QAction*)>;

// Hands size and painting of every item of the menus and bars that use it to the items' handlers;
// draws no panel, frame or empty area of its own.
class Style final : public QProxyStyle {
public:
    explicit Style(ItemLookup lookup);
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;

private:
    TMenuItem* ItemOf(const QStyleOption* option) const;
    ItemLookup FLookup;
};

// A drop-down or popup whose style options name their action, so that the style finds the item.
class Menu final : public QMenu {
public:
    Menu(QStyle* style, QMenu* parentMenu, QWidget* parent = nullptr);
    QMenu* ParentMenu() const { return FParentMenu; }
    bool Hooked = false;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    bool event(QEvent* e) override;

private:
    QMenu* FParentMenu;
};

class Bar final : public QMenuBar {
public:
    Bar(QStyle* style, QWidget* parent);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace plat::ownerdraw
