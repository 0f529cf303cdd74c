// The customizer's dialogs driven as a user drives them, on the toolbar double; what OK writes is
// read back by Python's configparser.

#include "CustomizerFixture.h"
#include "GallerySheet.h"

#include "ui/menus_styles/CustomizerForm.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

using namespace plat;

namespace {

// A linear search in which the first match wins. A missing key gives nullopt, which differs from a
// key with an empty value, so a test can check that something was not written at all.
std::optional<std::string> Key(const KeyList& keys, const std::string& key)
{
    for (const auto& [k, v] : keys)
        if (k == key)
            return v;
    return std::nullopt;
}

// Copies the row texts in display order, so a test can compare the whole list, its length
// included, in a single expectation.
std::vector<std::string> Rows(const TListBox* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->Count(); ++i)
        rows.push_back(list->Items(i));
    return rows;
}

// The cast is unchecked and relies on a TListBox being backed by a QListWidget. Qt delivers an
// item view's mouse events through its viewport, so the pointer helpers below aim there and not at
// the outer widget.
QWidget* Viewport(TListBox* list)
{
    return static_cast<QListWidget*>(list->Widget())->viewport();
}

// ItemRect is relative to the list widget, while the mouse events go to its viewport, hence the
// mapping. The point lies 10 pixels in from the left and halfway down the row: a row from 19 to 38
// gives y 28.
QPoint RowPoint(TListBox* list, int row)
{
    const TRect r = list->ItemRect(row);
    return Viewport(list)->mapFrom(list->Widget(), QPoint(r.Left + 10, (r.Top + r.Bottom) / 2));
}

// Selects a row the way a user would, so the dialog's own reaction to the selection runs too, such
// as enabling and disabling buttons.
void ClickRow(TListBox* list, int row)
{
    QTest::mouseClick(Viewport(list), Qt::LeftButton, {}, RowPoint(list, row));
}

// Clicks at a fixed 5,5 in the control's own coordinates, so the control must be larger than that
// in both directions.
void Click(TControl* control)
{
    QTest::mouseClick(control->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
}

// Drags a row of `from` onto a row of `to` with the pointer, as a user does.
void DragRow(TListBox* from, int fromRow, TListBox* to, int toRow)
{
    QWidget* vp = Viewport(from);
    const QPoint start = RowPoint(from, fromRow);
    // The target point is converted through global coordinates into the source viewport's system,
    // because the source receives the whole gesture, including the release over another list. The
    // converted point may therefore lie outside the source widget.
    const QPoint end = vp->mapFromGlobal(Viewport(to)->mapToGlobal(RowPoint(to, toRow)));
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    // A short step near the press comes before the jump, so the pointer is first seen moving with
    // the button down and then arriving at the target.
    QTest::mouseMove(vp, start + QPoint(0, 8));
    QTest::mouseMove(vp, end);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, end);
}

// Doubles the picture without smoothing, so single pixels stay sharp. A failed save fails the
// test, but ASSERT_TRUE returns from this helper alone and the calling test goes on.
void SaveShot(const QImage& image, const QString& name)
{
    const QString path = gallery::GalleryDir() + "/" + name + ".png";
    ASSERT_TRUE(image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(path));
}

// Runs the real forms on a new toolbar and folder for each test. Run and OnItemDialog install
// callbacks that act once a form is on screen, and Customized reads back what was written.
class FormTest : public ::testing::Test {
protected:
    FormTest()
    {
        InstallCustomizerDialogs();
        images = new TCustomImageList(t.owner.get());
        images->SetSize(16, 16);
        // Gives image 0 red, 1 lime and 2 blue. Tests rely on both the count and the colours: the
        // icon box offers these three plus "None" at index 3, and row 0 is checked for a red
        // pixel.
        for (TColor c : { clRed, clLime, clBlue }) {
            TBitmap b;
            b.SetSize(16, 16);
            b.Canvas()->Brush()->SetColor(c);
            b.Canvas()->FillRect(Rect(0, 0, 16, 16));
            images->Add(b);
        }
        t.bar->SetImages(images);
        // Command 0 has icon 2 and command 1 has none, which covers both cases of the icon box.
        // The space in "New file" shows up as an underscore in the dialog's list and in the stored
        // keys.
        TZADCommand* add = t.customizer->Commands().Add();
        add->SetCaption("New file");
        add->ItemIndex = 2;
        t.customizer->Commands().Add()->SetCaption("Print");
    }
    // The handlers and the factory live outside the fixture, and the callbacks refer to objects of
    // the test that set them. Clearing them keeps the next test from calling into a finished one.
    ~FormTest() override
    {
        SetCustomizerFormShownHandler({});
        SetCusBtnFormShownHandler({});
        SetCustomizerDialogFactory({});
        SetMessageBoxHandler({});
    }

