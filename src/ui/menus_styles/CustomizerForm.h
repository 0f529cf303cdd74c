#pragma once
// The customizer's dialogs: TCustomizerForm shows the toolbar's items beside the commands and
// lets the user reorder, add, delete and edit them and set the toolbar's caption, glyph position
// and large icons; TCusBtnForm edits one item. They work on records of the items, never on the
// toolbar: OK writes the customized section of the layout file and the customizer rebuilds the
// toolbar from it. InstallCustomizerDialogs hands them to every customizer.

#include "ui/menus_styles/Customizer.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/StdCtrls.h"

#include <memory>
#include <string>
#include <vector>

// One entry of the item list.
struct TZADItemProp : plat::TObject {
    plat::TControl* FZADItem = nullptr; // none for an entry added in the dialog
    bool FCustomizerCreated = false;
    bool FIsSeparator = false; // new entry: a separator
    bool FIsZADButton = false; // new entry: a toolbar button
    int FImageIndex = -1;
    std::string FCaption; // a new separator's component name
    bool FShowCaption = false;
    std::string FHint;
    bool FVisible = true;
    int FCommandID = -1;
    bool FForceImageIndex = false;
    bool FIsGlowButton = false; // new entry: a glow button

    // Stands for a toolbar button or glow button, existing or new.
    bool IsEditable() const;
};

class TCustomizerForm : public plat::TForm {
public:
    explicit TCustomizerForm(plat::TComponent* AOwner);
    ~TCustomizerForm() override;

    void SetCustomizer(TZuzAdirAdoCustomizer* Value) { FToolBarCustomizer = Value; }
    TZuzAdirAdoCustomizer* Customizer() const { return FToolBarCustomizer; }
    // The customizer's part of showing: texts, shown rows, items and commands, shown buttons
    // and the closed gaps of their column, drag mode.
    void PrepareFromCustomizer();
    void LoadComponents();
    void SetCaption(bool Value);
    void SetGlyphPosition(bool Value);
    void SaveCustomizedLayout();

    bool Modified() const { return FModified; }
    bool Loading() const { return FLoading; }
    bool CanEditBtn() const { return FCanEditBtn; }
    TZADItemProp* Record(int Index) const;

    // The operations behind the buttons.
    void MoveToTop();
    void MoveUp();
    void MoveDown();
    void MoveToBottom();
    void AddCommand();
    void AddGlowButtonItem();
    void AddSeparator();
    void DeleteItem();
    void ClearItems();
    void EditItem();

    plat::TGroupBox* GroupBox1;
    plat::TLabel* LblToolbarItems;
    plat::TListBox* LstBxToolBarItems;
    plat::TSpeedButton* TopButton;
    plat::TSpeedButton* UpButton;
    plat::TSpeedButton* DownButton;
    plat::TSpeedButton* BottomButton;
    plat::TSpeedButton* AddButton;
    plat::TSpeedButton* AddGlowButton;
    plat::TSpeedButton* SeparatorButton;
    plat::TSpeedButton* DeleteButton;
    plat::TSpeedButton* ClearButton;
    plat::TSpeedButton* BtnEdit;
    plat::TLabel* LblCommands;
    plat::TListBox* LstBxCommand;
    plat::TComboBox* CmBxIcon;
    plat::TGroupBox* GroupBox2;
    plat::TLabel* LblCaption;
    plat::TEdit* EdtCaption;
    plat::TLabel* LblGlphPos;
    plat::TComboBox* CmBxGlphPos;
    plat::TCheckBox* ChkLargeIcon;
    plat::TButton* BtnOk;
    plat::TButton* BtnCancel;
    plat::TButton* BtnReset;

private:
    void BuildControls();
    void ApplyTexts();
    void ApplyOptions();
    void ArrangeToolBarOptions();
    void UpdateButtons();
    void MarkModified();
    void AfterOperation();
    void InsertNew(std::unique_ptr<TZADItemProp> Rec, const std::string& Text);
    void AddNewButton(bool Glow);
    void MoveSelected(int To);
    std::string NewSeparatorName() const;
    plat::TCustomImageList* ToolBarImages() const;

    void CommandClick();
    void ItemDragOver(plat::TObject* Source, int X, int Y, bool& Accept);
    void ItemDragDrop(plat::TObject* Source, int X, int Y);
    void DrawItem(int Index, const plat::TRect& Rect);
    void DrawIcon(plat::TComboBox* Box, int Index, const plat::TRect& Rect, const std::string& Measure);

    std::vector<std::unique_ptr<TZADItemProp>> FRecords;
    std::vector<int> FCommandIcons; // per command: ItemIndex + 1, 0 for none
    bool FModified = false;
    bool FLoading = true;
    bool FCanEditBtn = false;
    TZuzAdirAdoCustomizer* FToolBarCustomizer = nullptr;

    friend class TCusBtnForm;
};

// The item dialog for the selected entry of the customizer dialog.
class TCusBtnForm : public plat::TForm {
public:
    explicit TCusBtnForm(plat::TComponent* AOwner);
    // Fills the dialog from the customizer and the record, lays out the rows.
    void Prepare(TZuzAdirAdoCustomizer* Customizer, TZADItemProp* Rec);
    // Takes the dialog's values into the record; false when the record is not editable.
    bool Store(TZADItemProp* Rec) const;

    plat::TGroupBox* GroupBox1;
    plat::TLabel* LblBtnCaption;
    plat::TEdit* EdtBtnCaption;
    plat::TLabel* LblBtnHint;
    plat::TEdit* EdtBtnHint;
    plat::TLabel* LblGlyph;
    plat::TComboBox* CmBxGlyph;
    plat::TCheckBox* ChkBtnShowCap;
    plat::TCheckBox* ChkBtnVis;
    plat::TButton* BtnOk;
    plat::TButton* BtnCancel;

private:
    void Arrange();

    TZuzAdirAdoCustomizer* FToolBarCustomizer = nullptr;
};

// Makes every customizer open these dialogs (the customizer itself knows only the seam).
void InstallCustomizerDialogs();

// For tests: runs with each customizer dialog just before it is shown modally, and with each item
// dialog; a handler may drive the dialog and end it with its ModalResult.
using TCustomizerFormHandler = std::function<void(TCustomizerForm&)>;
using TCusBtnFormHandler = std::function<void(TCusBtnForm&)>;
void SetCustomizerFormShownHandler(TCustomizerFormHandler Handler);
void SetCusBtnFormShownHandler(TCusBtnFormHandler Handler);

// The speed buttons' pictures, in the order of the button column (top, up, down, bottom, add,
// add glow button, separator, delete, clear, edit): two pictures side by side (up, disabled),
// the separator's one.
const plat::TBitmap& CustomizerButtonGlyph(int Index);
