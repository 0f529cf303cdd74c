#pragma once
// What a ribbon page asks of its toolbars' compact mode while it fits them into its width: the
// state, whether the page may undo it, the widths either way and the switch itself.

class TDizCustomToolBar;

class TToolBarCompactMode {
public:
    static bool IsCompact(const TDizCustomToolBar& Bar);
    // False for a toolbar made compact through its own Compact property: the page never expands it.
    static bool IsNotCompactMode(const TDizCustomToolBar& Bar);
    static bool PropertiesLoaded(const TDizCustomToolBar& Bar);
    static int GetCompactWidth(const TDizCustomToolBar& Bar);
    static int GetExpandedWidth(TDizCustomToolBar& Bar);
    // Seam (compact window): collapsing into the compact button and its window comes with the
    // compact window; until then the request is counted and the toolbar keeps its controls.
    static void SetCompactState(TDizCustomToolBar& Bar, bool Value);
    // The pager sets it again when the form's scale changes.
    static void SetCompactMinWidth(TDizCustomToolBar& Bar, int Value);
    // The page compacted the toolbar because nothing could shrink: its buttons are smallest.
    static void MarkSmallest(TDizCustomToolBar& Bar);
};
