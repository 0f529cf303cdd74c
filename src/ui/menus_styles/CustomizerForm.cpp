/*
 * Builds and runs two modal dialogs: one that rearranges a toolbar's items and a small one that
 * edits a single item. Once the form has its customizer, PrepareFromCustomizer turns the toolbar's
 * buttons, glow buttons and separators into records held by FRecords, and the list rows point at
 * those records. Moving, adding, deleting and editing change rows and records, while the toolbar
 * itself stays as it is. OK walks the rows in their order, builds a TZADLayout and hands it to
 * WriteCustomizedLayout. TCustomizerDialog presents the form as an ICustomizerDialog, and
 * InstallCustomizerDialogs registers the factory for it.
 */
#include "ui/menus_styles/CustomizerForm.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/canvas/Font.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Dialogs.h"

#include <algorithm>

using namespace plat;

namespace {

// Holds the one handler that ShowModal of the customizer dialog consults. It is a function-local
// static, so it exists from the first call on, even when that call comes from another unit's
// static initialisation. The reference lets SetCustomizerFormShownHandler replace it.
TCustomizerFormHandler& FormShownHandler()
{
    static TCustomizerFormHandler handler;
    return handler;
}

// The same arrangement for the item dialog; EditItem reads it and SetCusBtnFormShownHandler
// replaces it.
TCusBtnFormHandler& BtnFormShownHandler()
{
    static TCusBtnFormHandler handler;
    return handler;
}

// The dialogs' look: a fixed tool window in the button face colour with the dialog font.
void DialogLook(TForm& form, int width, int height)
{
    form.SetBorderStyle(TFormBorderStyle::bsToolWindow);
    form.SetBorderIcons(TBorderIcons { true, false, false });
    form.SetColor(clBtnFace);
    form.Font().SetName("MS Sans Serif");
    form.Font().SetHeight(-11);
    form.SetClientSize(width, height);
}

// A label sized to its text; its accelerator focuses Focus.
TLabel* PlaceLabel(TComponent* owner, TControl* parent, int left, int top, TControl* focus)
{
    auto* label = Place<TLabel>(owner, parent, left, top, 40, 13);
    // ArrangeToolBarOptions and TCusBtnForm::Arrange place fields by the label widths, so they
    // have to run after the captions are set.
    label->SetAutoSize(true);
    label->SetFocusControl(focus);
    return label;
}

// A combo box whose rows are painted by the program. The caller must set OnDrawItem, because
// FillIconBox stores empty strings for the pictures and a row has nothing else to show.
TComboBox* PlaceIconBox(
    TComponent* owner, TControl* parent, int left, int top, int width, int height, int itemHeight)
{
    auto* box = Place<TComboBox>(owner, parent, left, top, width, height);
    box->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    box->SetItemHeight(itemHeight);
    return box;
}

// The result becomes the button's ModalResult: a value other than mrNone closes the dialog with
// it. With mrNone the click handler has to end the dialog itself.
TButton* PlaceButton(
    TComponent* owner, TControl* parent, int left, int top, int width, int height, int result)
{
    auto* button = Place<TButton>(owner, parent, left, top, width, height);
    button->ModalResult = result;
    button->ShowHint = true;
    return button;
}

// The icon box entries: one empty entry per image, then the "None" entry.
void FillIconBox(TComboBox* box, TCustomImageList* images, const std::string& none)
{
    box->Clear();
    // Without an image list the "None" entry is the sole one, at index 0. With 5 images the
    // pictures are entries 0 to 4 and "None" is entry 5. The code that reads the box relies on
    // "None" being last.
    if (images) {
        // Entries are drawn 2 pixels below the row's top, so the row is 3 pixels higher than the
        // picture: 16 gives 19.
        box->SetItemHeight(images->Height() + 3);
        for (int i = 0; i < images->Count(); ++i)
            box->AddItem("");
    }
    box->AddItem(none);
}

// The toolbar's pictures are drawn for its face (light ones in a dark look): the lists show each on
// a square of the face's colour, not on their own white.
void FaceBehindPicture(TCanvas& canvas, TZuzAdirAdoCustomizer* customizer, int x, int y, int w, int h)
{
    ICustomizedToolBar* toolbar = customizer ? customizer->ZuzAdirAdo() : nullptr;
    TCustomZuzAdirAdoStyler* styler = toolbar ? toolbar->CurrentStyler() : nullptr;
    // With no styler, or a styler whose colour is clNone, there is no face colour to imitate and
    // the picture stays on the list's own background.
    if (!styler || styler->Color().Color() == clNone)
        return;
    // The canvas belongs to the list and its brush is used again for the text that follows, so the
    // brush is copied here and put back at the end.
    TBrush kept;
    kept.Assign(*canvas.Brush());
    canvas.Brush()->SetColor(styler->Color().Color());
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    // The square is one pixel larger than the picture on each side: a 16 by 16 picture at 2, 2
    // gets a square from 1, 1 to 19, 19.
    canvas.FillRect(TRect { x - 1, y - 1, x + w + 1, y + h + 1 });
    canvas.Brush()->Assign(kept);
}

// The icon box entries drawn: the toolbar's image, or the "None" text.
void DrawIconEntry(TComboBox* box, TZuzAdirAdoCustomizer* customizer, TCustomImageList* images, int index,
    const TRect& r, const std::string& measure)
{
    TCanvas* canvas = box->Canvas();
    canvas->FillRect(r);
    // A missing image list counts as zero images, so index 0 is then the "None" entry, just as
    // FillIconBox laid it out.
    const int count = images ? images->Count() : 0;
    if (index < count) {
        FaceBehindPicture(*canvas, customizer, r.Left + 2, r.Top + 2, images->Width(), images->Height());
        images->Draw(*canvas, r.Left + 2, r.Top + 2, index);
    } else if (index == count) {
        // Centres the text by the height of the sample string: a row of 19 with text 13 high
        // starts it 3 pixels down.
        const int y = r.Top + (r.Bottom - r.Top - canvas->TextHeight(measure)) / 2;
        canvas->TextOut(r.Left + 4, y, box->Item(index));
    }
}

// Answers nullptr when there is no customizer, no toolbar or no image list, so callers need a
// single test.
TCustomImageList* ImagesOf(TZuzAdirAdoCustomizer* customizer)
{
    ICustomizedToolBar* toolbar = customizer ? customizer->ZuzAdirAdo() : nullptr;
    return toolbar ? toolbar->Images() : nullptr;
}

// The class of the live toolbar control behind a record. A missing record and an item added in
// this dialog, which has no control yet, both answer icOther; callers tell new items apart by the
// record's FIsZADButton, FIsGlowButton and FIsSeparator flags.
TZADItemClass KindOf(const TZADItemProp* rec)
{
    return rec && rec->FZADItem ? ToolBarItemClass(rec->FZADItem) : TZADItemClass::icOther;
}

} // namespace

