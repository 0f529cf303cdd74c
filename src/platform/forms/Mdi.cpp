/*
 * Holds MDI children inside a frame form. TMdiFrame wraps each child's widget in a sub-window of a
 * QMdiArea, and the TForm members at the end tie forms to it, ChangeMdiStyle creating the frame or
 * moving a child in and out. Additions, removals and Qt's activations all lead to ListChanged,
 * which tells the children, merges menus and then informs handler and hooks or refills the window
 * menu. FChildren keeps the order of addition, Children() the order of activation.
 */
#include "platform/forms/Mdi.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/Menus.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace plat {

TMdiFrame::TMdiFrame(TForm& Frame)
    : FFrame(Frame)
    , FArea(new QMdiArea(Frame.Widget()))
{
    FArea->show();
    // The area fills what the aligned controls leave, also when there are none.
    Frame.Widget()->installEventFilter(this);
    connect(FArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { ListChanged(); });
}

// The children leave first, since deleting the area would delete the widgets still inside it.
TMdiFrame::~TMdiFrame()
{
    RemoveAll();
    delete FArea.data();
}

Qt::WindowFlags BorderIconHints(const TBorderIcons& Icons)
{
    // CustomizeWindowHint switches the default buttons off, so only those added below appear. The
    // close button comes with the system menu.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (Icons.biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (Icons.biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (Icons.biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QMdiArea* TMdiFrame::Area() const
{
    return FArea;
}

void TMdiFrame::Add(TForm& Child)
{
    if (std::find(FChildren.begin(), FChildren.end(), &Child) != FChildren.end())
        return;
    QWidget* widget = Child.Widget();
    // Read before addSubWindow can resize the widget. The sub-window then takes the larger of each
    // dimension: a hint of 200x150 and a form of 300x100 give 300x150.
    const QSize size = widget->size();
    QMdiSubWindow* sub = FArea->addSubWindow(widget);
    // Closing must not destroy the sub-window, as the form's widget lives in it; Remove disposes
    // of it instead.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->resize(sub->sizeHint().expandedTo(size));
    FChildren.push_back(&Child);
    if (Child.Visible())
        sub->show();
    ListChanged();
}

void TMdiFrame::Remove(TForm& Child)
{
    const auto it = std::find(FChildren.begin(), FChildren.end(), &Child);
    if (it == FChildren.end())
        return;
    // Erased before anything else, so that the ListChanged at the end does not send this child a
    // deactivation.
    FChildren.erase(it);
    if (FMergedChild == &Child) {
        FMergedChild = nullptr;
        if (TMainMenu* menu = FFrame.Menu(); menu && Child.Menu())
            menu->Unmerge(Child.Menu());
    }
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(Child.Widget()->parentWidget())) {
        // The widget is detached before the sub-window goes, otherwise it would be deleted along
        // with it. deleteLater lets a Remove made from within one of the sub-window's events
        // finish first.
        sub->setWidget(nullptr);
        Child.Widget()->setParent(nullptr, Qt::Window);
        FArea->removeSubWindow(sub);
        sub->deleteLater();
    }
    ListChanged();
}

void TMdiFrame::RemoveAll()
{
    // Makes the ListChanged in each Remove return at once, so no handler runs and no menu is
    // filled during the teardown.
    FClosing = true;
    while (!FChildren.empty()) {
        TForm* child = FChildren.back();
        Remove(*child);
        // A child that outlives its frame is an ordinary (hidden) window again.
        child->FMdiFrame = nullptr;
        child->FFormStyle = TFormStyle::fsNormal;
    }
}

bool TMdiFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A resized frame realigns, which reaches AlignControls and gives the area its new bounds. The
    // event is always passed on.
    if (event->type() == QEvent::Resize && watched == FFrame.Widget())
        FFrame.Realign();
    return false;
}

QMdiSubWindow* TMdiFrame::SubWindowOf(const TForm& Child) const
{
    return qobject_cast<QMdiSubWindow*>(Child.Widget()->parentWidget());
}

