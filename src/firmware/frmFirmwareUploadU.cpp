#include "firmware/frmFirmwareUploadU.h"

#include "firmware/QxBootLoad.h"

using namespace plat;

TfrmFirmwareUpload* frmFirmwareUpload = nullptr;

TfrmFirmwareUpload::TfrmFirmwareUpload(TComponent* AOwner)
    : TForm(AOwner)
{
    BeginLoading();
    SetName("frmFirmwareUpload");
    SetBorderStyle(TFormBorderStyle::bsNone);
    QxBootload1 = new TQxBootload(this);
    QxBootload1->SetName("QxBootload1");
    EndLoading();
}

bool TfrmFirmwareUpload::WiFiActive() const
{
    return QxBootload1->WiFiActive();
}