// Buttons and glow buttons can be edited, whether they stand on the toolbar or were just added.
// The two flags are needed for the new ones, for which KindOf answers icOther. Separators and
// foreign controls cannot.
bool TZADItemProp::IsEditable() const
{
    const TZADItemClass kind = KindOf(this);
    return kind == TZADItemClass::icButton || kind == TZADItemClass::icGlowButton || FIsZADButton
        || FIsGlowButton;
}

// ---------------------------------------------------------------------------------------------
// The customizer dialog

TCustomizerForm::TCustomizerForm(TComponent* AOwner)
    : TForm(AOwner)
{
    // Just the controls are made here. The customizer arrives later through SetCustomizer, so
    // texts, rows and visible buttons have to wait for PrepareFromCustomizer.
    BeginLoading();
    BuildControls();
    EndLoading();
}

TCustomizerForm::~TCustomizerForm()
{
    // The list's rows point at the records: empty it before they go.
    LstBxToolBarItems->Clear();
}

// Creates the controls at their full layout, with everything shown, and connects the events.
// ArrangeToolBarOptions and ApplyOptions later close the gaps left by what the settings hide, so
// they depend on these starting positions.
void TCustomizerForm::BuildControls()
{
    DialogLook(*this, 387, 363);
    GroupBox1 = Place<TGroupBox>(this, this, 9, 3, 369, 253);
    LstBxToolBarItems = Place<TListBox>(this, GroupBox1, 7, 26, 162, 219);
    LstBxToolBarItems->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    LstBxToolBarItems->SetItemHeight(20);
    LstBxToolBarItems->SetDragMode(TDragMode::dmAutomatic);
    LblToolbarItems = PlaceLabel(this, GroupBox1, 9, 10, LstBxToolBarItems);

    // The order here fixes three things at once: the button's place in the column, the index given
    // to CustomizerButtonGlyph and, through the test for 6, which picture holds a single image. A
    // new button needs its entry here, a matching loop limit and a matching glyph.
    TSpeedButton** column[] = { &TopButton, &UpButton, &DownButton, &BottomButton, &AddButton, &AddGlowButton,
        &SeparatorButton, &DeleteButton, &ClearButton, &BtnEdit };
    // The buttons touch each other: each is 22 high and starts 22 below the last, from 26 for
    // TopButton to 224 for BtnEdit.
    for (int i = 0; i < 10; ++i) {
        TSpeedButton* button = Place<TSpeedButton>(this, GroupBox1, 173, 26 + 22 * i, 23, 22);
        button->SetFlat(true);
        button->ShowHint = true;
        button->SetNumGlyphs(i == 6 ? 1 : 2);
        button->SetGlyph(CustomizerButtonGlyph(i));
        *column[i] = button;
    }
    LstBxCommand = Place<TListBox>(this, GroupBox1, 199, 26, 162, 193);
    LstBxCommand->SetItemHeight(13);
    LstBxCommand->SetDragMode(TDragMode::dmAutomatic);
    LblCommands = PlaceLabel(this, GroupBox1, 201, 10, LstBxCommand);
    CmBxIcon = PlaceIconBox(this, GroupBox1, 199, 223, 162, 22, 16);

    GroupBox2 = Place<TGroupBox>(this, this, 9, 258, 369, 65);
    EdtCaption = Place<TEdit>(this, GroupBox2, 64, 16, 103, 21);
    LblCaption = PlaceLabel(this, GroupBox2, 7, 20, EdtCaption);
    CmBxGlphPos = Place<TComboBox>(this, GroupBox2, 301, 16, 60, 21);
    CmBxGlphPos->SetStyle(TComboBoxStyle::csDropDownList);
    LblGlphPos = PlaceLabel(this, GroupBox2, 200, 21, CmBxGlphPos);
    ChkLargeIcon = Place<TCheckBox>(this, GroupBox2, 7, 43, 162, 16);

    // OK has no modal result of its own because its handler must post the layout first and then
    // set mrOk.
    BtnOk = PlaceButton(this, this, 122, 333, 75, 25, mrNone);
    BtnOk->SetDefault(true);
    BtnCancel = PlaceButton(this, this, 197, 333, 75, 25, mrCancel);
    BtnCancel->SetCancel(true);
    // Reset closes the dialog with its own result and saves nothing; restoring the original layout
    // is left to the customizer that receives the result.
    BtnReset = PlaceButton(this, this, 303, 334, 75, 24, mrCustomizerReset);

    // The rows and records are still alive here, which SaveCustomizedLayout needs. The toolbar is
    // rebuilt by the customizer after the dialog has answered mrOk.
    BtnOk->OnClick = [this](TObject*) {
        SaveCustomizedLayout();
        SetModalResult(mrOk);
    };
    TopButton->OnClick = [this](TObject*) { MoveToTop(); };
    UpButton->OnClick = [this](TObject*) { MoveUp(); };
    DownButton->OnClick = [this](TObject*) { MoveDown(); };
    BottomButton->OnClick = [this](TObject*) { MoveToBottom(); };
    AddButton->OnClick = [this](TObject*) { AddCommand(); };
    AddGlowButton->OnClick = [this](TObject*) { AddGlowButtonItem(); };
    SeparatorButton->OnClick = [this](TObject*) { AddSeparator(); };
    DeleteButton->OnClick = [this](TObject*) { DeleteItem(); };
    ClearButton->OnClick = [this](TObject*) { ClearItems(); };
    BtnEdit->OnClick = [this](TObject*) { EditItem(); };
    LstBxToolBarItems->OnClick = [this](TObject*) { UpdateButtons(); };
    LstBxToolBarItems->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateButtons(); };
    // A double click is a shortcut for the edit button, so it obeys the same limits: nothing
    // happens when that button is hidden by the options or disabled for the selected row.
    LstBxToolBarItems->OnDblClick = [this](TObject*) {
        if (BtnEdit->Enabled() && BtnEdit->Visible())
            EditItem();
    };
    LstBxToolBarItems->OnDragOver = [this](TObject*, TObject* source, int x, int y, TDragState,
                                        bool& accept) { ItemDragOver(source, x, y, accept); };
    LstBxToolBarItems->OnDragDrop
        = [this](TObject*, TObject* source, int x, int y) { ItemDragDrop(source, x, y); };
    LstBxToolBarItems->OnDrawItem
        = [this](TObject*, int index, const TRect& r, TOwnerDrawState) { DrawItem(index, r); };
    LstBxCommand->OnClick = [this](TObject*) { CommandClick(); };
    CmBxIcon->OnDrawItem = [this](TObject*, int index, const TRect& r, TOwnerDrawState) {
        DrawIconEntry(CmBxIcon, FToolBarCustomizer, ToolBarImages(), index, r, "Wg");
    };
    // These handlers can also run while the dialog is being filled; MarkModified ignores them
    // until FLoading is cleared.
    EdtCaption->OnChange = [this](TObject*) { MarkModified(); };
    CmBxGlphPos->OnChange = [this](TObject*) { MarkModified(); };
    ChkLargeIcon->OnClick = [this](TObject*) { MarkModified(); };
}

