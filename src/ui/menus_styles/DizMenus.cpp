/*
 * Makes popup and main menus draw their own items through a styler. A menu puts measuring and
 * drawing handlers on its items; when called, these turn the item into facts and pass them with
 * the current styler to MeasureMenuItem or DrawMenuItem, which learns about the window on screen
 * through LiveGeometry. A menu without an assigned styler uses an internal one that it creates
 * itself. The main menu also keeps the window list of an MDI frame up to date. The platform's menu
 * effects are shared state, switched off while styled menus exist.
 */
#include "ui/menus_styles/DizMenus.h"

#include "ui/menus_styles/MenuSystem.h"

#include "ui/menus_styles/MenuDrawPrimitives.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/forms/Form.h"
#include "platform/forms/Icon.h"
#include "platform/forms/MenuOwnerDraw.h"

#include <algorithm>
#include <vector>

using namespace plat;

namespace {

// Qt's menu effects as they were before the first styled menu, put back after the last.
int gStyledMenus = 0;
unsigned gSavedEffects = 0;

// Only the step from 0 to 1 saves the effects. Were a second menu to save them again, it would
// store the 0 set by the first and the original value would be lost. Each constructor call must be
// matched by one StyledMenuGone in the destructor.
void StyledMenuBorn()
{
    if (gStyledMenus++ == 0) {
        gSavedEffects = MenuEffects();
        SetMenuEffects(0);
    }
}

void StyledMenuGone()
{
    if (--gStyledMenus == 0)
        SetMenuEffects(gSavedEffects);
}

// The handlers a styled menu gives its items; their types tell them from anyone else's.
struct DizMeasure {
    // Compared by HookItem and UnhookMenuItems to tell which menu a handler belongs to.
    TDizMenuCore* Menu;
    void operator()(TObject* Sender, TCanvas& C, int& W, int& H) const
    {
        Menu->ExpandItemWidth(Sender, C, W, H);
    }
};
struct DizDraw {
    TDizMenuCore* Menu;
    void operator()(TObject* Sender, TCanvas& C, TRect R, unsigned State) const
    {
        Menu->AdvancedDrawItem(Sender, C, R, State);
    }
};

void HookItem(TDizMenuCore& Menu, TMenuItem& Item)
{
    // An item moved in from another styled menu is measured and drawn as one of this menu's.
    if (const DizMeasure* m = Item.OnMeasureItem.target<DizMeasure>(); m && m->Menu != &Menu)
        Item.OnMeasureItem = nullptr;
    // target returns null unless the stored handler is exactly a DizDraw, so a handler set by the
    // program is never taken for one of these.
    if (const DizDraw* d = Item.OnAdvancedDrawItem.target<DizDraw>()) {
        if (d->Menu == &Menu)
            return;
        Item.OnAdvancedDrawItem = nullptr;
    }
    // Only empty slots are filled, so the program's own handlers stay. An item with OnDrawItem
    // gets no advanced handler either.
    if (!Item.OnMeasureItem)
        Item.OnMeasureItem = DizMeasure { &Menu };
    if (!Item.OnAdvancedDrawItem && !Item.OnDrawItem)
        Item.OnAdvancedDrawItem = DizDraw { &Menu };
}

// Parent itself is not hooked, only what lies below it, so the call can start at the menu's root
// item.
void HookTree(TDizMenuCore& Menu, TMenuItem& Parent)
{
    for (int i = 0; i < Parent.Count(); ++i) {
        HookItem(Menu, *Parent.Items(i));
        HookTree(Menu, *Parent.Items(i));
    }
}

TRect Offset(TRect R, int dx, int dy)
{
    return { R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy };
}

// The engine's questions answered from the menu window being painted.
class LiveGeometry final : public IMenuGeometry {
public:
    // The window may be null. Rectangles then come back empty, widths 0 and most questions false,
    // while SubMenuOpensRight and MenuWindowHooked answer true. The item is held by reference and
    // must outlive this object.
    LiveGeometry(TMenuWindowInfo* window, const TMenuItem& item)
        : FWindow(window)
        , FItem(item)
    {
    }
    virtual ~LiveGeometry() = default;
    LiveGeometry(const LiveGeometry&) = delete;
    LiveGeometry& operator=(const LiveGeometry&) = delete;

