/*
 * Connects Qt menus to the owner-draw handlers of menu items. Menu and Bar put the action into
 * each style option; Style finds the item through it, sizes the item with its measuring handler
 * and has Paint run its drawing handler. During that call gCurrent leads to a WindowInfo, through
 * which the handler reaches the whole window. Requests to paint over the items wait in Menu until
 * the frame is due. Height scale, arrow column and menu effects are file-wide settings shared by
 * all menus.
 */
#include "platform/forms/MenuOwnerDrawQt.h"

#include "platform/canvas/Canvas.h"
#include "platform/forms/MenuMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace plat {

namespace {

// Points to a local of Paint, so it must not be kept after the handler returns.
TMenuWindowInfo* gCurrent = nullptr;
// Zero here and in the height scale means not set: the getters then work the value out from the
// screen.
int gArrowColumn = 0;
double gHeightScale = 0;

TRect ToRect(const QRect& r)
{
    // QRect's right and bottom are the last pixels inside, TRect's lie one past them: left 10 and
    // width 20 give right() 29 and Right 30. A null QRect becomes all zeros.
    return { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
}

QRect ToQRect(const TRect& r)
{
    return { r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top };
}

// The window behind the painter of one owner-draw call.
class WindowInfo final : public TMenuWindowInfo {
public:
    WindowInfo(QWidget& widget, QPainter& painter)
        : FWidget(widget)
        , FPainter(painter)
    {
    }
    ~WindowInfo()
    {
        // Balances the save in WindowCanvas, and so runs only if a handler asked for that canvas.
        if (FCanvasOpen) {
            FCanvas.EndPaint();
            FPainter.restore();
        }
    }
    WindowInfo(const WindowInfo&) = delete;
    WindowInfo& operator=(const WindowInfo&) = delete;

    bool IsBar() const override { return qobject_cast<QMenuBar*>(&FWidget) != nullptr; }
    TCanvas* WindowCanvas(TSize& Size) override
    {
        // Opened on first request and kept until this object goes, so repeated calls in one
        // handler share a canvas. Clipping is off so that drawing can reach beyond the item.
        if (!FCanvasOpen) {
            FPainter.save();
            FPainter.setClipping(false);
            FCanvas.BeginPaint(&FPainter);
            FCanvasOpen = true;
        }
        Size = { FWidget.width(), FWidget.height() };
        return &FCanvas;
    }
    void PaintOverItems(std::function<void(TCanvas&, TSize)> Painter) override
    {
        // Only a paintEvent in progress will deliver a stored request; one stored outside it would
        // be dropped when the next paint starts.
        if (auto* menu = dynamic_cast<ownerdraw::Menu*>(&FWidget); menu && menu->PaintsOverItems()) {
            menu->RequestOverItems(std::move(Painter));
            return;
        }
        TSize size;
        TCanvas* canvas = WindowCanvas(size);
        Painter(*canvas, size);
    }
    TRect WindowRect() const override { return ToRect(FWidget.frameGeometry()); }
    TRect ItemsRect() const override
    {
        // Starts from a null rectangle, which adds nothing to a union; a window without actions
        // therefore yields zeros.
        QRect all;
        for (QAction* a : FWidget.actions())
            all |= ActionRect(a);
        return ToRect(all);
    }
    bool Hooked() const override
    {
        const auto* menu = dynamic_cast<const ownerdraw::Menu*>(&FWidget);
        // A window that is not a Menu reports itself hooked, in line with Hook, which does nothing
        // for it.
        return !menu || menu->Hooked;
    }
    void Hook(const TRect& Region, const TRect& Bounds) override
    {
        auto* menu = dynamic_cast<ownerdraw::Menu*>(&FWidget);
        // The first call of a showing wins; later ones are ignored until Menu::event clears the
        // flag on hide.
        if (!menu || menu->Hooked)
            return;
        menu->Hooked = true;
        menu->setMask(QRegion(ToQRect(Region)));
        menu->move(Bounds.Left, Bounds.Top);
    }
    bool OpenerRect(TRect& R) const override
    {
        const auto* menu = dynamic_cast<const ownerdraw::Menu*>(&FWidget);
        if (!menu)
            return false;
        // A sub-menu knows its parent menu from construction, while a bar's drop-down has the bar
        // as its widget parent. A popup's top level has neither and reports false.
        QWidget* opener = menu->ParentMenu();
        if (!opener)
            opener = qobject_cast<QMenuBar*>(menu->parentWidget());
        if (!opener)
            return false;
        const QRect r = OpenerActionRect(*opener, menu->menuAction());
        if (r.isEmpty())
            return false;
        R = ToRect(QRect(opener->mapToGlobal(r.topLeft()), r.size()));
        return true;
    }
    TRect FirstItemRect() const override
    {
        const QList<QAction*> actions = FWidget.actions();
        if (actions.isEmpty())
            return {};
        const QRect r = ActionRect(actions.first());
        return ToRect(QRect(FWidget.mapToGlobal(r.topLeft()), r.size()));
    }
    bool BarClientRect(TRect& R) const override
    {
        QWidget* form = FWidget.window();
        if (!form || form == &FWidget)
            return false;
        // The form's top left corner as seen from the bar: a bar 30 pixels down the form gets a
        // Top of -30.
        const QPoint origin = FWidget.mapFrom(form, QPoint(0, 0));
        R = ToRect(QRect(origin, form->size()));
        return true;
    }
    // The argument is ignored: the answer is for the item being painted, set by Paint before its
    // handler runs.
    bool IsLastInRow(const TMenuItem*) const override { return FLastInRow; }
    void SetLastInRow(bool last) { FLastInRow = last; }

private:
    QRect ActionRect(QAction* a) const
    {
        // QMenu and QMenuBar each declare their own actionGeometry with no common base for it,
        // hence the two casts.
        if (auto* m = qobject_cast<QMenu*>(&FWidget))
            return m->actionGeometry(a);
        if (auto* b = qobject_cast<QMenuBar*>(&FWidget))
            return b->actionGeometry(a);
        return {};
    }
    static QRect OpenerActionRect(QWidget& opener, QAction* a)
    {
        if (auto* m = qobject_cast<QMenu*>(&opener))
            return m->actionGeometry(a);
        if (auto* b = qobject_cast<QMenuBar*>(&opener))
            return b->actionGeometry(a);
        return {};
    }

    QWidget& FWidget;
    QPainter& FPainter;
    TCanvas FCanvas;
    bool FCanvasOpen = false;
    bool FLastInRow = false;
};

// The last visible action of the bar that shares the row of `a`.
bool LastInRow(QMenuBar& bar, const QAction* a)
{
    const QRect mine = bar.actionGeometry(const_cast<QAction*>(a));
    bool after = false;
    // Only actions after `a` matter, and they share its row when their tops are equal. With tops
    // 0, 0 and 22 the second action is the last of its row; hidden actions and empty rectangles do
    // not count.
    for (QAction* other : bar.actions()) {
        if (other == a) {
            after = true;
            continue;
        }
        if (after && other->isVisible()) {
            const QRect r = bar.actionGeometry(other);
            if (!r.isEmpty() && r.top() == mine.top())
                return false;
        }
    }
    return true;
}

void Paint(TMenuItem& item, QWidget& widget, QPainter& painter, const QStyleOptionMenuItem& option)
{
    // Declared before the canvas and outliving the handler call, since gCurrent points to it
    // meanwhile.
    WindowInfo info(widget, painter);
    if (auto* bar = qobject_cast<QMenuBar*>(&widget))
        if (const auto* action = qobject_cast<const QAction*>(option.styleObject))
            info.SetLastInRow(LastInRow(*bar, action));
    TMenuOwnerDrawState state = 0;
    // The host marks a bar item selected when hovered and when open: open is selected, hovered is hot.
    const bool bar = qobject_cast<QMenuBar*>(&widget) != nullptr;
    if ((option.state & QStyle::State_Selected) && bar && !(option.state & QStyle::State_Sunken))
        state |= odsMenuHotLight;
    else if (option.state & QStyle::State_Selected)
        state |= odsMenuSelected;
    if (!(option.state & QStyle::State_Enabled))
        state |= odsMenuGrayed;
    // The platform hands a handler the whole menu window, not just the item's rectangle.
    painter.save();
    painter.setClipping(false);
    TCanvas canvas;
    canvas.BeginPaint(&painter);
    GetSystemMenuFont(*canvas.Font());
    // Kept and put back, not reset to null, so that a paint nested inside a handler leaves the
    // outer handler its own window.
    TMenuWindowInfo* previous = gCurrent;
    gCurrent = &info;
    const TRect r = ToRect(option.rect);
    // The advanced handler takes precedence and gets all state bits. The simple one learns only
    // whether the item is selected, so a bar item that is merely hovered reaches it as unselected.
    if (item.OnAdvancedDrawItem)
        item.OnAdvancedDrawItem(&item, canvas, r, state);
    else if (item.OnDrawItem)
        item.OnDrawItem(&item, canvas, r, (state & odsMenuSelected) != 0);
    gCurrent = previous;
    canvas.EndPaint();
    painter.restore();
}

} // namespace

TMenuWindowInfo* CurrentMenuWindow()
{
    return gCurrent;
}

double MenuItemHeightScale()
{
    // At 144 pixels per inch and with no factor set this gives 1.5.
    return gHeightScale > 0 ? gHeightScale : MainFormPixelsPerInch() / 96.0;
}

void SetMenuItemHeightScale(double Scale)
{
    gHeightScale = Scale;
}

void SetMenuArrowColumnWidth(int Width)
{
    gArrowColumn = Width;
}

int MenuArrowColumnWidth()
{
    if (gArrowColumn > 0)
        return gArrowColumn;
    // At 144 pixels per inch 17 becomes 25.5, rounded to 26.
    return static_cast<int>(std::lround(17.0 * MainFormPixelsPerInch() / 96.0));
}

int DesktopWidth()
{
    // Spans all screens, gaps included: two screens of 1920 side by side give 3840.
    QRect all;
    for (QScreen* screen : QGuiApplication::screens())
        all |= screen->geometry();
    return all.width();
}

namespace ownerdraw {

Style::Style(ItemLookup lookup)
    : FLookup(std::move(lookup))
{
}

TMenuItem* Style::ItemOf(const QStyleOption* option) const
{
    // The style object is an action only where Menu or Bar put it there; for other options the
    // cast gives null and callers fall back to the base style.
    const auto* action = option ? qobject_cast<const QAction*>(option->styleObject) : nullptr;
    return action ? FLookup(action) : nullptr;
}

int Style::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        return 3; // the platform's menu window border, where the frame rings go
    // drawControl leaves empty areas unpainted, so margins or spacing given here would show as
    // bare strips.
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarPanelWidth:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarItemSpacing:
    case PM_SubMenuOverlap:
    case PM_MenuDesktopFrameWidth:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize Style::Measure(TMenuItem& item, const QSize& proposed)
{
    // A handler starts from width 10 and Qt's proposed height and may change either. Only the
    // height is scaled afterwards, even if left alone: 20 at a factor of 1.5 becomes 30. Without a
    // handler the proposed size stays unscaled.
    int width = 10, height = proposed.height();
    if (item.OnMeasureItem) {
        TCanvas canvas;
        GetSystemMenuFont(*canvas.Font()); // as the platform's measuring context has it
        item.OnMeasureItem(&item, canvas, width, height);
        height = static_cast<int>(std::lround(height * MenuItemHeightScale()));
    } else {
        width = proposed.width();
    }
    // The platform widens every owner-drawn item by its check column, bar items included.
    width += MenuArrowColumnWidth();
    return { width, height };
}

QSize Style::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    if (type != CT_MenuItem && type != CT_MenuBarItem)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    TMenuItem* item = ItemOf(option);
    if (!item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QSize proposed = QProxyStyle::sizeFromContents(type, option, size, widget);
    const QSize measured = Measure(*item, proposed);
    // The proposal is stored with the result so that SameMeasure can repeat the measurement from
    // the same input. The key is an address, so Forget must drop it when the action goes, or a
    // later action there could inherit the entry.
    FMeasured[qobject_cast<const QAction*>(option->styleObject)] = { proposed, measured };
    return measured;
}

bool Style::SameMeasure(const QAction* action, TMenuItem& item) const
{
    const auto it = FMeasured.find(action);
    // Runs the item's measuring handler again and compares sizes; the stored entry is left as it
    // was.
    return it == FMeasured.end() || Measure(item, it->second.first) == it->second.second;
}

void Style::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_MenuEmptyArea || element == CE_MenuBarEmptyArea)
        return;
    if (element == CE_MenuItem || element == CE_MenuBarItem) {
        const auto* menuOption = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        TMenuItem* item = ItemOf(option);
        // An item without a painting handler is drawn as the platform draws an ordinary one.
        if (menuOption && item && widget && (item->OnAdvancedDrawItem || item->OnDrawItem)) {
            // Qt hands styles a const widget, but a handler may reshape and move the window
            // through Hook.
            Paint(*item, const_cast<QWidget&>(*widget), *painter, *menuOption);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void Style::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Qt paints a menu's border after its items and scrollers: where the items' requests go.
    if (element == PE_FrameMenu)
        if (auto* menu = dynamic_cast<Menu*>(const_cast<QWidget*>(widget)); menu && painter)
            menu->PaintOverItems(*painter);
    // Must come after the flush above, since this return also ends the PE_FrameMenu case.
    if (element == PE_PanelMenu || element == PE_FrameMenu || element == PE_PanelMenuBar)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

Menu::Menu(QStyle* style, QMenu* parentMenu, QWidget* parent)
    : QMenu(parent)
    , FParentMenu(parentMenu)
{
    // setStyle does not take ownership: the style has to outlive the menu, and whoever made it
    // deletes it.
    setStyle(style);
}

void Menu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    // Set after the base call, which fills in the option itself. Without it Style::ItemOf finds no
    // item and the handlers are bypassed.
    option->styleObject = const_cast<QAction*>(action);
}

bool Menu::event(QEvent* e)
{
    // The shape and place given while painting belong to this showing of the window only.
    if (e->type() == QEvent::Hide) {
        clearMask();
        Hooked = false;
    }
    // Measured again while open: the shape keeps its margins to the window's edges.
    if (e->type() == QEvent::Resize && Hooked && !mask().isEmpty()) {
        const auto* resize = static_cast<QResizeEvent*>(e);
        // Without a valid old size there is no difference to apply. Growing from 200 to 230 wide
        // moves the mask's right edge by 30, while its left and top stay.
        if (resize->oldSize().isValid()) {
            QRect r = mask().boundingRect();
            r.setRight(r.right() + resize->size().width() - resize->oldSize().width());
            r.setBottom(r.bottom() + resize->size().height() - resize->oldSize().height());
            setMask(QRegion(r));
        }
    }
    return QMenu::event(e);
}

void Menu::paintEvent(QPaintEvent* e)
{
    // A torn-off menu paints its handle after the border: it gets each request painted at once, in
    // the items' order. (Menus of this style never scroll; they take more columns.)
    FPaintsOverItems = !isTearOffEnabled();
    // Drops a leftover request, so that only items painted in this pass decide what goes on top.
    FOverItems = nullptr;
    QMenu::paintEvent(e);
    FPaintsOverItems = false;
    if (FOverItems) {
        // Not painted with the border (a style without one): painted last.
        QPainter painter(this);
        PaintOverItems(painter);
    }
}

void Menu::PaintOverItems(QPainter& painter)
{
    // Taken out before it runs, so a request painted with the frame is not painted again at the
    // end of paintEvent.
    const std::function<void(TCanvas&, TSize)> over = std::exchange(FOverItems, nullptr);
    if (!over)
        return;
    painter.save();
    painter.setClipping(false);
    TCanvas canvas;
    canvas.BeginPaint(&painter);
    over(canvas, { width(), height() });
    canvas.EndPaint();
    painter.restore();
}

Bar::Bar(QStyle* style, QWidget* parent)
    : QMenuBar(parent)
{
    // As with Menu, the style stays the caller's and must outlive the bar.
    setStyle(style);
}

void Bar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    option->styleObject = const_cast<QAction*>(action);
}

} // namespace ownerdraw

} // namespace plat

