// Styled menu items tied to actions, on screen: the item shows its action's caption, state and
// image, in a popup and in a menu bar's drop-down, and paints the image from the action's list or
// action manager (normal, large, disabled) as the menu's ActionImages asks.

#include "ui/menus_styles/DizMenus.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/classes/Thread.h"
#include "platform/forms/ActnList.h"
#include "platform/forms/Form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "TestEnv.h"

#include <functional>
#include <string>

using namespace plat;

namespace {

// Colours no styler part uses, one per list, so a painted image tells which list it came from.
constexpr TColor kNormal = 0x2060C0, kDisabled = 0x30A040, kLarge = 0xC07020, kLargeDisabled = 0x6030B0,
                 kMenu = 0x10D0D0;

// Two pictures of one colour with a rim in the transparent colour.
void Fill(TCustomImageList& list, TColor colour, int size = 16)
{
    list.SetSize(size, size);
    // The actions below use image index 1, so the list needs a second picture.
    for (int i = 0; i < 2; ++i) {
        TBitmap b;
        b.SetSize(size, size);
        b.Canvas()->Brush()->SetColor(0xFF00FF);
        b.Canvas()->FillRect({ 0, 0, size, size });
        b.Canvas()->Brush()->SetColor(colour);
        // The two pixel rim leaves 12 x 12 = 144 coloured pixels of a 16 pixel picture and 16 x 16
        // = 256 of a 20 pixel one, both above kShown.
        b.Canvas()->FillRect({ 2, 2, size - 2, size - 2 });
        list.AddMasked(b, 0xFF00FF);
    }
}

// Counts exact matches only, so a greyed or blended image adds next to nothing to its list's
// colour.
int Count(const QImage& shot, TColor colour)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += menutest::At(shot, x, y) == colour;
    return n;
}

// A shown image covers its 12 x 12 inside; a few stray pixels of a gradient do not count.
constexpr int kShown = 100;

// The open menu, once it shows.
QImage Shot(QMenu& m)
{
    testenv::waitUntil([&] { return m.isVisible(); });
    return m.grab().toImage();
}

// A popup with a plain item above the item tied to the action.
struct ActionPopup {
    ActionPopup()
    {
        auto* plain = new TMenuItem(&owner);
        plain->Caption = "Plain";
        menu->Items()->Add(plain);
        menu->Items()->Add(item);
    }
    // Opens the menu; `act` runs on it inside its loop, then the menu closes.
    void Run(const std::function<void(QMenu&)>& act)
    {
        // Popup does not return until the menu closes, so the work is queued first and runs from
        // the menu's own loop. CloseMenu is called even when the widget is no QMenu and `act` is
        // skipped; without it Popup would keep waiting.
        TThread::Queue([this, act] {
            if (auto* m = qobject_cast<QMenu*>(menu->MenuWidget()))
                act(*m);
            menu->CloseMenu();
        });
        menu->Popup(300, 200);
    }
    // Must stay ahead of menu and item: members are initialised in the order they are declared,
    // and both are constructed with this component as their owner.
    TComponent owner { nullptr };
    TDizPopupMenu* menu = new TDizPopupMenu(&owner);
    TMenuItem* item = new TMenuItem(&owner);
};

