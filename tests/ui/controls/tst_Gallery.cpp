// Writes pictures of every control state into the build folder (gallery/*.png) for a person to
// look at, and checks that each picture is there and not blank.

#include "GallerySheet.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizProgressBar.h"
#include "ui/controls/DizWiiProgressBar.h"
#include "ui/controls/ShortCutHintWindow.h"

#include "ControlHost.h"
#include "GlassButtonConfigs.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;
using controlstest::Host;

namespace {

using gallery::GalleryDir;

// Saves a picture scaled up 3 times without smoothing, so single pixels can be seen.
void Save(const QImage& image, const QString& name)
{
    const QImage big = image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString path = GalleryDir() + "/" + name + ".png";
    // A failed ASSERT returns from Save alone: the blank check is skipped, the calling test is
    // marked as failed but carries on with its next picture.
    ASSERT_TRUE(big.save(path)) << path.toStdString();
    // Works as a flag, not as a count of colours. The first pixel that differs from the top left
    // one sets it to 1, the break leaves the row and the loop condition ends the outer loop. A
    // picture of one single colour leaves it at 0. The image needs at least one pixel, since (0,
    // 0) is read first.
    int colours = 0;
    QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height() && colours == 0; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) {
                ++colours;
                break;
            }
    EXPECT_GT(colours, 0) << name.toStdString() << " is blank";
}

// A sheet of labelled pictures side by side.
QImage Sheet(const std::vector<std::pair<QString, QImage>>& items)
{
    return gallery::LabelledSheet(items, 70);
}

void WindowColour(Host& host, QColor colour)
{
    // The palette is copied, changed in its Window role and set back, so the form keeps its other
    // colours.
    QPalette palette = host.form.Widget()->palette();
    palette.setColor(QPalette::Window, colour);
    host.form.Widget()->setPalette(palette);
}

} // namespace

TEST(Gallery, GlassButtonStates)
{
    // Each shape starts with an empty list and ends in its own file, glass_states_rect or
    // glass_states_curved.
    for (const char* shapeName : { "rect", "curved" }) {
        std::vector<std::pair<QString, QImage>> items;
        // Every picture gets a new form and button, so a press, focus or checked state cannot leak
        // into the next one. The button is declared after the host and is therefore destroyed
        // before the form it sits in. The prepare step runs after the common setup, so it can
        // override it, and before the grab.
        auto render = [&](const QString& label, const std::function<void(TDizGlassButton&, Host&)>& prepare) {
            Host host(200, 80);
            WindowColour(host, QColor(240, 240, 240));
            TDizGlassButton b(nullptr);
            b.SetParent(&host.form);
            b.SetBounds(10, 10, 81, 32);
            ApplyGlassConfig(b, controlstest::ApplicationGlassButtons()[0]);
            b.SetCaption("GET &DATA");
            // The comparison goes through std::string because comparing two const char pointers
            // would compare addresses, not text.
            if (std::string(shapeName) == "curved")
                b.SetButtonShape(TButtonShape::btsCurvedRectangle);
            prepare(b, host);
            // The grab leaves 5 pixels around the button at (10, 10): 81 + 10 = 91 wide and 32 +
            // 10 = 42 high.
            items.emplace_back(label, host.Grab(QRect(5, 5, 91, 42)));
        };
        render("up", [](TDizGlassButton&, Host&) {});
        // The enter message is sent straight to the button, so the hot look does not depend on
        // where the real pointer is.
        render("hot", [](TDizGlassButton& b, Host&) { b.Perform(CM_MOUSEENTER, 0, 0); });
        // The press has no release, so the button is still held when the picture is taken.
        render("held", [](TDizGlassButton& b, Host&) {
            QTest::mousePress(b.Widget(), Qt::LeftButton, {}, QPoint(20, 10));
        });
        render("disabled", [](TDizGlassButton& b, Host&) { b.SetEnabled(false); });
        render("focused", [](TDizGlassButton& b, Host&) {
            b.SetShowFocusRect(true);
            // Focus may come only after events have been processed; the wait keeps the grab from
            // running ahead of it.
            b.SetFocus();
            testenv::waitUntil([&] { return b.Focused(); });
        });
        render("checked", [](TDizGlassButton& b, Host&) {
            b.SetStyle(TGlassToolButtonStyle::tasCheck);
            b.SetDown(true);
        });
        render("opaque", [](TDizGlassButton& b, Host&) { b.SetBackgroundColor(clBlack); });
        Save(Sheet(items), QString("glass_states_") + shapeName);
    }
}

