// The tabs' image lists: which list a tab's image comes from (a disabled page takes the disabled
// list, or the normal one drawn grey), held with a free notification so a freed list is dropped.

#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "platform/canvas/ImageList.h"

void TZuzAdirAdoPager::SetImageList(plat::TCustomImageList*& Field, plat::TCustomImageList* Value)
{
    if (Field == Value)
        return;
    if (Field)
        RemoveFreeNotification(Field);
    Field = Value;
    if (Value)
        FreeNotification(Value);
    // The tab measure includes the image.
    ResetTabSizes();
    Relayout();
}

plat::TCustomImageList* TZuzAdirAdoPager::TabImageList(const TDizPage* Page, bool& Grey) const
{
    Grey = false;
    if (!Page || Page->ImageIndex() < 0 || (!FImages && !FDisabledImages))
        return nullptr;
    if (Page->Enabled())
        return FImages;
    if (FDisabledImages)
        return FDisabledImages;
    Grey = true;
    return FImages;
}
