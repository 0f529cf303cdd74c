// The styler link the dock panel, the toolbar and the pager share, driven through a small styled
// component that uses it the way they do.
#include "ui/ribbon/unit/StylerLink.h"

#include "ui/menus_styles/ToolBarStyler.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

using Styler = TCustomZuzAdirAdoStyler;

// Counts matches over the whole list instead of stopping at the first, so a double registration
// shows as 2 and a lost one as 0.
int Registrations(const Styler& S, const IToolBarStyled* Control)
{
    int n = 0;
    for (int i = 0; i < S.ControlCount(); ++i)
        n += S.ControlAtIndex(i) == Control ? 1 : 0;
    return n;
}

// A toolbar kind: its styler does not detach it on the way out, so it learns of a freed styler
// through the free notification the link asks for.
class StyledProbe : public TComponent, public IStyledToolBar {
public:
    explicit StyledProbe(TComponent* AOwner = nullptr)
        : TComponent(AOwner)
    {
        // The three pointers below already hold their null initial values here, as member
        // initialisers run before the constructor's body.
        Link().OpenInternal();
    }
    ~StyledProbe() override
    {
        MarkDestroying();
        // Leave has to come before Close: Close sets the fields to null, and with them goes the
        // knowledge of which styler to leave.
        Link().Leave();
        Link().Close();
    }

    TComponent* StyledComponent() override { return this; }
    void StylerChanged(int Code) override { codes.push_back(Code); }
    TCustomZuzAdirAdoStyler* ToolBarStyler() const override { return assigned; }
    void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) override
    {
        // Holds is false for null, so a null value passes this guard and reaches Relink even when
        // nothing is assigned.
        if (Link().Holds(Value))
            return;
        ++relinks;
        Link().Relink(Value);
    }
    bool Compact() const override { return false; }
    IStyledToolBar* CompactWindowToolBar() override { return nullptr; }

    // The link is built afresh on each call around the probe's own fields, so the state lives in
    // the probe and one temporary link sees what an earlier one wrote.
    TStylerLink Link() { return { *this, assigned, current, internal }; }

    Styler* assigned = nullptr;
    Styler* current = nullptr;
    Styler* internal = nullptr;
    std::vector<int> codes;
    int relinks = 0;
    int forgotten = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation != TOperation::opRemove)
            return;
        // Once the assigned styler is going away, the null assignment puts the probe back on its
        // internal styler. It goes through the setter, so it also counts in relinks.
        if (Link().Forget(AComponent)) {
            ++forgotten;
            SetToolBarStyler(nullptr);
        }
    }
};

TEST(StylerLink, OpensOnAnInternalStylerItOwnsAndIsRegisteredWith)
{
    StyledProbe probe;
    ASSERT_NE(probe.internal, nullptr);
    EXPECT_EQ(probe.internal->Owner(), &probe);
    EXPECT_EQ(probe.internal->Name(), "InternalStyler");
    EXPECT_EQ(probe.current, probe.internal);
    EXPECT_EQ(probe.assigned, nullptr);
    EXPECT_EQ(Registrations(*probe.internal, &probe), 1);
    probe.internal->UpdateStyle();
    // Exactly one code shows two things: one registration gives one call, and opening the link
    // sent none.
    EXPECT_EQ(probe.codes, (std::vector<int> { 2 }));
}

TEST(StylerLink, RelinkingMovesTheRegistrationAndNullFallsBackToTheInternalStyler)
{
    StyledProbe probe;
    Styler first(nullptr);
    Styler second(nullptr);
    probe.SetToolBarStyler(&first);
    EXPECT_EQ(probe.current, &first);
    EXPECT_EQ(Registrations(first, &probe), 1);

    probe.SetToolBarStyler(&second);
    EXPECT_EQ(probe.assigned, &second);
    EXPECT_EQ(probe.current, &second);
    EXPECT_EQ(Registrations(first, &probe), 0);
    EXPECT_EQ(Registrations(second, &probe), 1);
    first.UpdateStyle();
    // An empty list also shows that the two relinks above reported no change by themselves.
    EXPECT_TRUE(probe.codes.empty()) << "the styler it left still reaches it";

    probe.SetToolBarStyler(nullptr);
    EXPECT_EQ(probe.assigned, nullptr);
    EXPECT_EQ(probe.current, probe.internal);
    EXPECT_EQ(Registrations(second, &probe), 0);
    EXPECT_EQ(Registrations(*probe.internal, &probe), 1);
}

