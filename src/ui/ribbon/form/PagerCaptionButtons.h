#pragma once
// The caption band's minimize, maximize/restore and close glow buttons, in one place: made, sized,
// placed, shown and enabled by the set the pager publishes (its CaptionButtons()), following the
// form's window state, their looks, glyphs and hints, and their clicks on the form. Part of the
// pager's form side (form/PagerFormSide.h), which the pager asks through IPagerFormSide: its tab row
// and quick access toolbar fit beside the buttons' rectangle, as beside the help button's.
//
// Sources: PagerCaptionButtons.cpp.

#include "ui/ribbon/pager/PagerState.h"

#include "platform/classes/Component.h"

#include <string>

class TZuzAdirAdoPager;
class TDizGlowButton;
class TPagerCaptionActions;

// The look every small glow button of the pager takes: the tones' or the styler's.
void ApplyPagerButtonLook(TZuzAdirAdoPager& Pager, TDizGlowButton* Button);
// A pager button's hint, shown only when there is one; no button, nothing to do.
void SetPagerButtonHint(TDizGlowButton* Button, const std::string& Text);

class TPagerCaptionButtons {
public:
    TPagerCaptionButtons(TZuzAdirAdoPager& Pager, TPagerCaptionActions& Actions);
    TPagerCaptionButtons(const TPagerCaptionButtons&) = delete;
    TPagerCaptionButtons& operator=(const TPagerCaptionButtons&) = delete;

    // Made when missing, placed, shown and enabled; Redraw draws their glyphs again.
    void Update(bool Redraw);
    // Where the three buttons stand, made first when missing; -1 without a band or buttons.
    plat::TRect Rect();
    // After a paint: the buttons take the form's window state when it changed since they last did.
    void FollowFormWindowState();
    // Their looks; RedClose gives the close button its red hot and pressed faces.
    void ApplyLooks(bool RedClose);
    void HintsChanged();
    TDizGlowButton* Button(TCaptionButton Which) const;
    // Whether the maximize button shows the restore glyph.
    bool MaxGlyphIsRestore() const { return FMaxGlyphIsRestore; }

    // Each takes its button's click instead of the form.
    plat::TNotifyEvent OnCloseButtonClick;
    plat::TNotifyEvent OnMinButtonClick;
    plat::TNotifyEvent OnMaxButtonClick;

private:
    void DrawGlyphs();
    void CloseClick(plat::TObject* Sender);
    void MaxClick(plat::TObject* Sender);
    void MinClick(plat::TObject* Sender);
    plat::TForm* ParentForm() const;

    TZuzAdirAdoPager& P;
    TPagerCaptionActions& FActions;
    TDizGlowButton* FClose = nullptr;
    TDizGlowButton* FMin = nullptr;
    TDizGlowButton* FMax = nullptr;
    int FOldCapRightIndent = 0;
    plat::TWindowState FFormWindowState = plat::TWindowState::wsNormal; // as the buttons last showed
    bool FMaxGlyphIsRestore = false;
    bool FMinimizeApp = true; // the minimize button minimizes the application
};
