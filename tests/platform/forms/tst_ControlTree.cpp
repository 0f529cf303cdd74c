/*
 * Checks how controls form a tree and what they tell each other: joining and leaving a parent,
 * showing and hiding, size constraints, aligning, painting over the ground and clicking. Small
 * control classes record what they are told in logs or lists, and the tests compare those records
 * whole, so order counts as much as content. Where the tree matters to Qt as well, the widgets
 * behind the controls are checked too. A log is declared before its form, because destroying the
 * form can still write to it.
 */
#include "platform/classes/SysUtils.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include "TestEnv.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

using Log = std::vector<std::string>;

// A container that writes down the notices it hears, with what it sees of the child meanwhile.
class Recorder : public TCustomControl {
public:
    Recorder(TComponent* owner, Log& log, std::string name)
        : TCustomControl(owner)
        , log_(log)
        , name_(std::move(name))
    {
        SetBounds(0, 0, 200, 100);
    }
    void WndProc(TMessage& m) override
    {
        // WParam is the child; a nonzero LParam means that it joins, zero that it leaves.
        if (m.Msg == CM_CONTROLCHANGE) {
            auto* child = reinterpret_cast<TControl*>(m.WParam);
            // The child's class must still answer while it leaves, even when it is being freed.
            const auto* named = dynamic_cast<Recorder*>(child);
            // Together with the Parent check below, this shows whether the notice comes while the
            // child is still, or already, in the list.
            const bool listed = std::find(Children().begin(), Children().end(), child) != Children().end();
            log_.push_back(name_ + (m.LParam ? " join " : " leave ") + (named ? named->name_ : "?")
                + (listed ? " listed" : " unlisted") + (child->Parent() == this ? " mine" : " other"));
        } else if (m.Msg == CM_SHOWINGCHANGED) {
            // Asks for the state during the notice, so the control must have updated it before
            // sending.
            log_.push_back(name_ + (Showing() ? " showing" : " hidden"));
        }
        TCustomControl::WndProc(m);
    }
    std::vector<TControl*> Children() const
    {
        std::vector<TControl*> out;
        for (int i = 0; i < ControlCount(); ++i)
            out.push_back(Controls(i));
        return out;
    }

private:
    Log& log_;
    std::string name_;
};

// Refuses containers of its own kind as parents, as the toolbars and panels of the ribbon do.
class Picky : public Recorder {
public:
    using Recorder::Recorder;
    // Refuses before calling the base class, so that nothing has moved when the exception leaves.
    void SetParent(TControl* AParent) override
    {
        if (dynamic_cast<Picky*>(AParent))
            throw Exception("Invalid Parent");
        Recorder::SetParent(AParent);
    }
};

} // namespace

TEST(ControlTree, ParentsHearChildrenJoinAfterAndLeaveBeforeTheChange)
{
    Log log;
    TForm form(nullptr);
    auto* p = new Recorder(&form, log, "P");
    auto* q = new Recorder(&form, log, "Q");
    p->SetParent(&form);
    q->SetParent(&form);
    auto* a = new Recorder(&form, log, "A");
    a->SetParent(p);
    // A direct move gives two notices: the old parent hears the child leave, then the new one
    // hears it join. Setting null gives only the first.
    a->SetParent(q);
    a->SetParent(nullptr);
    a->SetParent(p);
    // The log must still name A: once its destructor had run down to the base class, the cast in
    // WndProc would find no Recorder and write a question mark.
    Free(a); // leaves while still whole
    EXPECT_EQ(log,
        (Log { "P join A listed mine", "P leave A listed mine", "Q join A listed mine",
            "Q leave A listed mine", "P join A listed mine", "P leave A listed mine" }));
    EXPECT_EQ(p->ControlCount(), 0);
    EXPECT_EQ(q->ControlCount(), 0);
}

