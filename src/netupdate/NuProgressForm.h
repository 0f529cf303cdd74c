#pragma once
// The download progress window: a label naming the file and a bar, in a small dialog-framed window
// centred on the screen without caption-bar buttons.

#include "platform/forms/ExtraControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <cstdint>
#include <string>

class TProgressForm : public plat::TForm {
public:
    explicit TProgressForm(plat::TComponent* AOwner);
    plat::TProgressBar* FProgressBar;
    plat::TLabel* FLabel;
    // The window part of a progress report: the bar at Pos of Size, the label naming the file.
    void ShowFileProgress(const std::string& FileName, int64_t Pos, int64_t Size);
};

// Places the form in the middle of the primary monitor's work area (for windows shown without
// ShowModal).
void CentreOnScreen(plat::TForm& Form);
