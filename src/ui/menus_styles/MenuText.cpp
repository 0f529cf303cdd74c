/*
 * Draws the text of a menu item and builds the text of its shortcut. DrawMenuText puts the item's
 * font on the canvas, then draws a caption with notes line by line, or draws or measures a single
 * text, through DrawTextEx when anti-aliasing is off and through GDI+ when it is on. The canvas
 * font is the state these steps share, so the font is chosen first and the disabled colour is laid
 * over it before each drawing. MenuShortCutText stands apart and works on the shortcut value
 * alone.
 */
#include "ui/menus_styles/MenuDrawingParts.h"

#include "ui/menus_styles/MenuSystem.h"

#include "ui/foundation/DizGDIP.h"

#include "platform/canvas/CanvasText.h"
#include "platform/classes/SysUtils.h"

#include <cmath>

using namespace plat;

namespace {

// A backslash followed by the letter n, two characters of the caption and not a line feed.
constexpr const char* kNotesMarker = "\\n";

// The font the item's text is drawn with, put on the canvas.
void SelectItemFont(const TMenuItemFacts& I, TCustomDizMenuStyler& S, TCanvas& Canvas, TOwnerDrawState State)
{
    TFont& font = *Canvas.Font();
    auto own = [&](TFont& f) {
        font.Assign(f);
        ScaleMenuFont(font);
    };
    if (I.BarItem) {
        TRootItem& root = S.RootItem();
        if (root.UseSystemFont())
            GetMenuFont(font);
        else
            own(root.Font());
        // Selected comes before hot, but clNone means no colour is set, so an item that is both
        // and has no SelectedTextColor still takes HoverTextColor.
        if ((State & odSelected) && root.SelectedTextColor != clNone)
            font.SetColor(root.SelectedTextColor);
        else if ((State & odHotLight) && root.HoverTextColor != clNone)
            font.SetColor(root.HoverTextColor);
    } else if (State & odSelected) {
        if (S.SelectedItem().UseSystemFont())
            GetMenuFont(font);
        else
            own(S.SelectedItem().Font());
    } else if (S.UseSystemFont()) {
        GetMenuFont(font);
    } else {
        own(S.Font());
    }
    // Bold is added last because the branches above replace the whole font, its style included.
    if (I.Default)
        font.SetStyle(TFontStyles(font.Style()).Include(TFontStyle::fsBold));
}

void ApplyDisabledColour(TFont& font, TOwnerDrawState State)
{
    if (!(State & odDisabled))
        return;
    // When the highlight and the shadow colour are equal, shadow-coloured text would vanish on the
    // selected item.
    if ((State & odSelected) && GetSysColor(COLOR_HIGHLIGHT) == GetSysColor(COLOR_BTNSHADOW))
        font.SetColor(clBtnHighlight);
    else
        font.SetColor(clBtnShadow);
}

TFont& NotesFontFor(TCustomDizMenuStyler& S, TOwnerDrawState State)
{
    return (State & odSelected) ? S.SelectedItem().NotesFont() : S.NotesFont();
}

// GDI+ text keeps the font's bold and italic so a default item stays bold when anti-aliased.
struct GdipText {
    GdipText(TCanvas& canvas, TAntiAlias aa)
        : graphics(canvas.Handle())
    {
        graphics.SetTextRenderingHint(aa == TAntiAlias::aaClearType
                ? TextRenderingHint::TextRenderingHintClearTypeGridFit
                : TextRenderingHint::TextRenderingHintAntiAlias);
        format.SetFormatFlags(plat::gdip::StringFormatFlagsNoWrap);
        format.SetHotkeyPrefix(HotkeyPrefix::HotkeyPrefixShow);
    }
    void Draw(const std::string& text, const TFont& font, const TGPRectF& layout)
    {
        TGPFont gpFont(font.Name(), static_cast<float>(font.Size()), font.Style());
        TGPSolidBrush brush(ColorToArgb(font.Color()));
        graphics.DrawString(text, -1, &gpFont, layout, &format, &brush);
    }
    TGPGraphics graphics;
    TGPStringFormat format;
};

} // namespace

// Cuts at each marker and returns at least one part, the caption first and the notes after it. An
// empty caption gives one empty part and a marker at the end gives an empty last one, so parts[0]
// can be read unchecked.
std::vector<std::string> SplitNotes(const std::string& Caption)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = Caption.find(kNotesMarker, from);
        if (at == std::string::npos) {
            parts.push_back(Caption.substr(from));
            return parts;
        }
        parts.push_back(Caption.substr(from, at - from));
        // Steps over the two characters of kNotesMarker; the number must follow its length.
        from = at + 2;
    }
}

bool HasNotesMarker(const std::string& Caption)
{
    return Caption.find(kNotesMarker) != std::string::npos;
}

