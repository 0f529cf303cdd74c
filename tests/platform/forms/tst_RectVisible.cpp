// RectVisible: whether a rectangle may show, from the context's clipping and, inside a paint
// event, from the part of the window being repainted.

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Gdi.h"

#include "TestEnv.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

// A window whose paint event asks its question of the event's canvas.
class Asking : public QWidget {
public:
    std::function<void(HDC)> ask;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TCanvas canvas;
        canvas.BeginPaint(&painter);
        if (ask)
            ask(canvas.Handle());
        canvas.EndPaint();
        ++paints;
    }
};

TEST(RectVisible, APaintEventSeesOnlyThePartBeingRepainted)
{
    Asking w;
    w.resize(200, 100);
    w.show();
    ASSERT_TRUE(testenv::waitUntil([&] { return w.paints > 0; }));
    struct Case {
        const char* name;
        TRect rect;
        bool visible;
    };
    const Case cases[] = {
        { "inside", { 20, 20, 30, 30 }, true },
        { "overlapping its corner", { 45, 5, 60, 15 }, true },
        { "right of it", { 150, 20, 190, 80 }, false },
        { "below it", { 10, 60, 40, 90 }, false },
        { "empty", { 20, 20, 20, 30 }, false },
    };
    std::vector<bool> seen;
    w.ask = [&](HDC dc) {
        seen.clear();
        for (const Case& c : cases)
            seen.push_back(RectVisible(dc, c.rect));
    };
    w.repaint(QRect(10, 10, 40, 40));
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], cases[i].visible) << cases[i].name;

    // A whole repaint shows everything; the context's own clipping and origin still count.
    w.ask = [&](HDC dc) {
        seen.clear();
        seen.push_back(RectVisible(dc, { 150, 20, 190, 80 }));
        IntersectClipRect(dc, 0, 0, 100, 100);
        seen.push_back(RectVisible(dc, { 150, 20, 190, 80 }));
        SetWindowOrgEx(dc, 100, 0, nullptr);
        seen.push_back(RectVisible(dc, { 150, 20, 190, 80 }));
        SetWindowOrgEx(dc, 0, 0, nullptr);
    };
    w.repaint();
    EXPECT_EQ(seen, (std::vector<bool> { true, false, true }));
}

TEST(RectVisible, AMemoryContextAnswersFromItsClipping)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(RectVisible(dc, { 500, 500, 510, 510 }));
    ExcludeClipRect(dc, 0, 0, 1000, 1000);
    EXPECT_FALSE(RectVisible(dc, { 500, 500, 510, 510 }));
    DeleteDC(dc);
    EXPECT_FALSE(RectVisible(dc, { 0, 0, 10, 10 })); // a deleted context shows nothing
}

} // namespace
