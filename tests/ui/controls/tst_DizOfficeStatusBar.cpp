// The Office-style status bar on a shown form: geometry, painting (pixel probes), blinking, the
// 100 ms timer with an injected clock and fake lock keys, mouse and anchors.

#include "PixelProbe.h"
#include "StatusBarHost.h"

#include "platform/canvas/ImageList.h"
#include "platform/canvas/ShellOpen.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowResize.h"
#include "ui/controls/StatusPanelDrawing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <functional>
#include <optional>

using namespace plat;
using namespace statusbartest;
using S = TDizOfficeStatusPanelStyle;

namespace {

bool Near(QRgb p, TColor c, int tolerance = 4)
{
    // The tolerance applies to each channel by itself, not to their sum. With the default 4, a
    // channel may be off by up to 4 either way; a tolerance of 0 asks for the exact colour.
    const QColor q = Rgb(c);
    return std::abs(qRed(p) - q.red()) <= tolerance && std::abs(qGreen(p) - q.green()) <= tolerance
        && std::abs(qBlue(p) - q.blue()) <= tolerance;
}

std::string Hex(QRgb p)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", qRed(p), qGreen(p), qBlue(p));
    return buf;
}

// The pixels of a column range that look like the update notice's blue.
int BluePixels(const QImage& image, int x0, int x1)
{
    // Columns x0 up to but not including x1, over the full height. The comparison adds 0 or 1. A
    // colour such as #2244ff, which is (34, 68, 255), passes all three limits.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x) {
            const QRgb p = image.pixel(x, y);
            n += qBlue(p) > 200 && qRed(p) < 90 && qGreen(p) < 120;
        }
    return n;
}

// Bounding box of pixels far from every colour of the panel background (text ink).
QRect InkBox(const QImage& image, const QRect& area, TColor textColor)
{
    // A pixel counts as ink when every channel is within 60 of textColor, which takes in part of
    // the softened glyph edges as well. The area's right and bottom are inclusive, and the box
    // stays null when nothing matches, which callers test with isEmpty.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Near(image.pixel(x, y), textColor, 60))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

LPARAM At(int x, int y)
{
    // Packs a position the way the mouse messages carry it, x in the low word and y in the high
    // one.
    return MakeLParam(x, y);
}

} // namespace

TEST(DizOfficeStatusBar, GeometryOfTheMainWindowBar)
{
    MainWindowBar w;
    // The panels follow one another without a gap: 85 wide, then 140, and the last one takes what
    // is left up to 532. The top is 1 because row 0 belongs to the bar's top line.
    EXPECT_EQ(w.bar->GetPanelRect(0), Rect(0, 1, 85, 24));
    EXPECT_EQ(w.bar->GetPanelRect(1), Rect(85, 1, 225, 24));
    EXPECT_EQ(w.bar->GetPanelRect(2), Rect(225, 1, 532, 24));
    EXPECT_EQ(w.bar->Panels()[1]->Rect(), Rect(85, 1, 225, 24));
    // Column 85 is the right edge of panel 0 and the left edge of panel 1 in the rectangles above;
    // the hit test gives it to the left panel. A position past the bar belongs to no panel and
    // gives -1.
    EXPECT_EQ(w.bar->GetPanel(85), 0);
    EXPECT_EQ(w.bar->GetPanel(86), 1);
    EXPECT_EQ(w.bar->GetPanel(600), -1);
    w.bar->SetStretchPanel(1);
    // Now the middle panel takes the spare width: it grows from 140 to 398 columns, and the last
    // panel falls back to 49, from 483 to 532.
    EXPECT_EQ(w.bar->GetPanelRect(1), Rect(85, 1, 483, 24));
    EXPECT_EQ(w.bar->GetPanelRect(2), Rect(483, 1, 532, 24));
    w.bar->SetStretchPanel(3); // outside -1..Count-1: ignored
    EXPECT_EQ(w.bar->StretchPanel(), 1);
}

TEST(DizOfficeStatusBar, PaintsTheLunaColoursBordersAndSplitters)
{
    MainWindowBar w;
    w.bar->Panels()[2]->SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    const QImage img = w.Grab();
    ASSERT_EQ(img.size(), QSize(533, 25));
    // The styler's top line and the outer frame.
    for (int x : { 0, 40, 300, 532 })
        EXPECT_TRUE(Near(img.pixel(x, 0), 0xB07D56, 0)) << x << " " << Hex(img.pixel(x, 0));
    for (int y : { 1, 12, 23, 24 }) {
        EXPECT_TRUE(Near(img.pixel(0, y), 0xB07D56, 0)) << y;
        EXPECT_TRUE(Near(img.pixel(532, y), 0xB07D56, 0)) << y;
    }
    EXPECT_TRUE(Near(img.pixel(300, 24), 0xB07D56, 0));
    // Panel 0: light upper half from $F9E6D7, lower half from $F5D0B3 (background 1..85 x 1..23).
    EXPECT_TRUE(Near(img.pixel(2, 1), 0xF9E6D7)) << Hex(img.pixel(2, 1));
    EXPECT_TRUE(Near(img.pixel(2, 11), 0xF8DCC7, 6)) << Hex(img.pixel(2, 11));
    EXPECT_TRUE(Near(img.pixel(2, 12), 0xF5D0B3)) << Hex(img.pixel(2, 12));
    EXPECT_TRUE(Near(img.pixel(2, 22), 0xF7E0CD, 6)) << Hex(img.pixel(2, 22));
    // Splitter highlight at 85 and 86 (lighter than the panel), panel 1's background from 87.
    const QRgb split85 = img.pixel(85, 12), split86 = img.pixel(86, 12), bg87 = img.pixel(87, 2);
    // The splitter is compared with column 90 of the same row, since the panel's gradient changes
    // from row to row. The second highlight column must be the brighter of the two.
    EXPECT_GT(qRed(split86) + qGreen(split86), qRed(img.pixel(90, 12)) + qGreen(img.pixel(90, 12)));
    EXPECT_GT(qGreen(split86), qGreen(split85));
    EXPECT_TRUE(Near(bg87, 0xF9E6D7)) << Hex(bg87);
    // Panel 2 in the dark appearance.
    EXPECT_TRUE(Near(img.pixel(300, 1), 0xF8DCC5)) << Hex(img.pixel(300, 1));
    EXPECT_TRUE(Near(img.pixel(300, 12), 0xEAB690)) << Hex(img.pixel(300, 12));
    // The size grip of a sizeable form: dark dots in the styler's border colour with a
    // highlight one pixel lower right.
    for (QPoint dot : { QPoint(519, 19), QPoint(527, 11), QPoint(523, 15) }) {
        EXPECT_TRUE(Near(img.pixel(dot), 0xB07D56, 0)) << dot.x() << "," << dot.y();
        EXPECT_TRUE(Near(img.pixel(dot + QPoint(2, 2)), 0xFCEEE2, 1)) << Hex(img.pixel(dot + QPoint(2, 2)));
    }
}

