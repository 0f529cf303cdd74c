// The demo's other windows as the window manager (openbox) sees them: the toolbar customizer, modal,
// belongs to the form and comes back when minimized all the same.
#include "DemoOnX.h"

#include "ui/menus_styles/Customizer.h"

#include "platform/classes/Thread.h"

#include <QProcess>

#include <cstdio>
#include <sstream>

using namespace demox;

namespace {

// What xprop says of one property of a window.
std::string XProp(unsigned long Window, const std::string& Property)
{
    QProcess xprop;
    xprop.start("xprop", { "-id", QString::number(Window), QString::fromStdString(Property) });
    xprop.waitForFinished(30000);
    return xprop.readAllStandardOutput().toStdString();
}

std::string Hex(unsigned long Id)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", Id);
    return text;
}

// The windows the window manager shows, the lowest first.
std::vector<unsigned long> Stacking()
{
    QProcess xprop;
    xprop.start("xprop", { "-root", "_NET_CLIENT_LIST_STACKING" });
    xprop.waitForFinished(30000);
    const std::string said = xprop.readAllStandardOutput().toStdString();
    std::vector<unsigned long> out;
    std::istringstream ids(said.substr(std::min(said.size(), said.find('#') + 1)));
    for (std::string id; std::getline(ids, id, ',');)
        out.push_back(std::strtoul(id.c_str(), nullptr, 16));
    return out;
}

// Position in the stacking, -1 when not listed.
int StackedAt(unsigned long Window)
{
    const std::vector<unsigned long> s = Stacking();
    const auto at = std::find(s.begin(), s.end(), Window);
    return at == s.end() ? -1 : static_cast<int>(at - s.begin());
}

} // namespace

// The customizer, modal: it is transient for the form; minimized all the same, the form's
// activation brings it back.
TEST(DemoWindowsOnXvfb, TheModalCustomizerCannotBeMinimizedAwayAndBelongsToTheForm)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    const unsigned long form = x.XId(&x.form);
    std::string transient, stateAfter;
    int dialogAt = -1;
    bool cameBack = false;
    plat::TThread::Queue([&] {
        QWidget* dialog = nullptr;
        const bool shown = testenv::waitUntil(
            [&] {
                dialog = QApplication::activeModalWidget();
                return dialog && dialog->isVisible() && dialog->isActiveWindow();
            },
            30s);
        if (shown) {
            const unsigned long id = static_cast<unsigned long>(dialog->winId());
            transient = XProp(id, "WM_TRANSIENT_FOR");
            dialogAt = StackedAt(id);
            // A window manager's minimize all the same (the client's request), then the form clicked.
            testenv::XdoTool("windowminimize " + std::to_string(id));
            testenv::waitUntil([&] { return dialog->isMinimized() || !dialog->isVisible(); }, 20s);
            testenv::XdoTool("windowactivate " + std::to_string(form));
            cameBack = testenv::waitUntil(
                [&] { return dialog->isVisible() && !dialog->isMinimized() && dialog->isActiveWindow(); },
                30s);
            stateAfter = XProp(id, "_NET_WM_STATE");
        }
        if (dialog)
            dialog->close();
    });
    x.form.Customizer()->ShowCustomizerDialog();
    EXPECT_NE(transient.find(Hex(form)), std::string::npos) << transient << " form " << Hex(form);
    EXPECT_GE(dialogAt, 0);
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(stateAfter.find("_NET_WM_STATE_HIDDEN"), std::string::npos) << stateAfter;
}
