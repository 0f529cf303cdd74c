#include "ui/ribbon/dropdown/ZADPopupWindow.h"

TZADPopupWindow::TZADPopupWindow(plat::TComponent* AOwner)
    : plat::TPopupForm(AOwner)
{
    SetFormStyle(plat::TFormStyle::fsStayOnTop);
    SetBounds(Left(), Top(), 10, 10);
    FPopupPanel = new TZADPopupPanel(this);
    FPopupPanel->SetParent(this);
    FPopupPanel->FreeNotification(this);
}

TZADPopupWindow::~TZADPopupWindow()
{
    // The panel goes with the window's components; it must not list the root item meanwhile.
    if (FPopupPanel)
        FPopupPanel->SetItems(nullptr);
}

TZADMenuItem* TZADPopupWindow::CreateRootItem()
{
    FItems = std::make_unique<TZADMenuItem>();
    if (FPopupPanel)
        FPopupPanel->SetItems(FItems.get());
    return FItems.get();
}

void TZADPopupWindow::SetWindowSize()
{
    if (FPopupPanel)
        SetBounds(Left(), Top(), FPopupPanel->Width(), FPopupPanel->GetVisibleHeight());
}

void TZADPopupWindow::SetVisible(bool Value)
{
    if (!Value && Visible() && FPopupPanel)
        FPopupPanel->ResetState();
    plat::TPopupForm::SetVisible(Value);
}

void TZADPopupWindow::DoActivate()
{
    // The owner's frame stays drawn active on its own: the window is transient for it.
    if (FPopupPanel && Visible())
        FPopupPanel->SetFocus();
    plat::TPopupForm::DoActivate();
}

void TZADPopupWindow::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TPopupForm::Notification(AComponent, Operation);
    if (Operation == plat::TOperation::opRemove && AComponent == FPopupPanel)
        FPopupPanel = nullptr;
}