// Compares the whole text, ampersand included, so a caller looks for "&Paste" and not "Paste".
// Answers null when no action matches, which the callers turn into found = false.
QAction* Shown(QMenu& m, const QString& text)
{
    for (QAction* a : m.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST(DizMenuActions, APopupItemShowsItsActionsCaptionStateAndImageAndTheUpdateBeforeItOpens)
{
    ActionPopup p;
    TActionList list(&p.owner);
    TCustomImageList images(&p.owner);
    Fill(images, kNormal);
    list.Images = &images;
    TAction action(&p.owner);
    action.SetActionList(&list);
    action.SetCaption("&Paste");
    action.SetImageIndex(1);
    action.SetChecked(true);
    p.item->SetAction(&action);
    int updates = 0;
    // The first update leaves the action enabled and the second disables it, so the two openings
    // can be told apart by their enabled state.
    action.OnUpdate = [&](TObject*) {
        if (++updates == 2)
            action.SetEnabled(false); // nothing left to paste
    };

    struct Seen {
        bool found = false, enabled = false, checked = false;
        int image = 0;
    };
    // Everything is read into plain values while the menu is open, so nothing here depends on the
    // menu's QAction pointers after Run returns. A missing item leaves enabled and checked false
    // instead of following a null pointer.
    const auto look = [&](Seen& seen) {
        p.Run([&](QMenu& m) {
            const QImage shot = Shot(m);
            QAction* shown = Shown(m, "&Paste");
            seen.found = shown != nullptr;
            seen.enabled = shown && shown->isEnabled();
            seen.checked = shown && shown->isChecked();
            seen.image = Count(shot, kNormal);
        });
    };
    Seen first, second;
    ASSERT_TRUE(p.menu->DispatchPopup(p.menu->Items()));
    look(first);
    ASSERT_TRUE(first.found);
    EXPECT_TRUE(first.enabled);
    EXPECT_TRUE(first.checked);
    EXPECT_GE(first.image, kShown) << "the action list's image";

    // The second opening's update disables the action: the menu opens with the item disabled and
    // its image greyed.
    ASSERT_TRUE(p.menu->DispatchPopup(p.menu->Items()));
    look(second);
    ASSERT_TRUE(second.found);
    EXPECT_FALSE(second.enabled);
    EXPECT_TRUE(second.checked);
    EXPECT_LT(second.image, kShown);
}

TEST(DizMenuActions, TheImageComesFromTheListTheActionAndActionImagesChooseTable)
{
    // A plain action list brings only its normal images here: a disabled item is greyed even if
    // the menu has a disabled list, and large images fall back to the menu's own. An action
    // manager can add disabled and large lists, and these are used when they are set.
    enum class Kind { List, Manager };
    const struct Row {
        const char* name;
        Kind kind;
        TActionImage mode;
        bool enabled;
        bool menuDisabledImages; // the menu has DisabledImages
        bool largeLists; // the manager has large lists
        TColor shows; // clNone: no list's colour shows
    } rows[] = {
        { "list", Kind::List, TActionImage::aiNormal, true, false, false, kNormal },
        { "list, disabled: greyed", Kind::List, TActionImage::aiNormal, false, false, false, clNone },
        { "list, disabled, menu's disabled list: greyed", Kind::List, TActionImage::aiNormal, false, true,
            false, clNone },
        { "list, large: the menu's own image", Kind::List, TActionImage::aiLarge, true, false, false, kMenu },
        { "manager", Kind::Manager, TActionImage::aiNormal, true, true, true, kNormal },
        { "manager, disabled", Kind::Manager, TActionImage::aiNormal, false, true, true, kDisabled },
        { "manager, large", Kind::Manager, TActionImage::aiLarge, true, true, true, kLarge },
        { "manager, large, disabled", Kind::Manager, TActionImage::aiLarge, false, false, true,
            kLargeDisabled },
        { "manager, large without large lists: the menu's own image", Kind::Manager, TActionImage::aiLarge,
            true, false, false, kMenu },
    };
    for (const Row& r : rows) {
        ActionPopup p;
        TCustomImageList normal(&p.owner), disabled(&p.owner), large(&p.owner), largeDisabled(&p.owner),
            menuImages(&p.owner), menuDisabled(&p.owner);
        Fill(normal, kNormal);
        Fill(disabled, kDisabled);
        Fill(large, kLarge, 20);
        Fill(largeDisabled, kLargeDisabled, 20);
        Fill(menuImages, kMenu);
        // The same colour as the menu's normal list. In the third row that colour must not show,
        // which proves that the menu's disabled list is passed over for an action from a plain
        // list.
        Fill(menuDisabled, kMenu);
        TActionList list(&p.owner);
        TActionManager manager(&p.owner);
        TCustomActionList* used = &list;
        if (r.kind == Kind::Manager) {
            used = &manager;
            manager.DisabledImages = &disabled;
            if (r.largeLists) {
                manager.LargeImages = &large;
                manager.LargeDisabledImages = &largeDisabled;
            }
        }
        used->Images = &normal;
        TAction action(&p.owner);
        action.SetActionList(used);
        action.SetCaption("Act");
        action.SetImageIndex(1);
        action.SetEnabled(r.enabled);
        p.item->SetAction(&action);
        p.menu->ActionImages = r.mode;
        p.menu->SetImages(&menuImages);
        if (r.menuDisabledImages)
            p.menu->DisabledImages = &menuDisabled;
        QImage shot;
        p.Run([&](QMenu& m) { shot = Shot(m); });
        ASSERT_FALSE(shot.isNull()) << r.name;
        // Each list's colour is checked, not just the expected one: for "manager, disabled"
        // kDisabled must reach 100 pixels and the other four must stay below. With clNone no
        // colour matches, so all five must stay below.
        for (TColor c : { kNormal, kDisabled, kLarge, kLargeDisabled, kMenu })
            if (c == r.shows)
                EXPECT_GE(Count(shot, c), kShown) << r.name;
            else
                EXPECT_LT(Count(shot, c), kShown) << r.name << ": colour " << std::hex << c;
    }
}

TEST(DizMenuActions, ADropDownOfTheMenuBarShowsItsActionsCaptionStateAndImage)
{
    TForm form(nullptr);
    form.SetBounds(40, 40, 360, 220);
    auto* menu = new TDizMainMenu(&form);
    form.SetMenu(menu);
    // The manager, the lists and the action are declared after the form they name as owner, so at
    // the end of the test they are destroyed before it.
    TActionManager manager(&form);
    TCustomImageList normal(&form), disabled(&form);
    Fill(normal, kNormal);
    Fill(disabled, kDisabled);
    manager.Images = &normal;
    manager.DisabledImages = &disabled;
    TAction action(&form);
    action.SetActionList(&manager);
    action.SetCaption("&Cut");
    action.SetImageIndex(1);
    menu->BeginUpdate();
    auto* edit = new TMenuItem(&form);
    edit->Caption = "&Edit";
    menu->Items()->Add(edit);
    auto* cut = new TMenuItem(&form);
    edit->Add(cut);
    cut->SetAction(&action);
    menu->EndUpdate();
    form.Show();

    struct Seen {
        bool found = false, enabled = false, checked = false;
        QImage shot;
    };
    // Each early return hands back a Seen with found = false, so a bar that is missing or a
    // drop-down that does not open fails the caller's ASSERT_TRUE.
    const auto open = [&] {
        Seen seen;
        auto* bar = qobject_cast<QMenuBar*>(menu->MenuBarWidget());
        if (!bar || bar->actions().isEmpty())
            return seen;
        QAction* top = bar->actions().at(0);
        // A click on the middle of "&Edit". Unlike the popup's Popup call it returns while the
        // menu is open, so the rest can run here without being queued.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu* m = top->menu();
        if (!m || !testenv::waitUntil([&] { return m->isVisible(); }))
            return seen;
        seen.shot = m->grab().toImage();
        QAction* shown = Shown(*m, "&Cut");
        seen.found = shown != nullptr;
        seen.enabled = shown && shown->isEnabled();
        seen.checked = shown && shown->isChecked();
        m->close();
        // Waits until the drop-down is gone, so that the next click opens it again rather than
        // meeting one still open.
        testenv::waitUntil([&] { return !m->isVisible(); });
        return seen;
    };
    const Seen first = open();
    ASSERT_TRUE(first.found);
    EXPECT_TRUE(first.enabled);
    EXPECT_FALSE(first.checked);
    EXPECT_GE(Count(first.shot, kNormal), kShown);

    // The action changes after the first opening and the items are not touched, so the second
    // opening must pick up the new state by itself.
    action.SetEnabled(false);
    action.SetChecked(true);
    const Seen second = open();
    ASSERT_TRUE(second.found);
    EXPECT_FALSE(second.enabled);
    EXPECT_TRUE(second.checked);
    EXPECT_GE(Count(second.shot, kDisabled), kShown) << "the manager's disabled image";
    EXPECT_LT(Count(second.shot, kNormal), kShown);
}

} // namespace