TEST(DizOfficeStatusBar, CentredTextSitsInTheMiddleOfItsPanel)
{
    MainWindowBar w;
    const QImage img = w.Grab();
    // The area starts to the right of the frame and ends before the splitter, so only panel 0 can
    // add ink. Row 0 with the top line is left out too.
    const QRect ink = InkBox(img, QRect(3, 1, 80, 22), 0x612009);
    ASSERT_FALSE(ink.isEmpty()) << "\"disconnected\" is drawn in $612009";
    // Content box 3..83: centred within a pixel or two.
    EXPECT_NEAR(ink.center().x(), 43, 2) << ink.left() << ".." << ink.right();
    EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 12, 2.5) << ink.top() << ".." << ink.bottom();
    // Keeps a few stray pixels that happen to be centred from passing for the text.
    EXPECT_GT(ink.width(), 40);
}

TEST(DizOfficeStatusBar, TextOfTheLastPanelStopsBeforeTheSizeGrip)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[2];
    p.SetStyle(S::psText);
    p.SetAlignment(TAlignment::taRightJustify);
    p.SetText("It's current ver. of Tessaly");
    const QImage img = w.Grab();
    // The area runs on to column 531, across the grip, so text that reached under the grip would
    // be found. The grip's own dots do not count: 0xB07D56 is 79 away from 0x612009 in its first
    // channel, and the limit is 60.
    const QRect ink = InkBox(img, QRect(226, 1, 306, 22), 0x612009);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.right(), 513); // content ends at 516, text inset by 2 more
    // The lower limit shows that the text really stands at the right. Text placed at the left, or
    // cut off much too early, would satisfy the upper limit alone.
    EXPECT_GE(ink.right(), 500);
}

TEST(DizOfficeStatusBar, UpdateNoticeBlinksWithTheTimer)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[2];
    p.SetStyle(S::psHTML);
    p.SetText(UpdateNotice("1.2.3"));
    p.SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    p.SetButton(true);
    // One full blink cycle of eleven counts: the notice is hidden at 0 to 5 and shown at 6 to 10.
    // The count is checked before each picture, so a tick from anywhere else would be noticed.
    for (int count = 0; count <= 10; ++count) {
        ASSERT_EQ(w.bar->TimerCount(), count);
        // Columns 226 to 515 leave out the splitter at the left and the size grip at the right.
        const int blue = BluePixels(w.Grab(), 226, 516);
        if (count > 5) {
            EXPECT_GT(blue, 30) << "count " << count;
        } else {
            EXPECT_EQ(blue, 0) << "count " << count;
        }
        w.Tick();
    }
    EXPECT_EQ(w.bar->TimerCount(), 0); // eleven ticks: back at 0
}

TEST(DizOfficeStatusBar, HiddenBlinkTextLeavesNoTraceAtAll)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[2];
    p.SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    // The reference picture has the dark appearance already but not yet the notice, so the text is
    // the only difference between the two pictures.
    const QImage empty = w.Grab();
    p.SetText(UpdateNotice("1.2.3"));
    // The comparison makes sense only in the hidden phase, counts 0 to 5.
    ASSERT_LE(w.bar->TimerCount(), 5);
    const QImage hidden = w.Grab();
    int differing = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 226; x < 533; ++x)
            if (hidden.pixel(x, y) != empty.pixel(x, y)) {
                // Reports the first five differing pixels with their colours and merely counts the
                // rest, so a failure does not flood the log.
                if (differing++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << Hex(hidden.pixel(x, y))
                                  << " instead of " << Hex(empty.pixel(x, y));
            }
    EXPECT_EQ(differing, 0);
    // Lower-case tags blink too.
    p.SetText("<font color=\"#2244ff\"><blink>lower</blink></font>");
    EXPECT_EQ(BluePixels(w.Grab(), 226, 516), 0);
}

// The notice's layout is measured once and kept over the blinks; a new text, font, panel width
// or alignment is measured again: the bar then shows what a new bar with those settings shows.
TEST(DizOfficeStatusBar, KeptNoticeLayoutFollowsTextFontWidthAndAlignment)
{
    using Change = std::function<void(MainWindowBar&)>;
    // The shared starting point of both bars. A fixed width of 200 gives the "narrower panel"
    // case, which sets 120, something to change.
    const auto notice = [](MainWindowBar& w) {
        TDizOfficeStatusPanel& p = *w.bar->Panels()[2];
        p.SetStyle(S::psHTML);
        p.SetAppearanceStyle(TPanelAppearanceStyle::psDark);
        p.SetWidth(200);
        p.SetText(UpdateNotice("1.2.3"));
    };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        { "longer text", [](MainWindowBar& w) { w.bar->Panels()[2]->SetText(UpdateNotice("10.20.300")); } },
        { "larger font",
            [](MainWindowBar& w) {
                w.bar->SetUseSystemFont(false);
                w.bar->Font()->SetHeight(-14);
            } },
        { "narrower panel", [](MainWindowBar& w) { w.bar->Panels()[2]->SetWidth(120); } },
        { "left aligned",
            [](MainWindowBar& w) { w.bar->Panels()[2]->SetAlignment(TAlignment::taLeftJustify); } },
    };
    for (const auto& c : cases) {
        MainWindowBar kept;
        notice(kept);
        // The pictures make the bar measure and keep its layout before the change is applied. Six
        // ticks take the count from 0 to 6, the first at which the notice shows.
        for (int i = 0; i < 6; ++i) { // painted in both phases, then shown
            kept.Grab();
            kept.Tick();
        }
        c.change(kept);
        MainWindowBar fresh;
        notice(fresh);
        // The fresh bar gets the change before its first picture, so it has no earlier layout to
        // keep. It is the reference for what the other bar must show.
        c.change(fresh);
        for (int i = 0; i < 6; ++i)
            fresh.Tick();
        // Both bars have to stand at the same count. In different blink phases the pictures would
        // differ for a reason that has nothing to do with the layout.
        ASSERT_EQ(kept.bar->TimerCount(), fresh.bar->TimerCount());
        const QImage a = kept.Grab(), b = fresh.Grab();
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name;
        // Two bars that both failed to show the notice would also be equal, so the blue has to be
        // there.
        EXPECT_GT(BluePixels(a, 226, 516), 30) << c.name << ": the notice shows";
    }
}

TEST(DizOfficeStatusBar, BlinkingPanelsRepaintOnlyAtTheTurningCounts)
{
    MainWindowBar w;
    w.bar->Panels()[2]->SetText(UpdateNotice("1.2.3"));
    std::vector<int> repaintedAt;
    for (int count = 0; count <= 10; ++count) {
        // Compares the repaint counter around a single tick. The tick that leaves count 5 makes
        // the text appear and the one that leaves 10 hides it; those in between change nothing on
        // the bar.
        const int before = w.bar->invalidations;
        w.Tick();
        if (w.bar->invalidations > before)
            repaintedAt.push_back(count);
    }
    EXPECT_EQ(repaintedAt, (std::vector<int> { 5, 10 }));
}