TCustomImageList* TCustomizerForm::ToolBarImages() const
{
    return ImagesOf(FToolBarCustomizer);
}

// The cast is valid because the list is given no objects other than TZADItemProp records. The
// pointer is borrowed from FRecords. Rows of foreign controls were added without a record, so
// callers test the answer for null.
TZADItemProp* TCustomizerForm::Record(int Index) const
{
    return static_cast<TZADItemProp*>(LstBxToolBarItems->Objects(Index));
}

// The order matters. ApplyTexts sets the captions and the visibility that ArrangeToolBarOptions,
// called at the end of LoadComponents, measures and reads. ApplyOptions comes last and decides
// which buttons of the column are shown.
void TCustomizerForm::PrepareFromCustomizer()
{
    if (!FToolBarCustomizer)
        return;
    ApplyTexts();
    LoadComponents();
    ApplyOptions();
}

void TCustomizerForm::ApplyTexts()
{
    const TDialogSettings& ds = FToolBarCustomizer->DialogSettings();
    // The qualifier is required: this class has its own SetCaption(bool), which hides the base
    // method that sets the window title.
    TForm::SetCaption(ds.Caption);
    LblToolbarItems->SetCaption(ds.ToolBarLabel);
    LblCommands->SetCaption(ds.CommandLabel);
    LblCaption->SetCaption(ds.CaptionLabel);
    LblGlphPos->SetCaption(ds.GlyphPosLabel);
    ChkLargeIcon->SetCaption(ds.LargeIconCheck);
    const std::pair<TSpeedButton*, const std::string*> hints[] = { { TopButton, &ds.TopHint },
        { UpButton, &ds.UpHint }, { DownButton, &ds.DownHint }, { BottomButton, &ds.BottomHint },
        { AddButton, &ds.AddHint }, { AddGlowButton, &ds.AddGlowButtonHint },
        { SeparatorButton, &ds.AddSeparatorHint }, { DeleteButton, &ds.DeleteHint },
        { ClearButton, &ds.DeleteAllHint }, { BtnEdit, &ds.EditHint } };
    for (const auto& [button, hint] : hints)
        button->SetHint(*hint);
    BtnOk->SetCaption(ds.OKButtonCaption);
    BtnOk->SetHint(ds.OKButtonHint);
    BtnCancel->SetCaption(ds.CancelButtonCaption);
    BtnCancel->SetHint(ds.CancelButtonHint);
    BtnReset->SetCaption(ds.ResetButtonCaption);
    BtnReset->SetHint(ds.ResetButtonHint);
    // The entries must keep the order of TGlyphPosition, since LoadComponents selects an entry by
    // the enum's number and SaveCustomizedLayout stores the chosen index.
    CmBxGlphPos->SetItems({ ds.GlyphPositionLeftCaption, ds.GlyphPositionTopCaption,
        ds.GlyphPositionRightCaption, ds.GlyphPositionBottomCaption });
    SetCaption(ds.EditCaption);
    SetGlyphPosition(ds.EditGlyphPosition);
    // The check box makes sense just with a large image list to switch to, so the setting alone is
    // not enough.
    ChkLargeIcon->SetVisible(ds.LargeIcon && FToolBarCustomizer->LargeImages());
}

// Shows or hides the toolbar caption field with its label. The visibility also decides what is
// saved: SaveCustomizedLayout puts the caption into the layout just when the field is visible.
void TCustomizerForm::SetCaption(bool Value)
{
    EdtCaption->SetVisible(Value);
    LblCaption->SetVisible(Value);
}

// The same switch for the glyph position box, with the same effect on the saved layout.
void TCustomizerForm::SetGlyphPosition(bool Value)
{
    CmBxGlphPos->SetVisible(Value);
    LblGlphPos->SetVisible(Value);
}

// Copies the toolbar's present state into rows and records, then fills the command list, the icon
// box and the toolbar options. The dialog works on these copies, so Cancel has nothing to undo.
void TCustomizerForm::LoadComponents()
{
    ICustomizedToolBar* toolbar = FToolBarCustomizer ? FToolBarCustomizer->ZuzAdirAdo() : nullptr;
    if (!toolbar)
        return;
    TCustomImageList* images = toolbar->Images();
    if (images)
        LstBxToolBarItems->SetItemHeight(images->Height() + 3);
    for (int i = 0; i < toolbar->GetToolBarControlCount(); ++i) {
        TControl* control = toolbar->GetToolBarControls(i);
        auto rec = std::make_unique<TZADItemProp>();
        rec->FZADItem = control;
        std::string text = control->Caption();
        switch (ToolBarItemClass(control)) {
        case TZADItemClass::icButton: {
            IZuzAdirAdoButton* button = AsToolBarButton(control);
            rec->FCommandID = button->FCommandID;
            rec->FCustomizerCreated = button->FCustomizerCreated;
            rec->FImageIndex = button->ImageIndex();
            // Kept in the record so that a button whose image is not edited goes back into the
            // layout with the same flag.
            rec->FForceImageIndex = button->ForceImageIndex();
            rec->FShowCaption = button->ShowCaption();
            break;
        }
        case TZADItemClass::icGlowButton: {
            auto* glow = dynamic_cast<TDizCustomGlowButton*>(control);
            rec->FCommandID = glow->CommandID;
            rec->FCustomizerCreated = glow->CustomizerCreated;
            rec->FImageIndex = glow->ImageIndex();
            rec->FShowCaption = glow->ShowCaption();
            break;
        }
        case TZADItemClass::icSeparator:
            // The row shows a fixed word, while the separator's real name is taken from the
            // control when the layout is saved.
            text = "Separator";
            break;
        case TZADItemClass::icOther:
            // A foreign control gets a row with its component name and no record.
            // SaveCustomizedLayout relies on that text to name the item, so it must not be made
            // friendlier. The record made above is dropped by the continue.
            LstBxToolBarItems->AddItem(control->Name());
            continue;
        }
        rec->FCaption = control->Caption();
        rec->FHint = control->Hint();
        rec->FVisible = control->Visible();
        // The row takes the plain pointer before ownership moves into FRecords; moving the
        // unique_ptr does not move the record, so the pointer stays good.
        LstBxToolBarItems->AddItem(text, rec.get());
        FRecords.push_back(std::move(rec));
    }
    TZADCommands& commands = FToolBarCustomizer->Commands();
    for (int i = 0; i < commands.Count(); ++i) {
        LstBxCommand->AddItem(commands.Items(i)->Caption());
        // Stored one higher than the image index so that 0 can mean no image: a command with
        // ItemIndex 4 is kept as 5, one with -1 as 0. CommandClick takes the one off again.
        FCommandIcons.push_back(commands.Items(i)->ItemIndex >= 0 ? commands.Items(i)->ItemIndex + 1 : 0);
    }
    const TDialogSettings& ds = FToolBarCustomizer->DialogSettings();
    FillIconBox(CmBxIcon, images, ds.GlyphEditNoneIconCaption);
    const bool icons = images && images->Count() > 0 && ds.EditGlyphVisible;
    CmBxIcon->SetVisible(icons);
    // Without the icon box the command list grows over its place and ends at 245, level with the
    // toolbar list: 26 + 219.
    LstBxCommand->SetHeight(icons ? 193 : 219);

    EdtCaption->SetText(toolbar->ToolBarCaption());
    // The box shows the position of the first toolbar button and stands for all of them; a toolbar
    // without buttons leaves it at the first entry.
    CmBxGlphPos->SetItemIndex(0);
    for (int i = 0; i < toolbar->GetToolBarControlCount(); ++i)
        if (IZuzAdirAdoButton* button = AsToolBarButton(toolbar->GetToolBarControls(i))) {
            CmBxGlphPos->SetItemIndex(static_cast<int>(button->GlyphPosition()));
            break;
        }
    TCustomImageList* large = FToolBarCustomizer->LargeImages();
    // The toolbar counts as using large icons when its image list is the very object set as
    // LargeImages.
    ChkLargeIcon->SetChecked(large && large == images);
    if (LstBxCommand->Count() > 0) {
        LstBxCommand->SetItemIndex(0);
        // Selecting by code is followed by an explicit call, so that the icon box shows the first
        // command's picture from the start.
        CommandClick();
    }
    if (LstBxToolBarItems->Count() > 0)
        LstBxToolBarItems->SetItemIndex(0);
    FCanEditBtn = FToolBarCustomizer->ButtonProperties().Any();
    ArrangeToolBarOptions();
    UpdateButtons();
    // Cleared last, after the fields are filled, so that their change events do not count as
    // changes by the user.
    FLoading = false;
}