    // Opens the dialog the way the toolbar does; Drive runs once it is up, inside its modal loop.
    // Answers the modal result the dialog ended with.
    int Run(const std::function<void(TCustomizerForm&)>& Drive)
    {
        // Loading ends once, at the first Run and not in the constructor. Names, options and
        // properties a test sets before that are in place when the toolbar finishes loading, and
        // later calls reuse the same toolbar and file.
        if (!loaded) {
            t.bar->EndLoading();
            loaded = true;
        }
        // Remains -1 if the dialog is never shown, so a dialog that fails to open is not mistaken
        // for a cancelled one.
        int result = -1;
        SetCustomizerFormShownHandler([&](TCustomizerForm& f) {
            // The shown handler runs before the modal loop does, so Drive is put on a zero timer
            // that fires inside that loop. Capturing by reference works because Run stays on the
            // stack until ShowItsCustomizer returns.
            QTimer::singleShot(0, [&] {
                Drive(f);
                // A Drive that pressed no closing button would leave the modal loop running and
                // the test hanging, so the dialog is cancelled for it. A result already set by a
                // button is kept.
                if (f.ModalResult() == mrNone)
                    f.SetModalResult(mrCancel);
                // Read while the form still exists; it is not available to Run after
                // ShowItsCustomizer returns.
                result = f.ModalResult();
            });
        });
        t.bar->ShowItsCustomizer();
        return result;
    }
    // The item dialog, the same way.
    void OnItemDialog(const std::function<void(TCusBtnForm&)>& Drive)
    {
        // Drive is copied into both lambdas, unlike in Run, because this method has returned long
        // before the item dialog opens. The handler stays installed, so it runs for every item
        // dialog until it is replaced or the fixture ends.
        SetCusBtnFormShownHandler([Drive](TCusBtnForm& f) {
            QTimer::singleShot(0, [&f, Drive] {
                Drive(f);
                if (f.ModalResult() == mrNone)
                    f.SetModalResult(mrCancel);
            });
        });
    }
    // Reads the file anew on each call, so call it after the Run whose result is wanted. An
    // emptied section gives an empty list.
    KeyList Customized() { return PythonSection(file, "Cust1"); }

    // The order of these three members matters: the path is built from the folder and the toolbar
    // from the path. Destruction runs the other way, so the toolbar is gone before its folder.
    testenv::TempDir dir;
    std::string file = dir.file("layout.ini");
    CustomizedBar t { file };
    TCustomImageList* images;
    bool loaded = false;
};

// The rows of the untouched toolbar: buttons appear by caption, a separator as "Separator" and the
// panel by its name. They stand for ZuzAdirAdoButton1, ZuzAdirAdoSeparator1, ZuzAdirAdoButton2,
// DizGlowButton1 and Panel1 in the toolbar's order.
const std::vector<std::string> kStartRows { "Open", "Separator", "Save", "Glow", "Panel1" };

} // namespace

// Presses nothing that ends the dialog, so the mrCancel expected at the end comes from Run itself.
TEST_F(FormTest, OpensWithTheToolBarsItemsTheCommandsAndTheFixedLayout)
{
    const int result = Run([&](TCustomizerForm& f) {
        EXPECT_EQ(f.Caption(), "Customizer");
        EXPECT_EQ(f.Width(), 387);
        EXPECT_EQ(f.Height(), 363);
        EXPECT_EQ(Rows(f.LstBxToolBarItems), kStartRows);
        EXPECT_EQ(f.LstBxToolBarItems->ItemHeight(), 19) << "image height + 3";
        EXPECT_EQ(Rows(f.LstBxCommand), (std::vector<std::string> { "New_file", "Print" }));
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 0);
        EXPECT_EQ(f.LstBxCommand->ItemIndex(), 0);
        // Three images and the "None" entry after them. An entry's index therefore equals its
        // image index, and "None" sits at the image count.
        EXPECT_EQ(f.CmBxIcon->ItemCount(), 4);
        EXPECT_EQ(f.CmBxIcon->Item(3), "None");
        EXPECT_EQ(f.CmBxIcon->ItemIndex(), 2) << "the first command's icon";
        EXPECT_TRUE(f.CmBxIcon->Visible());
        EXPECT_EQ(f.LstBxCommand->Height(), 193);
        EXPECT_EQ(f.EdtCaption->Text(), "Standard");
        EXPECT_EQ(f.CmBxGlphPos->ItemIndex(), 0) << "the first button's glyph position";
        EXPECT_EQ(f.CmBxGlphPos->Item(3), "Bottom");
        EXPECT_FALSE(f.ChkLargeIcon->Visible());
        EXPECT_EQ(f.LblToolbarItems->Caption(), "ToolBar Items:");
        EXPECT_EQ(f.BtnOk->Caption(), "&Ok");
        EXPECT_EQ(f.BtnReset->Caption(), "&Reset");
        EXPECT_EQ(f.TopButton->Hint(), "Move to Top");
        EXPECT_EQ(f.AddGlowButton->Hint(), "Insert GlowButton");
        // The clear button is not offered by default: the column closes up below the move buttons.
        EXPECT_FALSE(f.ClearButton->Visible());
        // The column advances in steps of 22, from 92 for BottomButton to 202 for BtnEdit. When
        // the clear button is shown it takes 202 and pushes BtnEdit to 224, as the delete test
        // checks.
        const std::vector<std::pair<TSpeedButton*, int>> tops { { f.TopButton, 26 }, { f.BottomButton, 92 },
            { f.AddButton, 114 }, { f.AddGlowButton, 136 }, { f.SeparatorButton, 158 },
            { f.DeleteButton, 180 }, { f.BtnEdit, 202 } };
        for (const auto& [button, top] : tops)
            EXPECT_EQ(button->Top(), top) << button->Hint();
        EXPECT_FALSE(f.TopButton->Enabled()) << "the first row cannot go up";
        EXPECT_TRUE(f.DownButton->Enabled());
        EXPECT_TRUE(f.BtnEdit->Enabled());
        EXPECT_EQ(f.LstBxToolBarItems->DragMode(), TDragMode::dmAutomatic);
        // Row 0 is the "Open" button with image 0 (red) drawn at its left.
        const QImage list = f.LstBxToolBarItems->Widget()->grab().toImage();
        // Eight pixels into the row lands well inside the 16 pixel image, so the check does not
        // depend on the exact margin around it.
        const TRect row = f.LstBxToolBarItems->ItemRect(0);
        EXPECT_EQ(list.pixelColor(row.Left + 8, row.Top + 8), QColor(Qt::red));
        // The list keeps the window colour below its rows, though the dialog is button face.
        EXPECT_EQ(list.pixelColor(20, list.height() - 10), QColor(Qt::white));
        SaveShot(f.Widget()->grab().toImage(), "customizer_dialog");
    });
    EXPECT_EQ(result, mrCancel);
}