TEST(DizOfficeStatusBar, PressOnAPanelFiresItsIndex)
{
    MainWindowBar w;
    std::vector<int> clicks;
    w.bar->OnPanelClick = [&](TObject* sender, int index) {
        EXPECT_EQ(sender, w.bar);
        clicks.push_back(index);
    };
    // One position inside each panel: 40 lies in 0..85, 150 in 85..225 and 300 in the last one.
    for (int x : { 40, 150, 300 }) {
        w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(x, 12));
        w.bar->Perform(WM_LBUTTONUP, 0, At(x, 12));
    }
    EXPECT_EQ(clicks, (std::vector<int> { 0, 1, 2 }));
    // Fired on the press, before any release.
    w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(300, 12));
    EXPECT_EQ(clicks.back(), 2);
    // Three clicks from the loop and this press make four, before its release has been sent. The
    // right press further down must leave the number at four.
    EXPECT_EQ(clicks.size(), 4u);
    w.bar->Perform(WM_LBUTTONUP, 0, At(300, 12));
    // The right button has its own event.
    std::vector<int> right;
    w.bar->OnPanelRightClick = [&](TObject*, int index) { right.push_back(index); };
    w.bar->Perform(WM_RBUTTONDOWN, MK_RBUTTON, At(150, 12));
    EXPECT_EQ(right, (std::vector<int> { 1 }));
    EXPECT_EQ(clicks.size(), 4u);
}

TEST(DizOfficeStatusBar, OnlyButtonPanelsShowTheDownLook)
{
    MainWindowBar w;
    w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(40, 12));
    EXPECT_EQ(w.bar->DownPanelIndex(), -1);
    w.bar->Perform(WM_LBUTTONUP, 0, At(40, 12));
    // Taken before the press, so that the last line can check that the release restores the same
    // pixel exactly.
    const QRgb normal = w.Pixel(300, 1);
    w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(300, 12));
    EXPECT_EQ(w.bar->DownPanelIndex(), 2);
    // Luna's pressed colours ($77B4F7 above).
    EXPECT_TRUE(Near(w.Pixel(300, 1), 0x45667B, 0)) << Hex(w.Pixel(300, 1)); // pressed frame
    // Row 1 shows the pressed frame, so the gradient begins one row lower than in the normal look.
    // Row 12 is again the start of the lower half.
    EXPECT_TRUE(Near(w.Pixel(300, 2), 0x77B4F7, 8)) << Hex(w.Pixel(300, 2));
    EXPECT_TRUE(Near(w.Pixel(300, 12), 0x1982F8, 3)) << Hex(w.Pixel(300, 12));
    w.bar->Perform(WM_LBUTTONUP, 0, At(300, 12));
    EXPECT_EQ(w.bar->DownPanelIndex(), -1);
    EXPECT_EQ(w.Pixel(300, 1), normal);
}

TEST(DizOfficeStatusBar, HotLookFollowsTheMouseAndLeavesWithIt)
{
    MainWindowBar w;
    w.bar->Perform(WM_MOUSEMOVE, 0, At(300, 12));
    EXPECT_EQ(w.bar->HotPanelIndex(), 2);
    EXPECT_TRUE(Near(w.Pixel(300, 1), 0x99CEDB, 0)) << Hex(w.Pixel(300, 1)); // hot frame
    EXPECT_TRUE(Near(w.Pixel(300, 2), 0xFBFFFF, 8)) << Hex(w.Pixel(300, 2));
    EXPECT_TRUE(Near(w.Pixel(300, 12), 0x6BD8FF, 3)) << Hex(w.Pixel(300, 12));
    w.bar->Perform(WM_MOUSEMOVE, 0, At(40, 12)); // not a button panel
    EXPECT_EQ(w.bar->HotPanelIndex(), -1);
    // Makes the panel hot once more. The move to panel 0 has already cleared the hot index, so
    // otherwise the leave message would have nothing to clear.
    w.bar->Perform(WM_MOUSEMOVE, 0, At(300, 12));
    w.bar->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(w.bar->HotPanelIndex(), -1);
}

TEST(DizOfficeStatusBar, ClickWithoutPanelsGivesMinusOne)
{
    controlstest::Host host(300, 100);
    auto* bar = new TDizOfficeStatusBar(&host.form);
    bar->SetParent(&host.form);
    // An empty optional does not equal -1, so the check tells an event fired with -1 from one that
    // was not fired at all.
    std::optional<int> index;
    bar->OnPanelClick = [&](TObject*, int i) { index = i; };
    bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
    EXPECT_EQ(index, -1);
}

TEST(DizOfficeStatusBar, AHandlerMayFreeTheBar)
{
    auto host = std::make_unique<MainWindowBar>();
    TDizOfficeStatusBar* bar = host->bar;
    int clicks = 0;
    bar->OnPanelClick = [&](TObject*, int) {
        ++clicks;
        // Frees the bar while its own message handling is still on the call stack. What runs after
        // the event must not count on the bar still being usable, and no release is sent for the
        // same reason.
        Free(bar);
    };
    bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(300, 12));
    EXPECT_EQ(clicks, 1);
    // The freed bar's pending work (deferred deletion, queued repaints) must come to nothing.
    EXPECT_TRUE(testenv::staysQuiet([&] { return clicks == 1; }));
}

TEST(DizOfficeStatusBar, TimePanelsFollowTheClockAndRepaintOnlyOnChange)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& time = *w.bar->Panels()[1];
    time.SetStyle(S::psTime);
    time.SetTimeFormat("hh:nn:ss");
    TDizOfficeStatusPanel& date = *w.bar->Panels()[0];
    date.SetStyle(S::psDate);
    date.SetDateFormat("yyyy-mm-dd");
    // A clock panel owns its text: what the program writes is replaced at the next tick.
    time.SetText("written by the program");
    w.Tick();
    EXPECT_EQ(time.Text(), "12:34:56");
    EXPECT_EQ(date.Text(), "2024-03-05");
    const int invalidations = w.bar->invalidations;
    w.Tick(); // same second: nothing to repaint
    EXPECT_EQ(w.bar->invalidations, invalidations);
    // Date and time are counted in days, so 1/86400 is one second. The clock is the test's own
    // variable and moves only when the test changes it.
    w.now += 1.0 / 86400;
    w.Tick();
    EXPECT_EQ(time.Text(), "12:34:57");
    EXPECT_GT(w.bar->invalidations, invalidations);
    // Midnight of the next day changes both panels with a single tick.
    w.now = EncodeDateTime(2024, 3, 6, 0, 0, 0, 0);
    w.Tick();
    EXPECT_EQ(time.Text(), "00:00:00");
    EXPECT_EQ(date.Text(), "2024-03-06");
}

