// The data-aware glow button: enabling of every type in every data-set state, the disabling
// conditions a type brings, one click in order (confirmation, before, operation, after),
// exceptions from the operation, glyphs that follow the enabled state, and buttons freed or
// throwing inside their own handlers.

#include "ui/controls/DBDizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/Application.h"

#include "ControlHost.h"
#include "GlowButtonFixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace plat;
using controlstest::Host;
using enum TDBGlowButtonType;
using enum TDBBDisableControl;

namespace {

// The order is shared: kTypeNames, the rows of the enabling table and the list of disabling
// conditions are reached with the same index. A type added here needs an entry at the same
// position in each of them. dbCustom is left out because it brings no conditions of its own and is
// covered separately.
constexpr TDBGlowButtonType kTypes[]
    = { dbFirst, dbPrior, dbNext, dbLast, dbInsert, dbAppend, dbDelete, dbEdit, dbPost, dbCancel, dbRefresh };
constexpr const char* kTypeNames[]
    = { "first", "prior", "next", "last", "insert", "append", "delete", "edit", "post", "cancel", "refresh" };

// Writes down each message dialog and answers it with the scripted result.
struct DialogScript {
    // The handler captures this, so the script must stay where it was built for as long as it is
    // installed. Scripts may be nested, since each restores the handler it found, but only if they
    // are destroyed in reverse order, as block scope does.
    explicit DialogScript(int answer)
    {
        previous = SetMessageDlgHandler(
            [this, answer](const std::string& msg, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons) {
                asked.push_back(msg);
                lastType = type;
                lastButtons = buttons;
                // The pointer is read when a dialog is asked, not when the handler is installed,
                // so a test may set log after construction or leave it null.
                if (log)
                    log->push_back("confirm");
                return answer;
            });
    }
    ~DialogScript() { SetMessageDlgHandler(previous); }
    TMessageDlgHandler previous;
    std::vector<std::string> asked;
    TMsgDlgType lastType = TMsgDlgType::mtCustom;
    std::vector<TMsgDlgBtn> lastButtons;
    std::vector<std::string>* log = nullptr;
};

// A link that logs every change the set reports, to place the operation among the events.
struct OpLog : TDataLink {
    // Must be set before a data source is attached: both overrides write through it without a null
    // check.
    std::vector<std::string>* log = nullptr;

protected:
    void DataSetChanged() override { log->push_back("op"); }
    void EditingChanged() override { log->push_back("op"); }
};

// set is declared before source, so the source is destroyed first, while the set it points to
// still exists. The three default rows give the record numbers 0 to 2; an empty list gives an open
// set without records.
struct Data {
    explicit Data(std::vector<std::string> rows = { "a", "b", "c" })
        : set(nullptr, std::move(rows))
    {
        source.SetDataSet(&set);
    }
    TMemDataSet set;
    TDataSource source { nullptr };
};

// The colour of a glyph pixel that is part of the symbol in every glyph's middle row.
QColor GlyphPixel(const TDBDizGlowButton& b, int x, int y)
{
    // Without an internal glyph the result is an invalid QColor, which equals no real colour, so a
    // comparison fails instead of reading through a null pointer.
    const QImage* img = b.InternalImages ? b.InternalImages->Picture(0) : nullptr;
    return img ? img->pixelColor(x, y) : QColor();
}

} // namespace

