#pragma once
// A component's answer to its owner form's close while its worker still runs: the form is dimmed and
// disabled, a box asks the user to wait, and the close goes on only if the worker ended while the box
// was open. Otherwise the close is refused; the worker's end closes the form itself later.

#include <functional>
#include <string>

namespace plat {
class TForm;
}

struct TWaitOnCloseQuery {
    plat::TForm& MasterForm;
    bool& WaitOnClose;
    bool& InCloseQuery;
    std::function<bool()> ThreadEnded;
    std::function<void()> OnWaitThreadEnd; // the component's event, when it has a handler
};

// The caption of the firmware's message boxes: the program's title.
std::string FirmwareBoxCaption();

void AskToWaitOnClose(const TWaitOnCloseQuery& query, const std::string& BoxText, bool& CanClose);