    TRect MenuRect() override { return FWindow ? FWindow->ItemsRect() : TRect {}; }
    bool BarClientRect(TRect& R) override { return FWindow && FWindow->BarClientRect(R); }
    int OtherWindowClientWidth() override
    {
        if (!FWindow || !FWindow->IsBar())
            return 0;
        const TRect r = FWindow->WindowRect();
        return r.Right - r.Left;
    }
    bool IsLastBarItemInRow() override { return FWindow && FWindow->IsBar() && FWindow->IsLastInRow(&FItem); }
    TCanvas* MenuWindowCanvas(TSize& Size) override
    {
        if (!FWindow || FWindow->IsBar())
            return nullptr;
        return FWindow->WindowCanvas(Size);
    }
    bool HasMenuWindow() override { return FWindow && !FWindow->IsBar(); }
    void PaintOverMenuWindow(std::function<void(TCanvas&, TSize)> Painter) override
    {
        if (HasMenuWindow())
            FWindow->PaintOverItems(std::move(Painter));
    }
    bool OwnerBarItemRect(TRect& R) override
    {
        TRect opener;
        if (!FWindow || !FWindow->OpenerRect(opener))
            return false;
        const TRect w = FWindow->WindowRect();
        // Moves the opener into the coordinates of this window: an opener at left 300 over a
        // window at left 280 ends up at 20.
        R = Offset(opener, -w.Left, -w.Top);
        return true;
    }
    bool SubMenuOpensRight() override
    {
        const TMenuItem* parent = FItem.Parent();
        // Items at the top level of a menu have no opening item to compare with and count as
        // opening right.
        if (!FWindow || !parent || !parent->Parent())
            return true;
        const TRect first = FWindow->FirstItemRect();
        if (first.Right <= first.Left)
            return true;
        TRect PR;
        if (!parent->Visible || !FWindow->OpenerRect(PR))
            return false;
        // Compares the submenu's first item with its opener. With an opener from 100 to 250, a
        // first item starting at 260 means right and one starting at 40 means left; one from 100
        // to 300 also counts as right, because it reaches further.
        return first.Left > PR.Left || (first.Left == PR.Left && first.Right > PR.Right);
    }
    bool OpenerScreenRect(TRect& R) override { return FWindow && FWindow->OpenerRect(R); }
    bool MenuWindowHooked() override { return !FWindow || FWindow->Hooked(); }
    TRect MenuWindowScreenRect() override { return FWindow ? FWindow->WindowRect() : TRect {}; }
    void HookMenuWindow(const TRect& Region, const TRect& Bounds) override
    {
        if (FWindow)
            FWindow->Hook(Region, Bounds);
    }

private:
    TMenuWindowInfo* FWindow;
    const TMenuItem& FItem;
};

} // namespace

// ---- TDizMenuCore

