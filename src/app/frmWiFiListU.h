#pragma once
// The WiFi-module picker: shows the modules a search found; a double-click (or Return or Space on the
// list) makes the chosen module the clock's address, stores it and restarts the device link. Escape
// closes it.

#include "platform/forms/ComCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <memory>

namespace plat {
class TCustomImageList;
class TKeyWatch;
struct TKeyWatchInfo;
} // namespace plat
class TQxFormSR;
class TDizWiiProgressBar;

class TfrmWiFiList : public plat::TForm {
public:
    explicit TfrmWiFiList(plat::TComponent* AOwner);
    ~TfrmWiFiList() override;

    plat::TLabel* Label1 = nullptr;
    TDizWiiProgressBar* pbar = nullptr;
    plat::TListView* ListView1 = nullptr;
    plat::TCustomImageList* ModuleImages = nullptr; // the rows' icon
    TQxFormSR* QxFormSR1 = nullptr;

    void ListView1DblClick();
    // Shows the busy indicator and runs its steps only while a search goes on.
    void ShowSearching(bool Searching);

private:
    void KeyPressed(const plat::TKeyWatchInfo& Key, bool& Handled);

    std::unique_ptr<plat::TKeyWatch> FKeys;
};

extern TfrmWiFiList* frmWiFiList;