void TCustomizerForm::ApplyOptions()
{
    // EditGlyph locks the icon box without hiding it: the user still sees the icon of the selected
    // command. Hiding it is the job of EditGlyphVisible in LoadComponents.
    CmBxIcon->SetEnabled(FToolBarCustomizer->DialogSettings().EditGlyph);
    const TCustomizedOptions& options = FToolBarCustomizer->Options();
    for (TSpeedButton* move : { TopButton, UpButton, DownButton, BottomButton })
        move->SetVisible(options.ReOrder());
    DeleteButton->SetVisible(options.Delete());
    ClearButton->SetVisible(options.DeleteAll());
    // An add button without commands would have nothing to add, so an empty command list hides it
    // whatever the option says.
    AddButton->SetVisible(options.AddButton() && FToolBarCustomizer->Commands().Count() > 0);
    SeparatorButton->SetVisible(options.AddSeparator());
    AddGlowButton->SetVisible(options.AddGlowButton());
    BtnEdit->SetVisible(options.EditButton());
    // The shown buttons close ranks below the move buttons, or from the top without them.
    int top = options.ReOrder() ? BottomButton->Top() + BottomButton->Height() : TopButton->Top();
    // With the move buttons the first free place is 92 + 22 = 114, without them it is 26. If
    // AddButton is hidden, AddGlowButton takes that place and the rest follow.
    for (TSpeedButton* button :
        { AddButton, AddGlowButton, SeparatorButton, DeleteButton, ClearButton, BtnEdit }) {
        if (!button->Visible())
            continue;
        button->SetTop(top);
        top += button->Height();
    }
    // Dragging a row is a way of reordering, so it is switched off together with the move buttons.
    LstBxToolBarItems->SetDragMode(options.ReOrder() ? TDragMode::dmAutomatic : TDragMode::dmManual);
}

// Closes the gaps in the lower group box for the fields that are hidden, and removes the group box
// when nothing in it is shown. It reads visibility and label widths, so ApplyTexts has to come
// first.
void TCustomizerForm::ArrangeToolBarOptions()
{
    LblCaption->SetVisible(EdtCaption->Visible());
    LblGlphPos->SetVisible(CmBxGlphPos->Visible());
    const auto moveTo
        = [](TControl* c, int left, int top) { c->SetBounds(left, top, c->Width(), c->Height()); };
    if (ChkLargeIcon->Visible())
        moveTo(ChkLargeIcon, 50, 43);
    if (!EdtCaption->Visible() && CmBxGlphPos->Visible()) {
        LblGlphPos->SetLeft(6);
        CmBxGlphPos->SetLeft(LblGlphPos->Left() + LblGlphPos->Width() + 5);
        moveTo(ChkLargeIcon, 200, 19);
    } else if (!EdtCaption->Visible() && !CmBxGlphPos->Visible()) {
        moveTo(ChkLargeIcon, 7, 16);
    } else if (!CmBxGlphPos->Visible()) {
        moveTo(ChkLargeIcon, 200, 19);
    }
    EdtCaption->SetLeft(LblCaption->Left() + LblCaption->Width() + 5);
    // The label is placed backwards from its box, ending 5 pixels before it, so a longer
    // translated text grows to the left.
    LblGlphPos->SetLeft(CmBxGlphPos->Left() - 5 - LblGlphPos->Width());
    GroupBox2->SetVisible(EdtCaption->Visible() || CmBxGlphPos->Visible() || ChkLargeIcon->Visible());
    if (!GroupBox2->Visible()) {
        // The buttons move up by the height of the vanished box: with 65 the OK button goes from
        // 333 to 268. Reset starts one pixel lower than OK and is aligned with it here.
        const int lost = GroupBox2->Height();
        SetClientSize(Width(), Height() - lost);
        BtnOk->SetTop(BtnOk->Top() - lost);
        BtnCancel->SetTop(BtnCancel->Top() - lost);
        BtnReset->SetTop(BtnOk->Top());
    }
}

// Sets which buttons can be pressed from the selected row, the row count and the selected command.
// It must run after whatever changes one of these. With row 0 of 3 selected, down and bottom work
// while top and up do not.
void TCustomizerForm::UpdateButtons()
{
    const int selected = LstBxToolBarItems->ItemIndex();
    const int count = LstBxToolBarItems->Count();
    const TZADItemProp* rec = Record(selected);
    const bool reorder = FToolBarCustomizer && FToolBarCustomizer->Options().ReOrder();
    BtnEdit->SetEnabled(FCanEditBtn && rec && rec->IsEditable());
    TopButton->SetEnabled(selected > 0 && reorder);
    UpButton->SetEnabled(selected > 0 && reorder);
    DownButton->SetEnabled(selected >= 0 && selected < count - 1 && reorder);
    BottomButton->SetEnabled(selected >= 0 && selected < count - 1 && reorder);
    AddButton->SetEnabled(LstBxCommand->ItemIndex() >= 0);
    AddGlowButton->SetEnabled(LstBxCommand->ItemIndex() >= 0);
    DeleteButton->SetEnabled(selected >= 0);
    ClearButton->SetEnabled(count > 0);
}