std::string TDizMenuCore::Version()
{
    const std::uint32_t v = GetVersionNr();
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "."
        + std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

// Measuring and drawing both get their facts here, so the menu's own settings affect the two
// alike. An item measured with other facts than it is drawn with would not fit its space.
TMenuItemFacts TDizMenuCore::Facts(const TMenuItem& Item, bool Main) const
{
    TMenuItemFacts facts = MenuItemFacts(Item, Main);
    facts.ShowNotes = ShowNotes;
    facts.IntlKeybShortCuts = IntlKeybShortCuts;
    facts.DisabledImages = DisabledImages;
    TakeActionImages(facts, Item, ActionImages);
    return facts;
}

// The new styler has the menu as its owner. An earlier internal styler is not freed here, so call
// this only when there is none. A null FMenuStyler marks that the internal one is in use.
void TDizMenuCore::CreateInternalStyler(TComponent& Menu)
{
    FMenuStyler = nullptr;
    FInternalMenuStyler = new TDizMenuStyler(&Menu);
    FInternalMenuStyler->SetName("InternalMenuStyler");
    FCurrentMenuStyler = FInternalMenuStyler;
}

void TDizMenuCore::FreeInternalStyler()
{
    if (!FInternalMenuStyler)
        return;
    TCustomDizMenuStyler* gone = FInternalMenuStyler;
    // The pointers are cleared before the styler is freed, so code that runs during the free
    // cannot reach it through this menu.
    FInternalMenuStyler = nullptr;
    if (FCurrentMenuStyler == gone)
        FCurrentMenuStyler = nullptr;
    plat::Free(gone);
}

// Null means going back to an internal styler. If one is already in use, FMenuStyler is null as
// well and the first test returns. Otherwise FCurrentMenuStyler is non-null after either branch,
// which the last line relies on.
void TDizMenuCore::AssignStyler(TComponent& Menu, TCustomDizMenuStyler* Value)
{
    if (Value == FMenuStyler)
        return;
    if (FMenuStyler && FMenuStyler != FInternalMenuStyler)
        Menu.RemoveFreeNotification(FMenuStyler);
    if (!Value) {
        CreateInternalStyler(Menu);
    } else {
        FreeInternalStyler();
        FMenuStyler = Value;
        FCurrentMenuStyler = Value;
        Menu.FreeNotification(Value);
    }
    FCurrentMenuStyler->SetMenu(&Menu);
}

// Replaces an assigned styler that is being destroyed, so that FCurrentMenuStyler does not keep
// pointing to it. Nothing is created while the menu itself is being destroyed.
void TDizMenuCore::StylerRemoved(TComponent& Menu, TComponent* AComponent)
{
    if (Menu.ComponentState().csDestroying || !AComponent || AComponent != FMenuStyler
        || AComponent->Owner() == &Menu)
        return;
    CreateInternalStyler(Menu);
}

// ---- TDizPopupMenu

TDizPopupMenu::TDizPopupMenu(TComponent* AOwner)
    : TPopupMenu(AOwner)
{
    OwnerDraw = true;
    CreateInternalStyler(*this);
    StyledMenuBorn();
}

TDizPopupMenu::~TDizPopupMenu()
{
    MarkDestroying();
    // An assigned styler is let go, not freed. With this pointer null, StylerRemoved matches
    // nothing and builds no new styler while the internal one is freed.
    FMenuStyler = nullptr;
    FreeInternalStyler();
    StyledMenuGone();
}

void TDizPopupMenu::SetMenuStyler(TCustomDizMenuStyler* Value)
{
    AssignStyler(*this, Value);
}

void TDizPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    StylerRemoved(*this, AComponent);
    // Facts hands this pointer on at each measuring and drawing, so it must not outlast the image
    // list.
    if (AComponent == DisabledImages)
        DisabledImages = nullptr;
}

void TDizPopupMenu::Loaded()
{
    TPopupMenu::Loaded();
    // Must follow the inherited call, since HookMenuItems does nothing while csLoading is set.
    HookMenuItems(*this, nullptr);
}

void TDizPopupMenu::RefreshDizMenu(bool Remeasure)
{
    if (Remeasure)
        UpdateItems();
    else
        Repaint();
}

void TDizPopupMenu::BeginUpdate()
{
    FMenuUpdating = true;
    ++FUpdateRef;
}

// Calls may be nested: after two BeginUpdate calls the first EndUpdate only lowers the count to 1,
// and the second hooks the whole tree, including items added in between. A surplus call leaves the
// count at 0.
void TDizPopupMenu::EndUpdate()
{
    if (FUpdateRef > 0)
        --FUpdateRef;
    if (FUpdateRef == 0) {
        HookMenuItems(*this, nullptr);
        FMenuUpdating = false;
    }
}

void TDizPopupMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild)
{
    if (!FMenuUpdating)
        HookMenuItems(*this, Source);
    else
        RefreshDizMenu(false);
    TPopupMenu::MenuChanged(Sender, Source, Rebuild);
}

