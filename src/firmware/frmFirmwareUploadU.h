#pragma once
// The firmware window. For now it is an empty borderless window that the main window docks into its
// "Firmware" tab; its bootloader component's WiFi link flag is what the main window and the picker
// consult before they use the network.

#include "platform/forms/Form.h"

class TQxBootload;

class TfrmFirmwareUpload : public plat::TForm {
public:
    explicit TfrmFirmwareUpload(plat::TComponent* AOwner);

    TQxBootload* QxBootload1 = nullptr;
    // True while the bootloader component holds the WiFi bridge module.
    bool WiFiActive() const;
};

extern TfrmFirmwareUpload* frmFirmwareUpload;
