/*
 * Copies one hint's texts, help flag and picture into another, tells whether a hint has any text,
 * and hands out the shared window message for clearing hints.
 */
#include "ui/foundation/DizHintInfo.h"

using namespace plat;

void TDizHintInfo::Assign(const TObject* Source)
{
    const auto* other = dynamic_cast<const TDizHintInfo*>(Source);
    // The cast also gives null for a null Source.
    if (!other || other == this)
        return;
    FTitle = other->FTitle;
    FNotes = other->FNotes;
    FShowHelp = other->FShowHelp;
    FPicture.Assign(&other->FPicture);
    FWideTitle = other->FWideTitle;
    FWideNotes = other->FWideNotes;
}

bool TDizHintInfo::IsEmpty() const
{
    return FTitle.empty() && FNotes.Text().empty();
}

UINT ClearHintControlMessage()
{
    static const UINT message = RegisterWindowMessage("ClearHintControl");
    return message;
}