// FModified feeds Modified(), which the customizer sees through ICustomizerDialog. It is never set
// back here, so undoing a move by hand still counts as a change.
void TCustomizerForm::MarkModified()
{
    if (!FLoading)
        FModified = true;
}

void TCustomizerForm::AfterOperation()
{
    MarkModified();
    UpdateButtons();
}

// The shared end of the four move buttons. It refuses a target outside the list, so callers may
// pass a neighbour's index without checking: up from row 0 gives -1 and nothing happens. The
// selection follows the moved row, which lets the user press the same button repeatedly.
void TCustomizerForm::MoveSelected(int To)
{
    const int from = LstBxToolBarItems->ItemIndex();
    if (from < 0 || To < 0 || To >= LstBxToolBarItems->Count() || from == To)
        return;
    LstBxToolBarItems->MoveItem(from, To);
    LstBxToolBarItems->SetItemIndex(To);
    AfterOperation();
}

void TCustomizerForm::MoveToTop()
{
    MoveSelected(0);
}

void TCustomizerForm::MoveUp()
{
    MoveSelected(LstBxToolBarItems->ItemIndex() - 1);
}

void TCustomizerForm::MoveDown()
{
    if (LstBxToolBarItems->ItemIndex() >= 0)
        MoveSelected(LstBxToolBarItems->ItemIndex() + 1);
}

void TCustomizerForm::MoveToBottom()
{
    MoveSelected(LstBxToolBarItems->Count() - 1);
}

// Puts a new item after the selected row, or at the end when nothing is selected. With row 1 of 4
// selected the item becomes row 2 and is selected, so several additions in a row keep their order.
void TCustomizerForm::InsertNew(std::unique_ptr<TZADItemProp> Rec, const std::string& Text)
{
    const int selected = LstBxToolBarItems->ItemIndex();
    const int count = LstBxToolBarItems->Count();
    const int at = selected < 0 || selected == count - 1 ? count : selected + 1;
    // The row gets the pointer while Rec still owns the record; the next line moves ownership to
    // FRecords, which keeps the record alive as long as the form.
    LstBxToolBarItems->InsertItem(at, Text, Rec.get());
    FRecords.push_back(std::move(Rec));
    LstBxToolBarItems->SetItemIndex(at);
    AfterOperation();
}

// Describes a new button or glow button from the selected command and the icon box. No control is
// created: the record's FZADItem stays empty, and SaveCustomizedLayout recognises a new item by
// that.
void TCustomizerForm::AddNewButton(bool Glow)
{
    const int command = LstBxCommand->ItemIndex();
    if (command < 0)
        return;
    auto rec = std::make_unique<TZADItemProp>();
    rec->FIsZADButton = !Glow;
    rec->FIsGlowButton = Glow;
    rec->FCustomizerCreated = true;
    // The last entry of the icon box is "None": no image.
    const int icon = CmBxIcon->ItemIndex();
    // With 3 images the box has entries 0 to 3: entry 2 gives image 2, while entry 3, "None", and
    // an empty selection give -1.
    rec->FImageIndex = icon >= 0 && icon < CmBxIcon->ItemCount() - 1 ? icon : -1;
    rec->FForceImageIndex = true;
    rec->FCaption = LstBxCommand->Items(command);
    rec->FHint = rec->FCaption;
    rec->FVisible = true;
    // The ID is the row in the command list, which LoadComponents filled in the order of
    // Commands(); sorting that list would break the link.
    rec->FCommandID = command;
    // The text is copied before the call because the record may already have been moved away when
    // the second argument is evaluated.
    const std::string text = rec->FCaption;
    InsertNew(std::move(rec), text);
}

void TCustomizerForm::AddCommand()
{
    AddNewButton(false);
}

void TCustomizerForm::AddGlowButtonItem()
{
    AddNewButton(true);
}

// Finds a name that is used neither by the toolbar's child controls, nor by the components it
// owns, nor by a separator added earlier in this dialog. The last check is needed because those
// separators do not exist as controls yet.
std::string TCustomizerForm::NewSeparatorName() const
{
    TControl* toolbar = FToolBarCustomizer && FToolBarCustomizer->ZuzAdirAdo()
        ? FToolBarCustomizer->ZuzAdirAdo()->ToolBarControl()
        : nullptr;
    const auto taken = [&](const std::string& name) {
        for (int i = 0; toolbar && i < toolbar->ControlCount(); ++i)
            if (SameText(toolbar->Controls(i)->Name(), name))
                return true;
        for (int i = 0; toolbar && i < toolbar->ComponentCount(); ++i)
            if (SameText(toolbar->Components(i)->Name(), name))
                return true;
        for (int i = 0; i < LstBxToolBarItems->Count(); ++i) {
            const TZADItemProp* rec = Record(i);
            if (rec && rec->FIsSeparator && SameText(rec->FCaption, name))
                return true;
        }
        return false;
    };
    return SmallestFreeName("ZuzAdirAdoSeparator", taken);
}

void TCustomizerForm::AddSeparator()
{
    auto rec = std::make_unique<TZADItemProp>();
    rec->FIsSeparator = true;
    rec->FCustomizerCreated = true;
    // A new separator carries its future component name in FCaption; SaveCustomizedLayout reads it
    // from there. The row shows just the fixed word.
    rec->FCaption = NewSeparatorName();
    InsertNew(std::move(rec), "Separator");
}

void TCustomizerForm::DeleteItem()
{
    const int selected = LstBxToolBarItems->ItemIndex();
    if (selected < 0)
        return;
    // Only the row goes. Its record stays in FRecords until the form is destroyed, and the item is
    // simply absent from the layout that OK posts.
    LstBxToolBarItems->DeleteItem(selected);
    const int count = LstBxToolBarItems->Count();
    if (count > 0)
        LstBxToolBarItems->SetItemIndex(selected < count ? selected : count - 1);
    AfterOperation();
}

void TCustomizerForm::ClearItems()
{
    if (MessageBox("Are you sure that you want to clear ToolBar?", "Confirm", MB_YESNO | MB_ICONQUESTION)
        == IDYES) {
        LstBxToolBarItems->Clear();
        MarkModified();
    }
    UpdateButtons();
}

