#pragma once
// What the demo form is made of, apart from the form: its commands (caption, picture, key tip) by
// the toolbar or menu that shows them, and the check of a saved layout file before anything is
// read from it.

#include "ui/ribbon/demo/DemoPictures.h"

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

// Whether Text is a layout file as the demo writes it: INI lines only; the four dock panels'
// sections and the ribbon's; in each panel's section, as many toolbar entries as its count says,
// each naming one of ToolBars with a row, a place and a size in range; the ribbon's and the
// toolbars' switches 0 or 1. Empty when it is; otherwise what is wrong with it.
std::string CheckLayoutText(const std::string& Text, const std::vector<std::string>& ToolBars, int Looks);

// Whether Text is made of INI lines only (the customizer's file). Empty when it is.
std::string CheckIniText(const std::string& Text);

} // namespace demo