TEST(DizOfficeStatusBar, LockKeyPanelsShowTheirKeyWhileItIsOn)
{
    MainWindowBar w;
    struct Case {
        S style;
        TLockKey key;
        const char* text;
    };
    for (const Case& c : { Case { S::psNumLock, TLockKey::lkNumLock, "NUM" },
             Case { S::psCapsLock, TLockKey::lkCapsLock, "CAP" },
             Case { S::psScrollLock, TLockKey::lkScrollLock, "SCRL" } }) {
        // The same panel takes the three styles in turn. Each round starts and ends with the key
        // off, so nothing remains for the next style.
        TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
        p.SetStyle(c.style);
        w.Tick();
        EXPECT_EQ(p.Text(), "") << c.text;
        // The lock state comes from the fake keyboard and not from the machine running the test.
        // The panel notices the change at the next tick, which is why each change is followed by
        // one.
        w.keyboard->on[static_cast<int>(c.key)] = true;
        w.Tick();
        EXPECT_EQ(p.Text(), c.text);
        w.keyboard->on[static_cast<int>(c.key)] = false;
        w.Tick();
        EXPECT_EQ(p.Text(), "") << c.text;
    }
}

TEST(DizOfficeStatusBar, TheWindowTimerTicksOnItsOwn)
{
    // A bare host, with no call to Tick: the counts here have to come from the window timer
    // itself.
    controlstest::Host host(300, 100);
    auto* bar = new TDizOfficeStatusBar(&host.form);
    bar->SetParent(&host.form);
    bar->SetClock([] { return EncodeDateTime(2024, 3, 5, 12, 34, 56, 0); });
    TDizOfficeStatusPanel& p = *bar->Panels().Add();
    p.SetStyle(S::psTime);
    p.SetTimeFormat("hh:nn:ss");
    EXPECT_TRUE(testenv::waitUntil([&] { return p.Text() == "12:34:56"; }, std::chrono::seconds(2)));
    const int start = bar->TimerCount();
    // The injected clock stands still, so the text cannot change a second time. The counter is
    // what shows that the timer goes on running.
    EXPECT_TRUE(testenv::waitUntil([&] { return bar->TimerCount() != start; }, std::chrono::seconds(2)));
}

// The window timer wakes the program only while some panel changes with time.
TEST(DizOfficeStatusBar, WindowTimerRunsOnlyForTimedPanels)
{
    controlstest::Host host(300, 100);
    auto* bar = new TDizOfficeStatusBar(&host.form);
    bar->SetParent(&host.form);
    EXPECT_FALSE(bar->TimerRunning()) << "no panels";
    TDizOfficeStatusPanel& text = *bar->Panels().Add();
    text.SetStyle(S::psHTML);
    // Mark-up alone does not need the timer; the blink tag does. The style stays psHTML through
    // the next steps, so the text alone decides.
    text.SetText("<b>connected</b>");
    EXPECT_FALSE(bar->TimerRunning()) << "mark-up without blinking";
    text.SetText(UpdateNotice("1.2.3"));
    EXPECT_TRUE(bar->TimerRunning()) << "blinking mark-up";
    text.SetText("done");
    EXPECT_FALSE(bar->TimerRunning()) << "the blinking text gone";
    const S timed[] = { S::psTime, S::psDate, S::psNumLock, S::psCapsLock, S::psScrollLock };
    TDizOfficeStatusPanel& other = *bar->Panels().Add();
    // Going back to psText after each style proves that the timer stops again, and that each style
    // starts it by itself and not as a leftover of the one before.
    for (const S style : timed) {
        other.SetStyle(style);
        EXPECT_TRUE(bar->TimerRunning()) << static_cast<int>(style);
        other.SetStyle(S::psText);
        EXPECT_FALSE(bar->TimerRunning()) << static_cast<int>(style);
    }
    other.SetStyle(S::psTime);
    // Index 1 is the clock panel. Removing it leaves just the plain "done", so the timer has to
    // notice the removal too and not only changes of style or text.
    bar->Panels().Delete(1);
    EXPECT_FALSE(bar->TimerRunning()) << "the clock panel removed";
}

TEST(DizOfficeStatusBar, AutoSizeMeasuresTheText)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetStyle(S::psText);
    p.SetText("a much longer panel text");
    p.SetAutoSize(true);
    const int textWidth = w.bar->Canvas()->TextWidth("a much longer panel text");
    // Twelve pixels of padding around the text are expected, with room for 4 less or 8 more, since
    // the result depends on the font's measurements.
    EXPECT_GE(p.Width(), textWidth + 12 - 4);
    EXPECT_LE(p.Width(), textWidth + 12 + 8);
    const int longWidth = p.Width();
    // A new text of an auto-size panel is measured again; a tiny one stops at MinWidth.
    p.SetText("i");
    // "i" needs less than 20, so the minimum width decides here.
    EXPECT_EQ(p.Width(), 20);
    // Lowering the minimum does not shrink the panel yet, and an empty text keeps the width as
    // well. Only the next "i" is measured against the new limit; it ends above 12 because of the
    // padding.
    p.SetMinWidth(5);
    p.SetText(""); // an empty text keeps the width
    EXPECT_EQ(p.Width(), 20);
    p.SetText("i");
    EXPECT_LT(p.Width(), 20);
    EXPECT_GT(p.Width(), 12);
    EXPECT_LT(longWidth, 200);
    // The last panel with the grip on takes 16 more than without it.
    TDizOfficeStatusPanel& last = *w.bar->Panels()[2];
    last.SetStyle(S::psNumLock);
    last.SetAutoSize(true);
    const int withGrip = last.Width();
    w.bar->SetSizeGrip(false);
    // The panels are measured again explicitly once the grip is off, so the two widths differ by
    // nothing but the 16 pixels kept for the grip.
    w.bar->AutoSizePanels();
    EXPECT_EQ(withGrip, last.Width() + 16);
    // The lock-key text is measured whatever the key's state.
    EXPECT_EQ(last.Text(), "");
    // The panel shows no text while the key is off, and yet it is wider than the minimum of 20.
    // Its width therefore does not jump when the key is switched on.
    EXPECT_GT(last.Width(), 20);
}