TEST(ControlTree, AChildFreedWithItsFormIsLetGoQuietlyByAParentGoingToo)
{
    Log log;
    {
        TForm form(nullptr);
        auto* p = new Recorder(&form, log, "P");
        p->SetParent(&form);
        auto* a = new Recorder(&form, log, "A");
        a->SetParent(p);
        // Drops the join notice, so only what the form's destruction causes is compared.
        log.clear();
    }
    // A goes first (last created), while P is whole: P hears it; P then goes without notices.
    EXPECT_EQ(log, (Log { "P leave A listed mine" }));
}

TEST(ControlTree, ARefusingSetParentChangesNothing)
{
    Log log;
    TForm form(nullptr);
    auto* home = new Recorder(&form, log, "H");
    home->SetParent(&form);
    auto* other = new Picky(&form, log, "O");
    other->SetParent(&form);
    // Of the refusing kind itself, so it accepts the plain Recorder as its parent but not the
    // other Picky.
    auto* child = new Picky(&form, log, "C");
    child->SetParent(home);
    child->SetBounds(5, 6, 30, 20);
    log.clear();

    EXPECT_THROW(child->SetParent(other), Exception);
    EXPECT_EQ(child->Parent(), home);
    EXPECT_EQ(home->ControlCount(), 1);
    EXPECT_EQ(other->ControlCount(), 0);
    // Qt's widget tree has to agree with the control tree, also after a refused move.
    EXPECT_EQ(child->Widget()->parentWidget(), home->Widget());
    EXPECT_EQ(child->Left(), 5);
    EXPECT_TRUE(log.empty());
}

TEST(ControlTree, PlaceMakesAChildTheOwnerFreesInsideTheParentAtItsBounds)
{
    Log log;
    TForm form(nullptr);
    auto* home = new Recorder(&form, log, "H");
    home->SetParent(&form);
    // Counted after the container was made, so the one extra component can only be the edit.
    const int owned = form.ComponentCount();

    auto* edit = Place<TEdit>(&form, home, 5, 6, 30, 20);
    EXPECT_EQ(edit->Owner(), &form);
    EXPECT_EQ(form.ComponentCount(), owned + 1);
    EXPECT_EQ(edit->Parent(), home);
    EXPECT_EQ(home->Children(), (std::vector<TControl*> { edit }));
    EXPECT_EQ(edit->Widget()->parentWidget(), home->Widget());
    EXPECT_EQ((std::vector<int> { edit->Left(), edit->Top(), edit->Width(), edit->Height() }),
        (std::vector<int> { 5, 6, 30, 20 }));
}

TEST(ControlTree, ShowingNoticesFollowTheWidgetsShowAndHide)
{
    Log log;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new Recorder(&form, log, "panel");
    panel->SetParent(&form);
    auto* inner = new Recorder(&form, log, "inner");
    inner->SetParent(panel);
    auto* hidden = new Recorder(&form, log, "hidden");
    // Made invisible before it gets its parent, so showing the form must not bring a notice from
    // it.
    hidden->SetVisible(false);
    hidden->SetParent(panel);
    log.clear();

    // In the order the widgets show and hide.
    form.Show();
    // On showing, the child reports before its container.
    EXPECT_EQ(log, (Log { "inner showing", "panel showing" }));
    log.clear();
    panel->Hide();
    // A panel hidden by itself reports before its child. When the form hides, further below, the
    // children report first and the panel last.
    EXPECT_EQ(log, (Log { "panel hidden", "inner hidden" }));
    log.clear();
    // Only its own wish to be visible changes here; the notice comes when the panel shows again.
    hidden->Show(); // its parent is hidden: it does not show yet
    EXPECT_TRUE(log.empty());
    panel->Show();
    EXPECT_EQ(log, (Log { "inner showing", "hidden showing", "panel showing" }));
    log.clear();
    form.Hide();
    EXPECT_EQ(log, (Log { "inner hidden", "hidden hidden", "panel hidden" }));
}