// R is handed on for measuring only in the single-text path without anti-aliasing; the notes are
// drawn in copies of it. The canvas keeps the chosen font and the clear brush afterwards.
void DrawMenuText(const TMenuItemFacts& I, TCustomDizMenuStyler& S, TCanvas& Canvas, const std::string& Text,
    TRect& R, TOwnerDrawState State, unsigned Flags)
{
    if (I.RightToLeft)
        Flags |= DT_RIGHT | DT_RTLREADING;
    if (!MenuSystem().KeyboardCues() && !MenuSystem().AltDown())
        Flags |= DT_HIDEPREFIX;
    std::string text = Text;
    const bool calc = (Flags & DT_CALCRECT) != 0;
    // An empty text would measure without height; the added space gives it that of a line.
    if (calc && (text.empty() || text == "&"))
        text += " ";
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    SelectItemFont(I, S, Canvas, State);
    TFont& font = *Canvas.Font();
    const TAntiAlias aa = S.AntiAlias();
    if (I.ShowNotes && HasNotesMarker(text)) {
        const std::vector<std::string> parts = SplitNotes(text);
        if (aa == TAntiAlias::aaNone) {
            ApplyDisabledColour(font, State);
            TRect line = R;
            DrawTextEx(Canvas, parts[0], line, DT_SINGLELINE);
            TRect NR = R;
            // Taken while the caption's font is still on the canvas. The next step replaces it by
            // the notes font, whose own height then spaces the notes.
            NR.Top += Canvas.TextHeight("gh");
            font.Assign(NotesFontFor(S, State));
            ApplyDisabledColour(font, State);
            const int LH = Canvas.TextHeight("gh");
            for (std::size_t i = 1; i < parts.size(); ++i) {
                TRect lineRect = NR;
                DrawTextEx(Canvas, parts[i], lineRect, DT_SINGLELINE);
                NR.Top += LH;
            }
            return;
        }
        GdipText g(Canvas, aa);
        TGPRectF layout = GPRectFFromXYWH(static_cast<float>(R.Left), static_cast<float>(R.Top),
            static_cast<float>(R.Width()), static_cast<float>(R.Height()));
        ApplyDisabledColour(font, State);
        g.Draw(parts[0], font, layout);
        TFont notes;
        notes.Assign(NotesFontFor(S, State));
        ApplyDisabledColour(notes, State);
        // The notes start a fixed 20 units below the caption: with R.Top at 100 the first one is
        // at 120.
        layout.Y += 20;
        layout.Height -= 20;
        TGPFont gpNotes(notes.Name(), static_cast<float>(notes.Size()), notes.Style());
        TGPRectF box;
        g.graphics.MeasureString("gh", -1, &gpNotes, layout, &g.format, box);
        // Rounded so that the notes start at whole coordinates.
        const float LH = std::nearbyint(box.Height);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            g.Draw(parts[i], notes, layout);
            layout.Y += LH;
            layout.Height -= LH;
        }
        return;
    }
    ApplyDisabledColour(font, State);
    if (aa == TAntiAlias::aaNone) {
        DrawTextEx(Canvas, text, R, Flags);
        return;
    }
    // Measuring ends here with R as it came and the item's font on the canvas.
    if (calc)
        return;
    GdipText g(Canvas, aa);
    g.format.SetLineAlignment(StringAlignment::StringAlignmentCenter);
    // Items of the menu bar are centred even when the text runs from right to left.
    if (I.BarItem)
        g.format.SetAlignment(StringAlignment::StringAlignmentCenter);
    else if (Flags & DT_RIGHT)
        g.format.SetAlignment(StringAlignment::StringAlignmentFar);
    else
        g.format.SetAlignment(StringAlignment::StringAlignmentNear);
    g.Draw(text, font,
        GPRectFFromXYWH(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Width()),
            static_cast<float>(R.Height())));
}

namespace {

// The first character as it is, the rest in lower case, the one after the first "(" in upper case.
std::string Capitalised(const std::string& name)
{
    if (name.empty())
        return name;
    // "ENTER (NUM)" becomes "Enter (num)" here and "Enter (Num)" below.
    std::string result = name.substr(0, 1) + LowerCase(name.substr(1));
    const std::size_t paren = result.find('(');
    if (paren != std::string::npos && paren + 1 < result.size())
        result[paren + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[paren + 1])));
    return result;
}

std::string LayoutKeyName(int key)
{
    // Backspace, Enter, Shift, Ctrl and Alt are asked for as plain keys, every other key as an
    // extended one.
    const bool extended = key != 8 && key != 13 && key != 16 && key != 17 && key != 18;
    return Capitalised(MenuSystem().KeyName(key, extended));
}

} // namespace

std::string MenuShortCutText(TShortCut ShortCut, bool International)
{
    const int key = ShortCut & 0xFF;
    if (!International) {
        // scWin is taken off before the platform names the shortcut and comes back as a prefix.
        const std::string text = ShortCutToText(static_cast<TShortCut>(ShortCut & ~scWin));
        return (ShortCut & scWin) ? kWinKeyPrefix + text : text;
    }
    // Codes 112 to 135 are F1 to F24: 112 - 111 = 1.
    std::string result = key >= 112 && key <= 135 ? "F" + std::to_string(key - 111) : LayoutKeyName(key);
    // Each modifier goes in front, so the last one tested is read first: Alt+Ctrl+Shift+key.
    if (ShortCut & scShift)
        result = LayoutKeyName(16) + "+" + result;
    if (ShortCut & scCtrl)
        result = LayoutKeyName(17) + "+" + result;
    if (ShortCut & scAlt)
        result = LayoutKeyName(18) + "+" + result;
    return result;
}