// Eleven buttons are linked to a closed set, and only then is the set brought into the state of
// the column. Enabling therefore has to follow the set's own events and cannot come from a check
// made once at linking.
TEST(DBDizGlowButton, EnablingOfEachTypeInEachState)
{
    // Columns: inactive, browse at the first, a middle and the last record, empty, read-only,
    // edit, insert.
    const char* states[] = { "inactive", "first", "middle", "last", "empty", "read-only", "edit", "insert" };
    // The row is the index in kTypes, the character the index in states. For "next", "01100100"
    // reads: off while inactive, on at the first and middle record, off at the last, off when
    // empty, on when read-only, off in edit and insert.
    const std::vector<std::string> expected = {
        "00110100", // first
        "00110100", // prior
        "01100100", // next
        "01100100", // last
        "01111000", // insert
        "01111000", // append
        "01110000", // delete
        "01110000", // edit
        "00000011", // post
        "00000011", // cancel
        "01111100", // refresh
    };
    Host host(900, 60);
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(states[s]);
        Data d(s == 4 ? std::vector<std::string> {} : std::vector<std::string> { "a", "b", "c" });
        std::vector<std::unique_ptr<TDBDizGlowButton, ComponentDeleter>> buttons;
        for (TDBGlowButtonType t : kTypes) {
            buttons.emplace_back(new TDBDizGlowButton(nullptr));
            buttons.back()->SetParent(&host.form);
            buttons.back()->SetDBButtonType(t);
            buttons.back()->SetDataSource(&d.source);
        }
        // Set before Open so that the set is already read-only when the buttons first see it
        // active.
        d.set.ReadOnly = s == 5;
        if (s != 0)
            d.set.Open();
        // The read-only, edit and insert columns also start from the middle record. The move
        // buttons would be offered there, so their zeros in the edit and insert columns come from
        // the state and not from the position.
        if (s == 2 || s >= 5)
            d.set.Next();
        if (s == 3)
            d.set.Last();
        if (s == 6)
            d.set.Edit();
        if (s == 7)
            d.set.Insert();
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->Enabled(), expected[i][static_cast<size_t>(s)] == '1') << kTypeNames[i];
    }
}

// The handler's answer replaces the verdict of the other conditions, but only while drEvent is
// among them. The count of calls shows when the button asks.
TEST(DBDizGlowButton, TheEventDecidesOnlyWithDrEventAndAutoDisableOffKeepsEnabled)
{
    Data d;
    d.set.Open();
    TDBDizGlowButton b(nullptr);
    b.SetDBButtonType(dbNext);
    b.SetDataSource(&d.source);
    int asked = 0;
    bool answer = true;
    b.OnGetEnabled = [&](TObject*, bool& enabled) {
        ++asked;
        enabled = answer;
    };
    d.set.Last();
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(asked, 0) << "not asked without drEvent";
    // With adds drEvent to the conditions of dbNext. Changing the conditions asks nothing by
    // itself; the next event of the set does. Refresh and First bring one question each, hence the
    // count of 2 below.
    b.SetDisableControl(b.DisableControl().With(drEvent));
    d.set.Refresh();
    EXPECT_TRUE(b.Enabled()) << "the event overrides the end of the set";
    answer = false;
    d.set.First();
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(asked, 2);
    // The handler's last answer left the button disabled, so the Refresh below has to switch it
    // back on for the check to pass.
    b.SetDisableControl({ drEvent });
    b.OnGetEnabled = nullptr;
    d.set.Refresh();
    EXPECT_TRUE(b.Enabled()) << "drEvent alone, no handler: enabled";

    // AutoDisable goes off before the link is made, because a post button on a browsing set would
    // otherwise be disabled at once. Both directions are tried: closing the set does not disable
    // the button, and Edit, which would normally enable post, does not enable it.
    TDBDizGlowButton off(nullptr);
    off.AutoDisable = false;
    off.SetDBButtonType(dbPost);
    off.SetDataSource(&d.source);
    EXPECT_TRUE(off.Enabled());
    d.set.Close();
    EXPECT_TRUE(off.Enabled());
    off.SetEnabled(false);
    d.set.Open();
    d.set.Edit();
    EXPECT_FALSE(off.Enabled());
    EXPECT_EQ(GlyphPixel(off, 4, 8), QColor(0, 0, 0)) << "the glyph is not reloaded";
}