// The selection follows the moved row, so every click acts on "Save". It goes from 2 to 0 with
// Top, to 1 with Down, to 4 with Bottom and back to 3 with Up, which leaves Open, Separator, Glow,
// Save, Panel1.
TEST_F(FormTest, TheMoveButtonsReorderAndOkRebuildsTheToolBarInThatOrder)
{
    const int result = Run([&](TCustomizerForm& f) {
        ClickRow(f.LstBxToolBarItems, 2);
        EXPECT_TRUE(f.TopButton->Enabled());
        Click(f.TopButton);
        EXPECT_EQ(Rows(f.LstBxToolBarItems)[0], "Save");
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 0);
        EXPECT_FALSE(f.UpButton->Enabled());
        Click(f.DownButton);
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 1);
        Click(f.BottomButton);
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 4);
        EXPECT_FALSE(f.DownButton->Enabled());
        Click(f.UpButton);
        EXPECT_EQ(Rows(f.LstBxToolBarItems),
            (std::vector<std::string> { "Open", "Separator", "Glow", "Save", "Panel1" }));
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 3);
        EXPECT_TRUE(f.Modified());
        Click(f.BtnOk);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,DizGlowButton1,ZuzAdirAdoButton2,Panel1");
    // The number in a NameN key is the zero-based row in the final order, so Name3 is "Save" after
    // the moves, not the item that was third at the start.
    const KeyList keys = Customized();
    EXPECT_EQ(Key(keys, "ToolBarItemCount"), "5");
    EXPECT_EQ(Key(keys, "ZADCaption"), "Standard");
    EXPECT_EQ(Key(keys, "GlyphPosition"), "0");
    EXPECT_EQ(Key(keys, "Name3"), "ZuzAdirAdoButton2");
    EXPECT_EQ(Key(keys, "Name3.ClassName"), "ZUZADIRADOBUTTON");
    EXPECT_EQ(Key(keys, "Name3.Caption"), "Save");
    EXPECT_EQ(Key(keys, "Name3.ImageIndex"), "1");
    EXPECT_EQ(Key(keys, "Name3.CommandID"), std::nullopt) << "the program's own button has no command";
    EXPECT_EQ(Key(keys, "Name3.Visible"), std::nullopt) << "Visible is not stored by default";
    EXPECT_EQ(Key(keys, "Name1.ClassName"), "ZUZADIRADOSEPARATOR");
    EXPECT_EQ(Key(keys, "Name2.ClassName"), "DIZCUSTOMGLOWBUTTON");
    EXPECT_EQ(Key(keys, "Name4"), "Panel1");
    // The panel is none of the three item classes the section names, and -1 is stored in place of
    // a class name.
    EXPECT_EQ(Key(keys, "Name4.ClassName"), "-1");
    EXPECT_EQ(Key(keys, "LargeIcon"), std::nullopt) << "the large icon choice is not offered";
}

TEST_F(FormTest, DragAndDropMovesRowsAndAddsDroppedCommands)
{
    Run([&](TCustomizerForm& f) {
        // "Open" is taken out first and then inserted at index 3 of what remains, so it ends up
        // behind "Glow" and not in front of it.
        DragRow(f.LstBxToolBarItems, 0, f.LstBxToolBarItems, 3);
        EXPECT_EQ(Rows(f.LstBxToolBarItems),
            (std::vector<std::string> { "Separator", "Save", "Glow", "Open", "Panel1" }));
        // The index stays at 0, which is now the separator and no longer the dragged row. The
        // command dropped next depends on this, since it goes in behind the selected row.
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 0) << "the selection stays";
        EXPECT_TRUE(f.Modified());
        // A command dropped anywhere on the list is added after the selected row.
        ClickRow(f.LstBxCommand, 1);
        // Dropped on row 4, yet "Print" lands at index 1 because row 0 is selected. The new row
        // then becomes the selected one.
        DragRow(f.LstBxCommand, 1, f.LstBxToolBarItems, 4);
        EXPECT_EQ(Rows(f.LstBxToolBarItems),
            (std::vector<std::string> { "Separator", "Print", "Save", "Glow", "Open", "Panel1" }));
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 1);
        Click(f.BtnOk);
    });
    // The toolbar's own buttons are ZuzAdirAdoButton1 and 2: names compare ignoring case.
    EXPECT_EQ(t.bar->Order(),
        "ZuzAdirAdoSeparator1,ZUZADIRADOBUTTON3,ZuzAdirAdoButton2,DizGlowButton1,ZuzAdirAdoButton1,Panel1");
    // The rebuilt toolbar holds a real control at the dropped position, and it carries the
    // command's caption.
    EXPECT_EQ(t.bar->GetToolBarControls(1)->Caption(), "Print");
}

TEST_F(FormTest, WithoutAddingCommandsADroppedCommandIsRefused)
{
    t.customizer->Options().SetAddButton(false);
    Run([&](TCustomizerForm& f) {
        EXPECT_FALSE(f.AddButton->Visible());
        DragRow(f.LstBxCommand, 0, f.LstBxToolBarItems, 1);
        EXPECT_EQ(Rows(f.LstBxToolBarItems), kStartRows);
        EXPECT_FALSE(f.Modified());
    });
}