// Opens the item dialog on the selected record. The record and the row text change just when the
// dialog ends with OK and Store accepts the record; otherwise the main dialog is not marked as
// modified.
void TCustomizerForm::EditItem()
{
    const int selected = LstBxToolBarItems->ItemIndex();
    TZADItemProp* rec = Record(selected);
    auto dialog = std::make_unique<TCusBtnForm>(this);
    dialog->Prepare(FToolBarCustomizer, rec);
    dialog->SetBounds(Left() + 75, Top() + 120, dialog->Width(), dialog->Height());
    // The lambda keeps a plain pointer to the dialog, which is valid because the dialog lives
    // until this method returns, after ShowModal.
    if (BtnFormShownHandler())
        dialog->OnShow = [form = dialog.get()](TObject*) { BtnFormShownHandler()(*form); };
    if (dialog->ShowModal() == mrOk && rec && dialog->Store(rec)) {
        LstBxToolBarItems->SetItems(selected, rec->FCaption);
        MarkModified();
    }
    UpdateButtons();
}

// Shows the selected command's own icon as the proposal for the next added button. The user may
// pick another entry afterwards, and AddNewButton takes whatever the box then shows.
void TCustomizerForm::CommandClick()
{
    const int command = LstBxCommand->ItemIndex();
    if (command >= 0 && command < static_cast<int>(FCommandIcons.size())) {
        const int icon = FCommandIcons[static_cast<size_t>(command)];
        // A stored 5 selects entry 4; a stored 0 selects the last entry, "None".
        const int entry = icon > 0 ? icon - 1 : CmBxIcon->ItemCount() - 1;
        if (entry >= 0 && entry < CmBxIcon->ItemCount())
            CmBxIcon->SetItemIndex(entry);
    }
    UpdateButtons();
}

// Accepts rows of the list itself and, while adding is offered, commands. Anything else dragged
// over the list is refused.
void TCustomizerForm::ItemDragOver(TObject* Source, int, int, bool& Accept)
{
    Accept = Source == LstBxToolBarItems || (Source == LstBxCommand && AddButton->Visible());
}

void TCustomizerForm::ItemDragDrop(TObject* Source, int X, int Y)
{
    // A dropped command is added as if the add button had been pressed: it goes after the selected
    // row, not to the row under the mouse.
    if (Source == LstBxCommand) {
        AddCommand();
        return;
    }
    if (Source != LstBxToolBarItems)
        return;
    const int from = LstBxToolBarItems->ItemIndex();
    const int to = LstBxToolBarItems->ItemAtPos(TPoint { X, Y }, true);
    // A drop below the last row or onto the dragged row itself changes nothing and does not mark
    // the dialog as modified.
    if (from < 0 || to < 0 || from == to)
        return;
    // The selection stays where it was and the buttons are left as they are.
    LstBxToolBarItems->MoveItem(from, to);
    MarkModified();
}

// Paints the picture, if there is one, and the text after it. Images are drawn by the record's
// FImageIndex and not the control's, so an edited icon shows before OK.
void TCustomizerForm::DrawItem(int Index, const TRect& Rect)
{
    TCanvas* canvas = LstBxToolBarItems->Canvas();
    canvas->FillRect(Rect);
    const TZADItemProp* rec = Record(Index);
    TCustomImageList* images = ToolBarImages();
    const int x = Rect.Left + 2;
    const int y = Rect.Top + 2;
    int offset = 2;
    const TZADItemClass kind = KindOf(rec);
    const auto onFace = [&](int w, int h) { FaceBehindPicture(*canvas, FToolBarCustomizer, x, y, w, h); };
    if (kind == TZADItemClass::icButton) {
        TBitmap* glyph = AsToolBarButton(rec->FZADItem)->Glyph();
        // A button's own bitmap goes before the image list, and the text is then moved by the
        // bitmap's real width.
        if (glyph && !glyph->Empty()) {
            onFace(glyph->Width(), glyph->Height());
            canvas->Draw(x, y, glyph);
            offset += glyph->Width();
        } else if (images) {
            if (rec->FImageIndex >= 0) {
                onFace(images->Width(), images->Height());
                images->Draw(*canvas, x, y, rec->FImageIndex);
            }
            // The space is reserved even when the button has no image, so captions of such buttons
            // line up: with 16 pixel images the text starts at 2 + 16 + 8 + 8 = 34.
            offset += images->Width() + 8;
        }
    } else if (kind == TZADItemClass::icSeparator || (rec && rec->FIsSeparator)) {
        offset += 8;
    } else if (rec && (rec->FIsZADButton || rec->FIsGlowButton)) {
        // This branch is for items added in the dialog, which have no control to ask for a bitmap
        // and draw from the toolbar's image list alone.
        if (rec->FImageIndex >= 0 && images) {
            onFace(images->Width(), images->Height());
            images->Draw(*canvas, x, y, rec->FImageIndex);
            offset += images->Width() + 8;
        }
    } else if (kind == TZADItemClass::icGlowButton) {
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(rec->FZADItem);
        // A glow button on the toolbar has its own picture or its own image list, which may differ
        // from the toolbar's.
        if (!glow->Picture()->Empty()) {
            onFace(glow->Picture()->Width(), glow->Picture()->Height());
            canvas->Draw(x, y, glow->Picture());
            offset += glow->Picture()->Width();
        } else if (glow->Images() && rec->FImageIndex >= 0) {
            onFace(glow->Images()->Width(), glow->Images()->Height());
            glow->Images()->Draw(*canvas, x, y, rec->FImageIndex);
            offset += glow->Images()->Width() + 8;
        }
    }
    offset += 8;
    const int textTop = Rect.Top + (Rect.Bottom - Rect.Top - canvas->TextHeight("Wg")) / 2;
    canvas->TextOut(Rect.Left + offset, textTop, LstBxToolBarItems->Items(Index));
}