TEST(ControlTree, ConstraintsBoundWhatSetBoundsPlaces)
{
    struct Row {
        const char* name;
        // Zero means no limit in that direction.
        int minW, minH, maxW, maxH;
        int w, h;
        int expectW, expectH;
    } rows[] = {
        { "none", 0, 0, 0, 0, 7, 900, 7, 900 },
        { "below the minimum", 50, 40, 0, 0, 10, 10, 50, 40 },
        { "above the maximum", 0, 0, 120, 80, 300, 300, 120, 80 },
        { "inside", 50, 40, 120, 80, 100, 60, 100, 60 },
        { "width only", 0, 0, 120, 0, 300, 300, 120, 300 },
        { "maximum below minimum", 90, 0, 60, 0, 10, 10, 90, 10 },
    };
    // When the limits contradict each other the minimum wins: with a minimum width of 90 and a
    // maximum of 60, a width of 10 becomes 90.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TForm form(nullptr);
        TLabel label(&form);
        label.SetParent(&form);
        auto& c = label.Constraints();
        c.SetMinWidth(r.minW);
        c.SetMinHeight(r.minH);
        c.SetMaxWidth(r.maxW);
        c.SetMaxHeight(r.maxH);
        EXPECT_EQ(c.MinWidth(), r.minW);
        EXPECT_EQ(c.MaxHeight(), r.maxH);
        // Placed after all four limits are set, so the result does not depend on the order of the
        // setters.
        label.SetBounds(3, 4, r.w, r.h);
        EXPECT_EQ(label.Width(), r.expectW);
        EXPECT_EQ(label.Height(), r.expectH);
        EXPECT_EQ(label.Left(), 3);
        // Qt's own limits follow, so that a user's resize keeps to them too.
        EXPECT_EQ(label.Widget()->minimumWidth(), r.minW);
        // No maximum becomes Qt's own largest size, and a maximum below the minimum is raised to
        // it.
        EXPECT_EQ(label.Widget()->maximumHeight(), r.maxH > 0 ? std::max(r.maxH, r.minH) : QWIDGETSIZE_MAX);
    }
}

TEST(ControlTree, AConstraintSetLaterResizesTheControlAtOnce)
{
    TForm form(nullptr);
    TLabel label(&form);
    label.SetParent(&form);
    label.SetBounds(0, 0, 200, 30);
    // No SetBounds follows: the setter itself cuts the width from 200 to 150, and the next one
    // lifts the height from 30 to 40.
    label.Constraints().SetMaxWidth(150);
    EXPECT_EQ(label.Width(), 150);
    label.Constraints().SetMinHeight(40);
    EXPECT_EQ(label.Height(), 40);
}

namespace {

// Keeps a margin for itself and lays its children out in a row, ignoring their Align.
class RowBox : public TCustomControl {
public:
    explicit RowBox(TComponent* owner)
        : TCustomControl(owner)
    {
    }
    // Both lists get one entry for each aligning pass: the area offered, and the child that asked
    // for it.
    std::vector<TRect> areas;
    std::vector<TControl*> askers;
    // Shrinks the area before AlignControls receives it: 300 by 60 becomes 10,5 to 290,55.
    void AdjustClientRect(TRect& r) override
    {
        r.Left += 10;
        r.Top += 5;
        r.Right -= 10;
        r.Bottom -= 5;
    }
    // AControl is the child whose change caused the pass, or null when the container itself was
    // resized. The base class is not called, so Align has no effect on the places.
    void AlignControls(TControl* AControl, TRect& r) override
    {
        areas.push_back(r);
        askers.push_back(AControl);
        int x = r.Left;
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            // A hidden child takes no room, so those after it move left.
            if (!c->Visible())
                continue;
            c->SetBounds(x, r.Top, c->Width(), r.Height());
            x += c->Width();
        }
    }
};

} // namespace

