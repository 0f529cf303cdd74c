/*
 * Carries a toolbar's layout between the bar, an ini file and a customizer dialog. The layout the
 * bar starts with is copied once, before a stored one is applied, and serves later as the way
 * back. A stored layout is applied by finding each listed control on the bar, among those taken
 * off earlier or by creating it, then arranging the list at the front and taking off what is left
 * behind it. The dialog posts its result as a layout kept in memory as well as written, so a
 * change takes effect even when the file cannot be saved. Pointers to controls, image lists and
 * the bar are watched through free notifications, which clear them when their target goes.
 */
#include "ui/menus_styles/Customizer.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/classes/Log.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <utility>

using namespace zadlayout;

namespace {

TCustomizerDialogFactory& DialogFactory()
{
    // A local static is built on the first call, so a factory can be registered from another
    // unit's static initializer whatever order those run in.
    static TCustomizerDialogFactory factory;
    return factory;
}

TButtonLayout GlowLayoutOf(TGlyphPosition P)
{
    switch (P) {
    case TGlyphPosition::gpLeft:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        break;
    case TGlyphPosition::gpTop:
        return TButtonLayout::blGlyphTop;
    case TGlyphPosition::gpRight:
        return TButtonLayout::blGlyphRight;
    case TGlyphPosition::gpBottom:
        return TButtonLayout::blGlyphBottom;
    }
    return TButtonLayout::blGlyphLeft;
}

// A stored glyph position; anything outside 0..3 counts as the default, left.
TGlyphPosition GlyphPositionOf(int Value)
{
    return Value >= 0 && Value <= 3 ? static_cast<TGlyphPosition>(Value) : TGlyphPosition::gpLeft;
}

// The toolbar's controls by lower-case name, the first of equal names winning (as a search in
// order finds them).
class TControlsByName {
public:
    explicit TControlsByName(const ICustomizedToolBar& Bar)
    {
        const int n = Bar.GetToolBarControlCount();
        for (int i = 0; i < n; ++i)
            if (plat::TControl* c = Bar.GetToolBarControls(i))
                Add(c);
    }
    void Add(plat::TControl* Control)
    {
        // Nameless controls stay out of the map, so an entry with an empty name never matches one.
        // Adding a control that is already in the map under its name changes nothing, because
        // emplace keeps the existing entry.
        if (!Control->Name().empty())
            FMap.emplace(plat::LowerCase(Control->Name()), Control);
    }
    plat::TControl* Find(const std::string& Name) const
    {
        const auto it = FMap.find(plat::LowerCase(Name));
        return it == FMap.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, plat::TControl*> FMap;
};

} // namespace

void SetCustomizerDialogFactory(TCustomizerDialogFactory Factory)
{
    DialogFactory() = std::move(Factory);
}

const TCustomizerDialogFactory& CustomizerDialogFactory()
{
    return DialogFactory();
}

// Fits the dialog to the bottom and right edges of the work area. With a bottom of 1040, a height
// of 300 and Below.Y of 800, 800 + 300 + 2 passes 1040, so y becomes 738. With a right edge of
// 1920, a width of 400 and Below.X of 1800, x becomes 1520, or LeftOf.X when the bar is docked at
// the right.
plat::TPoint CustomizerDialogPlace(const TCustomizerPlacement& P)
{
    int x = P.Below.X;
    int y = P.Below.Y;
    if (y + P.DialogHeight + 2 > P.WorkArea.Bottom)
        y = P.WorkArea.Bottom - P.DialogHeight - 2;
    if (x + P.DialogWidth > P.WorkArea.Right)
        x = P.DockedRight ? P.LeftOf.X : P.WorkArea.Right - P.DialogWidth;
    return { x, y };
}

TZuzAdirAdoCustomizer::TZuzAdirAdoCustomizer(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
    , FCommands(std::make_unique<TZADCommands>(this))
    , FButtonProperties(std::make_unique<TButtonProperties>())
    , FDialogSettings(std::make_unique<TDialogSettings>())
    , FOptions(std::make_unique<TCustomizedOptions>())
{
    FButtonProperties->OnChange = [](plat::TObject*) {};
    FOptions->OnChange = [](plat::TObject*) {};
}

TZuzAdirAdoCustomizer::~TZuzAdirAdoCustomizer()
{
    MarkDestroying();
    // The bar is told to forget its customizer only while it still points at this one; another may
    // have taken its place.
    if (FZuzAdirAdo && FZuzAdirAdo->Customizer() == this)
        FZuzAdirAdo->SetCustomizer(nullptr);
}

// Refuses every source by throwing; a null source is named "nil" in the message.
void TZuzAdirAdoCustomizer::Assign(const plat::TPersistent* Source)
{
    const std::string from = Source ? Source->ClassName() : "nil";
    throw plat::EConvertError("Cannot assign a " + from + " to a TZuzAdirAdoCustomizer");
}

void TZuzAdirAdoCustomizer::SetZuzAdirAdo(ICustomizedToolBar* Value)
{
    // Setting the same bar again must return here, or the lists of deleted and created controls
    // and the original layout would be thrown away.
    if (Value == FZuzAdirAdo)
        return;
    if (FZuzAdirAdo) {
        if (FZuzAdirAdo->Customizer() == this)
            FZuzAdirAdo->SetCustomizer(nullptr);
        Untrack(FToolBarComponent);
    }
    // What was taken off or made for the old toolbar stays with it.
    for (int i = 0; i < FDeletedControls.Count(); ++i)
        Untrack(FDeletedControls[i]);
    for (plat::TControl* c : FCreatedControls)
        Untrack(c);
    FDeletedControls.Clear();
    FCreatedControls.clear();
    FZuzAdirAdo = Value;
    FToolBarComponent = Value ? Value->StyledComponent() : nullptr;
    // The copy describes the old bar. The next ToolBarLoaded or SaveOriginalLayout takes a new
    // one.
    FOriginalLayout.reset();
    if (Value) {
        Track(FToolBarComponent);
        // Comes last, with FZuzAdirAdo already set, so a call back into this setter with the same
        // bar would end at its first check.
        Value->SetCustomizer(this);
    }
}

void TZuzAdirAdoCustomizer::SetLargeImages(plat::TCustomImageList* Value)
{
    // One list may serve as both large and small images. It stays tracked as long as the other
    // field still points to it, otherwise its destruction would leave that field dangling.
    if (FLargeImages && FLargeImages != FSmallImages)
        Untrack(FLargeImages);
    FLargeImages = Value;
    Track(Value);
}

void TZuzAdirAdoCustomizer::SetSmallImages(plat::TCustomImageList* Value)
{
    // The same rule as in SetLargeImages, with the two fields exchanged.
    if (FSmallImages && FSmallImages != FLargeImages)
        Untrack(FSmallImages);
    FSmallImages = Value;
    Track(Value);
}

void TZuzAdirAdoCustomizer::SetFileName(const std::string& Value)
{
    if (Value == FFileName)
        return;
    FFileName = Value;
    // Saving comes before loading: the original layout has to be copied while the bar is still as
    // the program built it, not after the stored customization has changed it.
    if (!FFileName.empty() && !ComponentState().csDesigning && !ComponentState().csLoading) {
        SaveOriginalLayout();
        LoadCustomizedLayout();
    }
}

void TZuzAdirAdoCustomizer::Loaded()
{
    plat::TComponent::Loaded();
}

void TZuzAdirAdoCustomizer::Track(plat::TComponent* Component)
{
    if (Component)
        FreeNotification(Component);
}

void TZuzAdirAdoCustomizer::Untrack(plat::TComponent* Component)
{
    if (Component)
        RemoveFreeNotification(Component);
}

void TZuzAdirAdoCustomizer::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TComponent::Notification(AComponent, Operation);
    // Handles removals alone, and does nothing once the customizer itself is being destroyed.
    if (Operation != plat::TOperation::opRemove || ComponentState().csDestroying || !AComponent)
        return;
    // Only pointers are compared: the component may already be half destroyed.
    if (AComponent == FToolBarComponent) {
        FZuzAdirAdo = nullptr;
        FToolBarComponent = nullptr;
        // The copy belongs to the bar that is going, so it must not be applied to a later one.
        FOriginalLayout.reset();
    }
    if (AComponent == FLargeImages)
        FLargeImages = nullptr;
    if (AComponent == FSmallImages)
        FSmallImages = nullptr;
    // Runs from the end, so deleting an entry does not shift those still to be compared.
    for (int i = FDeletedControls.Count() - 1; i >= 0; --i)
        if (static_cast<plat::TComponent*>(FDeletedControls[i]) == AComponent)
            FDeletedControls.Delete(i);
    std::erase_if(FCreatedControls, [&](const plat::TControl* c) { return c == AComponent; });
    FCommands->ComponentRemoved(AComponent);
}

// The condition for reading the customized section and for writing the original one: persistence
// is on, a file name is set and the component is not being designed.
bool TZuzAdirAdoCustomizer::CanPersist() const
{
    return FEnablePersistence && !FFileName.empty() && !ComponentState().csDesigning;
}

bool TZuzAdirAdoCustomizer::CreatedByCustomizer(const plat::TControl* Control) const
{
    return std::find(FCreatedControls.begin(), FCreatedControls.end(), Control) != FCreatedControls.end();
}

plat::TControl* TZuzAdirAdoCustomizer::FindToolBarControl(const std::string& Name) const
{
    if (Name.empty() || !FZuzAdirAdo)
        return nullptr;
    // Walks the bar in order and ignores case, so the first of several equal names is returned.
    const int n = FZuzAdirAdo->GetToolBarControlCount();
    for (int i = 0; i < n; ++i)
        if (plat::TControl* c = FZuzAdirAdo->GetToolBarControls(i); c && plat::SameText(c->Name(), Name))
            return c;
    return nullptr;
}

TZADLayout TZuzAdirAdoCustomizer::CurrentLayout() const
{
    TZADLayout layout;
    if (!FZuzAdirAdo)
        return layout;
    layout.Caption = FZuzAdirAdo->ToolBarCaption();
    layout.LargeIcon = FZuzAdirAdo->Images() == FLargeImages;
    const int n = FZuzAdirAdo->GetToolBarControlCount();
    for (int i = 0; i < n; ++i) {
        plat::TControl* c = FZuzAdirAdo->GetToolBarControls(i);
        TZADLayoutItem item;
        item.Name = c->Name();
        item.Class = ToolBarItemClass(c);
        item.Visible = c->Visible();
        item.Caption = c->Caption();
        item.Hint = c->Hint();
        if (IZuzAdirAdoButton* b = AsToolBarButton(c)) {
            // The layout has one glyph position for the whole bar, taken from the first toolbar
            // button met; later buttons and glow buttons do not change it.
            if (!layout.GlyphPosition)
                layout.GlyphPosition = static_cast<int>(b->GlyphPosition());
            item.ImageIndex = b->ImageIndex();
            item.ForceImageIndex = b->ForceImageIndex();
            item.ShowCaption = b->ShowCaption();
            // A command number is marked as present only for buttons the customizer made; the
            // program's own buttons have their handlers from the program.
            item.HasCommandID = b->FCustomizerCreated;
            item.CommandID = b->FCommandID;
        } else if (auto* g = dynamic_cast<TDizCustomGlowButton*>(c)) {
            item.ImageIndex = g->ImageIndex();
            item.ShowCaption = g->ShowCaption();
            item.HasCommandID = g->CustomizerCreated;
            item.CommandID = g->CommandID;
        }
        layout.Items.push_back(std::move(item));
    }
    // A bar without toolbar buttons gets 0, the same value the readers assume when the key is
    // missing.
    if (!layout.GlyphPosition)
        layout.GlyphPosition = 0;
    return layout;
}

void TZuzAdirAdoCustomizer::ToolBarLoaded()
{
    if (!FZuzAdirAdo)
        return;
    // Taken once per bar. A second load must not replace it, since by then the bar may show a
    // customized layout.
    if (!FOriginalLayout)
        FOriginalLayout = CurrentLayout();
    SaveOriginalLayout();
    LoadCustomizedLayout();
}

void TZuzAdirAdoCustomizer::SaveOriginalLayout()
{
    if (!FZuzAdirAdo)
        return;
    // The copy is made even when nothing may be written, because RestoreOriginalLayout falls back
    // on it.
    if (!FOriginalLayout)
        FOriginalLayout = CurrentLayout();
    if (!CanPersist())
        return;
    WriteLayoutFile([&](plat::TCustomIniFile& Ini) {
        WriteZADLayoutSection(Ini, OriginalSection(), *FOriginalLayout, nullptr);
    });
}

void TZuzAdirAdoCustomizer::WriteCustomizedLayout(const TZADLayout& Layout)
{
    // Kept before the file is considered, so ShowCustomizerDialog can apply the layout when
    // persistence is off or the write fails.
    FPostedLayout = Layout;
    if (!FEnablePersistence || FFileName.empty())
        return;
    WriteLayoutFile([&](plat::TCustomIniFile& Ini) {
        // The section is emptied first, because a shorter layout would otherwise leave old entries
        // behind: going from 8 items to 5, the keys of the last three would remain.
        Ini.EraseSection(CustomizedSection());
        WriteZADLayoutSection(Ini, CustomizedSection(), Layout, FButtonProperties.get());
    });
}

// Runs Change on the opened file and then commits. A standard exception from either step is logged
// and goes no further, so callers carry on as if the write had succeeded.
void TZuzAdirAdoCustomizer::WriteLayoutFile(const std::function<void(plat::TCustomIniFile&)>& Change)
{
    try {
        TZADLayoutFile file(FFileName);
        Change(file.Ini());
        // Reached only when Change did not throw, so a half-made change is not committed.
        file.Commit();
    } catch (const std::exception& e) {
        // The layout stays in this run; a folder the user may not write is no reason to stop.
        if (!std::exchange(FWriteReported, true))
            plat::LogWarning("Toolbar customizer " + Name() + ": its layout cannot be saved: " + e.what()
                + "; changes last until the program ends");
    }
}

// Looks through all components owned by the bar's component, not just the controls on the bar: a
// control that was taken off keeps its owner and so still occupies its name.
bool TZuzAdirAdoCustomizer::NameTaken(const std::string& Name) const
{
    const plat::TComponent* owner = FToolBarComponent;
    for (int i = 0; owner && i < owner->ComponentCount(); ++i)
        if (plat::SameText(owner->Components(i)->Name(), Name))
            return true;
    return false;
}

plat::TControl* TZuzAdirAdoCustomizer::TakeBackDeleted(const std::string& Name)
{
    if (Name.empty())
        return nullptr;
    for (int i = 0; i < FDeletedControls.Count(); ++i) {
        plat::TControl* c = FDeletedControls[i];
        if (!plat::SameText(c->Name(), Name))
            continue;
        // The entry leaves the deleted list as its control returns to the bar, which keeps a
        // control from being counted as both shown and taken off.
        FDeletedControls.Delete(i);
        c->SetParent(FZuzAdirAdo->ToolBarControl());
        return c;
    }
    return nullptr;
}

// Makes a control for a stored entry, or returns null for class icOther, an invalid name, a name
// in use or a bar that makes no item of this class. The caller then skips the entry.
plat::TControl* TZuzAdirAdoCustomizer::CreateItem(TZADItemClass Class, const std::string& Name)
{
    if (Class == TZADItemClass::icOther)
        return nullptr;
    if (!IsValidComponentName(Name)) {
        plat::LogWarning("Toolbar customizer " + this->Name() + ": \"" + Name
            + "\" is not a valid component name; the entry is skipped");
        return nullptr;
    }
    if (NameTaken(Name)) {
        plat::LogWarning("Toolbar customizer " + this->Name() + ": the name \"" + Name
            + "\" is already taken; the entry is skipped");
        return nullptr;
    }
    plat::TControl* c = nullptr;
    if (Class == TZADItemClass::icGlowButton) {
        // The bar's component becomes the owner and frees the button. FCreatedControls merely
        // records it, and Notification drops the record when the button goes.
        auto* glow = new TDizGlowButton(FToolBarComponent);
        glow->SetParent(FZuzAdirAdo->ToolBarControl());
        // Has to be set before ReadItemProperties runs, which reads a glow button's image index
        // only when this flag is on.
        glow->CustomizerCreated = true;
        glow->SetImages(FZuzAdirAdo->Images());
        glow->SetBounds(glow->Left(), glow->Top(), 23, 22);
        glow->SetAutoSize(true);
        c = glow;
    } else {
        c = FZuzAdirAdo->CreateToolBarItem(Class);
        if (!c)
            return nullptr;
        if (IZuzAdirAdoButton* b = AsToolBarButton(c))
            b->FCustomizerCreated = true;
    }
    c->SetName(Name);
    FCreatedControls.push_back(c);
    Track(c);
    return c;
}

void TZuzAdirAdoCustomizer::LinkCommand(plat::TControl* Control, const TZADSection& Section, int Index)
{
    // The stored number is a position in FCommands, so changing the order of the commands relinks
    // saved buttons. A missing key gives -1, and that or a number past the end leaves the button
    // without a command.
    const int id = Section.ReadInteger(ZADItemKey(Index, SuffixCommandID), -1);
    if (id < 0 || id >= FCommands->Count())
        return;
    const TZADCommand* command = FCommands->Items(id);
    Control->OnClick = command->OnExecute;
    Control->SetAction(command->Action());
    if (IZuzAdirAdoButton* b = AsToolBarButton(Control))
        b->FCommandID = id;
    else if (auto* g = dynamic_cast<TDizCustomGlowButton*>(Control))
        g->CommandID = id;
}

// Applies one stored entry to a button of either kind; other controls are left as they are. Each
// property is read only if FButtonProperties enables it, and its current value is the default, so
// a missing key changes nothing.
void TZuzAdirAdoCustomizer::ReadItemProperties(plat::TControl* Control, const TZADSection& Section, int Index)
{
    const TButtonProperties& props = *FButtonProperties;
    IZuzAdirAdoButton* b = AsToolBarButton(Control);
    auto* g = dynamic_cast<TDizCustomGlowButton*>(Control);
    if (!b && !g)
        return;
    if (props.Glyph()) {
        if (b) {
            // Toolbar buttons take the stored image whoever made them, while a glow button of the
            // program's own keeps its image.
            b->SetImageIndex(Section.ReadInteger(ZADItemKey(Index, SuffixImageIndex), b->ImageIndex()));
            b->SetForceImageIndex(
                Section.ReadInteger(ZADItemKey(Index, SuffixForceImageIndex), b->ForceImageIndex() ? 1 : 0)
                != 0);
        } else if (g->CustomizerCreated) {
            g->SetImageIndex(Section.ReadInteger(ZADItemKey(Index, SuffixImageIndex), g->ImageIndex()));
        }
    }
    if (props.Visible())
        Control->SetVisible(
            Section.ReadInteger(ZADItemKey(Index, SuffixVisible), Control->Visible() ? 1 : 0) != 0);
    if (props.ShowCaption()) {
        const bool current = b ? b->ShowCaption() : g->ShowCaption();
        // Only 1 shows the caption, whereas visibility above accepts any nonzero value.
        const bool show = Section.ReadInteger(ZADItemKey(Index, SuffixShowCaption), current ? 1 : 0) == 1;
        if (b)
            b->SetShowCaption(show);
        else
            g->SetShowCaption(show);
    }
    if (props.Caption())
        Control->SetCaption(Section.ReadString(ZADItemKey(Index, SuffixCaption), Control->Caption()));
    if (props.Hint())
        Control->SetHint(Section.ReadString(ZADItemKey(Index, SuffixHint), Control->Hint()));
}

// Moves List[k] to position k, from the front on, so the places already filled stay settled. For a
// bar A B C and the list C, A: C moves from 2 to 0, A is then already at 1, and B is left at 2,
// behind the list, where the callers remove it.
void TZuzAdirAdoCustomizer::ArrangeControls(
    const std::vector<plat::TControl*>& List, std::optional<TGlyphPosition> Glyph, bool GlowButtonsToo)
{
    for (size_t k = 0; k < List.size(); ++k) {
        const int position = static_cast<int>(k);
        // The list may hold more controls than the bar counts; such a position does not exist, so
        // the entry is passed over.
        if (position >= FZuzAdirAdo->GetToolBarControlCount())
            continue;
        plat::TControl* c = List[k];
        if (Glyph) {
            if (IZuzAdirAdoButton* b = AsToolBarButton(c))
                b->SetGlyphPosition(*Glyph);
            else if (auto* g = dynamic_cast<TDizCustomGlowButton*>(c); g && GlowButtonsToo)
                g->SetLayout(GlowLayoutOf(*Glyph));
        }
        const int index = FZuzAdirAdo->IndexOfToolBarControl(c);
        if (index >= 0 && index != position)
            FZuzAdirAdo->MoveToolBarControl(index, position);
    }
}

// Removes a control from the bar without freeing it, so TakeBackDeleted or a restore can return
// it. It is listed once at most, and tracked because its owner may free it while it is off the
// bar.
void TZuzAdirAdoCustomizer::TakeOff(plat::TControl* Control)
{
    Control->SetParent(nullptr);
    if (FDeletedControls.IndexOf(Control) < 0)
        FDeletedControls.Add(Control);
    Track(Control);
}

// A request for large images falls back to the small list when no large one is set. With no small
// list either, the bar keeps the images it has.
void TZuzAdirAdoCustomizer::ApplyImages(bool Large)
{
    if (Large && FLargeImages)
        FZuzAdirAdo->SetImages(FLargeImages);
    else if (FSmallImages)
        FZuzAdirAdo->SetImages(FSmallImages);
}

void TZuzAdirAdoCustomizer::LoadCustomizedLayout()
{
    if (!CanPersist() || !FZuzAdirAdo)
        return;
    TZADLayoutFile file(FFileName);
    ApplyCustomizedSection(file.Section(CustomizedSection()));
}

void TZuzAdirAdoCustomizer::ApplyCustomizedSection(const TZADSection& section)
{
    const TDialogSettings& ds = *FDialogSettings;
    if (ds.EditCaption)
        FZuzAdirAdo->SetToolBarCaption(section.ReadString(KeyCaption, FZuzAdirAdo->ToolBarCaption()));
    const int glyph = ds.EditGlyphPosition ? section.ReadInteger(KeyGlyphPosition, 0) : 0;
    // The stored choice counts only if the dialog settings offer it and a large list exists;
    // otherwise small images are applied.
    const int large = ds.LargeIcon && FLargeImages ? section.ReadInteger(KeyLargeIcon, 0) : 0;
    // Three cases follow: a missing count reads as -1 and leaves the controls alone, 0 empties the
    // bar, and a positive count rebuilds it from the entries.
    const int count = section.ReadInteger(KeyItemCount, -1);
    if (count > 0) {
        std::vector<plat::TControl*> list;
        std::unordered_set<const plat::TControl*> listed;
        TControlsByName onBar(*FZuzAdirAdo);
        for (const int i : section.ItemIndices(count)) {
            const std::string name = section.ReadString(ZADItemKey(i), "");
            const std::string className = section.ReadString(ZADItemKey(i, SuffixClassName), "");
            // An entry without a class name is ignored. A control it names is not put in the list
            // by it, and is taken off below unless another entry lists it.
            if (className.empty())
                continue;
            plat::TControl* c = onBar.Find(name);
            // Controls taken off earlier are tried before creation, since their names are still in
            // use and CreateItem would refuse them.
            if (!c)
                c = TakeBackDeleted(name);
            if (!c) {
                const auto kind = ZADClassOfKey(className);
                c = kind ? CreateItem(*kind, name) : nullptr;
                if (!c)
                    continue;
                // Only a control created just now is linked; one that was found keeps the handler
                // and action it has.
                LinkCommand(c, section, i);
            }
            // Makes a returned or new control findable, so a repeated name further down leads to
            // the duplicate check and not to another attempt at creation.
            onBar.Add(c);
            if (!listed.insert(c).second) {
                plat::LogWarning("Toolbar customizer " + Name() + ": \"" + name
                    + "\" is listed twice; the later entry is skipped");
                continue;
            }
            ReadItemProperties(c, section, i);
            list.push_back(c);
        }
        std::optional<TGlyphPosition> position;
        if (ds.EditGlyphPosition)
            position = GlyphPositionOf(glyph);
        ArrangeControls(list, position, true);
        // After arranging, the listed controls fill the first places and the rest are surplus:
        // with 5 on the bar and 3 listed, 4 and then 3 are taken off. Going backwards keeps the
        // remaining indices valid while the bar shrinks.
        for (int i = FZuzAdirAdo->GetToolBarControlCount() - 1; i >= static_cast<int>(list.size()); --i)
            TakeOff(FZuzAdirAdo->GetToolBarControls(i));
    } else if (count == 0) {
        for (int i = FZuzAdirAdo->GetToolBarControlCount() - 1; i >= 0; --i)
            TakeOff(FZuzAdirAdo->GetToolBarControls(i));
    }
    ApplyImages(large == 1);
}

void TZuzAdirAdoCustomizer::RestoreOriginalLayout()
{
    if (!FZuzAdirAdo)
        return;
    // A layout posted earlier must not be applied after the reset.
    FPostedLayout.reset();
    if (CanPersist()) {
        TZADLayoutFile file(FFileName);
        // Without [NOrg] in the file (it could not be written) the layout taken at start holds.
        if (file.Ini().SectionExists(OriginalSection()))
            ApplyOriginalSection(file.Section(OriginalSection()));
        else if (FOriginalLayout)
            ApplyLayoutInMemory(*FOriginalLayout, true);
        // With the section gone, the next load finds no item count and leaves the bar's controls
        // as the program built them.
        WriteLayoutFile([&](plat::TCustomIniFile& Ini) { Ini.EraseSection(CustomizedSection()); });
    } else if (FOriginalLayout) {
        ApplyLayoutInMemory(*FOriginalLayout, true);
    }
}

// Writes the layout to an ini file held in memory and reads it back through the same code as a
// stored one, so both follow the same rules for defaults, duplicates and surplus controls.
void TZuzAdirAdoCustomizer::ApplyLayoutInMemory(const TZADLayout& Layout, bool Original)
{
    plat::TMemIniFile memory({});
    const std::string name = Original ? OriginalSection() : CustomizedSection();
    WriteZADLayoutSection(memory, name, Layout, Original ? nullptr : FButtonProperties.get());
    const TZADSection section(memory, name);
    if (Original)
        ApplyOriginalSection(section);
    else
        ApplyCustomizedSection(section);
}

// Puts the bar back to the original layout. Unlike ApplyCustomizedSection it creates nothing, asks
// neither FButtonProperties nor the caption setting, and treats a missing count like 0, which
// leaves the controls as they are.
void TZuzAdirAdoCustomizer::ApplyOriginalSection(const TZADSection& section)
{
    FZuzAdirAdo->SetToolBarCaption(section.ReadString(KeyCaption, FZuzAdirAdo->ToolBarCaption()));
    const int glyph = section.ReadInteger(KeyGlyphPosition, 0);
    const int large = section.ReadInteger(KeyLargeIcon, 0);
    const int count = section.ReadInteger(KeyItemCount, 0);
    if (count > 0) {
        plat::TControl* bar = FZuzAdirAdo->ToolBarControl();
        // Everything taken off goes back first, because the name map below is built from what is
        // on the bar at that moment.
        for (int i = 0; i < FDeletedControls.Count(); ++i)
            FDeletedControls[i]->SetParent(bar);
        FDeletedControls.Clear();
        std::vector<plat::TControl*> list;
        std::unordered_set<const plat::TControl*> listed;
        const TControlsByName onBar(*FZuzAdirAdo);
        for (const int i : section.ItemIndices(count)) {
            if (section.ReadString(ZADItemKey(i, SuffixClassName), "").empty())
                continue;
            plat::TControl* c = onBar.Find(section.ReadString(ZADItemKey(i), ""));
            if (!c || !listed.insert(c).second)
                continue;
            // Stored properties are restored for toolbar buttons; other controls, glow buttons
            // included, just regain their place.
            if (IZuzAdirAdoButton* b = AsToolBarButton(c)) {
                b->SetImageIndex(section.ReadInteger(ZADItemKey(i, SuffixImageIndex), b->ImageIndex()));
                c->SetVisible(section.ReadInteger(ZADItemKey(i, SuffixVisible), c->Visible() ? 1 : 0) != 0);
                b->SetShowCaption(
                    section.ReadInteger(ZADItemKey(i, SuffixShowCaption), b->ShowCaption() ? 1 : 0) == 1);
                c->SetCaption(section.ReadString(ZADItemKey(i, SuffixCaption), c->Caption()));
                c->SetHint(section.ReadString(ZADItemKey(i, SuffixHint), c->Hint()));
            }
            list.push_back(c);
        }
        std::optional<TGlyphPosition> position;
        if (FDialogSettings->EditGlyphPosition)
            position = GlyphPositionOf(glyph);
        // The false keeps glow buttons out of the glyph change, since their own layout is not part
        // of the saved copy.
        ArrangeControls(list, position, false);
        // What the customizer made goes; a control of the program's own is only taken off.
        for (int i = FZuzAdirAdo->GetToolBarControlCount() - 1; i >= static_cast<int>(list.size()); --i) {
            plat::TControl* c = FZuzAdirAdo->GetToolBarControls(i);
            if (CreatedByCustomizer(c))
                plat::Free(c);
            else
                TakeOff(c);
        }
    }
    ApplyImages(large == 1);
}

void TZuzAdirAdoCustomizer::ShowCustomizerDialog()
{
    // The flag refuses a second dialog while one is open, for instance when a handler or the modal
    // loop calls this again.
    if (!FZuzAdirAdo || !CustomizerDialogFactory() || FDialogShowing)
        return;
    // Cleared on the way out unless a handler freed the customizer meanwhile.
    struct TShowing {
        TZuzAdirAdoCustomizer& Owner;
        plat::TAliveToken Alive;
        ~TShowing()
        {
            if (Alive)
                Owner.FDialogShowing = false;
        }
    } showing { *this, AliveToken() };
    // The guard is declared before the dialog, so on return the dialog is destroyed first and the
    // flag cleared after it.
    FDialogShowing = true;
    const std::unique_ptr<ICustomizerDialog> dialog = CustomizerDialogFactory()(*this);
    if (!dialog)
        return;
    dialog->LoadFromCustomizer();

    const plat::TControl* bar = FZuzAdirAdo->ToolBarControl();
    TCustomizerPlacement place;
    // The usual spot begins 12 pixels left of the bar's right edge and 1 below it. The other one,
    // for a bar docked at the right, puts the dialog's right edge at the bar's left side.
    place.Below = FZuzAdirAdo->ClientToScreen({ bar->Width() - 12, bar->Height() + 1 });
    place.LeftOf = FZuzAdirAdo->ClientToScreen({ -dialog->Width(), bar->Height() + 1 });
    place.DialogWidth = dialog->Width();
    place.DialogHeight = dialog->Height();
    // A source set by the program replaces the screen query; without one the first monitor's work
    // area is used, or an empty rectangle if there is none.
    if (WorkAreaSource) {
        place.WorkArea = WorkAreaSource();
    } else {
        const auto areas = plat::Screen().MonitorWorkAreas();
        place.WorkArea = areas.empty() ? plat::TRect {} : areas.front();
    }
    place.DockedRight = FZuzAdirAdo->Position() == TDockAlign::daRight;
    const plat::TPoint at = CustomizerDialogPlace(place);
    int x = at.X;
    int y = at.Y;
    bool canShow = true;
    // Handlers and the modal loop run code that may free the customizer. The token is checked
    // after each of them, before a member is touched again.
    const plat::TAliveToken alive = AliveToken();
    if (OnCanShow)
        OnCanShow(this, x, y, canShow);
    if (!alive || !canShow)
        return;
    dialog->SetPosition(x, y);
    if (OnBeforeDisplay)
        OnBeforeDisplay(this);
    if (!alive)
        return;
    const int result = dialog->ShowModal();
    if (!alive)
        return;
    if (result == plat::mrOk) {
        // The layout is moved out of the field, so it cannot be applied a second time after a
        // later dialog.
        const std::optional<TZADLayout> posted = std::exchange(FPostedLayout, std::nullopt);
        // Confirming without a change leaves the bar alone and does not call OnAfterPost.
        if (!dialog->Modified())
            return;
        // What the dialog posted, whether or not a file took it.
        if (posted)
            ApplyLayoutInMemory(*posted, false);
        else
            LoadCustomizedLayout();
        // Nothing uses a member after this call except the guard, which checks its own token, so
        // the handler may free the customizer.
        if (OnAfterPost)
            OnAfterPost(this);
    } else if (result == mrCustomizerReset) {
        RestoreOriginalLayout();
    }
}