namespace plat {

namespace {
unsigned gMenuEffects = 0;
// Tells effects set to 0 from effects never set, which the value alone cannot.
bool gMenuEffectsSet = false;
} // namespace

unsigned MenuEffects()
{
    // Qt answers false for every effect while its general switch is off, so the bits set here
    // are remembered; before any were set they come from Qt.
    if (!gMenuEffectsSet)
        return (QApplication::isEffectEnabled(Qt::UI_AnimateMenu) ? 1u : 0u)
            | (QApplication::isEffectEnabled(Qt::UI_FadeMenu) ? 2u : 0u);
    return gMenuEffects;
}

void SetMenuEffects(unsigned Value)
{
    // Bits other than animation and fading are dropped, so a Value of 7 is remembered as 3.
    gMenuEffects = Value & 3u;
    gMenuEffectsSet = true;
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, (Value & 1u) != 0);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, (Value & 2u) != 0);
}

bool MenuEffectsEnabled()
{
    // Asks Qt, not the remembered bits: after SetMenuEffects(3) with Qt's general switch off,
    // MenuEffects gives 3 while this gives false.
    return QApplication::isEffectEnabled(Qt::UI_AnimateMenu)
        || QApplication::isEffectEnabled(Qt::UI_FadeMenu);
}

} // namespace plat
