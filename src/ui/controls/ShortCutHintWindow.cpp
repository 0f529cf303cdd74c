#include "ui/controls/ShortCutHintWindow.h"

#include "ui/controls/GlowDrawing.h"
#include "ui/support/DrawTextFlags.h"

using namespace plat;

TShortCutHintWindow::TShortCutHintWindow(TComponent* AOwner)
    : THintWindow(AOwner)
{
    // Sized from the start: its owner places it by its size before the first text arrives, and
    // an empty text changes nothing.
    FitToText();
}

void TShortCutHintWindow::CreateWnd()
{
    THintWindow::CreateWnd();
    FColor = clInfoBk;
    FColorTo = clInfoBk;
}

void TShortCutHintWindow::Resize()
{
    THintWindow::Resize();
    // A one-letter tip is never narrower than a wide letter with margins.
    const int least = Canvas()->TextWidth("O") + 8;
    if (Width() < least)
        SetBounds(Left(), Top(), least, Height());
}

void TShortCutHintWindow::FitToText()
{
    THintWindow::FitToText();
    // Already before it shows, so that its owner centres it by its real size; an empty tip is as
    // large as a one-letter one.
    const int least = Canvas()->TextWidth("O") + 8;
    if (Width() < least)
        SetBounds(Left(), Top(), least, Height());
}

void TShortCutHintWindow::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    FillSteppedGradient(canvas, FColor, FColorTo, 16, client, false);
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.SetFont(*Font());
    HDC dc = canvas.Handle();
    SelectObject(dc, canvas.Font()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(canvas.Font()->Color())));
    SetBkMode(dc, TRANSPARENT);
    TRect r = client;
    DrawText(dc, Caption(), r, kDrawTextCentredLine);
    canvas.Pen()->SetColor(0x808080);
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.RoundRect(client.Left, client.Top, client.Right, client.Bottom, 3, 3);
}

std::optional<TPoint> GlassShortCutHintPlace(TShortCutHintPos Pos, TPoint P, int W, int H, int w, int h)
{
    switch (Pos) {
    case TShortCutHintPos::shpLeft:
        return TPoint { P.X - w / 2, P.Y + (H - h) / 2 };
    case TShortCutHintPos::shpTop:
        return TPoint { P.X + (W - w) / 2, P.Y - h / 2 };
    case TShortCutHintPos::shpRight:
        return TPoint { P.X + W - w / 2, P.Y + (H - h) / 2 };
    case TShortCutHintPos::shpBottom:
        return TPoint { P.X + (W - w) / 2, P.Y + H - h / 2 };
    default:
        return std::nullopt;
    }
}
