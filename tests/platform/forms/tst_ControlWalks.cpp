// The typed walks over the control tree, on a small tree of the test's own.
#include "platform/forms/ControlWalks.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

// Not a control type: only some of the controls also derive from it, so a walk for it has to match
// on the object's dynamic type.
class Named {
public:
    virtual ~Named() = default;
    virtual std::string Label() const = 0;
};

class Box : public TCustomControl, public Named {
public:
    Box(TComponent* Owner, TControl* Parent, std::string Label)
        : TCustomControl(Owner)
        , label_(std::move(Label))
    {
        SetParent(Parent);
    }
    std::string Label() const override { return label_; }

private:
    std::string label_;
};

class Panel : public TCustomControl {
public:
    Panel(TComponent* Owner, TControl* Parent)
        : TCustomControl(Owner)
    {
        SetParent(Parent);
    }
};

// form > outer (Box) > panel (Panel) > inner (Box) > leaf (Panel); the form also holds a Panel
// before and a Box after the outer box.
struct Tree {
    TForm form { nullptr };
    // Members are built in declaration order, so a parent must be declared above the controls that
    // name it. The order first, outer, last is also the order the walks meet the form's children
    // in. The form is passed as owner, and nothing here deletes the pointers.
    Panel* first = new Panel(&form, &form);
    Box* outer = new Box(&form, &form, "outer");
    Box* last = new Box(&form, &form, "last");
    Panel* panel = new Panel(&form, outer);
    Box* inner = new Box(&form, panel, "inner");
    Panel* leaf = new Panel(&form, inner);
};

TEST(ControlWalks, FindAncestorIsTheNearestOfTheTypeAboveNotTheControlItself)
{
    Tree t;
    EXPECT_EQ(FindAncestor<Box>(t.leaf), t.inner);
    EXPECT_EQ(FindAncestor<Box>(t.inner), t.outer);
    EXPECT_EQ(FindAncestor<Panel>(t.inner), t.panel);
    EXPECT_EQ(FindAncestor<TForm>(t.leaf), &t.form);
    EXPECT_EQ(FindAncestor<Box>(t.outer), nullptr);
    // The search starts at the parent, so the form does not find itself. It has no parent, and a
    // null start also gives null.
    EXPECT_EQ(FindAncestor<TForm>(&t.form), nullptr);
    EXPECT_EQ(FindAncestor<TForm>(nullptr), nullptr);
    Named* named = FindAncestor<Named>(t.leaf);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Label(), "inner");
}

TEST(ControlWalks, FindChildIsTheFirstDirectChildOfTheType)
{
    Tree t;
    EXPECT_EQ(FindChild<Box>(t.form), t.outer);
    EXPECT_EQ(FindChild<Panel>(t.form), t.first);
    // The only direct child of outer is panel; the Box named inner sits one level deeper.
    EXPECT_EQ(FindChild<Box>(*t.outer), nullptr) << "only direct children count";
    EXPECT_EQ(FindChild<Box>(*t.leaf), nullptr);
}

TEST(ControlWalks, ForEachChildVisitsTheDirectChildrenOfTheTypeInOrder)
{
    Tree t;
    std::vector<std::string> labels;
    ForEachChild<Named>(t.form, [&](Named& n) { labels.push_back(n.Label()); });
    EXPECT_EQ(labels, (std::vector<std::string> { "outer", "last" }));
    int panels = 0;
    ForEachChild<Panel>(t.form, [&](Panel&) { ++panels; });
    EXPECT_EQ(panels, 1);
    ForEachChild<Panel>(*t.leaf, [&](Panel&) { ++panels; });
    EXPECT_EQ(panels, 1);
}

TEST(ControlWalks, AChildAddedOnTheWayIsVisitedToo)
{
    Tree t;
    std::vector<std::string> labels;
    // The callback adds to the list being walked, so the walk must not rely on a count or iterator
    // taken at the start. The new box is labelled "added", which does not match "last", so it adds
    // no further one and the walk ends.
    ForEachChild<Box>(t.form, [&](Box& b) {
        labels.push_back(b.Label());
        if (b.Label() == "last")
            new Box(&t.form, &t.form, "added");
    });
    EXPECT_EQ(labels, (std::vector<std::string> { "outer", "last", "added" }));
}

} // namespace