// Both program buttons are renamed because the search for a free name ignores case: with
// ZuzAdirAdoButton1 and 2 present the first added button would be number 3, as in the drag test.
// Here numbering starts at 1.
TEST_F(FormTest, AddedCommandsGlowButtonsAndSeparatorsGetFreeNamesAndTheirKeys)
{
    // No component of the toolbar is called ZuzAdirAdoButton<n> now.
    t.open->SetName("BtnOpen");
    t.save->SetName("BtnSave");
    Run([&](TCustomizerForm& f) {
        // Selecting the last row makes the additions append. Each added row becomes the selected
        // one, so the next goes behind it and the five new rows get indexes 5 to 9 in click order.
        ClickRow(f.LstBxToolBarItems, 4);
        ClickRow(f.LstBxCommand, 0);
        Click(f.AddButton);
        ClickRow(f.LstBxCommand, 1);
        EXPECT_EQ(f.CmBxIcon->ItemIndex(), 3) << "a command without icon chooses None";
        Click(f.AddButton);
        // The glow button takes its command from the selected row too, so going back to row 0 is
        // what gives Name7 the CommandID 0.
        ClickRow(f.LstBxCommand, 0);
        Click(f.AddGlowButton);
        Click(f.SeparatorButton);
        Click(f.SeparatorButton);
        EXPECT_EQ(Rows(f.LstBxToolBarItems),
            (std::vector<std::string> { "Open", "Separator", "Save", "Glow", "Panel1", "New_file", "Print",
                "New_file", "Separator", "Separator" }));
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 9);
        EXPECT_EQ(f.Record(8)->FCaption, "ZuzAdirAdoSeparator2") << "1 is the toolbar's";
        EXPECT_EQ(f.Record(9)->FCaption, "ZuzAdirAdoSeparator3") << "2 is the list's";
        Click(f.BtnOk);
    });
    const KeyList keys = Customized();
    // CommandID is the command's zero-based position, 0 for "New file" and 1 for "Print".
    // ImageIndex comes from the icon box: 2 for the first, and -1 for the second because "None"
    // was chosen there, not the entry's index 3.
    const std::vector<std::pair<std::string, std::string>> expected {
        { "ToolBarItemCount", "10" },
        { "Name5", "ZUZADIRADOBUTTON1" },
        { "Name5.ClassName", "ZUZADIRADOBUTTON" },
        { "Name5.CommandID", "0" },
        { "Name5.ImageIndex", "2" },
        { "Name5.ForceImageIndex", "1" },
        { "Name5.ShowCaption", "0" },
        { "Name5.Caption", "New_file" },
        { "Name5.Hint", "New_file" },
        { "Name6", "ZUZADIRADOBUTTON2" },
        { "Name6.CommandID", "1" },
        { "Name6.ImageIndex", "-1" },
        { "Name7", "DIZCUSTOMGLOWBUTTON1" },
        { "Name7.ClassName", "DIZCUSTOMGLOWBUTTON" },
        { "Name7.CommandID", "0" },
        { "Name8", "ZuzAdirAdoSeparator2" },
        { "Name8.ClassName", "ZUZADIRADOSEPARATOR" },
        { "Name9", "ZuzAdirAdoSeparator3" },
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Key(keys, key), value) << key;
    EXPECT_EQ(t.bar->GetToolBarControlCount(), 10);
    // Compares the tail from Panel1 on, since the items before it are unchanged. If Panel1 were
    // missing, substr would throw and the test would fail.
    EXPECT_EQ(t.bar->Order().substr(t.bar->Order().find("Panel1")),
        "Panel1,ZUZADIRADOBUTTON1,ZUZADIRADOBUTTON2,DIZCUSTOMGLOWBUTTON1,ZuzAdirAdoSeparator2,"
        "ZuzAdirAdoSeparator3");
}

TEST_F(FormTest, DeleteAndClearWithTheQuestionAnswered)
{
    t.customizer->Options().SetDeleteAll(true);
    std::vector<std::string> asked;
    // Captured by reference, so the answer can be switched from No to Yes between two clicks while
    // the same dialog stays open.
    int answer = IDNO;
    SetMessageBoxHandler([&](const std::string& text, const std::string&, int flags) {
        asked.push_back(text);
        // The low four bits of Windows message box flags select the set of buttons; the icon and
        // default button bits above them are masked off.
        EXPECT_EQ(flags & 0x0F, MB_YESNO);
        return answer;
    });
    Run([&](TCustomizerForm& f) {
        EXPECT_TRUE(f.ClearButton->Visible());
        EXPECT_EQ(f.ClearButton->Top(), 202);
        EXPECT_EQ(f.BtnEdit->Top(), 224);
        // Deleting row 1 of five selects the row that moved up into index 1. Deleting row 3 of the
        // remaining four leaves nothing at that index, so the selection falls back to 2.
        ClickRow(f.LstBxToolBarItems, 1);
        Click(f.DeleteButton);
        EXPECT_EQ(Rows(f.LstBxToolBarItems), (std::vector<std::string> { "Open", "Save", "Glow", "Panel1" }));
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 1) << "the row now at that place";
        ClickRow(f.LstBxToolBarItems, 3);
        Click(f.DeleteButton);
        EXPECT_EQ(f.LstBxToolBarItems->ItemIndex(), 2) << "the last row";
        Click(f.ClearButton);
        EXPECT_EQ(f.LstBxToolBarItems->Count(), 3) << "answered No";
        answer = IDYES;
        Click(f.ClearButton);
        EXPECT_EQ(f.LstBxToolBarItems->Count(), 0);
        EXPECT_FALSE(f.DeleteButton->Enabled());
        EXPECT_FALSE(f.ClearButton->Enabled());
        EXPECT_FALSE(f.BtnEdit->Enabled());
        Click(f.BtnOk);
    });
    // Exactly two questions, one for each click on the clear button; deleting single rows asks
    // nothing.
    EXPECT_EQ(asked, (std::vector<std::string>(2, "Are you sure that you want to clear ToolBar?")));
    // An emptied toolbar is stored as an explicit count of 0. That differs from having no
    // customized section, which is the state Reset leaves behind.
    EXPECT_EQ(Key(Customized(), "ToolBarItemCount"), "0");
    EXPECT_EQ(t.bar->GetToolBarControlCount(), 0);
    // Reset brings every item back in its place.
    const int result = Run([&](TCustomizerForm& f) {
        EXPECT_EQ(f.LstBxToolBarItems->Count(), 0);
        Click(f.BtnReset);
    });
    EXPECT_EQ(result, mrCustomizerReset);
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
    EXPECT_EQ(Customized(), KeyList {}) << "Reset empties the customized section";
}

