// The demo's controls do what they show: an option indicator runs something, a picture-only
// button names itself in its hint, and the customizer offers the demo's commands with their
// pictures.
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"
#include "TextContrast.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/CustomizerForm.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/demo/RibbonDemoParts.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/Application.h"
#include "platform/forms/ListBox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Shown {
    explicit Shown(const std::string& Folder = {})
        : form(nullptr, TRibbonDemoOptions { Folder })
    {
        form.Show();
    }
    TRibbonDemoForm form;
};

std::vector<TDizCustomToolBar*> Groups(TRibbonDemoForm& F)
{
    std::vector<TDizCustomToolBar*> out;
    for (int p = 0; p < F.Pager()->DizPageCount(); ++p)
        for (int g = 0; g < F.Pager()->GetDizPages(p)->ZuzAdirAdoCount(); ++g)
            out.push_back(F.Pager()->GetDizPages(p)->ZuzAdirAdos(g));
    return out;
}

TDizPage* PageOf(TRibbonDemoForm& F, const TDizCustomToolBar* Group)
{
    for (int p = 0; p < F.Pager()->DizPageCount(); ++p)
        if (F.Pager()->GetDizPages(p)->IndexOfZuzAdirAdo(Group) >= 0)
            return F.Pager()->GetDizPages(p);
    return nullptr;
}

} // namespace

// A group shows the indicator at its caption's corner only when pressing it runs something; a
// press on each shown one runs the group's options.
TEST(RibbonDemoControls, AnOptionIndicatorShowsOnlyWhereItRunsSomething)
{
    Shown s;
    TRibbonDemoForm& f = s.form;
    f.ShowPictureTools(true);
    const std::vector<TDizCustomToolBar*> groups = Groups(f);
    ASSERT_EQ(groups.size(), 18u);
    std::set<std::string> withIndicator;
    for (TDizCustomToolBar* group : groups) {
        f.Pager()->SetActivePage(PageOf(f, group));
        QApplication::processEvents();
        const plat::TRect r = group->GetCaptionOptionIndicatorRect();
        const bool shown = r.Left >= 0;
        EXPECT_EQ(shown, static_cast<bool>(group->OnOptionClick)) << group->ToolBarCaption();
        if (!shown)
            continue;
        withIndicator.insert(group->ToolBarCaption());
        const size_t before = f.FiredCommands().size();
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QTest::mouseClick(group->Widget(), Qt::LeftButton, {}, at);
        ASSERT_EQ(f.FiredCommands().size(), before + 1) << group->ToolBarCaption();
        EXPECT_EQ(f.FiredCommands().back(), group->ToolBarCaption() + " options");
    }
    EXPECT_EQ(withIndicator, (std::set<std::string> { "Clipboard", "Font", "Paragraph", "Illustrations" }));
}