TEST(DizOfficeStatusBar, AnchorsOpenOnlyWebAndMailAddressesOnTheLeftButton)
{
    MainWindowBar w;
    std::vector<std::string> opened, clicked;
    // The replacement records the target and returns true to say it has been dealt with, so the
    // test starts no browser or mail program. The former handler is kept and put back at the end.
    const TShellOpenHandler old = SetShellOpenHandler([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    w.bar->OnAnchorClick = [&](TObject*, const std::string& anchor) { clicked.push_back(anchor); };
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetAlignment(TAlignment::taLeftJustify);
    struct Case {
        const char* href;
        bool opens;
    };
    for (const Case& c : { Case { "http://example.org/a", true }, Case { "https://example.org/b", true },
             Case { "ftp://example.org/c", true }, Case { "mailto:someone@example.org", true },
             Case { "file:///etc/passwd", false }, Case { "javascript:alert(1)", false },
             Case { "settings", false } }) {
        // Both lists start empty for each address, so the comparisons can ask for exactly one
        // entry.
        opened.clear();
        clicked.clear();
        p.SetText(std::string("<a href=\"") + c.href + "\">link text</a>");
        // The anchor where it is painted.
        int hitX = -1;
        std::string anchor, title;
        // Finds the link by asking the bar itself, column by column, so the test does not depend
        // on font widths. The first hit is the link's left edge; the presses go 3 pixels further
        // in.
        for (int x = 86; x < 225 && hitX < 0; ++x)
            if (w.bar->GetAnchorAt(x, 12, anchor, title))
                hitX = x;
        ASSERT_GE(hitX, 0) << c.href;
        EXPECT_EQ(anchor, c.href);
        // The right button comes first, while both lists are still empty: it must neither open the
        // link nor report it.
        w.bar->Perform(WM_RBUTTONDOWN, MK_RBUTTON, At(hitX + 3, 12));
        EXPECT_TRUE(opened.empty() && clicked.empty()) << "right button: " << c.href;
        w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(hitX + 3, 12));
        w.bar->Perform(WM_LBUTTONUP, 0, At(hitX + 3, 12));
        // The two outcomes exclude each other. An address with one of the four web and mail
        // schemes goes to the shell and is not reported; anything else is handed to OnAnchorClick
        // and not opened.
        if (c.opens) {
            EXPECT_EQ(opened, (std::vector<std::string> { c.href }));
            EXPECT_TRUE(clicked.empty());
        } else {
            EXPECT_TRUE(opened.empty()) << c.href;
            EXPECT_EQ(clicked, (std::vector<std::string> { c.href }));
        }
    }
    SetShellOpenHandler(old);
}

TEST(DizOfficeStatusBar, AnchorTestFollowsThePaintedPlaceOfCentredText)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetText("<a href=\"x\">go</a>");
    const QImage img = w.Grab();
    // Looks for the link by its blue colour inside panel 1, so the hit test is compared with the
    // place where the text was really painted.
    const QRect ink = InkBox(img, QRect(88, 1, 134, 22), clBlue);
    ASSERT_FALSE(ink.isEmpty()) << "the anchor is drawn in the URL colour";
    std::string anchor, title;
    EXPECT_TRUE(w.bar->GetAnchorAt(ink.center().x(), ink.center().y(), anchor, title));
    EXPECT_EQ(anchor, "x");
    // Eight pixels beyond either end of the ink there is still panel but no link. A hit test that
    // took the text as left-aligned would fail in the middle or at one of these points.
    EXPECT_FALSE(w.bar->GetAnchorAt(ink.left() - 8, ink.center().y(), anchor, title));
    EXPECT_FALSE(w.bar->GetAnchorAt(ink.right() + 8, ink.center().y(), anchor, title));
}

TEST(DizOfficeStatusBar, StylerLinkAndFallBack)
{
    MainWindowBar w;
    EXPECT_EQ(w.bar->CurrentStyler(), w.styler);
    // The link is kept on both sides: the bar knows its styler and the styler counts its bars.
    // Clearing it must update both, and the bar then falls back to its internal styler.
    EXPECT_EQ(w.styler->StatusBarCount(), 1);
    w.bar->SetStyler(nullptr);
    EXPECT_EQ(w.bar->CurrentStyler(), w.bar->InternalStyler());
    EXPECT_EQ(w.styler->StatusBarCount(), 0);
    EXPECT_EQ(w.bar->CurrentStyler()->BorderColor(), 0x825A3B);
    EXPECT_EQ(w.bar->CurrentStyler()->PanelAppearanceLight().Color(), 0xFFFFFF);
    EXPECT_EQ(w.bar->CurrentStyler()->PanelAppearanceLight().ColorMirror(), 0xC0C0C0);
    // Without a linked styler there is no top line in its colour: the frame's lighter top.
    EXPECT_FALSE(Near(w.Pixel(40, 0), 0xB07D56, 0));

    // Linked again so that the styler can be destroyed while the bar uses it. The bar has to drop
    // its pointer by itself and go on painting with the internal one.
    w.bar->SetStyler(w.styler);
    Free(w.styler);
    EXPECT_EQ(w.bar->Styler(), nullptr);
    EXPECT_EQ(w.bar->CurrentStyler(), w.bar->InternalStyler());
    w.Grab(); // paints with the internal styler
}

TEST(DizOfficeStatusBar, DestroyingTheBarLeavesItsStyler)
{
    MainWindowBar w;
    auto* second = new TDizOfficeStatusBar(&w.host.form);
    second->SetParent(&w.host.form);
    second->Panels().Add()->SetText("x");
    second->SetStyler(w.styler);
    // Two bars share one styler. Destroying one must take it off the styler's list, or the colour
    // change below would go to a bar that is gone.
    EXPECT_EQ(w.styler->StatusBarCount(), 2);
    Free(second);
    EXPECT_EQ(w.styler->StatusBarCount(), 1);
    // A colour change now repaints only the bar that is left.
    w.styler->SetBorderColor(0x0000FF);
    EXPECT_TRUE(Near(w.Pixel(40, 0), 0x0000FF, 0));
}

TEST(DizOfficeStatusBar, PanelWritersRepaintTheBar)
{
    MainWindowBar w;
    int invalidations = w.bar->invalidations;
    w.bar->Panels()[0]->SetText("connected");
    EXPECT_GT(w.bar->invalidations, invalidations);
    // The counter is read again after the first repaint, so the last check covers the two writes
    // that set a value the panel already has.
    invalidations = w.bar->invalidations;
    w.bar->Panels()[0]->SetText("connected"); // equal: no repaint
    w.bar->Panels()[0]->SetAlignment(TAlignment::taCenter);
    EXPECT_EQ(w.bar->invalidations, invalidations);
}

TEST(DizOfficeStatusBar, VersionAndLoadedHeight)
{
    controlstest::Host host(300, 100);
    // The height is set between the start and the end of loading. An even height is made odd when
    // loading ends: 24 becomes 25.
    host.form.BeginLoading();
    auto* bar = new TDizOfficeStatusBar(&host.form);
    bar->SetParent(&host.form);
    bar->SetHeight(24);
    host.form.EndLoading();
    EXPECT_EQ(bar->Height(), 25); // always odd after loading
    EXPECT_EQ(bar->Version(), "1.6.2.1");
    // The same version as the string with one byte for each part: 1, 6, 2 and 1 give 0x01, 0x06,
    // 0x02 and 0x01.
    EXPECT_EQ(TDizOfficeStatusBar::GetVersionNr(), 0x01060201);
}

