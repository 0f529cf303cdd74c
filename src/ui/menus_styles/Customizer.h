#pragma once
// The toolbar customizer: lets the user reorder, add, delete and edit the items of one toolbar
// and keeps the result in a layout file (see CustomizerLayout.h). The dialog never touches the
// toolbar: its OK hands the customized section to the customizer, which rebuilds the toolbar from
// it and writes it into the file when it can. A file that cannot be written costs one warning in
// the program's log, never the user's changes: they stay for the rest of the run.
//
// The dialog is reached through a seam so that this unit does not depend on the dialog unit:
// the dialog unit installs a factory with SetCustomizerDialogFactory; ShowCustomizerDialog makes
// one dialog through it, lets it load itself from the customizer (LoadFromCustomizer: texts,
// shown rows and buttons, the toolbar's items and the commands, the closed gaps, drag mode),
// places it, shows it modally and destroys it. The dialog's OK writes [N] through
// WriteCustomizedLayout and answers mrOk; Reset answers mrCustomizerReset.

#include "ui/menus_styles/CustomizerLayout.h"
#include "ui/menus_styles/CustomizerSettings.h"
#include "ui/menus_styles/ToolBarItems.h"
#include "ui/support/DbgList.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/Component.h"
#include "platform/forms/Control.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TZuzAdirAdoCustomizer;

// The modal result of the dialog's Reset button.
constexpr int mrCustomizerReset = 13;

// The customizer dialog as the customizer drives it.
class ICustomizerDialog {
public:
    virtual ~ICustomizerDialog() = default;
    // Takes the texts, switches, items and commands of the customizer the factory was given.
    virtual void LoadFromCustomizer() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Screen position of the top left corner.
    virtual void SetPosition(int X, int Y) = 0;
    virtual int ShowModal() = 0;
    // Something was changed in the dialog.
    virtual bool Modified() const = 0;
};

// Makes the dialog for a customizer; destroying the answer frees the dialog.
using TCustomizerDialogFactory = std::function<std::unique_ptr<ICustomizerDialog>(TZuzAdirAdoCustomizer&)>;
// Process-wide; an empty factory leaves ShowCustomizerDialog without a dialog.
void SetCustomizerDialogFactory(TCustomizerDialogFactory Factory);
const TCustomizerDialogFactory& CustomizerDialogFactory();

using TCustomizerCanShowEvent = std::function<void(plat::TObject* Sender, int& X, int& Y, bool& CanShow)>;

// Where the dialog opens: Below is the screen point under the toolbar's right end, LeftOf the
// point left of the toolbar (used when it is docked at the right and the dialog would pass the
// work area's right edge).
struct TCustomizerPlacement {
    plat::TPoint Below;
    plat::TPoint LeftOf;
    int DialogWidth = 0;
    int DialogHeight = 0;
    plat::TRect WorkArea;
    bool DockedRight = false;
};
plat::TPoint CustomizerDialogPlace(const TCustomizerPlacement& P);

class TZuzAdirAdoCustomizer : public plat::TComponent {
public:
    explicit TZuzAdirAdoCustomizer(plat::TComponent* AOwner);
    ~TZuzAdirAdoCustomizer() override;

    // Only the inherited behaviour: every source is refused with the conversion error.
    void Assign(const plat::TPersistent* Source);

    ICustomizedToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    void SetZuzAdirAdo(ICustomizedToolBar* Value);
    plat::TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(plat::TCustomImageList* Value);
    plat::TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(plat::TCustomImageList* Value);
    TZADCommands& Commands() { return *FCommands; }
    void SetCommands(const TZADCommands& Value) { FCommands->Assign(&Value); }
    bool EnablePersistence() const { return FEnablePersistence; }
    void SetEnablePersistence(bool Value) { FEnablePersistence = Value; }
    const std::string& FileName() const { return FFileName; }
    // A different, non-empty name outside loading writes the original layout into the new file
    // and applies that file's customized section.
    void SetFileName(const std::string& Value);
    TButtonProperties& ButtonProperties() { return *FButtonProperties; }
    void SetButtonProperties(const TButtonProperties& Value) { FButtonProperties->Assign(&Value); }
    TDialogSettings& DialogSettings() { return *FDialogSettings; }
    void SetDialogSettings(const TDialogSettings& Value) { FDialogSettings->Assign(&Value); }
    TCustomizedOptions& Options() { return *FOptions; }
    void SetOptions(const TCustomizedOptions& Value) { FOptions->Assign(&Value); }

