#pragma once
// The toolbar the customizer's tests run against: here the ribbon's real toolbar, buttons and
// separators, with the few things the tests read of the double (the order of the items by name,
// the count of moves, the menu flag, the dock side and a screen origin).

#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include <optional>
#include <string>

class RealCustomizerBar : public TZuzAdirAdo {
public:
    explicit RealCustomizerBar(plat::TComponent* AOwner)
        : TZuzAdirAdo(AOwner)
    {
        // The dialog's placement tests give the toolbar a size of its own, which the layout
        // leaves alone without AutoSize.
        SetAutoSize(false);
        Constraints().SetMaxWidth(0);
        SetBounds(0, 0, 400, 26);
    }

    void MoveToolBarControl(int FromIndex, int ToIndex) override
    {
        const int n = GetToolBarControlCount();
        if (FromIndex >= 0 && FromIndex < n && ToIndex >= 0 && ToIndex < n && FromIndex != ToIndex)
            ++moves;
        TZuzAdirAdo::MoveToolBarControl(FromIndex, ToIndex);
    }
    bool HasMenu() const override { return hasMenu || TZuzAdirAdo::HasMenu(); }
    TDockAlign Position() const override { return position; }
    plat::TPoint ClientToScreen(plat::TPoint P) const override
    {
        return screenOrigin ? plat::TPoint { screenOrigin->X + P.X, screenOrigin->Y + P.Y }
                            : TZuzAdirAdo::ClientToScreen(P);
    }

    void EndLoading() { CustomizerToolBarLoaded(); }
    void ShowItsCustomizer() { ShowCustomizer(); }
    std::string Order() const
    {
        std::string s;
        for (int i = 0; i < GetToolBarControlCount(); ++i)
            s += (s.empty() ? "" : ",") + GetToolBarControls(i)->Name();
        return s;
    }

    bool hasMenu = false;
    TDockAlign position = TDockAlign::daTop;
    std::optional<plat::TPoint> screenOrigin;
    int moves = 0;
};

using CustomizerBar = RealCustomizerBar;
using CustomizerButton = TZuzAdirAdoButton;
using CustomizerSeparator = TZuzAdirAdoSeparator;