// A floating toolbar's option button (beside its close box) opens the option drop-down, which has
// the add-or-remove list to offer on every toolbar.
TEST(RibbonDemoControls, AFloatingToolbarsOptionButtonOpensItsDropDown)
{
    Shown s;
    TRibbonDemoForm& f = s.form;
    for (const char* name : { "Tools", "Find", "Standard" }) {
        SCOPED_TRACE(name);
        TZuzAdirAdo* bar = f.ToolBar(name);
        bar->SetToolBarFloating({ f.Left() + 300, f.Top() + 200 });
        QApplication::processEvents();
        ASSERT_EQ(bar->ToolBarState(), TToolBarState::tsFloating);
        const plat::TRect r = bar->GetCustomizeButtonRect();
        ASSERT_FALSE(r.IsEmpty());
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QTest::mouseClick(bar->Widget(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(bar->DropDown().OptionWindowVisible());
        bar->HideOptionWindow();
        QApplication::processEvents();
    }
}

namespace {

// The widget of a toolbar's control by its name.
QWidget* ToolBarButton(TRibbonDemoForm& F, const std::string& Bar, const std::string& Name)
{
    TZuzAdirAdo* bar = F.ToolBar(Bar);
    for (int i = 0; bar && i < bar->ControlCount(); ++i)
        if (bar->Controls(i)->Name() == Name)
            return bar->Controls(i)->Widget();
    return nullptr;
}

} // namespace

// The pointer resting on a button that shows only its picture brings its hint: the quick access
// toolbar's, the docked toolbars' and the floating toolbar's, whose window the user never
// activates (the form stays the active window).
TEST(RibbonDemoControls, APictureOnlyButtonShowsItsHintWhenThePointerRestsOnIt)
{
    Shown s;
    TRibbonDemoForm& f = s.form;
    QApplication::processEvents();
    ASSERT_EQ(f.ToolBar("Tools")->ToolBarState(), TToolBarState::tsFloating);
    // Its window onto the screen, under the form (it floats beside it, past the screen's edge).
    plat::TControl* floating = f.ToolBar("Tools")->Parent();
    floating->SetBounds(f.Left(), f.Top() + f.Height() + 20, floating->Width(), floating->Height());
    const struct {
        const char* what;
        QWidget* widget;
        const char* hint;
    } cases[] = {
        { "quick access Save", f.RibbonButton("Save") ? f.RibbonButton("Save")->Widget() : nullptr, "Save" },
        { "quick access Quick Print",
            f.RibbonButton("Quick Print") ? f.RibbonButton("Quick Print")->Widget() : nullptr,
            "Quick Print" },
        { "Standard toolbar Open", ToolBarButton(f, "Standard", "StandardOpen"), "Open" },
        { "Formatting toolbar Bold", ToolBarButton(f, "Formatting", "FormattingBold"), "Bold" },
        { "Drawing toolbar Shapes", ToolBarButton(f, "Drawing", "DrawingShapes"), "Shapes" },
        { "floating Tools toolbar Gridlines", ToolBarButton(f, "Tools", "ToolsGridlines"), "Gridlines" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.widget, nullptr);
        ASSERT_TRUE(c.widget->isVisible());
        f.Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return f.Active(); }));
        QToolTip::hideText();
        ASSERT_TRUE(testenv::waitUntil([] { return !QToolTip::isVisible(); }));
        const QPoint centre = c.widget->rect().center();
        // A pointer that arrives and rests: one move onto the button, then the wait for the tip.
        QTest::mouseMove(c.widget, centre - QPoint(1, 1));
        QTest::mouseMove(c.widget, centre);
        EXPECT_TRUE(testenv::waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == c.hint; }))
            << "shown: " << QToolTip::isVisible() << " \"" << QToolTip::text().toStdString() << "\"";
    }
    QToolTip::hideText();
}

namespace {

// Opens the customizer from the View menu; Drive runs once the dialog is up, inside its loop.
void Customize(TRibbonDemoForm& F, const std::function<void(TCustomizerForm&)>& Drive)
{
    SetCustomizerFormShownHandler([&](TCustomizerForm& f) {
        QTimer::singleShot(0, [&] {
            Drive(f);
            if (f.ModalResult() == plat::mrNone)
                f.SetModalResult(plat::mrCancel);
        });
    });
    F.MainMenu()->Items()->Items(2)->Items(1)->Click();
    SetCustomizerFormShownHandler({});
}

std::vector<std::string> Rows(const plat::TListBox* List)
{
    std::vector<std::string> out;
    for (int i = 0; i < List->Count(); ++i)
        out.push_back(List->Items(i));
    return out;
}

// The demo's toolbar commands as the customizer lists them: once each, in the toolbars' order.
std::vector<std::string> DemoCommands()
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const char* bar : { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" })
        for (const demo::TCommand& c : demo::ToolBarCommands(bar)) {
            std::string caption = c.Caption;
            if (caption == "-" || !seen.insert(caption).second)
                continue;
            for (char& ch : caption)
                if (ch == ' ')
                    ch = '_'; // the customizer's commands are named without blanks
            out.push_back(caption);
        }
    return out;
}

int CommandRow(const plat::TListBox* List, const std::string& Caption)
{
    for (int i = 0; i < List->Count(); ++i)
        if (List->Items(i) == Caption)
            return i;
    return -1;
}

} // namespace