// Reached through the DizMeasure handler. For a sender that is no menu item, or without a styler,
// Width and Height stay as they came in.
void TDizPopupMenu::ExpandItemWidth(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height)
{
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    if (!item || !FCurrentMenuStyler)
        return;
    const TMenuItemFacts facts = Facts(*item, false);
    GetMenuFont(*ACanvas.Font()); // the system menu font the engine measures ordinary items in
    MeasureMenuItem(
        facts, FCurrentMenuStyler, ACanvas, Width, Height, SideBarShownFor(facts, *FCurrentMenuStyler));
}

void TDizPopupMenu::AdvancedDrawItem(TObject* Sender, TCanvas& ACanvas, TRect ARect, unsigned State)
{
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    if (!item || !FCurrentMenuStyler)
        return;
    const TMenuItemFacts facts = Facts(*item, false);
    // Leaves out the platform's arrow column: with an arrow width of 16, a right edge of 200
    // becomes 184.
    ARect.Right -= MenuArrowWidth();
    LiveGeometry geometry(CurrentMenuWindow(), *item);
    DrawMenuItem(facts, FCurrentMenuStyler, geometry, ACanvas, ARect,
        SideBarShownFor(facts, *FCurrentMenuStyler), State);
}

// Shifts X by the arrow width according to the alignment and the room on the desktop, shows the
// menu and then raises OnClose. An empty menu is shown without shifting and raises no OnClose
// here.
void TDizPopupMenu::Popup(int X, int Y)
{
    if (Items()->Count() == 0) {
        ShowPopup(X, Y);
        return;
    }
    // These sizes stand if the first item has no measuring handler.
    int W = 10, H = 10;
    {
        TCanvas canvas;
        TMenuItem* first = Items()->Items(0);
        if (first->OnMeasureItem)
            first->OnMeasureItem(first, canvas, W, H);
    }
    const int AW = MenuArrowWidth();
    const int D = DesktopWidth();
    const bool leftShort = X - W - 2 * AW < 0;
    // With D = 1000, W = 200 and AW = 20, an X of 750 gives 1010, so the right side is short and a
    // left-aligned menu moves to 770. On the other side, an X of 230 gives -10, and a
    // right-aligned menu stays where it is.
    const bool rightShort = D <= X + W + 3 * AW;
    if (Alignment == TPopupAlignment::paRight && !leftShort)
        X += AW;
    else if (Alignment == TPopupAlignment::paLeft && rightShort)
        X += AW;
    else if (Alignment == TPopupAlignment::paCenter)
        X += AW / 2;
    if (X >= D)
        X = D - 1;
    // A command chosen in the menu may destroy the menu before ShowPopup returns. The token is
    // tested first, so OnClose is not read from a destroyed object.
    const TAliveToken alive = AliveToken();
    const auto closed = [&] {
        if (alive && OnClose)
            OnClose(this);
    };
    {
        // A chosen command that fails has still closed the menu.
        const TUndoOnThrow undo(closed);
        ShowPopup(X, Y);
    }
    // Covers the normal return; an exception leaves before this line.
    closed();
}

void TDizPopupMenu::ShowPopup(int X, int Y)
{
    // The platform's arrow column is the one the engine cuts off.
    SetMenuArrowColumnWidth(MenuArrowWidth());
    SetMenuItemHeightScale(MenuDpiScale());
    TPopupMenu::Popup(X, Y);
}

void TDizPopupMenu::PopupAtCursor()
{
    Popup(GetCursorPos());
}

// Starts from the control's top left corner on screen. For a control at (100, 50) sized 80 by 20,
// bottom right gives (180, 70) and centre (140, 60), before the deltas are added. Popup may still
// shift X. A null control shows nothing.
void TDizPopupMenu::PopupAtControl(
    TCustomControl* AControl, TPopopControlPosition Position, int DeltaX, int DeltaY)
{
    if (!AControl)
        return;
    TPoint P = AControl->ClientToScreen({ 0, 0 });
    const int W = AControl->Width(), H = AControl->Height();
    switch (Position) {
    case TPopopControlPosition::pcpBottomLeft:
        P.Y += H;
        break;
    case TPopopControlPosition::pcpBottomRight:
        P.X += W;
        P.Y += H;
        break;
    case TPopopControlPosition::pcbTopLeft:
        break;
    case TPopopControlPosition::pcpTopRight:
        P.X += W;
        break;
    case TPopopControlPosition::pcpCenter:
        P.X += W / 2;
        P.Y += H / 2;
        break;
    }
    Popup(P.X + DeltaX, P.Y + DeltaY);
}