// A type writes its whole set of conditions over the old one. Index 2, dbNext, gives drEOF,
// drEditing and drEmpty.
TEST(DBDizGlowButton, SetDBButtonTypeSetsTheDisablingConditions)
{
    const std::vector<TDBBDisableControls> expected = { { drBOF, drEditing, drEmpty },
        { drBOF, drEditing, drEmpty }, { drEOF, drEditing, drEmpty }, { drEOF, drEditing, drEmpty },
        { drReadonly, drEditing }, { drReadonly, drEditing }, { drReadonly, drEditing, drEmpty },
        { drReadonly, drEditing, drEmpty }, { drNotEditing }, { drNotEditing }, { drEditing } };
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        SCOPED_TRACE(kTypeNames[i]);
        TDBDizGlowButton b(nullptr);
        b.SetDBButtonType(kTypes[i]);
        EXPECT_EQ(b.DisableControl(), expected[i]);
        // A lone drEvent is a set that none of the types brings, so finding it again after the
        // switch to dbCustom shows that dbCustom wrote nothing.
        b.SetDisableControl({ drEvent });
        b.SetDBButtonType(dbCustom);
        EXPECT_EQ(b.DisableControl(), TDBBDisableControls { drEvent }) << "dbCustom keeps them";
    }
}

TEST(DBDizGlowButton, ValuesReadFromAFormFileAndLoaded)
{
    Data d;
    d.set.Open();
    d.set.Last();
    // As a form file reads them: type first, then the stored conditions, then Loaded.
    TDBDizGlowButton b(nullptr);
    b.BeginLoading();
    b.SetDBButtonType(dbNext);
    // The set stands on its last record, where the drEOF of dbNext would disable the button. With
    // drEditing alone it is enabled, so the check after EndLoading tells the stored conditions
    // from the type's.
    b.SetDisableControl({ drEditing });
    b.SetDataSource(&d.source);
    EXPECT_EQ(b.InternalImages, nullptr) << "no glyph while loading";
    b.EndLoading();
    EXPECT_EQ(b.DisableControl(), TDBBDisableControls { drEditing });
    EXPECT_TRUE(b.Enabled()) << "the stored conditions hold, not the type's";
    ASSERT_NE(b.InternalImages, nullptr);
    EXPECT_EQ(b.ImageIndex(), 0);

    // Loaded loads the glyph only for an image index of 0 or less (AutoDisable off: no later
    // enabling pass loads it either).
    for (const int index : { -1, 0, 3 }) {
        SCOPED_TRACE(index);
        TDBDizGlowButton own(nullptr);
        own.AutoDisable = false;
        own.BeginLoading();
        own.SetDBButtonType(dbPrior);
        own.SetImageIndex(index);
        own.EndLoading();
        EXPECT_EQ(own.InternalImages != nullptr, index <= 0);
        // An index of -1 is raised to 0 together with the loading of the glyph; an index of 3
        // stays and no glyph is loaded.
        EXPECT_EQ(own.ImageIndex(), index <= 0 ? 0 : 3);
    }

    // Declared before the button that uses it, so the list is destroyed after the button.
    TCustomImageList images(nullptr);

    TDBDizGlowButton listed(nullptr);
    listed.SetImages(&images);
    listed.SetImageIndex(5);
    listed.SetDBButtonType(dbEdit);
    // Neither choosing the type, linking the source nor the enabling pass after First may put an
    // internal glyph in place of the button's own list and index.
    listed.SetDataSource(&d.source);
    d.set.First();
    EXPECT_EQ(listed.InternalImages, nullptr);
    EXPECT_EQ(listed.ImageIndex(), 5);
    EXPECT_EQ(listed.Images(), &images);
}