// The customizer lists the demo's commands; Add puts the chosen one on the toolbar, where it
// fires its command.
TEST(RibbonDemoControls, TheCustomizerAddsADemoCommandToTheToolbar)
{
    testenv::TempDir dir;
    Shown s(dir.path());
    TRibbonDemoForm& f = s.form;
    std::vector<std::string> listed;
    Customize(f, [&](TCustomizerForm& c) {
        listed = Rows(c.LstBxCommand);
        const int row = CommandRow(c.LstBxCommand, "Bold");
        if (row < 0)
            return;
        c.LstBxCommand->SetItemIndex(row);
        c.LstBxCommand->OnClick(c.LstBxCommand);
        ASSERT_TRUE(c.AddButton->Enabled());
        QTest::mouseClick(c.AddButton->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
        c.BtnOk->Click();
    });
    EXPECT_EQ(listed, DemoCommands());
    TZuzAdirAdo* standard = f.ToolBar("Standard");
    plat::TControl* added = nullptr;
    for (int i = 0; i < standard->GetToolBarControlCount(); ++i)
        if (standard->GetToolBarControls(i)->Caption() == "Bold")
            added = standard->GetToolBarControls(i);
    ASSERT_NE(added, nullptr) << "the added command is on the toolbar";
    EXPECT_TRUE(added->Visible());
    const size_t before = f.FiredCommands().size();
    QTest::mouseClick(added->Widget(), Qt::LeftButton, {}, added->Widget()->rect().center());
    ASSERT_EQ(f.FiredCommands().size(), before + 1);
    EXPECT_EQ(f.FiredCommands().back(), "Bold");
    f.Close();
}

namespace {

// The picture Index of Images as the picture box draws it: on the toolbar's face colour Face.
QImage Picture(plat::TCustomImageList& Images, int Index, plat::TColor Face)
{
    QImage out(Images.Width(), Images.Height(), QImage::Format_ARGB32);
    const plat::TColor rgb = plat::ColorToRGB(Face);
    out.fill(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    QImage icon = QImage::fromData(QByteArray::fromStdString(Images.GetIconBytes(Index)));
    QPainter(&out).drawImage(0, 0, icon);
    return out;
}

// How many pixels of Picture, placed anywhere in Shot, differ at best: 0 when Shot shows it.
int BestMismatch(const QImage& Shot, const QImage& Picture)
{
    int best = Picture.width() * Picture.height();
    for (int oy = 0; oy + Picture.height() <= Shot.height(); ++oy)
        for (int ox = 0; ox + Picture.width() <= Shot.width(); ++ox) {
            int miss = 0;
            for (int y = 0; y < Picture.height() && miss < best; ++y)
                for (int x = 0; x < Picture.width(); ++x) {
                    const QColor a = Shot.pixelColor(ox + x, oy + y), b = Picture.pixelColor(x, y);
                    if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                            + std::abs(a.blue() - b.blue())
                        > 24)
                        ++miss;
                }
            best = std::min(best, miss);
        }
    return best;
}

} // namespace

// The picture box beside the commands shows the chosen command's picture, and another one for
// another command.
TEST(RibbonDemoControls, ThePictureBoxShowsTheSelectedCommandsPicture)
{
    Shown s;
    TRibbonDemoForm& f = s.form;
    plat::TCustomImageList* images = f.ToolBar("Standard")->Images();
    ASSERT_NE(images, nullptr);
    const plat::TColor face = f.ToolBar("Standard")->CurrentStyler()->Color().Color();
    std::vector<std::pair<std::string, int>> seen;
    Customize(f, [&](TCustomizerForm& c) {
        const std::pair<const char*, TDemoPicture> commands[] = { { "Bold", TDemoPicture::Bold },
            { "Paste", TDemoPicture::Paste }, { "Zoom", TDemoPicture::Zoom } };
        for (const auto& [caption, picture] : commands) {
            const int row = CommandRow(c.LstBxCommand, caption);
            if (row < 0) {
                ADD_FAILURE() << caption << " is not listed";
                continue;
            }
            c.LstBxCommand->SetItemIndex(row);
            c.LstBxCommand->OnClick(c.LstBxCommand);
            const QImage shot = c.CmBxIcon->Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            seen.emplace_back(caption, BestMismatch(shot, Picture(*images, static_cast<int>(picture), face)));
        }
    });
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [caption, mismatch] : seen)
        EXPECT_EQ(mismatch, 0) << caption << ": its picture is not in the box";
}

