#pragma once
// The content of an Office-style hint that buttons, toolbar buttons and status-bar panels own: a
// bold title, lines of notes, an optional picture and an optional line pointing to help. The hint
// window that shows it belongs to the controls.

#include "platform/classes/StringList.h"
#include "platform/forms/Messages.h"
#include "ui/foundation/DizGPPicture.h"

#include <string>

class TDizHintInfo : public plat::TObject {
public:
    TDizHintInfo() = default;

    // Copies everything from another hint info; any other source is ignored.
    void Assign(const plat::TObject* Source);
    // True when the title and the notes' text are empty (picture and help line do not count).
    bool IsEmpty() const;

    TDizGPPicture* Picture() { return &FPicture; }
    void SetPicture(const TDizGPPicture* Value) { FPicture.Assign(Value); }
    bool ShowHelp() const { return FShowHelp; }
    void SetShowHelp(bool Value) { FShowHelp = Value; }
    plat::TStringList& Notes() { return FNotes; }
    const plat::TStringList& Notes() const { return FNotes; }
    void SetNotes(const plat::TStringList& Value) { FNotes = Value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // The same texts as the hint windows read them (UTF-8 like every text here).
    const std::string& WideTitle() const { return FWideTitle; }
    void SetWideTitle(const std::string& Value) { FWideTitle = Value; }
    const std::string& WideNotes() const { return FWideNotes; }
    void SetWideNotes(const std::string& Value) { FWideNotes = Value; }

private:
    TDizGPPicture FPicture;
    bool FShowHelp = false;
    plat::TStringList FNotes;
    std::string FTitle;
    std::string FWideTitle;
    std::string FWideNotes;
};

// The window message the hint windows know as "ClearHintControl", registered once.
plat::UINT ClearHintControlMessage();
