// Rich hint data: emptiness and copying.
#include "ui/foundation/DizHintInfo.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(DizHintInfo, EmptyMeansNoTitleAndNoNotesText)
{
    // The hint is filled step by step, with IsEmpty checked in between, so a failure points to the
    // part that wrongly counts or fails to count.
    TDizHintInfo hint;
    EXPECT_TRUE(hint.IsEmpty());
    hint.Picture()->LoadFromStream(std::string(50, 'x'));
    hint.SetShowHelp(true);
    hint.SetWideTitle("wide");
    EXPECT_TRUE(hint.IsEmpty()); // picture, help line and wide texts do not count
    hint.Notes().Add("");
    EXPECT_FALSE(hint.IsEmpty()); // one empty line is a line break
    TDizHintInfo titled;
    titled.SetTitle("Title");
    EXPECT_FALSE(titled.IsEmpty());
}

TEST(DizHintInfo, AssignCopiesEverythingFromAnotherHintOnly)
{
    TDizHintInfo source;
    source.SetTitle("STOP");
    source.Notes().Add("STOP receiving file");
    source.SetShowHelp(true);
    source.SetWideTitle("wide title");
    source.SetWideNotes("wide notes");
    source.Picture()->LoadFromStream("some picture bytes");

    TDizHintInfo hint;
    hint.Assign(&source);
    EXPECT_EQ(hint.Title(), "STOP");
    ASSERT_EQ(hint.Notes().Count(), 1);
    EXPECT_EQ(hint.Notes()[0], "STOP receiving file");
    EXPECT_TRUE(hint.ShowHelp());
    EXPECT_EQ(hint.WideTitle(), "wide title");
    EXPECT_EQ(hint.WideNotes(), "wide notes");
    EXPECT_EQ(hint.Picture()->Data(), "some picture bytes");

    TDizGPPicture picture;
    TComponent component(nullptr);
    // Only another hint is a usable source. A picture, a plain component and null must each leave
    // the earlier contents in place, and the title stands for all of them in the last check.
    hint.Assign(&picture);
    hint.Assign(&component);
    hint.Assign(nullptr);
    EXPECT_EQ(hint.Title(), "STOP");
}

TEST(DizHintInfo, AnEmptySourcePictureEmptiesOursWithAChangeButNoClear)
{
    TDizHintInfo hint;
    hint.Picture()->LoadFromStream("bytes");
    std::string events;
    // The handlers go on after the load, so its own change is not recorded. Both append to one
    // string, so the final comparison checks which events came, how often and in what order.
    hint.Picture()->OnChange = [&](TObject*) { events += "change;"; };
    hint.Picture()->OnClear = [&](TObject*) { events += "clear;"; };
    TDizHintInfo source;
    hint.Assign(&source);
    EXPECT_TRUE(hint.Picture()->Empty());
    EXPECT_EQ(events, "change;");
}

TEST(DizHintInfo, TheClearHintMessageIsRegisteredOnce)
{
    const UINT message = ClearHintControlMessage();
    // Registered window messages lie in 0xC000 to 0xFFFF and a failed registration gives 0, so the
    // lower bound also rules out failure.
    EXPECT_GE(message, 0xC000u);
    EXPECT_EQ(ClearHintControlMessage(), message);
    EXPECT_EQ(RegisterWindowMessage("clearhintcontrol"), message);
}