// ---- TDizMainMenu

TDizMainMenu::TDizMainMenu(TComponent* AOwner)
    : TMainMenu(AOwner)
{
    OwnerDraw = true;
    CreateInternalStyler(*this);
    StyledMenuBorn();
}

TDizMainMenu::~TDizMainMenu()
{
    MarkDestroying();
    // The handler set by LinkFont captures this menu, and an assigned styler can live on after it.
    if (FMenuStyler)
        FMenuStyler->Font().OnChange = nullptr;
    FMenuStyler = nullptr;
    FreeInternalStyler();
    StyledMenuGone();
}

void TDizMainMenu::SetMenuStyler(TCustomDizMenuStyler* Value)
{
    // Tested before the font handler is cleared, or assigning the same styler again would
    // needlessly unlink it.
    if (Value == FMenuStyler)
        return;
    if (FMenuStyler)
        FMenuStyler->Font().OnChange = nullptr; // the styler may outlive the link
    AssignStyler(*this, Value);
    LinkFont();
}

// Takes the font's single OnChange slot, replacing a handler already there. The lambda holds a
// bare pointer to this menu, so it must be cleared before the menu goes.
void TDizMainMenu::LinkFont()
{
    if (FCurrentMenuStyler)
        FCurrentMenuStyler->Font().OnChange = [this](TObject*) { RefreshDizMenu(false); };
}

void TDizMainMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMainMenu::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    StylerRemoved(*this, AComponent);
    if (AComponent == DisabledImages)
        DisabledImages = nullptr;
}

void TDizMainMenu::Loaded()
{
    TMainMenu::Loaded();
    OwnerDraw = true;
    HookMenuItems(*this, nullptr);
    // An assigned styler has taken over, so the internal one is no longer needed.
    if (FInternalMenuStyler && FInternalMenuStyler != FCurrentMenuStyler)
        FreeInternalStyler();
    if (Items()->Count() > 0)
        Items()->Items(0)->Visible = true; // a first item stored hidden shows after loading
    UpdateItems();
    RefreshDizMenu(false);
}

// Called at each refresh and item update, so a form that becomes an MDI frame later is still
// picked up. Once that form is hooked, the call returns at once.
void TDizMainMenu::HookMDIFrame()
{
    auto* form = dynamic_cast<TForm*>(Owner());
    if (!form || ComponentState().csDestroying || form->FormStyle() != TFormStyle::fsMDIForm
        || FMDIHook.Form() == form)
        return;
    // Set before hooking, so it is in place for the first change reported.
    FMDIHook.AfterWindowListChange = [this](TObject*) { RefreshWindowList(); };
    FMDIHook.Hook(form);
}

