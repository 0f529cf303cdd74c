#pragma once
// Enumerations of the Office-style status bar unit and its stylers. The ordinals of
// TDizOfficeStatusPanelStyle and TOfficeStatusBarStyle are fixed: stored forms and the component
// style presets count on them.

// clang-format off
// What a panel shows.
enum class TDizOfficeStatusPanelStyle {
    psHTML, psText, psOwnerDraw, psTime, psDate, psNumLock, psCapsLock, psScrollLock, psProgress,
    psImage, psImageList, psAnimation, psEllipsText, psFileEllipsText
};

// Which of the styler's two panel appearances paints a panel.
enum class TPanelAppearanceStyle { psLight, psDark };

enum class TVerticalPanelAlignment { vpaTop, vpaCenter, vpaBottom };

// What the text of a progress panel shows.
enum class TProgressIndication { piPercentage, piAbsolute, piNone };

enum class TStatusGaugeOrientation { goHorizontal, goVertical };

// Anchors of HTML panels underlined or plain.
enum class TURLStyle { usUnderline, usNone };

// The colour schemes of the Office styler; same order as the component style presets.
enum class TOfficeStatusBarStyle {
    psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic, psOffice2007Luna,
    psOffice2007Obsidian, psWindowsXP, psWhidbey, psCustom, psOffice2007Silver, psWindowsVista,
    psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black, psWindows8,
    psOffice2013White, psOffice2013LightGray, psOffice2013Gray, psWindows10, psOffice2016White,
    psOffice2016Gray, psOffice2016Black
};
constexpr int kOfficeStatusBarStyleCount = 24;
// clang-format on
