#pragma once
// Inside the forms layer: the Qt menus and the style through which owner-drawn menu items are
// measured and painted by their handlers.

#include "platform/forms/MenuOwnerDraw.h"

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include <functional>
#include <unordered_map>
#include <utility>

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
    // Whether the item behind the action, measured for it before, still measures what it did
    // (true for an action never measured).
    bool SameMeasure(const QAction* action, TMenuItem& item) const;
    // The action goes: its measure is forgotten.
    void Forget(const QAction* action) { FMeasured.erase(action); }

private:
    TMenuItem* ItemOf(const QStyleOption* option) const;
    // The item's size from the size Qt proposes for it.
    static QSize Measure(TMenuItem& item, const QSize& proposed);
    ItemLookup FLookup;
    // Per measured action: the size Qt proposed and the size given.
    mutable std::unordered_map<const QAction*, std::pair<QSize, QSize>> FMeasured;
};

// A drop-down or popup whose style options name their action, so that the style finds the item.
class Menu final : public QMenu {
public:
    Menu(QStyle* style, QMenu* parentMenu, QWidget* parent = nullptr);
    QMenu* ParentMenu() const { return FParentMenu; }
    bool Hooked = false;
    // Inside a paint of this window that paints the items' requests over them at its end (see
    // TMenuWindowInfo::PaintOverItems): false outside one, and for a torn-off menu.
    bool PaintsOverItems() const { return FPaintsOverItems; }
    void RequestOverItems(std::function<void(TCanvas&, TSize)> painter) { FOverItems = std::move(painter); }
    // Paints the pending request, when any, over the whole window.
    void PaintOverItems(QPainter& painter);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QMenu* FParentMenu;
    bool FPaintsOverItems = false;
    std::function<void(TCanvas&, TSize)> FOverItems;
};

class Bar final : public QMenuBar {
public:
    Bar(QStyle* style, QWidget* parent);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace plat::ownerdraw