TEST(Gallery, GlassButtonSymbols)
{
    std::vector<std::pair<QString, QImage>> items;
    // The order of the rows is the order of the pictures on the sheet.
    const std::pair<TBackGroundSymbol, const char*> symbols[] = {
        { TBackGroundSymbol::bsArrowLeft, "left" },
        { TBackGroundSymbol::bsArrowRight, "right" },
        { TBackGroundSymbol::bsArrowUp, "up" },
        { TBackGroundSymbol::bsArrowDown, "down" },
        { TBackGroundSymbol::bsPlay, "play" },
        { TBackGroundSymbol::bsPause, "pause" },
        { TBackGroundSymbol::bsStop, "stop" },
        { TBackGroundSymbol::bsFastForward, "ffwd" },
        { TBackGroundSymbol::bsForward, "fwd" },
        { TBackGroundSymbol::bsBackward, "back" },
        { TBackGroundSymbol::bsFastBackward, "fback" },
        { TBackGroundSymbol::bsSpeaker, "speaker" },
        { TBackGroundSymbol::bsNoSpeaker, "mute" },
        { TBackGroundSymbol::bsRecord, "record" },
    };
    for (const auto& [symbol, label] : symbols) {
        Host host(120, 70);
        WindowColour(host, QColor(60, 60, 60));
        TDizGlassButton b(nullptr);
        b.SetParent(&host.form);
        b.SetBounds(5, 5, 60, 40);
        // A TColor holds blue in its high byte and red in its low one, so 0x804000 is blue 0x80,
        // green 0x40 and no red.
        b.SetBackColor(0x804000);
        b.SetShowCaption(false);
        b.SetBackGroundSymbol(symbol);
        items.emplace_back(label, host.Grab(QRect(0, 0, 70, 50)));
    }
    Save(Sheet(items), "glass_symbols");
}