TEST_F(FormTest, TheItemDialogEditsCaptionHintAndIconOfTheSelectedRow)
{
    int seen = 0;
    // Installed before Run because the click on BtnEdit opens a nested modal loop. This callback
    // runs to its end inside that click, so the checks that follow it already see the stored
    // record.
    OnItemDialog([&](TCusBtnForm& d) {
        ++seen;
        EXPECT_EQ(d.Caption(), "Customize Button");
        EXPECT_EQ(d.EdtBtnCaption->Text(), "Save");
        EXPECT_EQ(d.EdtBtnHint->Text(), "Save file");
        EXPECT_EQ(d.CmBxGlyph->ItemIndex(), 1);
        EXPECT_TRUE(d.EdtBtnCaption->Enabled());
        EXPECT_FALSE(d.ChkBtnVis->Visible()) << "Visible is not edited by default";
        // Emptied first because keyClicks adds to the text that is there. The percent sign is the
        // interpolation character of Python's configparser, and the value is expected back from
        // the file unchanged.
        d.EdtBtnCaption->SetText("");
        QTest::keyClicks(d.EdtBtnCaption->Widget(), "Save 100%");
        // End jumps to the last entry, "None" at index 3. It is stored as image index -1 with
        // ForceImageIndex set to 1, so the choice of no icon is recorded explicitly.
        QTest::keyClick(d.CmBxGlyph->Widget(), Qt::Key_End);
        EXPECT_EQ(d.CmBxGlyph->ItemIndex(), 3) << "None";
        Click(d.ChkBtnShowCap);
        if (seen == 1)
            SaveShot(d.Widget()->grab().toImage(), "customizer_item_dialog");
        Click(d.BtnOk);
    });
    Run([&](TCustomizerForm& f) {
        ClickRow(f.LstBxToolBarItems, 2);
        Click(f.BtnEdit);
        EXPECT_EQ(f.LstBxToolBarItems->Items(2), "Save 100%");
        EXPECT_TRUE(f.Modified());
        Click(f.BtnOk);
    });
    EXPECT_EQ(seen, 1);
    const KeyList keys = Customized();
    EXPECT_EQ(Key(keys, "Name2.Caption"), "Save 100%");
    EXPECT_EQ(Key(keys, "Name2.ImageIndex"), "-1");
    EXPECT_EQ(Key(keys, "Name2.ForceImageIndex"), "1");
    EXPECT_EQ(Key(keys, "Name2.ShowCaption"), "1");
    EXPECT_EQ(t.save->Caption(), "Save 100%");
    EXPECT_EQ(t.save->ImageIndex(), -1);
    EXPECT_TRUE(t.save->ShowCaption());
}

// The double click returns only after the item dialog has closed, so seen can be checked on the
// next line. It must still be 1 after the separator is double clicked, which proves that no second
// dialog opened.
TEST_F(FormTest, ADoubleClickOpensTheItemDialogAndItsCancelChangesNothing)
{
    int seen = 0;
    OnItemDialog([&](TCusBtnForm& d) {
        ++seen;
        d.EdtBtnCaption->SetText("Changed");
        Click(d.BtnCancel);
    });
    Run([&](TCustomizerForm& f) {
        QTest::mouseDClick(
            Viewport(f.LstBxToolBarItems), Qt::LeftButton, {}, RowPoint(f.LstBxToolBarItems, 0));
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(f.LstBxToolBarItems->Items(0), "Open");
        // A separator has nothing to edit.
        ClickRow(f.LstBxToolBarItems, 1);
        EXPECT_FALSE(f.BtnEdit->Enabled());
        QTest::mouseDClick(
            Viewport(f.LstBxToolBarItems), Qt::LeftButton, {}, RowPoint(f.LstBxToolBarItems, 1));
        EXPECT_EQ(seen, 1);
        EXPECT_FALSE(f.Modified());
    });
}

// Each button ends the dialog with its own result.
TEST_F(FormTest, OkCancelAndResetEndWithTheirModalResults)
{
    // The buttons do not exist until Run has created a form, so each case holds a function that
    // picks its button from the form it is given.
    const std::vector<std::pair<std::function<TButton*(TCustomizerForm&)>, int>> cases {
        { [](TCustomizerForm& f) { return f.BtnOk; }, mrOk },
        { [](TCustomizerForm& f) { return f.BtnCancel; }, mrCancel },
        { [](TCustomizerForm& f) { return f.BtnReset; }, mrCustomizerReset },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run([&](TCustomizerForm& f) { Click(c.first(f)); }), c.second);
}

TEST_F(FormTest, EscapeCancelsAndEnterIsOk)
{
    // The keys go to the form's own widget and not to a button, so the form itself has to turn
    // them into Cancel and OK.
    EXPECT_EQ(Run([](TCustomizerForm& f) { QTest::keyClick(f.Widget(), Qt::Key_Escape); }), mrCancel);
    EXPECT_EQ(Run([](TCustomizerForm& f) { QTest::keyClick(f.Widget(), Qt::Key_Return); }), mrOk);
    EXPECT_EQ(Key(Customized(), "ToolBarItemCount"), "5") << "Enter is the OK button: the section is written";
}