TEST(DizOfficeStatusBar, ColourTonesGiveTheFlatLook)
{
    MainWindowBar w;
    constexpr TColor kAccent = 0xD77800;
    // The tones are set through the interface and not through the bar's class, so the bar has to
    // support it; without this check the next call would use a null pointer.
    IKelTones* tones = Supports<IKelTones>(w.bar);
    ASSERT_NE(tones, nullptr);
    w.bar->Panels()[2]->SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    tones->SetColorTones(MakeFlatColorTones(true, kAccent, clNone));
    EXPECT_TRUE(w.bar->Metro());
    const QImage img = w.Grab();
    // No outer frame: white light panels reach the edges; the linked styler's top line stays.
    EXPECT_TRUE(Near(img.pixel(0, 12), clWhite, 0)) << Hex(img.pixel(0, 12));
    EXPECT_TRUE(Near(img.pixel(40, 24), clWhite, 0)) << Hex(img.pixel(40, 24));
    EXPECT_TRUE(Near(img.pixel(40, 0), kAccent, 0)) << Hex(img.pixel(40, 0));
    // Separators in the tones' border colour instead of splitter highlights.
    EXPECT_TRUE(Near(img.pixel(84, 12), kAccent, 0)) << Hex(img.pixel(84, 12));
    EXPECT_TRUE(Near(img.pixel(85, 12), clWhite, 0)) << Hex(img.pixel(85, 12));
    EXPECT_TRUE(Near(img.pixel(224, 12), kAccent, 0)) << Hex(img.pixel(224, 12));
    // The dark panel takes the foreground tone; grip dots have no highlight.
    EXPECT_TRUE(Near(img.pixel(300, 5), 0xC0C0C0, 0)) << Hex(img.pixel(300, 5));
    EXPECT_TRUE(Near(img.pixel(519, 19), kAccent, 0));
    // Two pixels right of and below the dot at (519, 19), the place where the other look paints
    // the highlight. Here it must show the dark panel's colour.
    EXPECT_TRUE(Near(img.pixel(521, 21), 0xC0C0C0, 0)) << Hex(img.pixel(521, 21));
    // Hovering a button panel shows the hover tone (the accent darkened by a fifth).
    w.bar->Perform(WM_MOUSEMOVE, 0, At(300, 12));
    // Four fifths of the accent 0xD77800, channel by channel: 215 becomes 172, which is 0xAC, and
    // 120 becomes 96, which is 0x60.
    EXPECT_TRUE(Near(w.Pixel(300, 5), 0xAC6000, 1)) << Hex(w.Pixel(300, 5));

    TColorTones cleared;
    ClearColorTones(cleared);
    // Cleared tones switch the flat look off again, so the flag follows the tones in both
    // directions.
    tones->SetColorTones(cleared);
    EXPECT_FALSE(w.bar->Metro());
}

TEST(DizOfficeStatusBar, HintsCarryThePanelsRichHintOrTheAnchorTitle)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    TDizHintInfo hint;
    hint.SetTitle("Panel");
    TStringList notes;
    notes.Add("STOP receiving file");
    hint.SetNotes(notes);
    p.SetOfficeHint(hint);
    // The position lies in panel 1. The message carries the address of this structure and the bar
    // writes its answer into it, so the structure has to live until the call returns.
    THintInfo info { w.bar, { 150, 12 }, "bar hint" };
    w.bar->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintControl, &w.bar->HintCarrier());
    // The list's text ends each line with a carriage return and a line feed, the last one
    // included.
    EXPECT_EQ(w.bar->HintCarrier().OfficeHint().Notes().Text(), "STOP receiving file\r\n");
    EXPECT_EQ(w.bar->HintCarrier().OfficeHint().Title(), "Panel");
    EXPECT_EQ(info.HintStr, "bar hint");

    // With AnchorHint an anchor's title becomes the hint, shown 10 pixels right and up.
    p.SetAlignment(TAlignment::taLeftJustify);
    p.SetText("<a href=\"u\" title=\"Open the log\">log</a>");
    w.bar->SetAnchorHint(true);
    // Walks to the first column where the bar reports the link. Reaching 225, the end of the
    // panel, means that there was none.
    int x = 86;
    std::string anchor, title;
    while (x < 225 && !w.bar->GetAnchorAt(x, 12, anchor, title))
        ++x;
    ASSERT_LT(x, 225);
    THintInfo onAnchor { w.bar, { x + 2, 12 }, "bar hint" };
    w.bar->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&onAnchor));
    EXPECT_EQ(onAnchor.HintStr, "Open the log");
    // The panel's own title and notes must be gone: over a link the hint carries the link's title
    // alone, as its notes.
    EXPECT_EQ(w.bar->HintCarrier().OfficeHint().Title(), "");
    EXPECT_EQ(w.bar->HintCarrier().OfficeHint().Notes().Text(), "Open the log\r\n");
    // The mouse was at (x + 2, 12). Ten to the right and ten up gives (x + 12, 2).
    EXPECT_EQ(onAnchor.CursorPos, Point(x + 12, 2));
}

TEST(DizOfficeStatusBar, ProgressPanelDrawsBlocksOverThePanelBackground)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetStyle(S::psProgress);
    p.Progress().SetPosition(50);
    const QImage img = w.Grab();
    auto green = [](QRgb c) { return qGreen(c) > 240 && qRed(c) < 200 && qBlue(c) < 200; };
    // Content 87..223; the block piece runs 89..153 with two-pixel gaps at 97, 106, ...
    EXPECT_TRUE(green(img.pixel(92, 12))) << Hex(img.pixel(92, 12));
    EXPECT_TRUE(green(img.pixel(150, 16))) << Hex(img.pixel(150, 16));
    EXPECT_FALSE(green(img.pixel(97, 16))) << Hex(img.pixel(97, 16));
    EXPECT_FALSE(green(img.pixel(98, 16))) << Hex(img.pixel(98, 16));
    EXPECT_FALSE(green(img.pixel(160, 12))) << Hex(img.pixel(160, 12));
    // The gaps show the panel's own gradient (Luna's lower half), not a flat fill.
    EXPECT_TRUE(Near(img.pixel(97, 16), 0xF6D7BF, 10)) << Hex(img.pixel(97, 16));
    // "50%" in the middle, in the panel's text colour.
    EXPECT_FALSE(InkBox(img, QRect(140, 4, 30, 16), 0x612009).isEmpty());
}