TEST(Gallery, ApplicationGlassButtons)
{
    Host host(560, 140);
    WindowColour(host, QColor(240, 240, 240));
    // The buttons must stay alive until the single grab after the loop. Being declared after the
    // host, they are destroyed before its form.
    std::vector<std::unique_ptr<TDizGlassButton>> buttons;
    // A simple flow layout: x and y are the place of the next button and rowHeight is the tallest
    // button so far in the row. With buttons 81 wide, x runs 5, 94, 183 and so on to 450; the
    // seventh would end at 539 + 81 = 620, past 555, and starts a new row.
    int x = 5, y = 5, rowHeight = 0;
    for (const auto& config : controlstest::ApplicationGlassButtons()) {
        auto b = std::make_unique<TDizGlassButton>(nullptr);
        b->SetParent(&host.form);
        if (x + config.width > 555) {
            x = 5;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        b->SetLeft(x);
        b->SetTop(y);
        ApplyGlassConfig(*b, config);
        x += config.width + 8;
        rowHeight = std::max(rowHeight, config.height);
        buttons.push_back(std::move(b));
    }
    // The picture ends 5 pixels below the last row, so its height follows the number of rows.
    Save(host.Grab(QRect(0, 0, 560, y + rowHeight + 5)), "glass_application");
}

TEST(Gallery, ProgressBars)
{
    std::vector<std::pair<QString, QImage>> items;
    // The form is 20 pixels larger than the bar each way and the grab keeps 5 pixels around it.
    // The default size serves all pictures but the vertical one, which passes 24 by 120.
    auto render = [&](const QString& label, const std::function<void(TDizProgressBar&)>& prepare, int w = 155,
                      int h = 19) {
        Host host(w + 20, h + 20);
        WindowColour(host, QColor(255, 255, 255));
        TDizProgressBar bar(nullptr);
        bar.SetParent(&host.form);
        bar.SetBounds(10, 10, w, h);
        bar.Font()->SetName("Verdana");
        // In a VCL style font a negative height asks for the character height without the internal
        // leading, here 13 pixels.
        bar.Font()->SetHeight(-13);
        prepare(bar);
        items.emplace_back(label, host.Grab(QRect(5, 5, w + 10, h + 10)));
    };
    for (int p : { 25, 75, 95, 100 })
        render(QString("blocks %1").arg(p), [p](TDizProgressBar& b) { b.SetPosition(p); });
    render("smooth 60", [](TDizProgressBar& b) {
        b.SetCompletionSmooth(true);
        b.SetPosition(60);
    });
    render("stacked 95", [](TDizProgressBar& b) {
        b.SetCompletionSmooth(true);
        b.SetStacked(true);
        b.SetPosition(95);
    });
    render("firmware window", [](TDizProgressBar& b) {
        b.SetCompletionSmooth(true);
        b.SetStacked(true);
        // The pointers to members let one loop give seven setters the same colour, 0xFFD8B0, a
        // pale blue as blue comes first. Level0ColorTo is left out and made white below, so level
        // 0 alone runs between two different colours.
        for (auto set : { &TDizProgressBar::SetLevel0Color, &TDizProgressBar::SetLevel1Color,
                 &TDizProgressBar::SetLevel1ColorTo, &TDizProgressBar::SetLevel2Color,
                 &TDizProgressBar::SetLevel2ColorTo, &TDizProgressBar::SetLevel3Color,
                 &TDizProgressBar::SetLevel3ColorTo })
            (b.*set)(0xFFD8B0);
        b.SetLevel0ColorTo(clWhite);
        b.SetPosition(42);
    });
    render("marquee", [](TDizProgressBar& b) {
        b.SetInfinite(true);
        b.SetShowPosition(false);
        // The ticks are given by hand, so the marquee moves on by twelve steps without waiting for
        // a timer.
        for (int i = 0; i < 12; ++i)
            b.MarqueeTimerTick();
    });
    render(
        "vertical",
        [](TDizProgressBar& b) {
            b.SetOrientation(TGaugeOrientation::goVertical);
            b.SetPosition(80);
        },
        24, 120);
    Save(Sheet(items), "progress_bars");
}

TEST(Gallery, BusyIndicatorSteps)
{
    std::vector<std::pair<QString, QImage>> items;
    // One bar serves all the pictures here, unlike in the other state sheets, because each picture
    // shows the state the previous Step left behind.
    Host host(60, 60);
    WindowColour(host, QColor(255, 255, 255));
    TDizWiiProgressBar bar(nullptr);
    bar.SetParent(&host.form);
    bar.SetBounds(10, 10, 36, 36);
    bar.Appearance()->SetBlockColor(0xFF8000);
    bar.Appearance()->SetBlockBorderColorActive(0xFF8000);
    for (int step = 0; step < 8; ++step) {
        // The grab comes before the step, so "step 0" shows the bar as it was built, and the state
        // after the eighth Step is not pictured.
        items.emplace_back(QString("step %1").arg(step), host.Grab(QRect(5, 5, 46, 46)));
        bar.Step();
    }
    Save(Sheet(items), "busy_indicator");
}

TEST(Gallery, KeyTips)
{
    Host host(220, 120);
    WindowColour(host, QColor(240, 240, 240));
    TDizGlassButton b(nullptr);
    b.SetParent(&host.form);
    b.SetBounds(60, 40, 81, 32);
    ApplyGlassConfig(b, controlstest::ApplicationGlassButtons()[0]);
    std::vector<std::pair<QString, QImage>> items;
    for (auto [pos, label] :
        { std::pair { TShortCutHintPos::shpTop, "top" }, { TShortCutHintPos::shpBottom, "bottom" },
            { TShortCutHintPos::shpLeft, "left" }, { TShortCutHintPos::shpRight, "right" } }) {
        b.SetShortCutHint("G");
        b.SetShortCutHintPos(pos);
        // A last argument of 1 asks for the tip, which must exist right after. The call with 0 at
        // the end of the pass is its counterpart, made before the next side is tried.
        b.Perform(CM_HINTSHOW, 1, 1);
        TShortCutHintWindow* tip = b.ShortCutHintWindow();
        ASSERT_TRUE(tip);
        // Compose the form and the tip as the screen would show them.
        QImage screen = host.form.Widget()->grab().toImage();
        QPainter p(&screen);
        // The tip is a window of its own, so its position is in screen coordinates and a grab of
        // the form does not include it. Subtracting the form's origin on the screen gives the
        // place in the picture: a tip at (170, 130) over a form at (100, 100) is drawn at (70,
        // 30).
        const QPoint at = tip->Widget()->pos() - host.form.Widget()->mapToGlobal(QPoint(0, 0));
        p.drawImage(at, tip->Widget()->grab().toImage());
        // Painting has to be finished before the image is stored.
        p.end();
        items.emplace_back(label, screen);
        b.Perform(CM_HINTSHOW, 1, 0);
    }
    Save(Sheet(items), "key_tips");
}
