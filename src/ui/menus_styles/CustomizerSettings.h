#pragma once
// The settings a toolbar customizer carries: the commands the user may add, which item
// properties are edited and stored, which dialog operations are offered, and the dialogs' texts.

#include "platform/classes/Persistent.h"
#include "platform/forms/BasicAction.h"
#include "platform/forms/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TZADCommands;

// One command the user may add to the toolbar.
class TZADCommand : public plat::TPersistent {
public:
    explicit TZADCommand(TZADCommands* Collection = nullptr)
        : FCollection(Collection)
    {
    }
    std::string ClassName() const override { return "TZADCommand"; }
    // Copies Caption (through its writer) and OnExecute from another command.
    void Assign(const plat::TPersistent* Source) override;

    const std::string& Caption() const { return FCaption; }
    // Every blank becomes "_".
    void SetCaption(const std::string& Value);
    // Image index of the command's icon; -1 for none.
    int ItemIndex = -1;
    plat::TBasicAction* Action() const { return FAction; }
    // A custom action also gives its caption (blanks replaced).
    void SetAction(plat::TBasicAction* Value);
    // Becomes the OnClick of the buttons made for this command.
    plat::TNotifyEvent OnExecute;

    TZADCommands* Collection() const { return FCollection; }
    int Index() const;

private:
    TZADCommands* FCollection;
    std::string FCaption;
    plat::TBasicAction* FAction = nullptr;
    // The same, as a component: compared when it goes, when it is a whole action no more.
    const plat::TComponent* FActionComponent = nullptr;
    friend class TZADCommands;
};

class TZADCommands : public plat::TPersistent {
public:
    explicit TZADCommands(plat::TComponent* Owner = nullptr)
        : FOwner(Owner)
    {
    }
    std::string ClassName() const override { return "TZADCommands"; }
    // Copies every command of another collection.
    void Assign(const plat::TPersistent* Source) override;

    plat::TComponent* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TZADCommand* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    TZADCommand* Add();
    // Index is clamped into 0..Count.
    TZADCommand* Insert(int Index);
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    int IndexOf(const TZADCommand* Item) const;
    // Forgets a component that is going away where it is a command's action.
    void ComponentRemoved(const plat::TComponent* Component);

private:
    plat::TComponent* FOwner;
    std::vector<std::unique_ptr<TZADCommand>> FItems;
};

// A set of flags whose writers store a changed value and raise OnChange.
class TCustomizerFlags : public plat::TPersistent {
public:
    plat::TNotifyEvent OnChange;

protected:
    void Write(bool& Field, bool Value);
};

// Which item properties the item dialog edits and the layout file carries.
class TButtonProperties : public TCustomizerFlags {
public:
    std::string ClassName() const override { return "TButtonProperties"; }
    void Assign(const plat::TPersistent* Source) override;

    bool Caption() const { return FCaption; }
    void SetCaption(bool Value) { Write(FCaption, Value); }
    bool Glyph() const { return FGlyph; }
    void SetGlyph(bool Value) { Write(FGlyph, Value); }
    bool Hint() const { return FHint; }
    void SetHint(bool Value) { Write(FHint, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { Write(FVisible, Value); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { Write(FShowCaption, Value); }
    bool Any() const { return FCaption || FGlyph || FHint || FVisible || FShowCaption; }

private:
    bool FCaption = true;
    bool FGlyph = true;
    bool FHint = true;
    bool FVisible = false;
    bool FShowCaption = true;
};

// Which operations the customizer dialog offers.
class TCustomizedOptions : public TCustomizerFlags {
public:
    std::string ClassName() const override { return "TCustomizedOptions"; }
    void Assign(const plat::TPersistent* Source) override;

    bool ReOrder() const { return FReOrder; }
    void SetReOrder(bool Value) { Write(FReOrder, Value); }
    bool AddButton() const { return FAddButton; }
    void SetAddButton(bool Value) { Write(FAddButton, Value); }
    bool AddSeparator() const { return FAddSeparator; }
    void SetAddSeparator(bool Value) { Write(FAddSeparator, Value); }
    bool AddGlowButton() const { return FAddGlowButton; }
    void SetAddGlowButton(bool Value) { Write(FAddGlowButton, Value); }
    bool Delete() const { return FDelete; }
    void SetDelete(bool Value) { Write(FDelete, Value); }
    bool DeleteAll() const { return FDeleteAll; }
    void SetDeleteAll(bool Value) { Write(FDeleteAll, Value); }
    bool EditButton() const { return FEditButton; }
    void SetEditButton(bool Value) { Write(FEditButton, Value); }

private:
    bool FReOrder = true;
    bool FAddButton = true;
    bool FAddSeparator = true;
    bool FAddGlowButton = true;
    bool FDelete = true;
    bool FDeleteAll = false;
    bool FEditButton = true;
};

// Texts and switches of both dialogs and of the customize entry.
struct TDialogSettingsValues {
    std::string ToolBarLabel = "ToolBar Items:";
    std::string CommandLabel = "Commands";
    std::string CaptionLabel = "Caption";
    std::string GlyphPosLabel = "Glyph Position";
    std::string LargeIconCheck = "Large Icon";
    std::string TopHint = "Move to Top";
    std::string UpHint = "Move Up";
    std::string DownHint = "Move Down";
    std::string BottomHint = "Move to Bottom";
    std::string AddHint = "Add Item";
    std::string AddSeparatorHint = "Add Separator";
    std::string DeleteHint = "Delete Item";
    std::string DeleteAllHint = "Delete All";
    std::string EditHint = "Edit Item";
    std::string Caption = "Customizer";
    std::string ButtonEditCaption = "Customize Button";
    std::string ButtonEditCaptionLabel = "Caption";
    std::string ButtonEditHintLabel = "Hint";
    std::string ButtonEditIconLabel = "Icon";
    std::string ButtonEditCaptionCheck = "Show Caption";
    std::string ButtonEditVisibleCheck = "Visible";
    std::string OKButtonCaption = "&Ok";
    std::string OKButtonHint;
    std::string CancelButtonCaption = "&Cancel";
    std::string CancelButtonHint;
    std::string ResetButtonCaption = "&Reset";
    std::string ResetButtonHint;
    std::string AddGlowButtonHint = "Insert GlowButton";
    std::string GlyphPositionLeftCaption = "Left";
    std::string GlyphPositionTopCaption = "Top";
    std::string GlyphPositionRightCaption = "Right";
    std::string GlyphPositionBottomCaption = "Bottom";
    std::string GlyphEditNoneIconCaption = "None";
    bool EditGlyph = true;
    bool EditGlyphVisible = true;
    bool EditCaption = true;
    bool EditGlyphPosition = true;
    bool LargeIcon = false;
    std::string Customize = "Customize";
};

class TDialogSettings : public plat::TPersistent, public TDialogSettingsValues {
public:
    std::string ClassName() const override { return "TDialogSettings"; }
    // Copies every text and every switch.
    void Assign(const plat::TPersistent* Source) override;
};