std::vector<TForm*> TMdiFrame::Children() const
{
    std::vector<TForm*> result;
    if (!FArea)
        return result;
    // Qt lists the most recently activated last, so the loop runs backwards: a history of A, C, B
    // gives B, C, A.
    const auto subs = FArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* form = dynamic_cast<TForm*>(TControl::FromWidget((*it)->widget())))
            result.push_back(form);
    return result;
}

TForm* TMdiFrame::Active() const
{
    // The current sub-window remains set while another window of the desktop is active, when Qt
    // may report no active one.
    QMdiSubWindow* sub = FArea ? FArea->currentSubWindow() : nullptr;
    return sub ? dynamic_cast<TForm*>(TControl::FromWidget(sub->widget())) : nullptr;
}

void TMdiFrame::Activate(TForm& Child)
{
    if (QMdiSubWindow* sub = SubWindowOf(Child)) {
        if (!sub->isVisible())
            sub->show();
        FArea->setActiveSubWindow(sub);
    }
}

void TMdiFrame::ListChanged(bool Force)
{
    if (FClosing)
        return;
    TForm* active = Active();
    // One notice per change: the host may report an activation twice, or with a removal.
    if (!Force && active == FLastActive && FChildren == FLastChildren)
        return;
    TForm* previous = FLastActive;
    // Recorded before any handler runs, so that a nested call compares against the new state and
    // does not repeat this notice.
    FLastActive = active;
    FLastChildren = FChildren;
    // The child that became active hears of it (OnActivate), the one before it of its end; a
    // child that already left the frame is told nothing.
    if (active != previous) {
        const TAliveToken frameAlive = FFrame.AliveToken();
        // The pointer is only compared, not followed, until it is found among the children,
        // because the previous child may have been freed.
        if (previous && std::find(FChildren.begin(), FChildren.end(), previous) != FChildren.end())
            previous->ActivationChanged(false);
        if (!frameAlive)
            return;
        if (active && FLastActive == active)
            active->ActivationChanged(true);
        // A handler may have freed the frame or activated another child; in the latter case the
        // nested call has already done the rest for the newer state.
        if (!frameAlive || FLastActive != active)
            return;
    }
    if (TMainMenu* menu = FFrame.Menu()) {
        TMainMenu* childMenu = active ? active->Menu() : nullptr;
        if (childMenu)
            menu->Merge(childMenu);
        else if (menu->Merged())
            menu->Unmerge(menu->Merged());
    }
    FMergedChild = active;
    const bool hooked = std::any_of(FFrame.FHooks.begin(), FFrame.FHooks.end(),
        [](const TFormHook* hook) { return static_cast<bool>(hook->AfterWindowListChange); });
    const TAliveToken alive = FFrame.AliveToken();
    if (FFrame.OnWindowListChange) {
        HandleHookException([&] {
            // A copy, so the function stays alive if the handler assigns a new OnWindowListChange
            // while it runs.
            const TNotifyEvent handler = FFrame.OnWindowListChange;
            handler(&FFrame);
        });
    } else if (!hooked) {
        // Filled only when neither a handler nor a hook takes over the list. Hooks run after the
        // handler, provided it did not free the frame.
        FillWindowMenu();
    }
    if (alive && hooked)
        FFrame.RunNotifyHooks(&TFormHook::AfterWindowListChange);
}

void TMdiFrame::FillWindowMenu()
{
    // The entries may have been freed with their menu in the meantime, so each one's token is
    // checked before Free.
    for (const auto& [item, itemAlive] : FListItems)
        if (itemAlive)
            Free(item);
    FListItems.clear();
    TMenuItem* windowMenu = FFrame.WindowMenu();
    if (!windowMenu || FChildren.empty())
        return;
    auto add = [&](const std::string& caption) {
        auto* item = new TMenuItem(nullptr);
        item->Caption = caption;
        windowMenu->Add(item);
        FListItems.emplace_back(item, item->AliveToken());
        return item;
    };
    add("-");
    const TForm* active = Active();
    int number = 0;
    // Numbers follow the order of addition, so activating a child moves the check mark but not the
    // entries: children Alpha and Beta give "-", "1 Alpha", "2 Beta".
    for (TForm* child : FChildren) {
        TMenuItem* item = add(std::to_string(++number) + " " + child->Caption());
        item->RadioItem = true;
        item->SetChecked(child == active);
        // The click may come after the child is gone; the token keeps the captured pointer from
        // being used then.
        const TAliveToken childAlive = child->AliveToken();
        item->OnClick = [this, child, childAlive](TObject*) {
            if (childAlive)
                Activate(*child);
        };
    }
}

} // namespace plat