TEST(DizOfficeStatusBar, ImagePanelsDrawTheirImageEnabledOrGreyed)
{
    MainWindowBar w;
    TCustomImageList images(nullptr);
    TBitmap red;
    red.SetSize(16, 16);
    FillColorRect(*red.Canvas(), Rect(0, 0, 16, 16), clRed);
    images.Add(red);
    w.bar->SetImages(&images);
    // The red square is 16 x 16, so it covers columns 89 to 104 and rows 4 to 19. The probes take
    // two opposite corners and the first column past it.
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetStyle(S::psImage);
    p.SetAlignment(TAlignment::taLeftJustify);
    p.SetImageIndex(0);
    // Image at the content's left + 2 (89), centred vertically (rows 4..19).
    EXPECT_TRUE(Near(w.Pixel(89, 4), clRed, 0)) << Hex(w.Pixel(89, 4));
    EXPECT_TRUE(Near(w.Pixel(104, 19), clRed, 0));
    EXPECT_FALSE(Near(w.Pixel(105, 12), clRed, 40));
    p.SetEnabled(false);
    // Equal red, green and blue mean that the colour has been drained from the image, whatever
    // shade of grey is used.
    const QRgb grey = w.Pixel(96, 12);
    EXPECT_EQ(qRed(grey), qGreen(grey)) << Hex(grey);
    EXPECT_EQ(qGreen(grey), qBlue(grey)) << Hex(grey);
    // The list is a local declared after the window and is destroyed first, so the bar has to let
    // go of it here.
    w.bar->SetImages(nullptr);
}

TEST(DizOfficeStatusBar, FlipChildrenReversesThePanels)
{
    MainWindowBar w;
    w.bar->Panels()[1]->SetText("middle");
    w.bar->Panels()[2]->SetText("right");
    w.bar->FlipChildren(true);
    // The panels move with their widths as well as their texts: the first and the last change
    // places, and the middle one stays with its 140.
    EXPECT_EQ(w.bar->Panels()[0]->Text(), "right");
    EXPECT_EQ(w.bar->Panels()[1]->Text(), "middle");
    EXPECT_EQ(w.bar->Panels()[2]->Text(), "disconnected");
    EXPECT_EQ(w.bar->Panels()[2]->Width(), 85); // the old first panel's width
    EXPECT_EQ(w.bar->Panels()[0]->Width(), 308); // what the old last panel had on screen
    EXPECT_EQ(w.bar->Panels()[1]->Width(), 140);
}

TEST(DizOfficeStatusBar, SimplePanelShowsSimpleTextOverTheLightAppearance)
{
    MainWindowBar w;
    w.bar->SetSimplePanel(true);
    w.bar->SetSimpleText("Ready <a href=\"more\">more</a>");
    const QImage img = w.Grab();
    EXPECT_TRUE(Near(img.pixel(300, 2), 0xF9E6D7, 4)) << Hex(img.pixel(300, 2));
    // The last panel no longer shows its dark look here: in simple mode the light background runs
    // across the whole bar.
    EXPECT_FALSE(Near(img.pixel(300, 2), 0xF8DCC5, 0)); // no dark panel any more
    // The text starts at the bar's left edge and the link follows it. They are found by their
    // colours, first the text colour and then the link's blue.
    const QRect ink = InkBox(img, QRect(1, 1, 100, 22), 0x612009);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.left(), 6);
    const QRect link = InkBox(img, QRect(1, 1, 200, 22), clBlue);
    ASSERT_FALSE(link.isEmpty());
    std::string anchor, title;
    EXPECT_TRUE(w.bar->GetAnchorAt(link.center().x(), link.center().y(), anchor, title));
    EXPECT_EQ(anchor, "more");
    // Clicks still report the panel under the mouse of the panel collection.
    std::optional<int> clicked;
    w.bar->OnPanelClick = [&](TObject*, int i) { clicked = i; };
    w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(40, 12));
    EXPECT_EQ(clicked, 0);
}

TEST(DizOfficeStatusBar, PressOnTheGripResizesTheFormInsteadOfClicking)
{
    MainWindowBar w;
    std::vector<TControl*> drags;
    // Stands in for the window system's resize. Returning true tells the bar that the drag was
    // taken on, and the recorded control shows which one asked for it.
    const TWindowDragHandler old = SetWindowDragHandler([&](TControl* c, bool move, TWindowEdges edges) {
        EXPECT_FALSE(move);
        EXPECT_EQ(edges, weRight | weBottom);
        drags.push_back(c);
        return true;
    });
    std::vector<int> clicks;
    w.bar->OnPanelClick = [&](TObject*, int i) { clicks.push_back(i); };
    // Inside the grip in the lower right corner. The press must start a drag of the right and
    // bottom edges and must not be reported as a click on panel 2.
    w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(528, 20));
    w.bar->Perform(WM_LBUTTONUP, 0, At(528, 20));
    EXPECT_EQ(drags, (std::vector<TControl*> { w.bar }));
    EXPECT_TRUE(clicks.empty());
    w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(500, 20)); // beside the grip: a click
    EXPECT_EQ(clicks, (std::vector<int> { 2 }));
    // Without a grip (a fixed-size form) the corner is an ordinary part of the last panel.
    w.host.form.SetBorderStyle(TFormBorderStyle::bsSingle);
    EXPECT_FALSE(w.bar->IsSizeGripVisible());
    w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(528, 20));
    // The same corner now gives a second click on panel 2, and the number of drags stays at one.
    EXPECT_EQ(clicks, (std::vector<int> { 2, 2 }));
    EXPECT_EQ(drags.size(), 1u);
    SetWindowDragHandler(old);
}

TEST(DizOfficeStatusBar, OwnerDrawPanelsGetTheirUnshrunkRectangle)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetStyle(S::psOwnerDraw);
    p.SetText("drawn as text");
    // Without a handler the text is drawn like a text panel.
    EXPECT_FALSE(InkBox(w.Grab(), QRect(88, 2, 134, 20), 0x612009).isEmpty());
    std::vector<TRect> rects;
    w.bar->OnDrawPanel = [&](TDizOfficeStatusBar* bar, TDizOfficeStatusPanel* panel, const TRect& r) {
        EXPECT_EQ(panel, &p);
        rects.push_back(r);
        // Paints columns 95 to 104 and rows 8 to 15, so the probe at (98, 12) lies inside it. The
        // text search below starts at column 120, well clear of it.
        FillColorRect(*bar->Canvas(), Rect(r.Left + 10, 8, r.Left + 20, 16), clRed);
    };
    const QImage img = w.Grab();
    ASSERT_EQ(rects.size(), 1u);
    // One call for one painting, with the top at 0, while GetPanelRect gives 1 for the same panel.
    // The handler gets the row of the top line as well.
    EXPECT_EQ(rects[0], Rect(85, 0, 225, 24));
    EXPECT_TRUE(Near(img.pixel(98, 12), clRed, 0));
    EXPECT_TRUE(InkBox(img, QRect(120, 2, 100, 20), 0x612009).isEmpty()); // no text of its own
}

TEST(DizOfficeStatusBar, DisabledPanelsDrawGreyText)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[0];
    p.SetStyle(S::psText);
    // Shows that the enabled text is found in this area. Without it, the missing ink after
    // disabling might just mean that nothing was ever drawn there.
    ASSERT_FALSE(InkBox(w.Grab(), QRect(3, 1, 80, 22), 0x612009).isEmpty());
    p.SetEnabled(false);
    const QImage img = w.Grab();
    EXPECT_TRUE(InkBox(img, QRect(3, 1, 80, 22), 0x612009).isEmpty());
    // Each search ignores the other colour, as 0x808080 and 0x612009 are 96 apart in one channel.
    // The frame colour 0xB07D56 would count as grey, being within 60 in all three channels, so the
    // area has to leave it out.
    EXPECT_FALSE(InkBox(img, QRect(3, 1, 80, 22), 0x808080).isEmpty());
}

