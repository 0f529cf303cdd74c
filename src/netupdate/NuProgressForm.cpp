/*
 * Builds the window that shows a running download and updates it from each progress report. The
 * constructor lays out the controls and centres the form, and ShowFileProgress then moves the bar
 * and renames the label.
 */
#include "netupdate/NuProgressForm.h"

#include "netupdate/NUpdate/NuStatusLog.h"
#include "platform/forms/Application.h"

#include <algorithm>
#include <climits>

TProgressForm::TProgressForm(plat::TComponent* AOwner)
    : plat::TForm(AOwner)
    , FProgressBar(new plat::TProgressBar(this))
    , FLabel(new plat::TLabel(this))
{
    SetBorderStyle(plat::TFormBorderStyle::bsDialog);
    SetBorderIcons({ false, false, false });
    Position = plat::TPosition::poScreenCenter;
    SetBounds(0, 0, 300, 110);
    SetCaption(NuStatusText(978));
    FLabel->SetParent(this);
    FLabel->SetBounds(10, 10, 264, 20);
    FProgressBar->SetParent(this);
    FProgressBar->SetBounds(10, 40, 264, 17);
    FProgressBar->SetAnchors(plat::akLeft | plat::akTop | plat::akRight);
    CentreOnScreen(*this);
}

void CentreOnScreen(plat::TForm& Form)
{
    const auto areas = plat::Screen().MonitorWorkAreas();
    if (areas.empty())
        return;
    const plat::TRect area = areas.front();
    // Adding the area's own origin keeps the result right when the work area does not start at 0.
    // A 300 wide form in an area from 0 to 1920 lands at 810.
    Form.SetBounds(area.Left + (area.Width() - Form.Width()) / 2,
        area.Top + (area.Height() - Form.Height()) / 2, Form.Width(), Form.Height());
}

void TProgressForm::ShowFileProgress(const std::string& FileName, int64_t Pos, int64_t Size)
{
    // The bar counts in int; large files are scaled down alike for both ends.
    int64_t scale = 1;
    // With a Size of 3,000,000,000 the scale becomes 2: the maximum is 1,500,000,000, and a Pos of
    // 1,500,000,000 shows as 750,000,000, still half.
    while (Size / scale > INT_MAX)
        scale *= 2;
    FProgressBar->SetMin(0);
    FProgressBar->SetMax(static_cast<int>(std::max<int64_t>(Size, 0) / scale));
    FProgressBar->SetPosition(static_cast<int>(std::max<int64_t>(Pos, 0) / scale));
    const size_t slash = FileName.find_last_of("/\\");
    FLabel->SetCaption(
        NuFormatStatus(977, slash == std::string::npos ? FileName : FileName.substr(slash + 1)));
    SetCaption(NuStatusText(978));
}