    plat::TNotifyEvent OnBeforeDisplay;
    plat::TNotifyEvent OnAfterPost;
    TCustomizerCanShowEvent OnCanShow;

    void Show() { ShowCustomizerDialog(); }
    virtual void LoadCustomizedLayout();
    virtual void ShowCustomizerDialog();
    virtual void RestoreOriginalLayout();
    virtual void SaveOriginalLayout();

    // The toolbar's end of loading: the layout as designed is taken (once, whatever the guard
    // says), written as [NOrg], then [N] is applied.
    void ToolBarLoaded();
    // The customized and original section names.
    std::string CustomizedSection() const { return Name(); }
    std::string OriginalSection() const { return Name() + zadlayout::OriginalSuffix; }
    // The dialog's OK: Layout is kept as [N] for this run (ShowCustomizerDialog applies it) and,
    // when persistence allows, [N] is erased and Layout written into it in one write of the file.
    void WriteCustomizedLayout(const TZADLayout& Layout);
    // The guard of the layout operations: persistence on, a file name, not designing.
    bool CanPersist() const;
    // The toolbar's layout now, with every property of its buttons and glow buttons.
    TZADLayout CurrentLayout() const;
    // Toolbar controls by component name ignoring case; nullptr for an empty or unknown name.
    plat::TControl* FindToolBarControl(const std::string& Name) const;
    // Controls taken off the toolbar by LoadCustomizedLayout (alive, without a parent).
    const TDbgList<plat::TControl>& DeletedControls() const { return FDeletedControls; }
    // Whether this customizer made the control (button, glow button or separator).
    bool CreatedByCustomizer(const plat::TControl* Control) const;
    // For tests: the work area the dialog is placed in (default: the primary screen's).
    std::function<plat::TRect()> WorkAreaSource;

protected:
    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    plat::TControl* CreateItem(TZADItemClass Class, const std::string& Name);
    plat::TControl* TakeBackDeleted(const std::string& Name);
    bool NameTaken(const std::string& Name) const;
    void LinkCommand(plat::TControl* Control, const TZADSection& Section, int Index);
    void ReadItemProperties(plat::TControl* Control, const TZADSection& Section, int Index);
    void ArrangeControls(
        const std::vector<plat::TControl*>& List, std::optional<TGlyphPosition> Glyph, bool GlowButtonsToo);
    void TakeOff(plat::TControl* Control);
    void ApplyImages(bool Large);
    void ApplyCustomizedSection(const TZADSection& Section);
    void ApplyOriginalSection(const TZADSection& Section);
    // A layout held in memory (the one taken at load, or the one the dialog posted), applied without
    // a file through the same reading as the file's section of that kind.
    void ApplyLayoutInMemory(const TZADLayout& Layout, bool Original);
    // Opens the file, lets Change alter it and writes it; a failure is reported once for this
    // customizer and leaves the run going.
    void WriteLayoutFile(const std::function<void(plat::TCustomIniFile&)>& Change);
    void Track(plat::TComponent* Component);
    void Untrack(plat::TComponent* Component);

    ICustomizedToolBar* FZuzAdirAdo = nullptr;
    plat::TComponent* FToolBarComponent = nullptr;
    plat::TCustomImageList* FLargeImages = nullptr;
    plat::TCustomImageList* FSmallImages = nullptr;
    std::unique_ptr<TZADCommands> FCommands;
    bool FEnablePersistence = true;
    std::string FFileName = ".\\untitled.ini";
    std::unique_ptr<TButtonProperties> FButtonProperties;
    std::unique_ptr<TDialogSettings> FDialogSettings;
    std::unique_ptr<TCustomizedOptions> FOptions;
    TDbgList<plat::TControl> FDeletedControls;
    std::vector<plat::TControl*> FCreatedControls;
    std::optional<TZADLayout> FOriginalLayout;
    // What the dialog's last OK posted and no file has given back yet.
    std::optional<TZADLayout> FPostedLayout;
    bool FWriteReported = false;
    bool FDialogShowing = false;
};