TEST(ControlTree, AnAlignControlsOverridePlacesTheChildrenInTheAdjustedArea)
{
    TForm form(nullptr);
    RowBox box(&form);
    box.SetParent(&form);
    box.SetBounds(0, 0, 300, 60);
    TLabel a(&form), b(&form);
    a.SetParent(&box);
    a.SetBounds(0, 0, 40, 10);
    b.SetParent(&box);
    b.SetBounds(0, 0, 70, 10);
    EXPECT_EQ(box.areas.back(), Rect(10, 5, 290, 55));
    EXPECT_EQ(a.Left(), 10);
    EXPECT_EQ(a.Height(), 50);
    // The first label starts at the margin of 10 and is 40 wide, so the second starts at 50.
    EXPECT_EQ(b.Left(), 50);

    box.askers.clear();
    a.SetVisible(false); // a child's visibility asks its parent to place them again
    ASSERT_FALSE(box.askers.empty());
    EXPECT_EQ(box.askers.front(), &a);
    EXPECT_EQ(b.Left(), 10);

    box.askers.clear();
    // The layout ignores Align, but setting it must still ask the parent for a new pass.
    b.SetAlign(TAlign::alLeft);
    ASSERT_FALSE(box.askers.empty());
    EXPECT_EQ(box.askers.front(), &b);

    box.askers.clear();
    box.SetBounds(0, 0, 400, 80); // its own resize: a plain realign
    ASSERT_FALSE(box.askers.empty());
    // The last pass is the one compared, as the resize may cause more than one.
    EXPECT_EQ(box.askers.back(), nullptr);
    EXPECT_EQ(box.areas.back(), Rect(10, 5, 390, 75));
    EXPECT_EQ(b.Height(), 70);
}

namespace {

class Ground : public TCustomControl {
public:
    explicit Ground(TComponent* owner)
        : TCustomControl(owner)
    {
    }
    // Covers only the 10 by 10 corner, so the rest shows whatever the control style puts behind
    // it.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clLime);
        Canvas()->FillRect(Rect(0, 0, 10, 10));
    }
};

} // namespace

TEST(ControlTree, ControlStyleDecidesWhatShowsWherePaintLeavesTheGround)
{
    struct Row {
        const char* name;
        TControlStyle add, remove;
        // An invalid colour marks the row in which the ground is not checked.
        QColor ground; // where Paint draws nothing
        bool opaqueAttribute;
    } rows[] = {
        { "parent background", 0, 0, QColor(255, 0, 0), false },
        { "own colour", 0, csParentBackground, QColor(0, 0, 255), false },
        { "opaque", csOpaque, csParentBackground, QColor(), true },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TForm form(nullptr);
        form.SetBounds(0, 0, 100, 80);
        // Red form and blue control: the colour of the ground tells whose background was used.
        form.SetColor(clRed);
        Ground g(&form);
        g.SetParent(&form);
        g.SetBounds(20, 20, 40, 30);
        g.SetColor(clBlue);
        g.SetControlStyle((g.ControlStyle() | r.add) & ~r.remove);
        EXPECT_EQ(g.Widget()->testAttribute(Qt::WA_OpaquePaintEvent), r.opaqueAttribute);
        const QImage image = form.Widget()->grab().toImage();
        // The control starts at 20,20, so this pixel is its own 5,5 and lies in the painted
        // corner. The pixel at 50,40 below is its own 30,20, outside that corner.
        EXPECT_EQ(image.pixelColor(25, 25), QColor(0, 255, 0)); // painted
        // An opaque control promises to paint everything itself, so its unpainted pixels have no
        // defined colour; the test only checks that Qt does not fill them.
        if (r.ground.isValid())
            EXPECT_EQ(image.pixelColor(50, 40), r.ground);
        else
            EXPECT_FALSE(g.Widget()->autoFillBackground());
    }
}

TEST(ControlTree, WithoutClickEventsAPressAndReleaseClickNothing)
{
    TForm form(nullptr);
    Ground g(&form);
    g.SetParent(&form);
    g.SetBounds(0, 0, 40, 30);
    int clicks = 0;
    g.OnClick = [&](TObject*) { ++clicks; };
    for (const bool withClicks : { true, false }) {
        // The same control has the flag set and then cleared, so nothing but the flag can explain
        // the difference.
        g.SetControlStyle(
            withClicks ? g.ControlStyle() | csClickEvents : g.ControlStyle() & ~TControlStyle(csClickEvents));
        clicks = 0;
        // The messages go straight to the control, so the form need not be shown. Both points lie
        // inside it, as a click needs.
        g.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        g.Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));
        EXPECT_EQ(clicks, withClicks ? 1 : 0);
    }
}
