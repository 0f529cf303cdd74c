/*
 * Builds a toolbar with five child controls and ties a customizer to it and to the layout file
 * named by the caller. The bar and the customizer are created with owner as their owner, the five
 * controls with the bar as theirs, so the raw pointers only give access and must not be used once
 * owner is gone.
 */
#pragma once
// The customizer tests' toolbar with its customizer (used by the tests and the fuzz harness).

#include "CustomizerToolBar.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/Customizer.h"

#include <memory>
#include <string>

// The toolbar: two buttons around a separator, a glow button and a control of another kind.
struct CustomizedBar {
    explicit CustomizedBar(const std::string& fileName)
    {
        owner = std::unique_ptr<plat::TComponent, plat::ComponentDeleter>(new plat::TComponent(nullptr));
        bar = new CustomizerBar(owner.get());
        bar->SetName("ZuzAdirAdo1");
        bar->SetToolBarCaption("Standard");
        open = AddButton("ZuzAdirAdoButton1", "Open", 0);
        separator = new CustomizerSeparator(bar);
        separator->SetName("ZuzAdirAdoSeparator1");
        separator->SetParent(bar);
        save = AddButton("ZuzAdirAdoButton2", "Save", 1);
        save->SetGlyphPosition(TGlyphPosition::gpTop);
        glow = new TDizGlowButton(bar);
        glow->SetName("DizGlowButton1");
        glow->SetCaption("Glow");
        glow->SetParent(bar);
        other = new plat::TCustomControl(bar);
        other->SetName("Panel1");
        other->SetParent(bar);
        // The customizer comes after the children, and gets its file name before the bar, so it
        // meets a bar that is already filled.
        customizer = new TZuzAdirAdoCustomizer(owner.get());
        customizer->SetName("Cust1");
        customizer->SetFileName(fileName);
        customizer->SetZuzAdirAdo(bar);
    }
    // Uses bar as owner and parent, so bar must be assigned first. The hint derives from the
    // caption: "Save" gives "Save file".
    CustomizerButton* AddButton(const std::string& name, const std::string& caption, int image)
    {
        auto* b = new CustomizerButton(bar);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetHint(caption + " file");
        b->SetImageIndex(image);
        b->SetParent(bar);
        return b;
    }

    std::unique_ptr<plat::TComponent, plat::ComponentDeleter> owner;
    CustomizerBar* bar;
    CustomizerButton* open;
    CustomizerSeparator* separator;
    CustomizerButton* save;
    TDizGlowButton* glow;
    plat::TCustomControl* other;
    TZuzAdirAdoCustomizer* customizer;
};
