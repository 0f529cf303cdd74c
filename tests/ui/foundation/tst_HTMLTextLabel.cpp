// The HTML label: mark-up lines, painting, auto-size, hover, clicks, anchor hints and updates.
#include "HTMLPaper.h"

#include "platform/canvas/ShellOpen.h"
#include "platform/forms/StdCtrls.h"
#include "ui/foundation/HTMLTextLabel.h"

#include "TestEnv.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// Counts its repaint requests.
class CountingLabel : public THTMLTextLabel {
public:
    using THTMLTextLabel::THTMLTextLabel;
    // Invalidate and Repaint share this counter, so a test can require exactly one request
    // whichever of the two the label uses.
    int invalidations = 0;

    void Invalidate() override
    {
        ++invalidations;
        THTMLTextLabel::Invalidate();
    }
    void Repaint() override
    {
        ++invalidations;
        THTMLTextLabel::Repaint();
    }
};

// Puts a 300 x 60 label with a fixed font on a form and catches every request to open an address.
// Tests send it messages through Perform, draw it with Render, and work out expected positions
// with TextWidth and TextHeight, which measure in the label's own font.
struct LabelFixture : testing::Test {
    LabelFixture()
    {
        label = new CountingLabel(&form);
        label->SetParent(&form);
        // Detached from the form's font first, so that the font set below is the label's own and
        // the measurements stay valid.
        label->SetParentFont(false);
        htmltest::Paper::UseFont(*label->Canvas());
        label->Font()->SetName("Liberation Sans");
        label->Font()->SetSize(10);
        label->Font()->SetColor(clBlack);
        label->SetBounds(0, 0, 300, 60);
        // Targets are recorded and reported as opened, so no test starts a real browser or mail
        // program.
        previousShell = SetShellOpenHandler([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    // The handler captures this fixture, so it must be taken out before the fixture's members go.
    // Left in place, it would write to a destroyed vector in a later test.
    ~LabelFixture() override { SetShellOpenHandler(previousShell); }

    // Measures on a separate bitmap with the label's current font, so the expected values do not
    // come from the label's own layout.
    int TextHeight()
    {
        TBitmap b;
        b.Canvas()->SetFont(*label->Font());
        return b.Canvas()->TextHeight("gh");
    }
    int TextWidth(const std::string& s)
    {
        TBitmap b;
        b.Canvas()->SetFont(*label->Font());
        return b.Canvas()->TextWidth(s);
    }
    // Paints the label on white, so a transparent label shows white wherever it draws nothing. The
    // image takes the size from before painting; if painting resizes the label, only the next
    // image has the new size.
    QImage Render()
    {
        QImage image(label->Width(), label->Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        label->Widget()->render(&image);
        return image;
    }
    void Move(int x, int y) { label->Perform(WM_MOUSEMOVE, 0, MakeLParam(x, y)); }
    // Sends the button down and then its matching up at the same point. The label is used again
    // after the first message, so this must not be used where a handler frees it.
    void Press(UINT message, int x, int y)
    {
        label->Perform(message, 0, MakeLParam(x, y));
        label->Perform(message == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MakeLParam(x, y));
    }

    TForm form { nullptr };
    CountingLabel* label;
    std::vector<std::string> opened;
    TShellOpenHandler previousShell;
};

} // namespace

TEST_F(LabelFixture, DefaultsAndVersion)
{
    EXPECT_EQ(label->Version(), "2.2.0.4");
    EXPECT_EQ(label->URLColor(), clBlue);
    EXPECT_EQ(label->ShadowColor(), clGray);
    EXPECT_EQ(label->ShadowOffset(), 2);
    EXPECT_EQ(label->BevelWidth(), 1);
    EXPECT_EQ(label->LineWidth(), 2);
    EXPECT_EQ(label->LineSpacing(), 0);
    EXPECT_EQ(label->HoverColor(), clNone);
    EXPECT_EQ(label->HoverFontColor(), clNone);
    EXPECT_EQ(label->ColorTo(), clNone);
    EXPECT_EQ(label->BorderColor(), clBlack);
    EXPECT_EQ(label->Color(), clWindow);
    EXPECT_TRUE(label->Transparent());
    EXPECT_FALSE(label->AutoSizing());
    // A fresh label is needed here, because the fixture has already changed the width of its own.
    EXPECT_EQ(THTMLTextLabel(nullptr).Width(), 120);
}

// The blank is left out only where one line ends with a tag and the next begins with one. "</b>"
// followed by "<i>" joins directly, while "</i>" followed by "z" still gets a blank, giving "xy
// z".
TEST_F(LabelFixture, LinesJoinWithABlankUnlessTagsMeet)
{
    label->HTMLText().Add("a");
    label->HTMLText().Add("b");
    EXPECT_EQ(label->Text(), "a b");
    label->HTMLText().Clear();
    label->HTMLText().Add("<b>x</b>");
    label->HTMLText().Add("<i>y</i>");
    label->HTMLText().Add("z");
    EXPECT_EQ(label->Text(), "xy z");
    label->HTMLText().SetText("<b>Hi</b><BR>there");
    EXPECT_EQ(label->Text(), "Hi\r\nthere");

    TStringList lines;
    lines.Add("a");
    lines.Add("b");
    // Assigning a whole list differs from adding lines: the entries are run together into one line
    // with no blank between them.
    label->SetHTMLText(lines);
    ASSERT_EQ(label->HTMLText().Count(), 1);
    EXPECT_EQ(label->HTMLText()[0], "ab");
}

TEST_F(LabelFixture, ChangingTheMarkupEmptiesThePictureCache)
{
    // An entry is put in by hand so that the count is not already zero before the mark-up changes.
    label->ImageCache()->AddPicture();
    label->HTMLText().Add("x");
    EXPECT_EQ(label->ImageCache()->Count(), 0);
}

TEST_F(LabelFixture, PaintsTheMarkup)
{
    label->HTMLText().SetText("<font color=\"clred\">RED</font> <a href=\"x\">link</a>");
    QImage img = Render();
    const int h = TextHeight();
    // Each rectangle covers just one word, so the colour must be in the right place. Asking for
    // more than 10 pixels avoids depending on exact glyph shapes.
    EXPECT_GT(htmltest::CountPixels(img, QRect(0, 0, TextWidth("RED"), h), htmltest::IsReddish), 10);
    EXPECT_GT(
        htmltest::CountPixels(img, QRect(TextWidth("RED "), 0, TextWidth("link"), h), htmltest::IsBluish),
        10);
}

TEST_F(LabelFixture, AutoSizeGrowsToTheTextPlusSixAndTellsOnce)
{
    label->HTMLText().SetText("one<BR>two<BR>three");
    int newSizes = 0;
    int told = 0;
    label->OnNewSize = [&](TObject*, int, int h) {
        ++newSizes;
        told = h;
    };
    label->SetAutoSizing(true);
    // The new height is only expected after a paint. The second Render finds the size already
    // right and must not raise the event again.
    Render();
    EXPECT_EQ(label->Height(), 3 * TextHeight() + 6);
    EXPECT_EQ(newSizes, 1);
    EXPECT_EQ(told, label->Height());
    Render();
    EXPECT_EQ(newSizes, 1);

    label->SetBorderStyle(TFormBorderStyle::bsSingle);
    label->SetBorderWidth(2);
    Render();
    // The border of 2 counts at top and bottom, hence the extra 4. Style and width are both
    // changed before painting, so they cause one event together.
    EXPECT_EQ(label->Height(), 3 * TextHeight() + 6 + 4);
    EXPECT_EQ(newSizes, 2);
}

TEST_F(LabelFixture, HorizontalAutoSizeTakesTheWidestLine)
{
    label->HTMLText().SetText("a few words on one line");
    label->SetAutoSizeType(TAutoSizeType::asHorizontal);
    label->SetAutoSizing(true);
    Render();
    // Adds up the words one by one, each with its trailing blank, as rounding could make the whole
    // string's width differ. The 2 is the line's end and the 6 the auto-size margin.
    EXPECT_EQ(label->Width(),
        TextWidth("a ") + TextWidth("few ") + TextWidth("words ") + TextWidth("on ") + TextWidth("one ")
            + TextWidth("line") + 2 + 6);
}

TEST_F(LabelFixture, MouseMovesEnterAndLeaveLinksWithTheHandCursor)
{
    label->HTMLText().SetText("<a href=\"first\">AAAA</a> <a href=\"second\">BBBB</a> plain");
    std::vector<std::string> events;
    label->OnAnchorEnter = [&](TObject*, const std::string& a) { events.push_back("enter " + a); };
    label->OnAnchorExit = [&](TObject*, const std::string& a) { events.push_back("exit " + a); };
    const int y = TextHeight() / 2;
    // Three pixels into the second link, past the first link and the blank between them.
    const int second = TextWidth("AAAA") + TextWidth(" ") + 3;
    Move(3, y);
    EXPECT_EQ(label->Cursor(), crHandPoint);
    Move(5, y); // same link: nothing new
    Move(second, y);
    Move(TextWidth("AAAA BBBB plain") - 2, y);
    Move(TextWidth("AAAA BBBB plain") - 1, y);
    EXPECT_EQ(label->Cursor(), crDefault);
    Move(second, y);
    // Going straight from one link to the next gives only an enter. An exit is raised when the
    // mouse reaches plain text, with an empty reference, and further moves over plain text add
    // nothing.
    EXPECT_EQ(events, (std::vector<std::string> { "enter first", "enter second", "exit ", "enter second" }));
}

TEST_F(LabelFixture, LeftClicksOnLinksFireAndOpenOnlyWebAndMailAddresses)
{
    label->HTMLText().SetText("<a href=\"http://example.org/\">W</a> <a href=\"notes.txt\">N</a> "
                              "<a href=\"file:///etc/passwd\">F</a> <a href=\"mailto:a@b\">M</a>");
    std::vector<std::string> clicks;
    label->OnAnchorClick = [&](TObject*, const std::string& a) { clicks.push_back(a); };
    const int y = TextHeight() / 2;
    // Gives a point 2 pixels into whatever follows the given text.
    auto xOf = [&](const std::string& before) { return TextWidth(before) + 2; };
    Press(WM_LBUTTONDOWN, xOf(""), y);
    Press(WM_LBUTTONDOWN, xOf("W "), y);
    Press(WM_LBUTTONDOWN, xOf("W N "), y);
    Press(WM_LBUTTONDOWN, xOf("W N F "), y);
    // Neither a right press on a link nor a left press beyond the text may count as a link click.
    Press(WM_RBUTTONDOWN, xOf(""), y);
    Press(WM_LBUTTONDOWN, 290, y);
    EXPECT_EQ(clicks,
        (std::vector<std::string> {
            "http://example.org/", "notes.txt", "file:///etc/passwd", "mailto:a@b" }));
    // All four links raise the click event, but only the web and mail addresses are passed on to
    // be opened. The plain file name and the file address stay with the handler.
    EXPECT_EQ(opened, (std::vector<std::string> { "http://example.org/", "mailto:a@b" }));
}

TEST_F(LabelFixture, AnchorHintsShowTheTitleOrTheReference)
{
    label->HTMLText().SetText("<a href=\"ref1\" title=\"Title one\">A</a> <a href=\"ref2\">B</a> rest of it");
    label->SetAnchorHint(true);
    const int y = TextHeight() / 2;
    auto hintAt = [&](int x) {
        // The label receives this structure by pointer and rewrites HintStr in place. A string it
        // leaves alone comes back as "plain hint".
        THintInfo info { label, { x, y }, "plain hint" };
        EXPECT_EQ(label->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
        return info.HintStr;
    };
    EXPECT_EQ(hintAt(2), "Title one");
    EXPECT_EQ(hintAt(TextWidth("A ") + 2), "ref2");
    EXPECT_EQ(hintAt(280), "plain hint");
    // The handler gets the chosen hint by reference and has the last word on it.
    label->OnAnchorHint = [](TObject*, std::string& a) { a = "changed " + a; };
    EXPECT_EQ(hintAt(2), "changed Title one");
    label->SetHintShowFull(true);
    // Away from links the full text now replaces the plain hint, with its tags removed. The
    // handler set above is not applied, or the string would begin with "changed".
    EXPECT_EQ(hintAt(280), "A B rest of it");
    label->SetHTMLHint(true);
    // With HTML hints on, the same position gives the mark-up itself instead of the stripped text.
    EXPECT_EQ(hintAt(280), label->HTMLText()[0]);
}

TEST_F(LabelFixture, HoverPaintsOnlyTheLinkUnderTheMouse)
{
    label->HTMLText().SetText("<a href=\"1\">MMMM</a> <a href=\"2\">MMMM</a>");
    label->SetHover(true);
    // The hover colour starts as clNone, so switching hover on is not enough to give a background
    // that can be counted.
    label->SetHoverColor(clYellow);
    const int w = TextWidth("MMMM"), h = TextHeight();
    auto yellow = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60; };
    QImage before = Render();
    EXPECT_EQ(htmltest::CountPixels(before, QRect(0, 0, 300, h), yellow), 0);
    Move(TextWidth("MMMM ") + 3, h / 2);
    QImage after = Render();
    // The first link must stay plain while the second is lit, which shows that hover follows the
    // link and not the whole line.
    EXPECT_EQ(htmltest::CountPixels(after, QRect(0, 0, w, h), yellow), 0);
    EXPECT_GT(htmltest::CountPixels(after, QRect(TextWidth("MMMM "), 0, w, h), yellow), 10);
    // Leaving the label sends no further move, so this message has to clear the hover by itself.
    label->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(htmltest::CountPixels(Render(), QRect(0, 0, 300, h), yellow), 0);
}

TEST_F(LabelFixture, HighlightAndMarkWrapMatchesAndComeOffAgain)
{
    label->HTMLText().SetText("<b>abc</b> abc");
    label->HilightText("abc", false);
    // The opening tag goes before the "<b>" in front of the match, the closing one directly after
    // the matched letters. The tags therefore cross, and removal has to take them out by
    // themselves to restore the text exactly.
    EXPECT_EQ(label->HTMLText()[0], "<hi><b>abc</hi></b> <hi>abc</hi>");
    label->UnHilightText();
    EXPECT_EQ(label->HTMLText()[0], "<b>abc</b> abc");
    // With the second argument true, case counts: "ABC" matches nothing and the mark-up stays as
    // it was.
    label->MarkText("ABC", true);
    EXPECT_EQ(label->HTMLText()[0], "<b>abc</b> abc");
    label->MarkText("abc", true);
    EXPECT_EQ(label->HTMLText()[0], "<e><b>abc</e></b> <e>abc</e>");
    label->UnMarkText();
    EXPECT_EQ(label->HTMLText()[0], "<b>abc</b> abc");
}

TEST_F(LabelFixture, SizesMeasuredOffTheScreen)
{
    label->HTMLText().SetText("aaa bbb");
    EXPECT_EQ(label->HTMLSize(), (TSize { TextWidth("aaa ") + TextWidth("bbb") + 2, TextHeight() }));
    // One pixel more than "aaa " leaves no room for "bbb", so it wraps. The blank at the break is
    // not counted in the width, and the height becomes two lines.
    EXPECT_EQ(label->GetSizeWithMaxWidth(TextWidth("aaa ") + 1),
        (TSize { TextWidth("aaa ") - TextWidth(" ") + 2, 2 * TextHeight() }));
}

TEST_F(LabelFixture, UpdatesHoldThePaintingBack)
{
    form.SetBounds(0, 0, 320, 100);
    form.Show();
    label->HTMLText().SetText("<font color=\"clred\">MMMM</font>");
    label->BeginUpdate();
    // Updates nest, so two begins need two ends. The first end must not request a repaint, and the
    // second requests exactly one.
    label->BeginUpdate();
    EXPECT_EQ(htmltest::CountPixels(Render(), QRect(0, 0, 100, 20), htmltest::IsReddish), 0);
    const int before = label->invalidations;
    label->EndUpdate();
    EXPECT_EQ(label->invalidations, before);
    label->EndUpdate();
    EXPECT_EQ(label->invalidations, before + 1);
    EXPECT_GT(htmltest::CountPixels(Render(), QRect(0, 0, 100, 20), htmltest::IsReddish), 10);
    label->EndUpdate(); // never below zero
    // If the extra end had taken the count to -1, this begin would only bring it back to 0 and the
    // text would be painted.
    label->BeginUpdate();
    EXPECT_EQ(htmltest::CountPixels(Render(), QRect(0, 0, 100, 20), htmltest::IsReddish), 0);
}

TEST_F(LabelFixture, OpaqueGradientsBordersAndBevels)
{
    // With no text, the probes see nothing but background, border and bevel.
    label->HTMLText().SetText("");
    label->SetTransparent(false);
    label->SetColor(clRed);
    label->SetColorTo(clBlue);
    QImage img = Render();
    EXPECT_EQ(img.pixel(1, 30), qRgb(255, 0, 0));
    // The last of 75 bands is 74/75 of the way: nearly blue.
    EXPECT_EQ(img.pixel(298, 30), qRgb(3, 0, 252));

    // Without a second colour the background is plain again, so the lime pixels can only come from
    // the border.
    label->SetColorTo(clNone);
    label->SetColor(clWhite);
    label->SetBorderStyle(TFormBorderStyle::bsSingle);
    label->SetBorderWidth(1);
    label->SetBorderColor(clLime);
    img = Render();
    // Left, right and bottom edges are probed at the outermost pixel of the 300 x 60 label.
    EXPECT_EQ(img.pixel(0, 30), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(299, 30), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(150, 59), qRgb(0, 255, 0));

    // The border is removed first, as it would otherwise lie on the same outer pixels as the
    // bevel.
    label->SetBorderStyle(TFormBorderStyle::bsNone);
    label->SetBorderWidth(0);
    label->SetBevelOuter(TBevelCut::bvLowered);
    img = Render();
    EXPECT_EQ(img.pixel(0, 30),
        QColor(ColorToRGB(clBtnShadow) & 0xFF, (ColorToRGB(clBtnShadow) >> 8) & 0xFF,
            (ColorToRGB(clBtnShadow) >> 16) & 0xFF)
            .rgb());
}

TEST_F(LabelFixture, AHandlerMayFreeTheLabel)
{
    label->HTMLText().SetText("<a href=\"http://x/\">link</a>");
    label->OnAnchorClick = [this](TObject*, const std::string&) {
        // The label is destroyed while its own mouse message is still being handled, so nothing
        // after the event may touch it.
        Free(label);
        label = nullptr;
    };
    const int y = TextHeight() / 2;
    // Sent directly and not through Press, which would go on to send the button up through the
    // label pointer, by then null.
    label->Perform(WM_LBUTTONDOWN, 0, MakeLParam(3, y));
    EXPECT_EQ(label, nullptr);
    // The address is one that would normally be opened. Once the handler has freed the label, that
    // step must not follow.
    EXPECT_TRUE(opened.empty());
}

TEST_F(LabelFixture, AcceleratorsFocusTheFocusControl)
{
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    form.Show();
    label->HTMLText().SetText("&Name");
    label->SetFocusControl(edit);
    // A letter that is not the accelerator must be left unanswered, with Result 0, so that other
    // controls can still claim it.
    TMessage other { CM_DIALOGCHAR, 'x', 0, 0, {} };
    label->WndProc(other);
    EXPECT_EQ(other.Result, 0);
    // The lower-case letter has to match the "N" marked in "&Name", and Result 1 reports the key
    // as taken.
    TMessage accel { CM_DIALOGCHAR, 'n', 0, 0, {} };
    label->WndProc(accel);
    EXPECT_EQ(accel.Result, 1);
    // Freeing the target must clear the label's reference, or a later accelerator would focus a
    // destroyed control.
    Free(edit);
    EXPECT_EQ(label->FocusControl(), nullptr);
}