// Rebuilds the list of MDI children at the end of the frame's window menu. It works on the form's
// present menu, which need not be this one. A separator carrying MDIWindowListMarker divides the
// program's own items from the list.
void TDizMainMenu::RefreshWindowList()
{
    TForm* form = FMDIHook.Form();
    auto* menu = form ? dynamic_cast<TDizMainMenu*>(form->Menu()) : nullptr;
    TMenuItem* windowMenu = form ? form->WindowMenu() : nullptr;
    if (!menu || !windowMenu || form->FormStyle() != TFormStyle::fsMDIForm)
        return;
    // Drawing is held back until EndUpdate. A return added in between would leave the count
    // raised, and AdvancedDrawItem would draw nothing from then on.
    menu->BeginUpdate();
    const int marker = [&] {
        for (int i = 0; i < windowMenu->Count(); ++i)
            if (windowMenu->Items(i)->ShortCut == MDIWindowListMarker && windowMenu->Items(i)->IsLine())
                return i;
        return -1;
    }();
    if (marker >= 0) {
        // Deletes from the end down to the marker: with seven items and the marker at 3, items 6,
        // 5 and 4 go. Everything above the marker stays.
        while (windowMenu->Count() > marker + 1)
            windowMenu->Delete(windowMenu->Count() - 1);
    } else {
        auto* line = new TMenuItem(nullptr);
        line->Caption = "-";
        line->ShortCut = MDIWindowListMarker;
        line->Visible = form->MDIChildCount() > 0;
        windowMenu->Add(line);
    }
    std::vector<TForm*> children;
    for (int i = 0; i < form->MDIChildCount(); ++i)
        if (!form->MDIChildren(i)->ComponentState().csDestroying)
            children.push_back(form->MDIChildren(i));
    // Sorted without regard to case; children whose captions compare equal keep the form's order.
    std::stable_sort(children.begin(), children.end(),
        [](const TForm* a, const TForm* b) { return UpperCase(a->Caption()) < UpperCase(b->Caption()); });
    const TForm* active = form->ActiveMDIChild();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* item = new TMenuItem(nullptr);
        item->Caption = std::to_string(i + 1) + " " + children[i]->Caption();
        // The handle identifies the child, and the active child is found by it below.
        item->Tag = static_cast<int>(children[i]->Handle());
        item->RadioItem = true;
        item->GroupIndex = 205;
        item->SetChecked(active && static_cast<int>(active->Handle()) == item->Tag);
        // The child may be destroyed while its item is still in the menu; a click then does
        // nothing.
        const TAliveToken alive = children[i]->AliveToken();
        TForm* child = children[i];
        item->OnClick = [alive, child](TObject* Sender) {
            // Showing an MDI child brings it to the front; the list it refreshes may free this item.
            auto* clicked = static_cast<TMenuItem*>(Sender);
            const TAliveToken itemAlive = clicked->AliveToken();
            if (!alive)
                return;
            child->Show();
            if (itemAlive)
                clicked->SetChecked(true);
        };
        windowMenu->Add(item);
    }
    menu->EndUpdate();
}

void DrawMDIChildIcon(TDizMainMenu& Menu, const TMenuItem& Item, TCanvas& Canvas, TRect ARect)
{
    constexpr int kIcon = 16;
    auto* form = dynamic_cast<TForm*>(Menu.Owner());
    const TForm* child
        = form && form->FormStyle() == TFormStyle::fsMDIForm ? form->ActiveMDIChild() : nullptr;
    // Draws only beside the first item of the bar, and only if at least 16 pixels are free to its
    // left.
    if (Item.Parent() != Menu.Items() || Item.MenuIndex() != 0 || ARect.Left < 5 || !child
        || ARect.Left < kIcon)
        return;
    TBitmap icon;
    child->WindowIcon().PictureAt(kIcon, icon);
    if (icon.Empty())
        return;
    const TRect IR { 4, ARect.Top, ARect.Left, ARect.Bottom };
    TRootItem& root = Menu.CurrentMenuStyler()->RootItem();
    // A vertical gradient runs on unchanged through the strip. For the other direction the start
    // colour is used at both ends, which gives a plain fill.
    if (root.GradientDirection() == TMenuGradientDirection::gdVertical)
        DrawMenuGradientPart(
            nullptr, &Canvas, IR, IR, root.Color(), root.ColorTo(), TMenuGradientDirection::gdVertical);
    else
        DrawMenuGradientPart(
            nullptr, &Canvas, IR, IR, root.Color(), root.Color(), TMenuGradientDirection::gdHorizontal);
    // With the item at left 20, the strip filled above runs from 4 to 20 and the icon covers the
    // same columns.
    Canvas.Draw(ARect.Left - kIcon, ARect.Top + 2, &icon);
}

void TDizMainMenu::RefreshDizMenu(bool Remeasure)
{
    HookMDIFrame();
    if (Remeasure)
        UpdateItems();
    else
        DrawMenuBar();
}