// Choosing dbDelete fills in the question only when there is none, so a text set by the user
// survives a change to another type and back.
TEST(DBDizGlowButton, DeleteFillsItsQuestionOnceAndConfirmsWithIt)
{
    TDBDizGlowButton b(nullptr);
    EXPECT_EQ(b.ConfirmActionString(), "");
    b.SetDBButtonType(dbDelete);
    EXPECT_EQ(b.ConfirmActionString(), "Delete record?");
    b.SetConfirmActionString("Drop this alarm?");
    b.SetDBButtonType(dbFirst);
    b.SetDBButtonType(dbDelete);
    EXPECT_EQ(b.ConfirmActionString(), "Drop this alarm?");

    Data d;
    d.set.Open();
    TDBDizGlowButton del(nullptr);
    del.SetDBButtonType(dbDelete);
    del.SetDataSource(&d.source);
    del.ConfirmAction = true;
    // This script stays installed to the end of the test. The inner one covers it for the length
    // of its block and then gives the place back.
    DialogScript no(mrCancel);
    del.Click();
    ASSERT_EQ(no.asked, (std::vector<std::string> { "Delete record?" }));
    EXPECT_EQ(no.lastType, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(no.lastButtons, (std::vector<TMsgDlgBtn> { TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel }));
    EXPECT_EQ(d.set.RecordCount(), 3);
    // The handler may replace both the text and the buttons before the dialog appears. mrYes then
    // counts as consent just as mrOk does, and the first record, "a", is deleted.
    del.OnGetConfirm = [](TObject*, std::string& q, std::vector<TMsgDlgBtn>& buttons, int&) {
        q = "Really?";
        buttons = { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo };
    };
    {
        DialogScript yes(mrYes);
        del.Click();
        EXPECT_EQ(yes.asked, (std::vector<std::string> { "Really?" }));
        EXPECT_EQ(yes.lastButtons, (std::vector<TMsgDlgBtn> { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo }));
    }
    EXPECT_EQ(d.set.Rows(), (std::vector<std::string> { "b", "c" }));

    // An empty question asks nothing and acts.
    DialogScript count(mrCancel);
    del.OnGetConfirm = nullptr;
    // The script now installed would answer mrCancel, so the deletion of "b" also shows that no
    // dialog stood in the way.
    del.SetConfirmActionString("");
    del.Click();
    EXPECT_TRUE(count.asked.empty());
    EXPECT_EQ(d.set.Rows(), (std::vector<std::string> { "c" }));
    // Without ConfirmAction the handler is not asked.
    bool handlerAsked = false;
    // The last record goes without a question, although both a text and a handler are present;
    // ConfirmAction alone decides whether they are used.
    del.ConfirmAction = false;
    del.SetConfirmActionString("Delete record?");
    del.OnGetConfirm = [&](TObject*, std::string&, std::vector<TMsgDlgBtn>&, int&) { handlerAsked = true; };
    del.Click();
    EXPECT_FALSE(handlerAsked);
    EXPECT_TRUE(count.asked.empty());
    EXPECT_TRUE(d.set.IsEmpty());
}

// The button, the data link and the dialog write to one log, so the order of the whole click can
// be compared in a single step.
TEST(DBDizGlowButton, OneClickInOrder)
{
    struct Row {
        const char* name;
        int answer; // 0: no confirmation
        int source; // 0 none, 1 closed, 2 open
        std::vector<std::string> log;
        // The record number after the click. An open set starts at 0, so a performed "next" leaves
        // 1; a closed set reports -1.
        int recNo;
    };
    const std::vector<Row> rows = {
        { "confirmed", mrOk, 2, { "click", "confirm", "before", "op", "after" }, 1 },
        { "refused", mrCancel, 2, { "click", "confirm" }, 0 },
        { "no confirmation", 0, 2, { "click", "before", "op", "after" }, 1 },
        { "no data source", mrOk, 0, { "click", "confirm", "before", "after" }, 0 },
        { "closed data set", mrOk, 1, { "click", "confirm", "before", "after" }, -1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> log;
        Data d;
        // The row without a data source also opens the set: its record number of 0 shows that an
        // unlinked button does not move it.
        if (r.source != 1)
            d.set.Open();
        // The link is attached after Open, so that the opening does not appear in the log as an
        // operation.
        OpLog ops;
        ops.log = &log;
        ops.SetDataSource(&d.source);
        DialogScript dialog(r.answer);
        dialog.log = &log;
        TDBDizGlowButton b(nullptr);
        b.SetDBButtonType(dbNext);
        if (r.source != 0)
            b.SetDataSource(&d.source);
        b.ConfirmAction = r.answer != 0;
        b.SetConfirmActionString("Move on?");
        b.OnClick = [&](TObject*) { log.push_back("click"); };
        // doAction arrives true because the type has an operation, even where no open set is
        // linked. show arrives false in OnAfterAction, since no exception happened.
        b.OnBeforeAction = [&](TObject*, bool& doAction) {
            EXPECT_TRUE(doAction);
            log.push_back("before");
        };
        b.OnAfterAction = [&](TObject*, bool& show) {
            EXPECT_FALSE(show);
            log.push_back("after");
        };
        b.Click();
        EXPECT_EQ(log, r.log);
        EXPECT_EQ(d.set.RecNo(), r.recNo);
    }
}

// dbCustom has no operation, so OnBeforeAction is offered false. Left at false, the click ends
// there; set to true, it goes on to OnAfterAction without touching the data set.
TEST(DBDizGlowButton, AFreshButtonOffersNoActionAndReportsOnlyWhenTold)
{
    Data d;
    d.set.Open();
    TDBDizGlowButton b(nullptr);
    b.SetDataSource(&d.source);
    EXPECT_EQ(b.DBButtonType(), dbCustom);
    std::vector<bool> offered;
    int after = 0;
    bool setTo = false;
    b.OnBeforeAction = [&](TObject*, bool& doAction) {
        offered.push_back(doAction);
        doAction = setTo;
    };
    b.OnAfterAction = [&](TObject*, bool&) { ++after; };
    b.Click();
    EXPECT_EQ(after, 0);
    setTo = true;
    b.Click();
    EXPECT_EQ(offered, (std::vector<bool> { false, false }));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(d.set.RecNo(), 0);
    EXPECT_EQ(d.set.State(), TDataSetState::dsBrowse);
}

// An exception during the click is handed to OnAfterAction with show set to true. If the handler
// clears show, the exception ends there; if it leaves it, or there is no handler, the exception
// goes on to the caller of Click.
TEST(DBDizGlowButton, ARefusedPostGoesToAfterActionOrToTheCaller)
{
    Data d;
    // The refusal leaves the set in dsEdit, so the post button stays enabled and the same click
    // can be repeated several times below.
    d.set.BeforePost = [](TMemDataSet&) { throw EDatabaseError("Field 'Time' must have a value"); };
    d.set.Open();
    d.set.Edit();
    TDBDizGlowButton b(nullptr);
    b.SetDBButtonType(dbPost);
    b.SetDataSource(&d.source);
    ASSERT_TRUE(b.Enabled());
    EXPECT_THROW(b.Click(), EDatabaseError) << "no handler: the caller sees it";

    std::vector<bool> shown;
    bool swallow = true;
    b.OnAfterAction = [&](TObject*, bool& show) {
        shown.push_back(show);
        if (swallow)
            show = false;
    };
    EXPECT_NO_THROW(b.Click());
    EXPECT_EQ(shown, (std::vector<bool> { true })) << "only the exception's report";
    swallow = false;
    EXPECT_THROW(b.Click(), EDatabaseError);
    EXPECT_EQ(d.set.State(), TDataSetState::dsEdit);

    // A throwing OnBeforeAction takes the same way.
    shown.clear();
    swallow = true;
    b.OnBeforeAction = [](TObject*, bool&) { throw std::runtime_error("not now"); };
    EXPECT_NO_THROW(b.Click());
    EXPECT_EQ(shown, (std::vector<bool> { true }));
}

// Qt does not support exceptions passing through its event delivery, so an exception raised by
// real input has to reach the application's OnException and go no further. Calling Click directly,
// as the test before does, lets it through.
TEST(DBDizGlowButton, AMouseClicksExceptionStopsAtTheEventLoop)
{
    TApplication app;
    std::vector<std::string> caught;
    app.OnException = [&](const std::exception& e) { caught.push_back(e.what()); };
    Data d;
    d.set.BeforePost = [](TMemDataSet&) { throw EDatabaseError("refused"); };
    d.set.Open();
    d.set.Edit();
    glowtest::ButtonFixture f("Post");
    TDBDizGlowButton b(nullptr);
    b.SetParent(&f.host.form);
    b.SetBounds(150, 10, 80, 30);
    b.SetDBButtonType(dbPost);
    b.SetDataSource(&d.source);
    QTest::mouseClick(b.Widget(), Qt::LeftButton, {}, { 20, 15 });
    EXPECT_EQ(caught, (std::vector<std::string> { "refused" }));
    b.SetFocus();
    // The key needs a focused button, and focus may arrive only after events have been processed.
    testenv::waitUntil([&] { return b.Focused(); });
    QTest::keyClick(b.Widget(), Qt::Key_Space);
    EXPECT_EQ(caught.size(), 2u);
    EXPECT_EQ(d.set.State(), TDataSetState::dsEdit);
}

// Each pass frees the button from another handler: 0 OnClick, 1 OnBeforeAction, 2 OnAfterAction, 3
// OnEnabledChanged. The rest of the call must then not touch the button.
TEST(DBDizGlowButton, AHandlerMayFreeTheButton)
{
    for (int path = 0; path < 4; ++path) {
        SCOPED_TRACE(path);
        Host host;
        Data d;
        d.set.Open();
        auto* b = new TDBDizGlowButton(nullptr);
        b->SetParent(&host.form);
        b->SetBounds(0, 0, 80, 30);
        b->SetDBButtonType(dbNext);
        b->SetDataSource(&d.source);
        auto freeIt = [&](TObject*) { Free(b); };
        if (path == 0)
            b->OnClick = freeIt;
        else if (path == 1)
            b->OnBeforeAction = [&](TObject* s, bool&) { freeIt(s); };
        else if (path == 2)
            b->OnAfterAction = [&](TObject* s, bool&) { freeIt(s); };
        else
            b->OnEnabledChanged = freeIt; // the move to the end disables it
        // In passes 0 to 2 the button is gone after this line and must not be used again. In pass
        // 3 the click only moves to record 1, where "next" is still enabled; the Last below
        // disables the button and so frees it.
        QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, { 10, 10 });
        if (path == 3) {
            d.set.Last();
            EXPECT_EQ(d.set.RecNo(), 2);
            continue;
        }
        EXPECT_EQ(d.set.RecNo(), path == 2 ? 1 : 0) << "freed before the operation: no move";
        d.set.Next(); // nothing left listening
    }
}

// OnEnabledChanged reports changes and not checks: Prior moves from record 2 to 1 and enables,
// which is one call; First moves on to 0, where the button is still enabled, and adds none.
TEST(DBDizGlowButton, NextAtTheEndReenablesOnceAndTheGlyphFollows)
{
    Data d;
    d.set.Open();
    d.set.Last();
    TDBDizGlowButton b(nullptr);
    b.SetDBButtonType(dbNext);
    b.SetDataSource(&d.source);
    EXPECT_FALSE(b.Enabled());
    // The symbol pixel of the next glyph: silver while disabled, black while enabled.
    EXPECT_EQ(GlyphPixel(b, 5, 7), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(GlyphPixel(b, 0, 0).alpha()) << "fuchsia is transparent";
    int changes = 0;
    b.OnEnabledChanged = [&](TObject*) { ++changes; };
    d.set.Prior();
    EXPECT_TRUE(b.Enabled());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GlyphPixel(b, 5, 7), QColor(0, 0, 0));
    EXPECT_EQ(b.ImageIndex(), 0);
    d.set.First();
    EXPECT_EQ(changes, 1);

    // Without an active link every button is disabled; a user's Enabled is overruled.
    d.set.Close();
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(changes, 2);
    b.SetEnabled(true);
    EXPECT_FALSE(b.Enabled());

    // Disabled with DisabledImages: the internal glyph is left as it was.
    TCustomImageList disabled(nullptr);
    d.set.Open();
    EXPECT_TRUE(b.Enabled());
    b.SetDisabledImages(&disabled);
    d.set.Last();
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(GlyphPixel(b, 5, 7), QColor(0, 0, 0));

    // A freed data source leaves the button unlinked and disabled.
    auto* source = new TDataSource(nullptr);
    source->SetDataSet(&d.set);
    // The list is declared after the button and so is destroyed before it; the link is removed
    // while both still exist.
    b.SetDisabledImages(nullptr);
    b.SetDataSource(source);
    // The set was left on its last record, where "next" is disabled, so it has to move before the
    // button can show that it follows the new source.
    d.set.First();
    EXPECT_TRUE(b.Enabled());
    Free(source);
    EXPECT_EQ(b.DataSource(), nullptr);
    EXPECT_FALSE(b.Enabled());
}
