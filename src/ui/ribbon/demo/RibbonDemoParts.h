#pragma once
// What the demo form is made of, apart from the form: its commands (caption, picture, key tip) by
// the toolbar or menu that shows them, the check of a saved layout file before anything is read
// from it, and where its window may stand on the screens there are.

#include "ui/ribbon/demo/DemoPictures.h"

#include "platform/canvas/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace demo {

struct TCommand {
    TCommand(std::string ACaption, TDemoPicture APicture = TDemoPicture::New, std::string ATip = {})
        : Caption(std::move(ACaption))
        , Picture(APicture)
        , Tip(std::move(ATip))
    {
    }
    std::string Caption; // "-" for a separator
    TDemoPicture Picture;
    std::string Tip;
};

// A menu caption without its accelerator marks: "&Open..." -> "Open...".
std::string PlainCaption(const std::string& Caption);

const std::vector<TCommand>& FileCommands();
const std::vector<TCommand>& EditCommands();
const std::vector<TCommand>& QuickAccessCommands();
// The dock panels' toolbars, by the toolbar's name.
const std::vector<TCommand>& ToolBarCommands(const std::string& ToolBar);

// The saved layout file's largest size; a larger one is not read.
constexpr std::size_t MaxLayoutFileSize = 256 * 1024;

// A layout file as the demo reads it: Error says why it cannot be used at all; otherwise Dropped
// lists the values out of range ("[Left] Drawing.Left=-99999") and Text is the file without them
// (the file as it is when none was dropped).
struct TLayoutCheck {
    std::string Error;
    std::vector<std::string> Dropped;
    std::string Text;
};

// Whether Text is a layout file as the demo writes it: INI lines only; the four dock panels'
// sections, the ribbon's and the demo's; in each panel's section, as many toolbar entries as its
// count says, each naming one of ToolBars. A toolbar's row, place, size or switch, a ribbon switch,
// the window's place, size or state (its optional [Window] section) or the look out of range is
// dropped on its own, leaving the part as it would be without it.
TLayoutCheck CheckLayoutText(const std::string& Text, const std::vector<std::string>& ToolBars, int Looks);

// Whether Text is a customizer's file the demo uses: INI lines only, and no section counting more
// items than it holds (which would empty the toolbar). Empty when it is; otherwise why not.
std::string CheckCustomizerText(const std::string& Text);

// Where a window asking for Bounds stands on screens with these work areas (the primary one
// first): on the work area that holds the most of it, the primary one when none holds any (a
// monitor unplugged since), no larger than that area and wholly inside it. Bounds as it is
// without any work area.
plat::TRect FitWindow(const plat::TRect& Bounds, const std::vector<plat::TRect>& WorkAreas);

// The first window, asked for as Wanted: as FitWindow places it when it fits its work area;
// otherwise nine tenths of that area where it is too large, in the middle of it, so that it stands
// apart from the screen's edges as a window of its own (a window manager takes a frameless window
// as large as the screen for a full-screen one, above its floating toolbars).
plat::TRect FirstWindow(const plat::TRect& Wanted, const std::vector<plat::TRect>& WorkAreas);

} // namespace demo
