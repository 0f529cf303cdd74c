#pragma once
// The data-aware glow button: a navigator button of a data set. By its type it moves through,
// edits, posts or refreshes the set of its data source when clicked (after an optional
// confirmation), shows the matching glyph and enables itself from the state of the set.

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/DB.h"
#include "platform/forms/Dialogs.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

enum class TDBGlowButtonType {
    dbCustom,
    dbFirst,
    dbPrior,
    dbNext,
    dbLast,
    dbInsert,
    dbAppend,
    dbDelete,
    dbEdit,
    dbPost,
    dbCancel,
    dbRefresh
};
enum class TDBBDisableControl { drBOF, drEOF, drReadonly, drNotEditing, drEditing, drEmpty, drEvent };

// A set of disabling conditions.
class TDBBDisableControls {
public:
    constexpr TDBBDisableControls() = default;
    constexpr TDBBDisableControls(std::initializer_list<TDBBDisableControl> Items)
    {
        for (TDBBDisableControl c : Items)
            FBits |= Bit(c);
    }
    constexpr bool Has(TDBBDisableControl c) const { return (FBits & Bit(c)) != 0; }
    constexpr TDBBDisableControls With(TDBBDisableControl c) const { return FromBits(FBits | Bit(c)); }
    constexpr TDBBDisableControls Without(TDBBDisableControl c) const { return FromBits(FBits & ~Bit(c)); }
    constexpr bool Meets(TDBBDisableControls Other) const { return (FBits & Other.FBits) != 0; }
    constexpr bool operator==(const TDBBDisableControls&) const = default;

private:
    static constexpr unsigned Bit(TDBBDisableControl c) { return 1u << static_cast<unsigned>(c); }
    static constexpr TDBBDisableControls FromBits(unsigned Bits)
    {
        TDBBDisableControls s;
        s.FBits = Bits;
        return s;
    }
    unsigned FBits = 0;
};

using TBeforeActionEvent = std::function<void(plat::TObject* Sender, bool& DoAction)>;
using TAfterActionEvent = std::function<void(plat::TObject* Sender, bool& ShowException)>;
using TGetConfirmEvent = std::function<void(
    plat::TObject* Sender, std::string& Question, std::vector<plat::TMsgDlgBtn>& Buttons, int& HelpCtx)>;
using TGetEnabledEvent = std::function<void(plat::TObject* Sender, bool& Enabled)>;

// The bitmap resource of a navigator glyph by its name ("DBIMGFIRST" .. "DBIMGREFRESHD", ignoring
// case): 16 x 16, 16 colours, fuchsia around the symbol. False for an unknown name.
bool LoadDBGlyphResource(const std::string& Name, plat::TBitmap& Bitmap);
// The same glyph as the process keeps it (drawn on first use); nullptr for an unknown name.
plat::TBitmap* DBGlyphResource(const std::string& Name);
// A list holding that glyph masked with its fuchsia (drawn on first use); nullptr for an unknown name.
plat::TCustomImageList* DBGlyphList(const std::string& Name);
// The resource name of a type's glyph; empty for dbCustom.
std::string DBGlyphResourceName(TDBGlowButtonType Type, bool Enabled);
// The disabling conditions a type brings; dbCustom keeps the current ones.
TDBBDisableControls DBButtonDisableControls(TDBGlowButtonType Type, TDBBDisableControls Current);

class TDBGlowButtonDataLink : public plat::TDataLink {
public:
    plat::TNotifyEvent FOnEditingChanged;
    plat::TNotifyEvent FOnDataSetChanged;
    plat::TNotifyEvent FOnActiveChanged;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;
};

class TDBDizGlowButton : public TDizCustomGlowButton {
public:
    explicit TDBDizGlowButton(plat::TComponent* AOwner);
    ~TDBDizGlowButton() override;

    // The glow button's click (OnClick), then the data-set operation.
    void Click() override;

    bool AutoDisable = true;
    bool ConfirmAction = false;
    const std::string& ConfirmActionString() const { return FConfirmActionString; }
    void SetConfirmActionString(const std::string& Value) { FConfirmActionString = Value; }
    plat::TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(plat::TDataSource* Value);
    TDBGlowButtonType DBButtonType() const { return FDBButtonType; }
    void SetDBButtonType(TDBGlowButtonType Value);
    TDBBDisableControls DisableControl() const { return FDisableControls; }
    void SetDisableControl(TDBBDisableControls Value) { FDisableControls = Value; }
    TDBGlowButtonDataLink* DataLink() const { return FDataLink.get(); }

    TBeforeActionEvent OnBeforeAction;
    TAfterActionEvent OnAfterAction;
    TGetConfirmEvent OnGetConfirm;
    TGetEnabledEvent OnGetEnabled;
    plat::TNotifyEvent OnEnabledChanged;

    void WndProc(plat::TMessage& Message) override;

protected:
    virtual void DoBeforeAction(bool& DoAction);
    virtual void GetConfirmation(std::string& Question, std::vector<plat::TMsgDlgBtn>& Buttons, int& HelpCtx);
    virtual bool AskConfirmation();
    virtual void DoAction();
    virtual void UpdateEnabled();
    virtual void LoadDBGlyph();

    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    void RunOperation();

    std::unique_ptr<TDBGlowButtonDataLink> FDataLink;
    TDBBDisableControls FDisableControls;
    TDBGlowButtonType FDBButtonType = TDBGlowButtonType::dbCustom;
    std::string FConfirmActionString;
    bool FInProcUpdateEnabled = false;
    std::unique_ptr<plat::TCustomImageList> FGlyphs; // the internal image list, made on demand
};
