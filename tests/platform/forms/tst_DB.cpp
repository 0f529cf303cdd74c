// Data sets, data sources and data links: the cursor flags of each move, the edit and insert
// states with post, cancel and a refused post, read-only and closed sets, and the three notices a
// link hears (and that it hears them only on a change).

#include "platform/forms/DB.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A link that writes down what it hears, with the set's state at that moment.
struct Recorder : TDataLink {
    // The entries for activity and editing ask the link for its state inside the notice. They
    // thereby also check that the set has already changed when the link is told.
    std::vector<std::string> heard;

protected:
    void ActiveChanged() override { heard.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { heard.push_back("changed"); }
    void EditingChanged() override { heard.push_back(Editing() ? "editing" : "browsing"); }
};

// The chain runs from link to source to set, and the set is still closed when a test gets it.
// Members are destroyed in reverse order, so the link goes before the source and the source before
// the set.
struct Fixture {
    explicit Fixture(std::vector<std::string> rows = { "a", "b", "c" })
        : set(nullptr, std::move(rows))
    {
        source.SetDataSet(&set);
        link.SetDataSource(&source);
    }
    // Returns the notices since the last call and empties the list, so each expectation covers one
    // step.
    std::vector<std::string> Take() { return std::exchange(link.heard, {}); }
    TMemDataSet set;
    TDataSource source { nullptr };
    Recorder link;
};

using Heard = std::vector<std::string>;

} // namespace

// Stepping onto the last row does not set Eof; it takes Last or a Next that finds no further row.
// Bof works the same way at the other end: after Next and Prior the cursor is on row 0, and the
// second Prior sets the flag. An empty set has both flags and RecNo -1. Deleting the last of two
// rows moves the cursor to row 0 with both flags off.
TEST(DataSet, MovesSetTheCursorFlags)
{
    struct Row {
        const char* name;
        std::vector<std::string> rows;
        std::function<void(TDataSet&)> act;
        int recNo;
        bool bof, eof;
    };
    const std::vector<Row> rows = {
        { "open", { "a", "b", "c" }, [](TDataSet&) {}, 0, true, false },
        { "next", { "a", "b", "c" }, [](TDataSet& s) { s.Next(); }, 1, false, false },
        { "next to the last", { "a", "b", "c" }, [](TDataSet& s) { s.Next(), s.Next(); }, 2, false, false },
        { "next past the last", { "a", "b", "c" }, [](TDataSet& s) { s.Next(), s.Next(), s.Next(); }, 2,
            false, true },
        { "last", { "a", "b", "c" }, [](TDataSet& s) { s.Last(); }, 2, false, true },
        { "last then prior", { "a", "b", "c" }, [](TDataSet& s) { s.Last(), s.Prior(); }, 1, false, false },
        { "prior at the first", { "a", "b", "c" }, [](TDataSet& s) { s.Next(), s.Prior(), s.Prior(); }, 0,
            true, false },
        { "first after last", { "a", "b", "c" }, [](TDataSet& s) { s.Last(), s.First(); }, 0, true, false },
        { "one row: last", { "a" }, [](TDataSet& s) { s.Last(); }, 0, false, true },
        { "empty", {}, [](TDataSet&) {}, -1, true, true },
        { "empty: moves", {}, [](TDataSet& s) { s.Next(), s.Last(), s.Prior(); }, -1, true, true },
        { "delete the last row", { "a", "b" }, [](TDataSet& s) { s.Last(), s.Delete(); }, 0, false, false },
        { "delete the only row", { "a" }, [](TDataSet& s) { s.Delete(); }, -1, true, true },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TMemDataSet set(nullptr, r.rows);
        set.Open();
        r.act(set);
        EXPECT_EQ(set.RecNo(), r.recNo);
        EXPECT_EQ(set.Bof(), r.bof);
        EXPECT_EQ(set.Eof(), r.eof);
        EXPECT_EQ(set.State(), TDataSetState::dsBrowse);
    }
}

TEST(DataSet, EditInsertAppendPostAndCancel)
{
    TMemDataSet set(nullptr, { "a", "b" });
    set.Open();
    set.Next();
    set.Edit();
    EXPECT_EQ(set.State(), TDataSetState::dsEdit);
    set.SetValue("B");
    // Cancel drops the value held for the edit; the rows themselves are written by Post, as the
    // second round shows.
    set.Cancel();
    EXPECT_EQ(set.Rows(), (std::vector<std::string> { "a", "b" }));
    set.Edit();
    set.SetValue("B");
    set.Post();
    EXPECT_EQ(set.Rows(), (std::vector<std::string> { "a", "B" }));

    // The cursor is on "B" at index 1. The new row takes that index and pushes "B" to 2, which is
    // why RecNo still reads 1.
    set.Insert(); // before the current row
    EXPECT_EQ(set.State(), TDataSetState::dsInsert);
    EXPECT_EQ(set.RecNo(), 1);
    set.SetValue("new");
    set.Post();
    EXPECT_EQ(set.Rows(), (std::vector<std::string> { "a", "new", "B" }));
    set.Append();
    set.SetValue("end");
    set.Next(); // a move posts first
    EXPECT_EQ(set.Rows(), (std::vector<std::string> { "a", "new", "B", "end" }));
    set.Append();
    set.Cancel();
    EXPECT_EQ(set.RecordCount(), 4);
    set.Insert();
    set.Delete(); // deleting an inserted row cancels it
    EXPECT_EQ(set.RecordCount(), 4);
    EXPECT_EQ(set.State(), TDataSetState::dsBrowse);
    // A value can be set just while editing or inserting; the Delete above has put the set back to
    // browsing.
    EXPECT_THROW(set.SetValue("x"), EDatabaseError);

    TMemDataSet empty(nullptr);
    empty.Open();
    empty.Edit(); // editing nothing inserts
    EXPECT_EQ(empty.State(), TDataSetState::dsInsert);
}

