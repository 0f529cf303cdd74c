#include "platform/forms/HintWindow.h"

namespace plat {

THintWindow::THintWindow(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    MakePopup();
    SetColor(clInfoBk);
    TFont hintFont;
    hintFont.SetName("Tahoma");
    hintFont.SetHeight(-11);
    hintFont.SetColor(clInfoText);
    SetFont(hintFont);
    Canvas()->SetFont(hintFont);
    FitToText();
}

void THintWindow::HandleNeeded()
{
    if (FHandleAllocated)
        return;
    FHandleAllocated = true;
    CreateWnd();
    // Never shown at the default window size: a window made before its first text (or with an
    // empty one, which changes nothing) is sized to the text it has.
    FitToText();
}

void THintWindow::FitToText()
{
    const TSize extent = Canvas()->TextExtent(Caption());
    SetBounds(Left(), Top(), extent.cx + 6, extent.cy + 4);
}

void THintWindow::SetVisible(bool value)
{
    if (value)
        HandleNeeded();
    TCustomControl::SetVisible(value);
}

void THintWindow::WndProc(TMessage& Message)
{
    TCustomControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED) {
        HandleNeeded();
        FitToText();
    }
}

void THintWindow::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->SetFont(*Font());
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Font()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(canvas->Font()->Color())));
    SetBkMode(dc, TRANSPARENT);
    TRect r = Rect(2, 2, Width() - 2, Height() - 2);
    DrawText(dc, Caption(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

} // namespace plat