TEST_F(FormTest, WithoutCommandsNothingIsAddedFromThem)
{
    t.customizer->Commands().Clear();
    Run([&](TCustomizerForm& f) {
        EXPECT_FALSE(f.AddButton->Visible()) << "no commands to add";
        EXPECT_TRUE(f.AddGlowButton->Visible());
        EXPECT_FALSE(f.AddGlowButton->Enabled());
        EXPECT_EQ(f.AddGlowButton->Top(), 114) << "it takes the hidden add button's place";
        // Called directly because clicks on a hidden or disabled button would not get through. The
        // methods themselves must do nothing when there is no command to add.
        f.AddGlowButtonItem();
        f.AddCommand();
        EXPECT_EQ(Rows(f.LstBxToolBarItems), kStartRows);
        EXPECT_FALSE(f.Modified());
    });
}

// Which rows the item dialog shows follows the customizer's item properties.
TEST_F(FormTest, TheItemDialogShowsTheRowsTheItemPropertiesAllow)
{
    // The flags match the item properties one to one. The second case, with showCaption off and
    // visible on, is the one that exercises the move of the visible box.
    struct Case {
        bool hint, glyph, showCaption, visible;
    };
    for (const Case c : { Case { true, true, true, false }, Case { false, false, false, true },
             Case { true, false, true, true } }) {
        // The properties belong to the customizer and last from case to case, so all four are set
        // each time.
        TButtonProperties& p = t.customizer->ButtonProperties();
        p.SetHint(c.hint);
        p.SetGlyph(c.glyph);
        p.SetShowCaption(c.showCaption);
        p.SetVisible(c.visible);
        // The form is prepared but not shown. Visible therefore has to report the control's own
        // setting, not whether it is on screen.
        TCusBtnForm d(nullptr);
        TZADItemProp rec;
        rec.FZADItem = t.open;
        rec.FImageIndex = 0;
        d.Prepare(t.customizer, &rec);
        const std::string name = std::to_string(c.hint) + std::to_string(c.glyph)
            + std::to_string(c.showCaption) + std::to_string(c.visible);
        EXPECT_EQ(d.EdtBtnHint->Visible(), c.hint) << name;
        EXPECT_EQ(d.LblBtnHint->Visible(), c.hint) << name;
        EXPECT_EQ(d.CmBxGlyph->Visible(), c.glyph) << name;
        EXPECT_EQ(d.LblGlyph->Visible(), c.glyph) << name;
        EXPECT_EQ(d.ChkBtnShowCap->Visible(), c.showCaption) << name;
        EXPECT_EQ(d.ChkBtnVis->Visible(), c.visible) << name;
        if (c.visible && !c.showCaption) {
            EXPECT_EQ(d.ChkBtnVis->Top(), 11) << "the visible box moves up into the free row";
        }
        if (c.glyph) {
            EXPECT_EQ(d.CmBxGlyph->ItemIndex(), 0);
        }
    }
}

// For a glow button the program owns, the icon box is disabled and shows no choice. Store must
// then leave the image index alone: writing the box's -1 would replace the 1 in the record and
// lose the icon.
TEST_F(FormTest, AGlowButtonOfTheProgramsOwnKeepsItsIcon)
{
    TCusBtnForm d(nullptr);
    TZADItemProp rec;
    rec.FZADItem = t.glow;
    rec.FImageIndex = 1;
    d.Prepare(t.customizer, &rec);
    EXPECT_FALSE(d.CmBxGlyph->Enabled());
    EXPECT_EQ(d.CmBxGlyph->ItemIndex(), -1);
    ASSERT_TRUE(d.Store(&rec));
    EXPECT_EQ(rec.FImageIndex, 1);
    EXPECT_FALSE(rec.FForceImageIndex);
    // One the customizer made takes a new icon.
    rec.FCustomizerCreated = true;
    TCusBtnForm made(nullptr);
    made.Prepare(t.customizer, &rec);
    EXPECT_TRUE(made.CmBxGlyph->Enabled());
    made.CmBxGlyph->SetItemIndex(2);
    ASSERT_TRUE(made.Store(&rec));
    EXPECT_EQ(rec.FImageIndex, 2);
    EXPECT_TRUE(rec.FForceImageIndex);
    // A separator's record is not edited.
    TZADItemProp separator;
    separator.FZADItem = t.separator;
    // The refusal depends on the record passed in, not on the one the form was prepared with,
    // which was an editable button.
    EXPECT_FALSE(made.Store(&separator));
}

TEST_F(FormTest, CancelLeavesTheToolBarAndTheFileAlone)
{
    // The empty first Run gets loading out of the way, so anything written then is already part of
    // the snapshot taken next.
    Run([](TCustomizerForm&) {});
    const std::string before = ReadAll(file);
    Run([&](TCustomizerForm& f) {
        ClickRow(f.LstBxToolBarItems, 2);
        Click(f.TopButton);
        Click(f.BtnCancel);
    });
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
}

TEST_F(FormTest, WithoutReOrderTheMoveButtonsGoAndTheColumnStartsAtTheTopAndNothingDrags)
{
    t.customizer->Options().SetReOrder(false);
    Run([&](TCustomizerForm& f) {
        for (TSpeedButton* move : { f.TopButton, f.UpButton, f.DownButton, f.BottomButton })
            EXPECT_FALSE(move->Visible());
        // The remaining buttons start at the top place, 26, and keep the step of 22: glow button
        // 48, separator 70, delete 92 and edit 114.
        EXPECT_EQ(f.AddButton->Top(), f.TopButton->Top());
        EXPECT_EQ(f.AddGlowButton->Top(), 48);
        EXPECT_EQ(f.BtnEdit->Top(), 114);
        EXPECT_EQ(f.LstBxToolBarItems->DragMode(), TDragMode::dmManual);
        // The same gesture reorders the list in the drag test; here the manual drag mode makes it
        // do nothing.
        DragRow(f.LstBxToolBarItems, 0, f.LstBxToolBarItems, 3);
        EXPECT_EQ(Rows(f.LstBxToolBarItems)[0], "Open");
        EXPECT_FALSE(f.Modified());
    });
}

