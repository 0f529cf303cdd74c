/*
 * Builds a form's window menu from its present state, border and icons, shows it and hands back
 * the command picked; a method of the form carries out a command given to it. Each entry's enabled
 * flag is settled before the menu opens and tested again on the item that comes back. Showing
 * passes through one program-wide tracker; with none set, the menu pops up and click handlers note
 * the choice.
 */
#include "platform/forms/SystemMenu.h"

#include "platform/forms/ControlMessages.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menus.h"
#include "platform/forms/WindowResize.h"

#include <QWidget>

#include <array>

namespace plat {

namespace {

TSystemMenuTracker& Tracker()
{
    static TSystemMenuTracker tracker;
    return tracker;
}

TMenuItem* PopupAndWait(TPopupMenu& Menu, int X, int Y)
{
    // The click handlers write to this local, so a choice counts only when it is made before Popup
    // returns.
    TMenuItem* chosen = nullptr;
    for (int i = 0; i < Menu.Items()->Count(); ++i) {
        TMenuItem* item = Menu.Items()->Items(i);
        item->OnClick = [&chosen, item](TObject*) { chosen = item; };
    }
    Menu.Popup(X, Y);
    return chosen;
}

bool Sizeable(TFormBorderStyle Style)
{
    return Style == TFormBorderStyle::bsSizeable || Style == TFormBorderStyle::bsSizeToolWin
        || Style == TFormBorderStyle::bsNone;
}

// Dialog and tool-window borders carry no minimize or maximize button.
bool TakesMinMax(TFormBorderStyle Style)
{
    return Style == TFormBorderStyle::bsSizeable || Style == TFormBorderStyle::bsSingle
        || Style == TFormBorderStyle::bsNone;
}

} // namespace

WPARAM TrackSystemMenu(TForm* Form, int X, int Y)
{
    if (!Form)
        return 0;
    const TWindowState state = Form->WindowState();
    const bool normal = state == TWindowState::wsNormal;
    const TFormBorderStyle border = Form->BorderStyle();
    const TBorderIcons& icons = Form->BorderIcons();
    struct Entry {
        const char* caption;
        WPARAM command;
        bool enabled;
    };
    // On a maximized bsSingle form Restore is on, Move, Size and Maximize are off, and Minimize
    // follows biMinimize.
    const std::array<Entry, 7> entries { {
        { "&Restore", SC_RESTORE, !normal },
        { "&Move", SC_MOVE, normal },
        { "&Size", SC_SIZE, normal && Sizeable(border) },
        { "Mi&nimize", SC_MINIMIZE,
            state != TWindowState::wsMinimized && TakesMinMax(border) && icons.biMinimize },
        { "Ma&ximize", SC_MAXIMIZE,
            state != TWindowState::wsMaximized && TakesMinMax(border) && icons.biMaximize },
        { "-", 0, true },
        { "&Close", SC_CLOSE, true },
    } };
    // The menu ends with this call, so a tracker must be done with it by the time it returns; only
    // the number kept in Tag goes out.
    TPopupMenu menu(nullptr);
    for (const Entry& e : entries) {
        auto* item = new TMenuItem(&menu);
        item->Caption = e.caption;
        item->Enabled = e.enabled;
        item->Tag = static_cast<int>(e.command);
        menu.Items()->Add(item);
    }
    // Run from a copy, since the tracker may call SetSystemMenuTracker while it is running.
    const TSystemMenuTracker tracker = Tracker();
    TMenuItem* chosen = tracker ? tracker(menu, X, Y) : PopupAndWait(menu, X, Y);
    // Only an enabled command of this menu counts.
    if (!chosen || chosen->GetParentMenu() != &menu || !chosen->Enabled || chosen->IsLine())
        return 0;
    return static_cast<WPARAM>(chosen->Tag);
}

TSystemMenuTracker SetSystemMenuTracker(TSystemMenuTracker Tracker_)
{
    TSystemMenuTracker old = std::move(Tracker());
    Tracker() = std::move(Tracker_);
    return old;
}

bool TForm::SystemCommand(WPARAM Command)
{
    // The low four bits belong to the window system.
    switch (Command & 0xFFF0) {
    case SC_RESTORE:
        // Only the minimized flag is cleared, so a window that was maximized before comes back
        // maximized; wsNormal would lose that.
        if (WindowState() == TWindowState::wsMinimized)
            Widget()->setWindowState(Widget()->windowState() & ~Qt::WindowMinimized); // back as it was
        else
            SetWindowState(TWindowState::wsNormal);
        return true;
    case SC_MOVE:
        // The result is dropped: true here means that the command is known, not that the drag
        // began.
        StartWindowMove(this);
        return true;
    case SC_SIZE:
        StartWindowResize(this, weRight | weBottom);
        return true;
    case SC_MINIMIZE:
        SetWindowState(TWindowState::wsMinimized);
        return true;
    case SC_MAXIMIZE:
        SetWindowState(TWindowState::wsMaximized);
        return true;
    case SC_CLOSE:
        Close();
        return true;
    default:
        return false;
    }
}

} // namespace plat
