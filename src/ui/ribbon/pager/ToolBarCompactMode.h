#pragma once
// Compact mode of a ribbon-page toolbar: the group collapses into one compact glow button whose
// click drops down a compact window holding the group's clone. While compact, every control of
// the group really lives on the clone; expanding moves them back in their order, a glow button's
// Down kept both ways. The page (PageFitting.cpp) asks for the switch and the widths either way;
// the rest is the toolbar's public compact API, here because the toolbar's header is full.

#include "platform/forms/Form.h"

#include <string>

class TDizCustomToolBar;
class TDizGlowButton;
class TCompactWindow;

class TToolBarCompactMode {
public:
    static bool IsCompact(const TDizCustomToolBar& Bar);
    // False for a toolbar made compact through its own Compact property: the page never expands it.
    static bool IsNotCompactMode(const TDizCustomToolBar& Bar);
    static bool PropertiesLoaded(const TDizCustomToolBar& Bar);
    static int GetCompactWidth(const TDizCustomToolBar& Bar);
    static int GetExpandedWidth(TDizCustomToolBar& Bar);
    // Collapses (true) or expands; only on a ribbon page, after loading, and not while the state
    // is forced through SetCompact.
    static void SetCompactState(TDizCustomToolBar& Bar, bool Value);
    // The pager sets it again when the form's scale changes.
    static void SetCompactMinWidth(TDizCustomToolBar& Bar, int Value);
    // The page compacted the toolbar because nothing could shrink: its buttons are smallest.
    static void MarkSmallest(TDizCustomToolBar& Bar);

    // The Compact property's writer: forces the state (only on a ribbon page), then the page
    // re-fits its toolbars.
    static void SetCompact(TDizCustomToolBar& Bar, bool Value);
    static TCompactWindow* CompactWindow(const TDizCustomToolBar& Bar);
    // On a compact toolbar its clone; on the clone the compact toolbar; else null.
    static TDizCustomToolBar* SelfClone(const TDizCustomToolBar& Bar);
    static TDizGlowButton* CompactButton(const TDizCustomToolBar& Bar);
    static void SetCompactCaption(TDizCustomToolBar& Bar, const std::string& Value);
    static void SetWideCompactCaption(TDizCustomToolBar& Bar, const std::string& Value);
    static void SetCompactImageIndex(TDizCustomToolBar& Bar, int Value);
    static void SetCompactShortCutHint(TDizCustomToolBar& Bar, const std::string& Value);
    static void SetOnCompactCloseQuery(TDizCustomToolBar& Bar, const plat::TCloseQueryEvent& Value);
    static void SetOnCompactShow(TDizCustomToolBar& Bar, const plat::TNotifyEvent& Value);
    // The compact button's click: drops the window down below the toolbar, inside the work area of
    // the monitor nearest that point.
    static void ShowCompactWindow(TDizCustomToolBar& Bar, plat::TObject* Sender);
    static void HideCompactWindow(TDizCustomToolBar& Bar);
    // The window hid: "TBCompactWinHide" reaches the toolbar one loop turn later, unless it is gone.
    static void PostCompactWinHide(TDizCustomToolBar& Bar);
    // Its handling: the form holding a menu bar lays out again.
    static void CompactWinHide(TDizCustomToolBar& Bar);
    // The window closed by losing the activation: the pager hears which compact button dropped.
    static void NotifyCompactDropped(TDizCustomToolBar& Bar);
    // A control of the clone changed visibility: the page lays its toolbars out again.
    static void UpdateControlsVisibility(TDizCustomToolBar& Bar);
    // Some glow button of the list, at any depth of windowed controls, has its menu dropped down.
    static bool IsAnyControlDroppedDown(const TDizCustomToolBar& Bar);
    static void CompactPictureChanged(TDizCustomToolBar& Bar);

private:
    static void Collapse(TDizCustomToolBar& Bar);
    static void Expand(TDizCustomToolBar& Bar);
    static void MakeCompactWindow(TDizCustomToolBar& Bar);
    static void MakeCompactButton(TDizCustomToolBar& Bar);
    static void ApplyCompactTones(TDizCustomToolBar& Bar, TDizGlowButton& Button);
    static void SyncSelfClone(TDizCustomToolBar& Bar, bool Move);
    static void PrepareClone(TDizCustomToolBar& Bar);
};
