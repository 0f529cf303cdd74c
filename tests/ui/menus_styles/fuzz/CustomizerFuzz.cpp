/*
 * Runs one input through two rounds of loading and Reset on a toolbar double. CheckControls
 * follows each round's steps and compares the toolbar's item list, the controls' parents and the
 * deleted list. The order noted before loading ends is what both Resets have to give back. The
 * layout file is written before the toolbar is made and again before the second round, because
 * Reset removes the customized section.
 */
#include "CustomizerFuzz.h"

#include "CustomizedBar.h"
#include "FuzzInputs.h"

#include "platform/classes/AtomicFile.h"

#include <string>

namespace {

// Every control the toolbar owns is on it (in its item list) or in the deleted list, never both.
void CheckControls(const CustomizedBar& t)
{
    const TDbgList<plat::TControl>& deleted = t.customizer->DeletedControls();
    // Goes through what the toolbar owns, not its item list, so that a control missing from both
    // lists is found. Components that aren't controls are passed over.
    for (int i = 0; i < t.bar->ComponentCount(); ++i) {
        auto* c = dynamic_cast<plat::TControl*>(t.bar->Components(i));
        if (!c)
            continue;
        const bool on = t.bar->IndexOfToolBarControl(c) >= 0;
        const bool off = deleted.IndexOf(c) >= 0;
        testenv::fuzzRequire(on == (c->Parent() == t.bar), "item list and parent disagree");
        testenv::fuzzRequire(on != off, "a control is lost or in two places");
    }
    // Names can come from the input file, so the ones on the toolbar are checked as well.
    for (int i = 0; i < t.bar->GetToolBarControlCount(); ++i)
        testenv::fuzzRequire(IsValidComponentName(t.bar->GetToolBarControls(i)->Name()), "an invalid name");
}

} // namespace

void FuzzCustomizerLayout(const uint8_t* data, size_t size)
{
    // The first byte holds the switches, so an empty input has nothing to read, and size - 1 below
    // would wrap around.
    if (size == 0)
        return;
    const unsigned flags = data[0];
    const std::string file = testenv::fuzzScratchFile("tessaly-custfuzz", "layout.ini");
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    testenv::fuzzRequire(plat::WriteFileAtomically(file, text).empty(), "cannot write the layout file");

    CustomizedBar t(file);
    plat::TCustomImageList small(nullptr);
    plat::TCustomImageList large(nullptr);
    TButtonProperties& p = t.customizer->ButtonProperties();
    // Bits 1, 8 and 64 switch something on, the others switch something off. A byte of 3 shows
    // Visible on and Caption off, with glyphs still on.
    p.SetVisible((flags & 1) != 0);
    p.SetCaption((flags & 2) == 0);
    p.SetGlyph((flags & 4) == 0);
    TDialogSettings& ds = t.customizer->DialogSettings();
    ds.LargeIcon = (flags & 8) != 0;
    ds.EditGlyphPosition = (flags & 16) == 0;
    ds.EditCaption = (flags & 32) == 0;
    if (flags & 64) {
        t.customizer->SetSmallImages(&small);
        t.customizer->SetLargeImages(&large);
    }
    const std::string original = t.bar->Order();
    // The only command, so a CommandID of 0 in the file finds one and any other number doesn't.
    TZADCommand* command = t.customizer->Commands().Add();
    command->SetCaption("Run it");

    t.bar->EndLoading();
    CheckControls(t);
    t.customizer->RestoreOriginalLayout();
    CheckControls(t);
    testenv::fuzzRequire(t.bar->Order() == original, "Reset lost the original order");
    testenv::fuzzRequire(t.customizer->DeletedControls().Count() == 0, "Reset left controls off the toolbar");
    // The customized section is gone with Reset; the input's text comes back for a second round.
    t.customizer->LoadCustomizedLayout();
    CheckControls(t);
    testenv::fuzzRequire(plat::WriteFileAtomically(file, text).empty(), "cannot write the layout file");
    t.customizer->LoadCustomizedLayout();
    CheckControls(t);
    // Called while the toolbar may be customized. The Reset that follows must still give the first
    // order, so this save must not replace it with the current one.
    t.customizer->SaveOriginalLayout();
    t.customizer->RestoreOriginalLayout();
    CheckControls(t);
    testenv::fuzzRequire(t.bar->Order() == original, "the second Reset lost the original order");
}