namespace {

// The least, over the pictured rows of the customizer's toolbar list, of each picture's strongest
// contrast against what is drawn round it (the pixel left of each of its rows).
double LeastListPictureContrast(TCustomizerForm& C, int& Pictured)
{
    plat::TListBox* list = C.LstBxToolBarItems;
    const QImage shot = list->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    double least = 21;
    Pictured = 0;
    for (int i = 0; i < list->Count(); ++i) {
        const plat::TRect r = list->ItemRect(i);
        if (r.Bottom > shot.height())
            break;
        // The picture 2 pixels in, and the pixel left of it.
        const QRect area = QRect(r.Left + 1, r.Top + 2, 17, 16) & shot.rect();
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left() + 1; x <= area.right(); ++x)
                best = std::max(best, contrast::Ratio(shot.pixel(x, y), shot.pixel(area.left(), y)));
        if (best > 1.5) {
            ++Pictured;
            least = std::min(least, best);
        }
    }
    return least;
}

// The pictures of the Standard toolbar's buttons against the toolbar's face: the least of each
// button's strongest contrast between its pixels and the face at the left of its row.
double LeastToolBarPictureContrast(TZuzAdirAdo* Bar)
{
    const QImage shot = Bar->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    double least = 21;
    for (int k = 0; k < Bar->ControlCount(); ++k) {
        const auto* b = dynamic_cast<const TZuzAdirAdoButton*>(Bar->Controls(k));
        if (!b || b->ImageIndex() < 0 || !b->Widget()->isVisible())
            continue;
        const QRect area = b->Widget()->geometry().adjusted(2, 2, -2, -2) & shot.rect();
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                best = std::max(best, contrast::Ratio(shot.pixel(x, y), shot.pixel(area.left(), y)));
        least = std::min(least, best);
    }
    return least;
}

} // namespace

// A toolbar the customizer changed keeps pictures that follow the look, as the other toolbars'
// do: customized in a light look, its pictures stand out in a dark one (3:1). And the customizer's
// list shows the toolbar's pictures on a face they stand out from, in a light and a dark look.
TEST(RibbonDemoControls, ACustomizedToolbarAndTheCustomizersListKeepPicturesThatStandOut)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    testenv::TempDir dir;
    Shown s(dir.path());
    TRibbonDemoForm& f = s.form;
    TZuzAdirAdo* standard = f.ToolBar("Standard");
    Customize(f, [&](TCustomizerForm& c) {
        const int row = CommandRow(c.LstBxCommand, "Bold");
        if (row < 0)
            return;
        c.LstBxCommand->SetItemIndex(row);
        c.LstBxCommand->OnClick(c.LstBxCommand);
        QTest::mouseClick(c.AddButton->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
        c.BtnOk->Click();
    });
    ASSERT_EQ(standard->Images(), f.ToolBar("Formatting")->Images())
        << "the customized toolbar takes the docks' pictures";
    for (const std::string look : { "Office 2003 Blue", "Office 2016 Black", "Colour tones: dark" }) {
        SCOPED_TRACE(look);
        for (int i = 0; i < TRibbonDemoForm::LookCount(); ++i)
            if (TRibbonDemoForm::LookName(i) == look)
                f.SetLook(i);
        plat::ProcessMessages();
        EXPECT_GE(LeastToolBarPictureContrast(standard), 3.0) << "the customized toolbar";
        double least = 0;
        int pictured = 0;
        Customize(f, [&](TCustomizerForm& c) { least = LeastListPictureContrast(c, pictured); });
        EXPECT_GE(pictured, 5) << "the list's pictured rows";
        EXPECT_GE(least, 3.0) << "the customizer's list";
    }
    f.Close();
}
