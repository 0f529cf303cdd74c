#pragma once
// The quick access toolbar's looks (QuickAccessPainting.cpp): the Office 2013 separator lines, the
// glass caption, the full-size strip below the ribbon and the capsule in the caption band. The
// toolbar holds one; it reads the toolbar through its public API only.

namespace plat {
class TCanvas;
}
class TDizCustomQuickAccessToolBar;
class TCustomZuzAdirAdoStyler;
class TQATAppearance;

class TQuickAccessPainting {
public:
    explicit TQuickAccessPainting(TDizCustomQuickAccessToolBar& Bar);
    TQuickAccessPainting(const TQuickAccessPainting&) = delete;
    TQuickAccessPainting& operator=(const TQuickAccessPainting&) = delete;

    // The toolbar's look for the pager's styler; nothing while an update is under way.
    void Paint(plat::TCanvas& Canvas);

private:
    void Office2013(plat::TCanvas& Canvas);
    void Glass();
    void FullSize(plat::TCanvas& Canvas, const TQATAppearance& Q);
    void Capsule(plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler);

    TDizCustomQuickAccessToolBar& FBar;
    // Flipped on each glass paint: the reference child that refreshes the glass exists only with
    // a glass frame.
    bool FRef = false;
};
