#pragma once
// The window menu of a form (behind the caption's icon, or a right click on a caption drawn by the
// program): restore, move, size, minimize, maximize and close, each enabled as the window's state,
// border and border icons allow. A frameless form counts as sizeable with its border icons: it
// draws its own frame and resizes through its hit test.

#include "platform/forms/Messages.h"

#include <functional>

namespace plat {

class TForm;
class TMenuItem;
class TPopupMenu;

// Opens the form's window menu at screen point (X, Y) and answers the chosen command (SC_*), or 0
// when it closed without a choice. The command is not carried out: the caller sends it on
// (TForm::SystemCommand, or WM_SYSCOMMAND to the form).
WPARAM TrackSystemMenu(TForm* Form, int X, int Y);

// Shows the menu and answers the chosen item, or null; the default one pops it up at (X, Y).
using TSystemMenuTracker = std::function<TMenuItem*(TPopupMenu& Menu, int X, int Y)>;
// Replaces how the menu is shown (an empty tracker brings the default back); answers the one it
// replaced.
TSystemMenuTracker SetSystemMenuTracker(TSystemMenuTracker Tracker);

} // namespace plat