// Translates the rows, top to bottom, into a TZADLayout and posts it. Names for new buttons are
// chosen here and not when they are added, so buttons deleted again before OK use up no names.
void TCustomizerForm::SaveCustomizedLayout()
{
    if (!FToolBarCustomizer || !FToolBarCustomizer->ZuzAdirAdo())
        return;
    TControl* toolbar = FToolBarCustomizer->ZuzAdirAdo()->ToolBarControl();
    std::vector<std::string> names;
    // The names of the kept controls are collected before the main loop, so that a new button in
    // an early row cannot take the name of an item further down.
    for (int i = 0; i < LstBxToolBarItems->Count(); ++i)
        if (const TZADItemProp* rec = Record(i); rec && rec->FZADItem)
            names.push_back(rec->FZADItem->Name());
    // A new button's name: the class key and the smallest number no component of the toolbar
    // and no other entry uses.
    const auto newName = [&](const std::string& prefix) {
        const std::string name = SmallestFreeName(prefix, [&](const std::string& n) {
            for (int i = 0; i < toolbar->ComponentCount(); ++i)
                if (SameText(toolbar->Components(i)->Name(), n))
                    return true;
            return std::any_of(
                names.begin(), names.end(), [&](const std::string& k) { return SameText(k, n); });
        });
        // Remembering the answer keeps two new buttons of the same kind from getting the same
        // name, since neither is a component of the toolbar yet.
        names.push_back(name);
        return name;
    };
    TZADLayout layout;
    // A hidden field was not offered to the user, so its value is not put into the layout; the
    // same holds for the two fields below.
    if (EdtCaption->Visible())
        layout.Caption = EdtCaption->Text();
    if (CmBxGlphPos->Visible())
        layout.GlyphPosition = CmBxGlphPos->ItemIndex();
    if (ChkLargeIcon->Visible())
        layout.LargeIcon = ChkLargeIcon->Checked();
    for (int i = 0; i < LstBxToolBarItems->Count(); ++i) {
        const TZADItemProp* rec = Record(i);
        TZADLayoutItem item;
        const TZADItemClass kind = KindOf(rec);
        // Rows without a record are the foreign controls from LoadComponents, whose row text is
        // their component name.
        if (!rec) {
            item.Name = LstBxToolBarItems->Items(i);
            item.Class = TZADItemClass::icOther;
        } else if (kind == TZADItemClass::icSeparator || rec->FIsSeparator) {
            item.Name = rec->FZADItem ? rec->FZADItem->Name() : rec->FCaption;
            item.Class = TZADItemClass::icSeparator;
        } else if (kind == TZADItemClass::icOther && !rec->FIsZADButton && !rec->FIsGlowButton) {
            item.Name = rec->FZADItem ? rec->FZADItem->Name() : LstBxToolBarItems->Items(i);
            item.Class = TZADItemClass::icOther;
        } else {
            // For an item on the toolbar the class of the control decides; the record's flag
            // counts just for a new one.
            const bool glow = kind == TZADItemClass::icGlowButton || (!rec->FZADItem && rec->FIsGlowButton);
            item.Class = glow ? TZADItemClass::icGlowButton : TZADItemClass::icButton;
            if (rec->FZADItem)
                item.Name = rec->FZADItem->Name();
            else
                item.Name = newName(glow ? zadlayout::ClassGlowButton : zadlayout::ClassButton);
            // The command number is stored for new items and for those the customizer made
            // earlier. A button of the program's own is marked as having none.
            item.HasCommandID = !rec->FZADItem || rec->FCustomizerCreated;
            item.CommandID = rec->FCommandID;
            item.ImageIndex = rec->FImageIndex;
            item.ForceImageIndex = rec->FForceImageIndex;
            item.Visible = rec->FVisible;
            item.ShowCaption = rec->FShowCaption;
            item.Caption = rec->FCaption;
            item.Hint = rec->FHint;
        }
        layout.Items.push_back(std::move(item));
    }
    FToolBarCustomizer->WriteCustomizedLayout(layout);
}

// ---------------------------------------------------------------------------------------------
// The item dialog

TCusBtnForm::TCusBtnForm(TComponent* AOwner)
    : TForm(AOwner)
{
    BeginLoading();
    DialogLook(*this, 248, 140);
    GroupBox1 = Place<TGroupBox>(this, this, 8, 0, 233, 102);
    EdtBtnCaption = Place<TEdit>(this, GroupBox1, 50, 14, 73, 21);
    LblBtnCaption = PlaceLabel(this, GroupBox1, 9, 17, EdtBtnCaption);
    EdtBtnHint = Place<TEdit>(this, GroupBox1, 50, 38, 73, 21);
    LblBtnHint = PlaceLabel(this, GroupBox1, 26, 42, EdtBtnHint);
    CmBxGlyph = PlaceIconBox(this, GroupBox1, 50, 62, 74, 19, 13);
    LblGlyph = PlaceLabel(this, GroupBox1, 23, 67, CmBxGlyph);
    ChkBtnShowCap = Place<TCheckBox>(this, GroupBox1, 129, 17, 100, 17);
    ChkBtnVis = Place<TCheckBox>(this, GroupBox1, 129, 38, 99, 17);
    BtnOk = PlaceButton(this, this, 49, 109, 75, 25, mrOk);
    BtnOk->SetDefault(true);
    BtnCancel = PlaceButton(this, this, 124, 109, 75, 25, mrCancel);
    BtnCancel->SetCancel(true);
    CmBxGlyph->OnDrawItem = [this](TObject*, int index, const TRect& r, TOwnerDrawState) {
        DrawIconEntry(CmBxGlyph, FToolBarCustomizer, ImagesOf(FToolBarCustomizer), index, r, "X");
    };
    EndLoading();
}

// Fills the dialog from the settings and the record, then hides what ButtonProperties does not
// allow. It has to run before the dialog is shown. The customizer is kept because the icon drawing
// and Store need it too.
void TCusBtnForm::Prepare(TZuzAdirAdoCustomizer* Customizer, TZADItemProp* Rec)
{
    FToolBarCustomizer = Customizer;
    if (!Customizer)
        return;
    const TDialogSettings& ds = Customizer->DialogSettings();
    const TButtonProperties& props = Customizer->ButtonProperties();
    TForm::SetCaption(ds.ButtonEditCaption);
    LblBtnCaption->SetCaption(ds.ButtonEditCaptionLabel);
    LblBtnHint->SetCaption(ds.ButtonEditHintLabel);
    LblGlyph->SetCaption(ds.ButtonEditIconLabel);
    ChkBtnShowCap->SetCaption(ds.ButtonEditCaptionCheck);
    ChkBtnVis->SetCaption(ds.ButtonEditVisibleCheck);
    BtnOk->SetCaption(ds.OKButtonCaption);
    BtnOk->SetHint(ds.OKButtonHint);
    BtnCancel->SetCaption(ds.CancelButtonCaption);
    BtnCancel->SetHint(ds.CancelButtonHint);

    TCustomImageList* images = ImagesOf(Customizer);
    // Decides both whether the box is filled and whether it is shown; without images there would
    // be nothing to choose from.
    const bool icons = props.Glyph() && images;
    if (icons)
        FillIconBox(CmBxGlyph, images, ds.GlyphEditNoneIconCaption);
    if (Rec) {
        EdtBtnCaption->SetText(Rec->FCaption);
        EdtBtnHint->SetText(Rec->FHint);
        ChkBtnShowCap->SetChecked(Rec->FShowCaption);
        ChkBtnVis->SetChecked(Rec->FVisible);
        // A glow button of the program's own keeps its icon.
        const bool fixedIcon = KindOf(Rec) == TZADItemClass::icGlowButton && !Rec->FCustomizerCreated;
        // Disabling the box also protects the icon when the dialog is closed with OK, since Store
        // ignores a disabled box.
        CmBxGlyph->SetEnabled(!fixedIcon);
        // An item without an image has index -1 and so opens with nothing selected, not with
        // "None". Store reads an empty selection as no choice and leaves the image settings
        // untouched.
        if (fixedIcon)
            CmBxGlyph->SetItemIndex(-1);
        else if (Rec->FImageIndex < CmBxGlyph->ItemCount())
            CmBxGlyph->SetItemIndex(Rec->FImageIndex);
    }
    // The caption field is disabled where the hint field is hidden, so its label still takes part
    // in the width calculation of Arrange.
    EdtBtnCaption->SetEnabled(props.Caption());
    EdtBtnHint->SetVisible(props.Hint());
    LblBtnHint->SetVisible(props.Hint());
    CmBxGlyph->SetVisible(icons);
    LblGlyph->SetVisible(icons);
    ChkBtnShowCap->SetVisible(props.ShowCaption());
    ChkBtnVis->SetVisible(props.Visible());
    if (!ChkBtnShowCap->Visible() && ChkBtnVis->Visible())
        ChkBtnVis->SetBounds(139, 11, ChkBtnVis->Width(), ChkBtnVis->Height());
    Arrange();
}

