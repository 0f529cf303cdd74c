#pragma once
// Tab groups of the ribbon pager: runs of neighbouring tabs shown as one set, with a caption and
// colours of their own above the tabs. The collection tells its pager of every change of an item,
// including an item's creation and destruction and a change of its group appearance.

#include "ui/menus_styles/TabAppearance.h"

#include "platform/forms/StdCtrls.h"

#include <memory>
#include <string>
#include <vector>

class TTabGroups;
class TZuzAdirAdoPager;

class TTabGroupItem : public plat::TPersistent {
public:
    explicit TTabGroupItem(TTabGroups* Collection);
    ~TTabGroupItem() override;
    std::string ClassName() const override { return "TTabGroupItem"; }
    // Caption, image index and tab range through the writers, then Tag and Object directly;
    // alignment, the default-appearance switch, colours and the wide caption stay.
    void Assign(const plat::TPersistent* Source) override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& V) { Write(FCaption, V); }
    const std::string& WideCaption() const { return FWideCaption; }
    void SetWideCaption(const std::string& V) { Write(FWideCaption, V); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int V) { Write(FImageIndex, V); }
    int TabIndexStart() const { return FTabIndexStart; }
    void SetTabIndexStart(int V) { Write(FTabIndexStart, V); }
    int TabIndexEnd() const { return FTabIndexEnd; }
    void SetTabIndexEnd(int V) { Write(FTabIndexEnd, V); }
    plat::TAlignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(plat::TAlignment V) { Write(FCaptionAlignment, V); }
    bool DefaultAppearance() const { return FDefaultAppearance; }
    void SetDefaultAppearance(bool V) { Write(FDefaultAppearance, V); }
    TGroupAppearance& GroupAppearance() { return *FGroupAppearance; }
    void SetGroupAppearance(const TGroupAppearance& V) { FGroupAppearance->Assign(&V); }
    // One colour for the whole group, over the styler's group colours.
    void SetCustomColor(plat::TColor Value);
    int Index() const;
    // The collection lets go of the item as it deletes it or goes itself: no change reaches it.
    void LeaveCollection() { FCollection = nullptr; }

    // Extra horizontal margin each tab needs for the caption to fit, and the part applied now.
    int FTabExtraXMargin = 0;
    int FTabCurrentExtraXMargin = 0;
    plat::TObject* Object = nullptr;
    int Tag = 0;

private:
    template <typename T> void Write(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }
    void Changed();

    TTabGroups* FCollection;
    std::string FCaption;
    std::string FWideCaption;
    int FImageIndex = 0;
    int FTabIndexStart = 0;
    int FTabIndexEnd = 0;
    plat::TAlignment FCaptionAlignment = plat::TAlignment::taLeftJustify;
    bool FDefaultAppearance = true;
    std::unique_ptr<TGroupAppearance> FGroupAppearance;
};

class TTabGroups : public plat::TPersistent {
public:
    explicit TTabGroups(TZuzAdirAdoPager* AOwner);
    ~TTabGroups() override;
    std::string ClassName() const override { return "TTabGroups"; }
    // Every item of another collection, assigned into new items.
    void Assign(const plat::TPersistent* Source) override;

    TTabGroupItem* Add();
    TTabGroupItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws std::out_of_range outside 0..Count-1.
    TTabGroupItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    void SetItem(int Index, const TTabGroupItem& Value) { Items(Index)->Assign(&Value); }
    int IndexOf(const TTabGroupItem* Item) const;
    TZuzAdirAdoPager* Owner() const { return FOwner; }
    void Changed();

    plat::TNotifyEvent OnChange;

private:
    TZuzAdirAdoPager* FOwner;
    std::vector<std::unique_ptr<TTabGroupItem>> FItems;
};
