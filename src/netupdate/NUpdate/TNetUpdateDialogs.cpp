// What's-new and licence texts and HTML pages: the engine decides what to show and asks the GUI
// side (NuDialogs) to show it.

#include "netupdate/NUpdate/NuFileReader.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NuProgressForm.h"

#include "platform/classes/UndoOnThrow.h"
#include "platform/forms/Control.h"

#include <algorithm>
#include <cctype>

namespace {

// Shows or hands over the what's-new and licence texts of an update. Each text arrives as a stream
// whose format is told from its content; an application handler may receive it as lines, and the
// dialog path packs it with captions from the control file for the object NUDialogs returns. The
// two dialog methods answer 0 to go on and -1 to stop, which DoUpdate reads as acceptance or
// refusal. NewWhatsNew opens and ends a connection of its own to fetch the what's-new text alone.
std::unique_ptr<plat::TStringList> Lines(const std::string& Text)
{
    auto lines = std::make_unique<plat::TStringList>();
    lines->SetText(Text);
    return lines;
}

} // namespace

// Rewinds before and after the read, so the caller gets the stream back at its start. Case is
// ignored: "{\rtf1" matches, while a stream shorter than five bytes never does.
bool TNetUpdate::IsRTFStream(plat::TStream& Stream)
{
    Stream.SetPosition(0);
    char head[5] = {};
    const int64_t got = Stream.Read(head, 5);
    Stream.SetPosition(0);
    if (got < 5)
        return false;
    std::string upper(head, 5);
    std::transform(
        upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == "{\\RTF";
}

bool TNetUpdate::IsHTMLStream(plat::TStream& Stream)
{
    // "</" has no letters, so upper-casing the text changes nothing for it.
    return NuReadAll(Stream).find("</") != std::string::npos;
}

TNuTextDialog TNetUpdate::TextDialogTexts(const std::string& Section, plat::TMemoryStream& Text)
{
    const auto ini = OpenControlFile();
    TNuTextDialog dialog;
    const bool whatsNew = Section == "whatsnew";
    dialog.Caption = ini->ReadString(Section, "caption", "");
    // An empty caption in the control file also gets this default; a licence without one keeps an
    // empty caption.
    if (dialog.Caption.empty() && whatsNew)
        dialog.Caption = "What's new";
    dialog.OkText = ini->ReadString(Section, "okbtn", "Ok");
    if (whatsNew) {
        dialog.CancelText = ini->ReadString(Section, "cancelbtn", "Cancel");
    } else {
        dialog.AcceptText = ini->ReadString(Section, "accept", "I accept");
        dialog.NotAcceptText = ini->ReadString(Section, "notaccept", "I do not accept");
    }
    // RTF is tested first, because an RTF text that happens to contain "</" would otherwise count
    // as HTML.
    dialog.Kind = IsRTFStream(Text) ? TNuTextKind::RTF
        : IsHTMLStream(Text)        ? TNuTextKind::HTML
                                    : TNuTextKind::Plain;
    dialog.Text = NuReadAll(Text);
    return dialog;
}

int TNetUpdate::WhatsNewDialog(plat::TMemoryStream& ms)
{
    const bool rtf = IsRTFStream(ms);
    if (OnDownloadedWhatsNew && !rtf) {
        const auto text = Lines(NuReadAll(ms));
        // Starts at 1, so a handler that leaves it alone accepts.
        int Res = 1;
        OnDownloadedWhatsNew(this, *text, Res);
        return Res != 1 ? -1 : 0;
    }
    const TNuTextDialog dialog = TextDialogTexts("whatsnew", ms);
    const auto dialogs = NUDialogs();
    // Having no dialog object counts as a refusal.
    if (dialogs && dialogs->ShowWhatsNewDialog(dialog))
        return 0;
    DoStatus(938, "", 14, 0);
    return -1;
}

int TNetUpdate::EULADialog(plat::TMemoryStream& Stream)
{
    const bool rtf = IsRTFStream(Stream);
    int result = 0;
    if (OnDownloadedEULA) {
        const auto text = Lines(NuReadAll(Stream));
        int Res = 1;
        OnDownloadedEULA(this, *text, Res);
        if (Res != 1)
            result = -1;
        // With a handler, an RTF licence is settled by the handler alone. Other formats go on to
        // the dialog, and both must agree: a handler's -1 survives an accepted dialog.
        if (rtf)
            return result;
    }
    const TNuTextDialog dialog = TextDialogTexts("eula", Stream);
    const auto dialogs = NUDialogs();
    if (!(dialogs && dialogs->ShowEULADialog(dialog)))
        result = -1;
    return result;
}

void TNetUpdate::ShowHTMLDialog(const std::string& PageURL)
{
    if (const auto dialogs = NUDialogs())
        dialogs->ShowHTMLDialog(PageURL, dynamic_cast<plat::TControl*>(Owner()));
}

std::unique_ptr<plat::TStringList> TNetUpdate::NewWhatsNew(bool showdialog)
{
    if (StartConnection() != 0)
        return nullptr;
    std::unique_ptr<plat::TStringList> result;
    {
        // Covers exceptions only; the normal path ends the connection after this block.
        const plat::TUndoOnThrow undo([&] { StopConnection(); });
        if (UpdateType == ftpUpdate && FTPConnect() == -1)
            Error();
        // The order matters: the version check runs only once the control file has been fetched.
        auto stream
            = (FHintConnect || UpdateType == fileUpdate) && GetControlFile() == 0 && DoVersionCheck() != 7
            ? GetWhatsNewStream()
            : nullptr;
        if (stream && stream->Size() > 0) {
            if (!IsRTFStream(*stream)) {
                result = Lines(NuReadAll(*stream));
                // With showdialog set, WhatsNewDialog calls the handler itself, so calling it here
                // too would notify it twice. The answer in Res is not used here.
                if (OnDownloadedWhatsNew && !showdialog) {
                    int Res = 1;
                    OnDownloadedWhatsNew(this, *result, Res);
                }
                stream->Clear();
                stream->LoadFromString(result->Text());
            }
            if (showdialog)
                WhatsNewDialog(*stream);
        }
    }
    StopConnection();
    // Null for an RTF text too, even when its dialog was shown.
    return result;
}