// Lines up labels and fields by the widest visible label, then widens the group box and the dialog
// if the check boxes need it. It must run after captions and visibility are set.
void TCusBtnForm::Arrange()
{
    int w = 0;
    if (EdtBtnCaption->Visible())
        w = std::max(w, LblBtnCaption->Width());
    if (EdtBtnHint->Visible())
        w = std::max(w, LblBtnHint->Width());
    if (CmBxGlyph->Visible())
        w = std::max(w, LblGlyph->Width());
    // Labels end at w + 7 and fields start at w + 12. With w 40 the fields are at 52, and a label
    // 25 wide sits at 22 and ends at 47.
    if (w > 0) {
        for (TControl* field : { static_cast<TControl*>(EdtBtnCaption), static_cast<TControl*>(EdtBtnHint),
                 static_cast<TControl*>(CmBxGlyph) })
            field->SetLeft(w + 12);
        for (TLabel* label : { LblBtnCaption, LblBtnHint, LblGlyph })
            label->SetLeft(w + 7 - label->Width());
        // The check boxes move right only when the caption field would reach them: w 40 gives 129,
        // the designed place, while w 80 gives 80 + 73 + 16 = 169.
        ChkBtnShowCap->SetLeft(std::max(ChkBtnShowCap->Left(), w + EdtBtnCaption->Width() + 16));
        ChkBtnVis->SetLeft(ChkBtnShowCap->Left());
    }
    // The check boxes may have been pushed out of the group box: it and the dialog grow.
    const int reach = ChkBtnShowCap->Left() + EdtBtnCaption->Width();
    if (reach >= GroupBox1->Width())
        GroupBox1->SetWidth(reach + 3);
    const int groupEnd = GroupBox1->Left() + GroupBox1->Width();
    if (groupEnd >= Width())
        SetClientSize(groupEnd + 6, Height());
    // OK and Cancel meet at the middle of the dialog: a width of 248 puts them at 49 and 124.
    BtnOk->SetLeft(Width() / 2 - BtnOk->Width());
    BtnCancel->SetLeft(BtnOk->Left() + BtnOk->Width());
}

// Writes the fields back into the record and answers whether it did; a missing record, a separator
// or a foreign control is left alone. Hidden or disabled text fields are written too, which is
// harmless because Prepare filled them from the same record.
bool TCusBtnForm::Store(TZADItemProp* Rec) const
{
    if (!Rec || !Rec->IsEditable())
        return false;
    Rec->FCaption = EdtBtnCaption->Text();
    Rec->FHint = EdtBtnHint->Text();
    Rec->FVisible = ChkBtnVis->Checked();
    Rec->FShowCaption = ChkBtnShowCap->Checked();
    const int chosen = CmBxGlyph->ItemIndex();
    // The image changes just when the user could choose and chose something different. That keeps
    // FForceImageIndex as it was when only the texts were edited.
    if (FToolBarCustomizer && FToolBarCustomizer->ButtonProperties().Glyph() && CmBxGlyph->Enabled()
        && CmBxGlyph->Visible() && chosen >= 0 && chosen != Rec->FImageIndex) {
        Rec->FForceImageIndex = true;
        // The last entry is "None".
        Rec->FImageIndex = chosen < CmBxGlyph->ItemCount() - 1 ? chosen : -1;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The customizer's view of the dialog

namespace {

// Owns the form and passes the customizer's calls on to it. The form is destroyed with this
// object, so the customizer can drop the dialog without knowing its class.
class TCustomizerDialog : public ICustomizerDialog {
public:
    explicit TCustomizerDialog(TZuzAdirAdoCustomizer& Customizer)
        : FForm(std::make_unique<TCustomizerForm>(&Customizer))
    {
        // The constructor sees the customizer merely as the owning component; without this call
        // PrepareFromCustomizer would return at once and the dialog would stay empty.
        FForm->SetCustomizer(&Customizer);
    }
    void LoadFromCustomizer() override { FForm->PrepareFromCustomizer(); }
    // The size is final only after LoadFromCustomizer, which may remove the lower group box, so
    // the dialog should be placed after that call.
    int Width() const override { return FForm->Width(); }
    int Height() const override { return FForm->Height(); }
    void SetPosition(int X, int Y) override { FForm->SetBounds(X, Y, FForm->Width(), FForm->Height()); }
    int ShowModal() override
    {
        // The handler is connected just before showing, so one installed after the dialog was made
        // still counts. The plain pointer in the lambda stays valid because FForm outlives the
        // modal run.
        if (FormShownHandler())
            FForm->OnShow = [form = FForm.get()](TObject*) { FormShownHandler()(*form); };
        return FForm->ShowModal();
    }
    bool Modified() const override { return FForm->Modified(); }

private:
    std::unique_ptr<TCustomizerForm> FForm;
};

} // namespace

// Connects this unit to the customizer, which knows nothing of these forms. It has to run before
// the first dialog is asked for; calling it again just installs an equal factory.
void InstallCustomizerDialogs()
{
    SetCustomizerDialogFactory([](TZuzAdirAdoCustomizer& customizer) -> std::unique_ptr<ICustomizerDialog> {
        return std::make_unique<TCustomizerDialog>(customizer);
    });
}

// The handler gets the form when the dialog's OnShow runs. It applies to dialogs shown from then
// on, and an empty handler switches the call off.
void SetCustomizerFormShownHandler(TCustomizerFormHandler Handler)
{
    FormShownHandler() = std::move(Handler);
}

// The counterpart for the item dialog, looked up each time EditItem opens one.
void SetCusBtnFormShownHandler(TCusBtnFormHandler Handler)
{
    BtnFormShownHandler() = std::move(Handler);
}