TEST(DataSet, RefusedPostKeepsTheEditAndClosedOrReadOnlySetsRaise)
{
    TMemDataSet set(nullptr, { "a" });
    // Runs before the row is written, so a throw leaves the stored row as it was and the set still
    // in edit. The user can then correct the value and post again.
    set.BeforePost = [](TMemDataSet& s) {
        if (s.Value().empty())
            throw EDatabaseError("A value is required");
    };
    set.Open();
    set.Edit();
    set.SetValue("");
    EXPECT_THROW(set.Post(), EDatabaseError);
    EXPECT_EQ(set.State(), TDataSetState::dsEdit);
    // The move posts first, the post is refused, and the exception passes through the move.
    EXPECT_THROW(set.Next(), EDatabaseError) << "a move must post first";
    EXPECT_EQ(set.Rows()[0], "a");
    set.SetValue("z");
    set.Post();
    EXPECT_EQ(set.Rows()[0], "z");

    set.ReadOnly = true;
    EXPECT_FALSE(set.CanModify());
    // Pointers to members let one loop check all four changing operations. The row count
    // afterwards shows that none did its work before raising.
    for (auto op : { &TDataSet::Edit, &TDataSet::Insert, &TDataSet::Append, &TDataSet::Delete })
        EXPECT_THROW((set.*op)(), EDatabaseError);
    EXPECT_EQ(set.Rows().size(), 1u);
    set.Close();
    for (auto op : { &TDataSet::First, &TDataSet::Prior, &TDataSet::Next, &TDataSet::Last, &TDataSet::Edit,
             &TDataSet::Post, &TDataSet::Cancel, &TDataSet::Refresh, &TDataSet::Delete })
        EXPECT_THROW((set.*op)(), EDatabaseError);
    TMemDataSet empty(nullptr);
    empty.Open();
    // Unlike Edit, which turns into an insert on an empty set, Delete has no row to act on and
    // raises.
    EXPECT_THROW(empty.Delete(), EDatabaseError);
}

TEST(DataLink, HearsActiveEditingAndChangesOnlyWhenTheyHappen)
{
    Fixture f;
    EXPECT_TRUE(f.Take().empty()) << "linking a closed set tells nothing";
    EXPECT_FALSE(f.link.Active());
    f.set.Open();
    EXPECT_EQ(f.Take(), (Heard { "active" }));
    f.set.Next();
    EXPECT_EQ(f.Take(), (Heard { "changed" }));
    f.set.Edit();
    EXPECT_EQ(f.Take(), (Heard { "editing" }));
    f.set.Post();
    // The end of the edit is told before the change of data, so a link that reloads on "changed"
    // is already out of the editing state.
    EXPECT_EQ(f.Take(), (Heard { "browsing", "changed" }));
    f.set.Insert();
    EXPECT_EQ(f.Take(), (Heard { "editing", "changed" }));
    f.set.Close(); // drops the insert
    // Closing in the middle of an insert gives a single notice: no "browsing" and no "changed"
    // come before it. The unposted row is gone, leaving the three original ones.
    EXPECT_EQ(f.Take(), (Heard { "inactive" }));
    EXPECT_EQ(f.set.RecordCount(), 3);
    EXPECT_FALSE(f.link.Editing());
    f.set.Open();
    // Discards the "active" from reopening, so that the refresh is checked alone.
    f.Take();
    f.set.Refresh();
    EXPECT_EQ(f.Take(), (Heard { "changed" }));
    EXPECT_EQ(f.set.RefreshCount, 1);

    // Taking an open set from the source, or the source from the link, sounds to the link just
    // like closing. Putting the open set back tells "active" without another Open.
    f.source.SetDataSet(nullptr);
    EXPECT_EQ(f.Take(), (Heard { "inactive" }));
    f.source.SetDataSet(&f.set);
    EXPECT_EQ(f.Take(), (Heard { "active" }));
    f.link.SetDataSource(nullptr);
    EXPECT_EQ(f.Take(), (Heard { "inactive" }));
}

TEST(DataLink, AFreedSetOrSourceLeavesTheLinkInactive)
{
    Recorder link;
    auto* source = new TDataSource(nullptr);
    link.SetDataSource(source);
    {
        // The inner scope destroys the set while it is open and in edit. The source must drop its
        // pointer to it, and the link hears one "inactive" with no word of the edit ending.
        TMemDataSet set(nullptr, { "a" });
        source->SetDataSet(&set);
        set.Open();
        set.Edit();
        link.heard.clear();
    }
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_EQ(link.heard, (Heard { "inactive" }));
    EXPECT_FALSE(link.Editing());
    TMemDataSet set(nullptr, { "a" });
    set.Open();
    source->SetDataSet(&set);
    link.heard.clear();
    // The source goes while its set is still open, so both sides have to be released: the link
    // forgets the source, and the set must no longer notify it on the move below.
    Free(source);
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_EQ(link.heard, (Heard { "inactive" }));
    set.Next(); // no source left to tell
}