namespace plat {

void TForm::ChangeMdiStyle(TFormStyle value)
{
    // The new frame is looked up before anything is changed, so the exception leaves the form in
    // its old style.
    TMdiFrame* frame = nullptr;
    if (value == TFormStyle::fsMDIChild) {
        // Made with its frame as owner, else held by the main form.
        auto* owner = dynamic_cast<TForm*>(Owner());
        TForm* main = Application ? Application->MainForm() : nullptr;
        frame = owner && owner->FMdi ? owner->FMdi.get() : main && main->FMdi ? main->FMdi.get() : nullptr;
        if (!frame)
            throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    }
    if (FMdiFrame) {
        FMdiFrame->Remove(*this);
        FMdiFrame = nullptr;
    }
    // If this form was a frame, its children are released here and become ordinary forms.
    FMdi.reset();
    FFormStyle = value;
    if (value == TFormStyle::fsMDIForm) {
        FMdi = std::make_unique<TMdiFrame>(*this);
        Realign();
    }
    if (frame) {
        FMdiFrame = frame;
        frame->Add(*this);
    }
    if (FMenu)
        FMenu->UpdateItems(); // an MDI child's menu leaves its bar for the frame's
}

QWidget* TForm::FrameWidget() const
{
    if (FMdiFrame)
        if (QMdiSubWindow* sub = FMdiFrame->SubWindowOf(*this))
            return sub;
    return Widget();
}

bool TForm::ApplySubWindowFlags()
{
    QMdiSubWindow* sub = FMdiFrame ? FMdiFrame->SubWindowOf(*this) : nullptr;
    if (!sub)
        return false;
    // setWindowFlags replaces the whole set, so the SubWindow type must be given again.
    sub->setWindowFlags(Qt::SubWindow | BorderIconHints(FBorderIcons));
    return true;
}

TForm* TForm::ActiveMDIChild() const
{
    return FMdi ? FMdi->Active() : nullptr;
}

int TForm::MDIChildCount() const
{
    // Counts what MDIChildren indexes, so the two agree.
    return FMdi ? static_cast<int>(FMdi->Children().size()) : 0;
}

TForm* TForm::MDIChildren(int I) const
{
    const std::vector<TForm*> children = FMdi ? FMdi->Children() : std::vector<TForm*> {};
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws too, as does any index on a form without a frame.
    return children.at(static_cast<size_t>(I));
}

void TForm::SetWindowMenu(TMenuItem* Value)
{
    if (Value == FWindowMenu)
        return;
    if (FWindowMenu)
        RemoveFreeNotification(FWindowMenu);
    FWindowMenu = Value;
    if (FWindowMenu)
        FreeNotification(FWindowMenu);
    // Forced, because neither the children nor the active one changed, yet the entries must move
    // to the new menu.
    if (FMdi)
        FMdi->ListChanged(true);
}

void TForm::SetVisible(bool value)
{
    const TAliveToken alive = AliveToken();
    TControl::SetVisible(value);
    if (!alive || !FMdiFrame)
        return; // freed by its OnShow or OnHide
    if (QMdiSubWindow* sub = FMdiFrame->SubWindowOf(*this)) {
        sub->setVisible(value);
        if (value)
            FMdiFrame->Activate(*this); // showing an MDI child brings it to the front
    }
}

void TForm::AlignControls(TControl* AControl, TRect& Rect)
{
    // The base class aligns the controls first and leaves the remaining space in Rect: an 800x600
    // client with a 30 high bar on top gives the area 800x570 at Top 30.
    TControl::AlignControls(AControl, Rect);
    if (FMdi && FMdi->Area())
        FMdi->Area()->setGeometry(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

} // namespace plat
