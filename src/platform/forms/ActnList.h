#pragma once
// The class library's action lists: actions with a caption, check state, group, image index and
// help data that push each change to the clients linked to them, the lists that hold them with
// their images, and an action manager with its four image lists.

#include "platform/forms/BasicAction.h"

#include <string>

namespace plat {

class TCustomImageList;
class TCustomActionList;

class TCustomAction;

// A link that knows the values of a custom action. Each "is linked" test tells whether the
// client follows that value; the setters push a new value to a linked client. The base tests
// hold for any custom action; clients narrow them down.
class TActionLink : public TBasicActionLink {
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked() const;
    virtual bool IsCheckedLinked() const;
    virtual bool IsEnabledLinked() const;
    virtual bool IsGroupIndexLinked() const;
    virtual bool IsHelpContextLinked() const;
    virtual bool IsHelpLinked() const;
    virtual bool IsHintLinked() const;
    virtual bool IsImageIndexLinked() const;
    virtual bool IsVisibleLinked() const;
    virtual bool IsOnExecuteLinked() const { return true; }

    virtual void SetCaption(const std::string&) { }
    virtual void SetChecked(bool) { }
    virtual void SetEnabled(bool) { }
    virtual void SetGroupIndex(int) { }
    virtual void SetHelpContext(int) { }
    virtual void SetHelpKeyword(const std::string&) { }
    virtual void SetHelpType(THelpType) { }
    virtual void SetHint(const std::string&) { }
    virtual void SetImageIndex(int) { }
    virtual void SetVisible(bool) { }

protected:
    // The action as a custom action; null for any other.
    TCustomAction* CustomAction() const;
};

class TCustomAction : public TBasicAction {
public:
    explicit TCustomAction(TComponent* AOwner);
    ~TCustomAction() override;

    // Unless disabled: an auto-check action flips Checked (a checked grouped one stays checked),
    // then OnExecute runs. False when disabled or without a handler.
    bool Execute() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Checked() const { return FChecked; }
    // Checking an action of a group unchecks the others of its list with the same group.
    void SetChecked(bool Value);
    bool AutoCheck = false;
    // The key that runs the action, as a menu's TShortCut (Menus.h); 0 for none.
    unsigned short ShortCut = 0;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value);
    const std::string& HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const std::string& Value);
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value);

    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);

private:
    friend class TCustomActionList;
    // Calls push on every link that knows custom actions.
    template <class F> void Push(F push);
    void UncheckGroup();

    std::string FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    std::string FHint;
    int FGroupIndex = 0;
    int FImageIndex = -1;
    int FHelpContext = 0;
    std::string FHelpKeyword;
    THelpType FHelpType = THelpType::htContext;
    TCustomActionList* FActionList = nullptr;
};

class TAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
};

class TCustomActionList : public TComponent {
public:
    explicit TCustomActionList(TComponent* AOwner);
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction* Actions(int index) const { return FActions.at(static_cast<size_t>(index)); }
    TCustomImageList* Images = nullptr;

private:
    friend class TCustomAction;
    std::vector<TCustomAction*> FActions;
};

class TActionList : public TCustomActionList {
public:
    using TCustomActionList::TCustomActionList;
};

// An action list with separate images for disabled actions and for large buttons.
class TActionManager : public TCustomActionList {
public:
    using TCustomActionList::TCustomActionList;
    TCustomImageList* DisabledImages = nullptr;
    TCustomImageList* LargeImages = nullptr;
    TCustomImageList* LargeDisabledImages = nullptr;
};

} // namespace plat