// The large icon choice is off by default, so switching off the other two leaves the group empty
// and its 65 pixels are dropped: the height goes from 363 to 298 and the bottom buttons from 333
// to 268. Settings that are not offered are not written either.
TEST_F(FormTest, WithoutTheOptionRowsTheGroupGoesAndTheDialogIsShorterByItsHeight)
{
    t.customizer->DialogSettings().EditCaption = false;
    t.customizer->DialogSettings().EditGlyphPosition = false;
    Run([&](TCustomizerForm& f) {
        EXPECT_FALSE(f.GroupBox2->Visible());
        EXPECT_EQ(f.Height(), 363 - 65);
        EXPECT_EQ(f.BtnOk->Top(), 333 - 65);
        EXPECT_EQ(f.BtnCancel->Top(), 333 - 65);
        EXPECT_EQ(f.BtnReset->Top(), f.BtnOk->Top());
        SaveShot(f.Widget()->grab().toImage(), "customizer_dialog_no_options");
        Click(f.BtnOk);
    });
    const KeyList keys = Customized();
    EXPECT_EQ(Key(keys, "ZADCaption"), std::nullopt);
    EXPECT_EQ(Key(keys, "GlyphPosition"), std::nullopt);
    EXPECT_EQ(Key(keys, "ToolBarItemCount"), "5");
}

TEST_F(FormTest, TheLargeIconChoiceIsWrittenWhenOffered)
{
    auto* large = new TCustomImageList(t.owner.get());
    large->SetSize(32, 32);
    t.customizer->SetLargeImages(large);
    t.customizer->DialogSettings().LargeIcon = true;
    Run([&](TCustomizerForm& f) {
        EXPECT_TRUE(f.ChkLargeIcon->Visible());
        EXPECT_EQ(f.ChkLargeIcon->Left(), 50);
        EXPECT_EQ(f.ChkLargeIcon->Top(), 43);
        EXPECT_FALSE(f.ChkLargeIcon->Checked());
        Click(f.ChkLargeIcon);
        EXPECT_TRUE(f.Modified());
        Click(f.BtnOk);
    });
    EXPECT_EQ(Key(Customized(), "LargeIcon"), "1");
    // OK applies the choice at once: the rebuilt toolbar draws from the large list instead of its
    // own.
    EXPECT_EQ(t.bar->Images(), large);
}

// The option rows close up around what is shown.
TEST_F(FormTest, TheOptionRowsArrangeAroundTheShownControls)
{
    auto* large = new TCustomImageList(t.owner.get());
    t.customizer->SetLargeImages(large);
    t.customizer->DialogSettings().LargeIcon = true;
    struct Case {
        bool caption, glyph;
        int checkLeft, checkTop;
    };
    // With both rows shown the check box goes on a second line at 50,43. With one row it sits
    // beside it at 200,19, and alone it moves to the corner at 7,16. The group stays in all four
    // cases because the check box is in it.
    for (const Case c : { Case { true, true, 50, 43 }, Case { false, true, 200, 19 },
             Case { true, false, 200, 19 }, Case { false, false, 7, 16 } }) {
        t.customizer->DialogSettings().EditCaption = c.caption;
        t.customizer->DialogSettings().EditGlyphPosition = c.glyph;
        Run([&](TCustomizerForm& f) {
            const std::string name = std::to_string(c.caption) + std::to_string(c.glyph);
            EXPECT_TRUE(f.GroupBox2->Visible()) << name;
            EXPECT_EQ(f.Height(), 363) << name;
            EXPECT_EQ(f.LblCaption->Visible(), c.caption) << name;
            EXPECT_EQ(f.LblGlphPos->Visible(), c.glyph) << name;
            EXPECT_EQ(f.ChkLargeIcon->Left(), c.checkLeft) << name;
            EXPECT_EQ(f.ChkLargeIcon->Top(), c.checkTop) << name;
            // The field follows its label by 5 pixels, so the layout depends on the label's
            // measured width. This is checked even in the cases where the pair is hidden.
            EXPECT_EQ(f.EdtCaption->Left(), f.LblCaption->Left() + f.LblCaption->Width() + 5) << name;
            EXPECT_EQ(f.LblGlphPos->Left() + f.LblGlphPos->Width() + 5, f.CmBxGlphPos->Left()) << name;
            if (c.glyph && !c.caption) {
                EXPECT_EQ(f.LblGlphPos->Left(), 6) << "the glyph row moves to the left edge";
            } else {
                EXPECT_EQ(f.CmBxGlphPos->Left(), 301) << name;
            }
        });
    }
}

TEST_F(FormTest, TheIconBoxAndTheGlyphPositionFollowTheToolBar)
{
    // Set before Run, so it is in place when loading ends. The box's index is the position's
    // ordinal, which makes gpRight entry 2.
    t.open->SetGlyphPosition(TGlyphPosition::gpRight);
    t.customizer->DialogSettings().EditGlyphVisible = false;
    Run([&](TCustomizerForm& f) {
        EXPECT_EQ(f.CmBxGlphPos->ItemIndex(), 2) << "the first button's glyph position";
        EXPECT_FALSE(f.CmBxIcon->Visible());
        // Hiding the icon box frees 26 pixels, which take the command list from 193 to 219.
        EXPECT_EQ(f.LstBxCommand->Height(), 219) << "the command list takes the icon box's room";
    });
}