TEST(StylerLink, TheAssignedStylerIsHeldButNullNeverIs)
{
    StyledProbe probe;
    Styler s(nullptr);
    EXPECT_FALSE(probe.Link().Holds(nullptr));
    EXPECT_FALSE(probe.Link().Holds(&s));
    probe.SetToolBarStyler(&s);
    EXPECT_TRUE(probe.Link().Holds(&s));
    probe.SetToolBarStyler(&s);
    EXPECT_EQ(probe.relinks, 1);
    EXPECT_EQ(Registrations(s, &probe), 1);
    // nullptr relinks every time: a toolbar resolves its parent's styler again that way.
    probe.SetToolBarStyler(nullptr);
    probe.SetToolBarStyler(nullptr);
    // One relink for &s, none for its repeat, then one for each null: 1 + 0 + 2 = 3.
    EXPECT_EQ(probe.relinks, 3);
}

TEST(StylerLink, AFreedAssignedStylerIsForgottenAndTheInternalOnePaints)
{
    StyledProbe probe;
    auto* s = new Styler(nullptr);
    probe.SetToolBarStyler(s);
    Free(s);
    EXPECT_EQ(probe.forgotten, 1);
    EXPECT_EQ(probe.assigned, nullptr);
    EXPECT_EQ(probe.current, probe.internal);
    EXPECT_EQ(Registrations(*probe.internal, &probe), 1);
}

TEST(StylerLink, AStylerItLeftIsNoLongerFollowed)
{
    StyledProbe probe;
    auto* left = new Styler(nullptr);
    // Declared after the probe, so it is destroyed first, while still assigned; the probe then
    // forgets it after the checks have run.
    Styler kept(nullptr);
    probe.SetToolBarStyler(left);
    probe.SetToolBarStyler(&kept);
    Free(left);
    EXPECT_EQ(probe.forgotten, 0);
    EXPECT_EQ(probe.current, &kept);
}

TEST(StylerLink, LeavingNeverUnregistersFromTheInternalStyler)
{
    StyledProbe probe;
    probe.SetToolBarStyler(probe.internal);
    EXPECT_EQ(probe.current, probe.internal);
    probe.SetToolBarStyler(nullptr);
    // At least one, not exactly one: the internal styler was also assigned explicitly, and the
    // test only asks that its registration survives.
    EXPECT_GE(Registrations(*probe.internal, &probe), 1);
    probe.internal->UpdateStyle();
    EXPECT_FALSE(probe.codes.empty());
}

TEST(StylerLink, ClosingFreesTheInternalStylerAndClearsTheFields)
{
    TComponent owner(nullptr);
    Styler s(nullptr);
    auto* probe = new StyledProbe(&owner);
    probe->SetToolBarStyler(&s);
    // Taken while the internal styler is still among the owned components, so Close must lower the
    // count by one.
    const int owned = probe->ComponentCount();
    probe->Link().Leave();
    EXPECT_EQ(Registrations(s, probe), 0);
    probe->Link().Close();
    EXPECT_EQ(probe->ComponentCount(), owned - 1);
    EXPECT_EQ(probe->assigned, nullptr);
    EXPECT_EQ(probe->current, nullptr);
    EXPECT_EQ(probe->internal, nullptr);
    // The destructor calls Leave and Close a second time, now on null fields, so both must accept
    // a link that is already closed.
    Free(probe);
    EXPECT_EQ(s.ControlCount(), 0);
}

} // namespace