void TDizMainMenu::UpdateItems()
{
    HookMDIFrame();
    SetMenuArrowColumnWidth(MenuArrowWidth());
    SetMenuItemHeightScale(MenuDpiScale());
    TMainMenu::UpdateItems();
}

void TDizMainMenu::BeginUpdate()
{
    FMenuUpdating = true;
    ++FUpdateRef;
}

void TDizMainMenu::EndUpdate()
{
    if (FUpdateRef > 0)
        --FUpdateRef;
    if (FUpdateRef == 0) {
        HookMenuItems(*this, nullptr);
        // The count is 0 by now, so AdvancedDrawItem draws again.
        DrawMenuBar();
        FMenuUpdating = false;
    }
}

void TDizMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild)
{
    if (FMenuUpdating)
        HookMenuItems(*this, Source);
    else
        RefreshDizMenu(false);
    TMainMenu::MenuChanged(Sender, Source, true);
}

void TDizMainMenu::ExpandItemWidth(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height)
{
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    if (!item || !FCurrentMenuStyler)
        return;
    const TMenuItemFacts facts = Facts(*item, true);
    GetMenuFont(*ACanvas.Font()); // the system menu font the engine measures ordinary items in
    MeasureMenuItem(
        facts, FCurrentMenuStyler, ACanvas, Width, Height, SideBarShownFor(facts, *FCurrentMenuStyler));
}

void TDizMainMenu::AdvancedDrawItem(TObject* Sender, TCanvas& ACanvas, TRect ARect, unsigned State)
{
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    // Nothing is drawn between BeginUpdate and EndUpdate, while items may be deleted and added.
    if (FUpdateRef > 0 || !item || !FCurrentMenuStyler)
        return;
    const TMenuItemFacts facts = Facts(*item, true);
    // Items on the bar keep their full width; only those in dropped-down menus give up the arrow
    // column.
    if (!facts.BarItem)
        ARect.Right -= MenuArrowWidth();
    DrawMDIChildIcon(*this, *item, ACanvas, ARect);
    LiveGeometry geometry(CurrentMenuWindow(), *item);
    DrawMenuItem(facts, FCurrentMenuStyler, geometry, ACanvas, ARect,
        SideBarShownFor(facts, *FCurrentMenuStyler), State);
}

// With a Source only that item is hooked, not its children; null hooks the whole tree. During
// loading nothing happens, and Loaded makes up for it.
void HookMenuItems(TDizMenuCore& Menu, TMenuItem* Source)
{
    if (Menu.DizMenu().ComponentState().csLoading)
        return;
    if (Source)
        HookItem(Menu, *Source);
    else
        HookTree(Menu, *Menu.DizMenu().Items());
}

// Takes this menu's handlers off the item and everything below it. Handlers of the program or of
// another styled menu stay.
void UnhookMenuItems(TDizMenuCore& Menu, TMenuItem& Item)
{
    if (const DizMeasure* m = Item.OnMeasureItem.target<DizMeasure>(); m && m->Menu == &Menu)
        Item.OnMeasureItem = nullptr;
    if (const DizDraw* d = Item.OnAdvancedDrawItem.target<DizDraw>(); d && d->Menu == &Menu)
        Item.OnAdvancedDrawItem = nullptr;
    for (int i = 0; i < Item.Count(); ++i)
        UnhookMenuItems(Menu, *Item.Items(i));
}

// An item not yet in a menu is followed through its owner, which may itself be an item, until a
// menu or another component is reached. The result is null if that is no styled menu or if
// Component is null.
IDizMenu* GetDizMenu(TComponent* Component)
{
    if (auto* item = dynamic_cast<TMenuItem*>(Component)) {
        TMenu* menu = item->GetParentMenu();
        if (!menu && item->Owner())
            return GetDizMenu(item->Owner());
        Component = menu;
    }
    return dynamic_cast<IDizMenu*>(Component);
}

void RefreshDizMenu(IDizMenu* Menu, bool ReMeasure)
{
    if (Menu)
        Menu->RefreshDizMenu(ReMeasure);
}

bool MenuEffectsSuppressed()
{
    return gStyledMenus > 0;
}