TEST_F(FormTest, OkWithoutAChangeRewritesTheSectionButDoesNotRebuild)
{
    int posts = 0;
    // Raised when OK applies a change to the toolbar, so the count tells a mere rewrite of the
    // section, 0, from a rebuild, 1.
    t.customizer->OnAfterPost = [&](TObject*) { ++posts; };
    Run([](TCustomizerForm& f) { Click(f.BtnOk); });
    const int moves = t.bar->moves;
    const KeyList keys = Customized();
    EXPECT_EQ(Key(keys, "ToolBarItemCount"), "5");
    EXPECT_EQ(Key(keys, "Name0"), "ZuzAdirAdoButton1");
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(t.bar->moves, moves);
    Run([](TCustomizerForm& f) {
        // Text set from code counts as a change just like typing, so this OK rebuilds the toolbar
        // and takes over the caption.
        f.EdtCaption->SetText("Mine");
        Click(f.BtnOk);
    });
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(t.bar->ToolBarCaption(), "Mine");
}

TEST_F(FormTest, WithoutTheCaptionPropertyTheEditIsDisabledAndNoCaptionIsStored)
{
    t.customizer->ButtonProperties().SetCaption(false);
    OnItemDialog([&](TCusBtnForm& d) {
        EXPECT_TRUE(d.EdtBtnCaption->Visible());
        EXPECT_FALSE(d.EdtBtnCaption->Enabled());
        Click(d.BtnOk);
    });
    Run([&](TCustomizerForm& f) {
        EXPECT_TRUE(f.BtnEdit->Enabled());
        Click(f.BtnEdit);
        ClickRow(f.LstBxCommand, 0);
        Click(f.AddButton);
        Click(f.BtnOk);
    });
    // Covers the added command as well as the toolbar's own items. The dot in the search matters:
    // ZADCaption and the ShowCaption keys may be present and do not contain ".Caption".
    for (const auto& [key, value] : Customized())
        EXPECT_EQ(key.find(".Caption"), std::string::npos) << key;
}

// Without a file OK still rebuilds the toolbar and Reset restores it; nothing is written.
TEST_F(FormTest, WithoutPersistenceOkAndResetWorkInMemoryAndWriteNothing)
{
    // Opens once with the file still in use, so loading is finished before persistence is switched
    // off and the contents are recorded.
    Run([](TCustomizerForm&) {});
    t.customizer->SetEnablePersistence(false);
    const std::string before = ReadAll(file);
    const std::string order = t.bar->Order();
    EXPECT_EQ(Run([&](TCustomizerForm& f) {
        ClickRow(f.LstBxToolBarItems, 2);
        Click(f.TopButton);
        Click(f.BtnOk);
    }),
        mrOk);
    EXPECT_EQ(ReadAll(file), before);
    // The third item moved to the top.
    std::vector<std::string> moved;
    // Splits the order at its commas. After the last name find gives npos, which min turns into
    // the length, so the final piece is taken and the next position, length + 1, ends the loop.
    for (size_t at = 0; at <= order.size();) {
        const size_t comma = std::min(order.find(',', at), order.size());
        moved.push_back(order.substr(at, comma - at));
        at = comma + 1;
    }
    // Rotates the first three names so that the third comes first and the two before it move down:
    // A,B,C,D becomes C,A,B,D, just as Top does with row 2.
    std::rotate(moved.begin(), moved.begin() + 2, moved.begin() + 3);
    std::string expected;
    for (const std::string& m : moved)
        expected += (expected.empty() ? "" : ",") + m;
    EXPECT_EQ(t.bar->Order(), expected);
    EXPECT_EQ(Run([&](TCustomizerForm& f) { Click(f.BtnReset); }), mrCustomizerReset);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(t.bar->Order(), order);
}

// The item dialog makes room for long labels: the fields move right of the widest label, the
// check boxes right of the fields, and the group box and the dialog grow when they reach its edge.
TEST_F(FormTest, TheItemDialogWidensForLongLabels)
{
    for (const std::string label : { "Caption", "The caption shown on the button" }) {
        t.customizer->DialogSettings().ButtonEditCaptionLabel = label;
        TCusBtnForm d(nullptr);
        TZADItemProp rec;
        // Marks the record as a button although it has no control behind it, which is enough for
        // Prepare to lay out the dialog.
        rec.FIsZADButton = true;
        d.Prepare(t.customizer, &rec);
        const int w = std::max({ d.LblBtnCaption->Width(), d.LblBtnHint->Width(), d.LblGlyph->Width() });
        EXPECT_EQ(d.EdtBtnCaption->Left(), w + 12) << label;
        EXPECT_EQ(d.LblBtnCaption->Left() + d.LblBtnCaption->Width(), w + 7) << label;
        // For a widest label of 40 the boxes stay at 129, the group at 233 and the dialog at 248,
        // with the buttons at 49 and 124. For 150 the boxes go to 239, the group to 315 and the
        // dialog to 329, with the buttons at 89 and 164.
        const int checkLeft = std::max(129, w + 73 + 16);
        EXPECT_EQ(d.ChkBtnShowCap->Left(), checkLeft) << label;
        const int group = checkLeft + 73 >= 233 ? checkLeft + 73 + 3 : 233;
        EXPECT_EQ(d.GroupBox1->Width(), group) << label;
        const int width = 8 + group >= 248 ? 8 + group + 6 : 248;
        EXPECT_EQ(d.Width(), width) << label;
        EXPECT_EQ(d.BtnOk->Left(), width / 2 - 75) << label;
        EXPECT_EQ(d.BtnCancel->Left(), width / 2) << label;
        // Picks out the long label of the two, for which the dialog must really have grown; the
        // formulas above would also hold if neither label reached the limits.
        if (label.size() > 10) {
            EXPECT_GT(d.Width(), 248) << "a long label widens the dialog";
            d.Show();
            SaveShot(d.Widget()->grab().toImage(), "customizer_item_dialog_wide");
        }
    }
}