TEST(DizOfficeStatusBar, AnimationFramesAdvanceEveryDelayPlusOneTicks)
{
    MainWindowBar w;
    // On the heap and without an owner, because the test frees the list itself while the panel
    // still uses it.
    auto* frames = new TCustomImageList(nullptr);
    for (TColor c : { clRed, clLime, clBlue }) {
        TBitmap b;
        b.SetSize(16, 16);
        FillColorRect(*b.Canvas(), Rect(0, 0, 16, 16), c);
        frames->Add(b);
    }
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetStyle(S::psAnimation);
    p.SetAnimationImages(frames);
    // A delay of 1 makes a frame last two ticks. The first tick already moves on from frame 0 to
    // 1, which is why the list of seen frames starts with 1.
    p.SetAnimationDelay(1);
    p.SetAnimated(true);
    std::vector<int> seen;
    for (int tick = 0; tick < 6; ++tick) {
        w.Tick();
        seen.push_back(p.AnimIndex());
    }
    // Counts 0, 2 and 4 advance the frame, wrapping after the last one.
    EXPECT_EQ(seen, (std::vector<int> { 1, 1, 2, 2, 0, 0 }));
    // Frame 0 shows at the content's left + 2, vertically centred.
    EXPECT_TRUE(Near(w.Pixel(89, 12), clRed, 0)) << Hex(w.Pixel(89, 12));
    // The seventh tick is at count 6, again an even one: the index goes from 0 to 1 and the lime
    // frame shows.
    w.Tick();
    EXPECT_TRUE(Near(w.Pixel(89, 12), clLime, 0)) << Hex(w.Pixel(89, 12));
    p.SetAnimated(false); // stopped: the first frame
    EXPECT_TRUE(Near(w.Pixel(89, 12), clRed, 0));
    // The image list going away takes it off the panel.
    Free(frames);
    EXPECT_EQ(p.AnimationImages(), nullptr);
    w.Tick();
    // With no list there are no frames to step through, and the index keeps the 1 that the seventh
    // tick gave it. The last picture shows that such a panel can still be painted.
    EXPECT_EQ(p.AnimIndex(), 1);
    w.Grab();
}

TEST(DizOfficeStatusBar, EllipsisPanelsKeepLongTextInsideThePanel)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& p = *w.bar->Panels()[1];
    p.SetAlignment(TAlignment::taLeftJustify);
    const std::string path = "/home/someone/projects/tessaly/firmware/images/clock-main-board.hex";
    QImage shown[2];
    int i = 0;
    for (S style : { S::psEllipsText, S::psFileEllipsText }) {
        p.SetStyle(style);
        p.SetText(path);
        shown[i] = w.Grab();
        // The area reaches to column 285, beyond the panel's end at 225, so text running over into
        // the next panel would be found and would fail the limit of 223.
        const QRect ink = InkBox(shown[i], QRect(86, 1, 200, 22), 0x612009);
        ASSERT_FALSE(ink.isEmpty()) << static_cast<int>(style);
        EXPECT_GE(ink.left(), 87);
        EXPECT_LE(ink.right(), 223) << static_cast<int>(style); // content ends at 223
        EXPECT_GT(ink.width(), 80);
        ++i;
    }
    // Cut at the end or in the middle of the path: not the same picture.
    EXPECT_NE(shown[0].copy(86, 0, 140, 25), shown[1].copy(86, 0, 140, 25));
}

// Started with -reverse (or in a right-to-left language) the window is laid out right to left:
// the bar shows its first panel at the right end and every panel's text, reading as usual, in
// its mirrored place.
TEST(DizOfficeStatusBar, RightToLeftShowsEveryPanelsTextInItsMirroredPlace)
{
    const auto texts = [](MainWindowBar& w) {
        w.bar->Panels()[0]->SetText("connected");
        w.bar->Panels()[1]->SetText("10.9.0.2");
        TDizOfficeStatusPanel& p = *w.bar->Panels()[2];
        p.SetStyle(S::psHTML);
        p.SetText(UpdateNotice("1.2.3"));
        // Six ticks bring the count to 6, where the blinking notice shows. Both bars need this for
        // their pictures to be compared.
        for (int i = 0; i < 6; ++i)
            w.Tick();
    };
    MainWindowBar ltr;
    texts(ltr);
    const QImage left = ltr.Grab();
    // The direction applies to the whole application. It is set before the second window is built
    // and put back right after its picture is taken, ahead of the checks, so a failed one cannot
    // leave it switched for later tests.
    QApplication::setLayoutDirection(Qt::RightToLeft); // what -reverse does
    MainWindowBar rtl;
    texts(rtl);
    const QImage right = rtl.Grab();
    QApplication::setLayoutDirection(Qt::LeftToRight);

    // Each text panel's ink, right to left: the first panel ends at the bar's right end.
    const struct {
        const char* text;
        int from, to; // the panel's columns left to right
    } panels[] = { { "connected", 0, 85 }, { "10.9.0.2", 85, 225 } };
    for (const auto& p : panels) {
        const QRect was = testpaint::InkBox(left, QRect(p.from + 2, 3, p.to - p.from - 4, 19), 120);
        // The size grip is in the bar's left corner, nowhere near these panels.
        const QRect now = testpaint::InkBox(right, QRect(533 - p.to + 2, 3, p.to - p.from - 4, 19), 120);
        ASSERT_FALSE(was.isNull()) << p.text;
        ASSERT_FALSE(now.isNull()) << p.text << " shows in its mirrored place";
        EXPECT_EQ(now.size(), was.size()) << p.text;
        // The ink is compared pixel by pixel without flipping it. The panel changes its place, but
        // the letters in it must not be mirrored.
        EXPECT_EQ(right.copy(now), left.copy(was)) << p.text << " reads as it does left to right";
    }
    // The last panel's mirrored place ends at 533 - 225 = 308. The blue has to be to the left of
    // that, and none may appear in the places of the other two panels.
    EXPECT_GT(BluePixels(right, 3, 533 - 225 - 3), 30) << "the notice, left of the others";
    EXPECT_EQ(BluePixels(right, 533 - 225, 533), 0);
    // The notice reads as it does left to right, its words in their order.
    const QRect was = testpaint::InkBox(left, QRect(228, 3, 285, 19), 120);
    // The grip is at the left end here, so the search begins at column 19. In the other picture it
    // ends at column 512 for the same reason, short of the grip at the right.
    const QRect now = testpaint::InkBox(right, QRect(19, 3, 284, 19), 120); // beside the grip
    ASSERT_FALSE(now.isNull());
    EXPECT_EQ(right.copy(now), left.copy(was)) << "the notice";
}
