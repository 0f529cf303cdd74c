#include "platform/forms/Form.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormHook.h"

#include "TestEnv.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace plat;

namespace {

// A component that hooks its form's close as the device components do: calls the handler it
// replaced, and puts it back when it goes.
class CloseHook : public TComponent {
public:
    CloseHook(TForm* form, std::vector<std::string>& log, std::string name)
        : TComponent(form)
        , form_(form)
        , log_(log)
        , name_(std::move(name))
    {
        saved_ = form->OnClose;
        form->OnClose = [this](TObject* s, TCloseAction& a) {
            if (saved_)
                saved_(s, a);
            log_.push_back(name_);
        };
    }
    ~CloseHook() override { form_->OnClose = saved_; }

private:
    TForm* form_;
    std::vector<std::string>& log_;
    std::string name_;
    TCloseEvent saved_;
};

class TestForm : public TForm {
public:
    using TForm::TForm;
};

} // namespace

TEST(Form, HooksChainAndArePutBack)
{
    std::vector<std::string> log;
    TForm form(nullptr);
    form.OnClose = [&](TObject*, TCloseAction&) { log.push_back("form"); };
    auto* first = new CloseHook(&form, log, "first");
    new CloseHook(&form, log, "second");
    form.Show();
    form.Close();
    EXPECT_EQ(log, (std::vector<std::string> { "form", "first", "second" }));
    EXPECT_FALSE(form.Visible());

    log.clear();
    form.DestroyComponents(); // second goes first and puts first's hook back, then first restores the form's
    (void)first;
    form.Close();
    EXPECT_EQ(log, (std::vector<std::string> { "form" }));
}

TEST(Form, CloseQueryCanRefuseAndOnCloseCanCancel)
{
    TForm form(nullptr);
    bool allow = false;
    TCloseAction chosen = TCloseAction::caHide;
    form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    form.OnClose = [&](TObject*, TCloseAction& a) { a = chosen; };
    form.Show();
    form.Close();
    EXPECT_TRUE(form.Visible());
    allow = true;
    chosen = TCloseAction::caNone;
    form.Close();
    EXPECT_TRUE(form.Visible());
    chosen = TCloseAction::caHide;
    form.Close();
    EXPECT_FALSE(form.Visible());
}

TEST(Form, AFormFreedWhileItClosesIsNotTouchedAgain)
{
    struct Row {
        const char* name;
        std::function<void(TForm*, TFormHook&)> arrange;
    };
    const std::vector<Row> rows {
        { "caFree",
            [](TForm* f, TFormHook&) {
                f->OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caFree; };
            } },
        { "OnCloseQuery frees it",
            [](TForm* f, TFormHook&) { f->OnCloseQuery = [f](TObject*, bool&) { Free(f); }; } },
        { "OnClose frees it",
            [](TForm* f, TFormHook&) { f->OnClose = [f](TObject*, TCloseAction&) { Free(f); }; } },
        { "a hook's AfterClose frees it",
            [](TForm* f, TFormHook& h) { h.AfterClose = [f](TObject*, TCloseAction&) { Free(f); }; } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* form = new TForm(nullptr);
        TFormHook hook;
        r.arrange(form, hook);
        hook.Hook(form);
        form->Show();
        const TAliveToken alive = form->AliveToken();
        form->Close(); // the sanitizer builds see any write to the freed form
        EXPECT_FALSE(alive);
    }
}

TEST(Form, ApplicationCreatesFormsInOrderAndFiresCreateShowDestroy)
{
    std::vector<std::string> log;
    {
        TApplication app;
        TestForm* main = nullptr;
        TestForm* second = nullptr;
        app.CreateForm(main);
        app.CreateForm(second);
        EXPECT_EQ(app.MainForm(), main);
        main->OnShow = [&](TObject*) { log.push_back("show"); };
        main->OnDestroy = [&](TObject*) { log.push_back("destroy main"); };
        second->OnDestroy = [&](TObject*) { log.push_back("destroy second"); };
        main->Show();
        EXPECT_EQ(log, (std::vector<std::string> { "show" }));
        EXPECT_EQ(Application, &app);
    }
    EXPECT_EQ(log, (std::vector<std::string> { "show", "destroy second", "destroy main" }));
    EXPECT_EQ(Application, nullptr);
}

// The main form's close ends the program; a close request queued behind it (a second delete
// message, a termination signal) runs no handler again.
TEST(Form, AClosedMainFormIgnoresLaterCloseRequests)
{
    TApplication app;
    TestForm* main = nullptr;
    app.CreateForm(main);
    int queries = 0, closes = 0;
    main->OnCloseQuery = [&](TObject*, bool&) { ++queries; };
    main->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    main->Show();
    // Inside the program's loop, as a user closes it: the host's quit flag goes with the loop.
    QTimer::singleShot(0, qApp, [&] {
        main->Close();
        EXPECT_TRUE(app.Terminated());
        EXPECT_FALSE(main->Visible());
        main->Close();
        main->Widget()->close(); // as the window manager asks
    });
    QApplication::exec();
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(closes, 1);
}

TEST(Form, CreateHandlerExceptionGoesToTheDefaultBox)
{
    TApplication app;
    std::string shown;
    auto old = SetMessageBoxHandler([&](const std::string& text, const std::string&, int flags) {
        shown = text;
        EXPECT_EQ(flags & MB_ICONERROR, MB_ICONERROR);
        return IDOK;
    });
    auto* form = new TestForm(&app);
    form->OnCreate = [](TObject*) { throw Exception("bad start"); };
    form->AfterConstruction();
    SetMessageBoxHandler(old);
    EXPECT_EQ(shown, "bad start");
}

TEST(Form, MessagesPostedToTheFormReachItsHandler)
{
    TForm form(nullptr);
    std::string got;
    form.SetMessageHandler(
        WM_USER + 100, [&](TMessage& m) { got = "update check " + std::to_string(m.WParam); });
    EXPECT_TRUE(PostMessage(form.Handle(), WM_USER + 100, 1, 0));
    EXPECT_TRUE(got.empty()) << "posted messages wait for the loop";
    ASSERT_TRUE(testenv::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "update check 1");
    EXPECT_EQ(form.Perform(WM_USER + 1, 0, 0), 0);
}

TEST(Form, WindowStateAndBounds)
{
    TForm form(nullptr);
    form.SetBounds(10, 20, 300, 200);
    EXPECT_EQ(form.Left(), 10);
    EXPECT_EQ(form.Width(), 300);
    form.SetWindowState(TWindowState::wsMaximized);
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
    form.SetWindowState(TWindowState::wsNormal);
    EXPECT_EQ(form.WindowState(), TWindowState::wsNormal);
}

// What a program saves as the window's place: under a maximized window, the bounds it goes back
// to, hidden or shown.
TEST(Form, RestoredBoundsAreTheNormalOnesUnderAMaximizedWindow)
{
    const TRect normal = Bounds(10, 20, 300, 200);
    for (const bool shown : { false, true }) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        TForm form(nullptr);
        form.SetBounds(normal.Left, normal.Top, normal.Width(), normal.Height());
        EXPECT_EQ(form.RestoredBounds(), normal);
        if (shown)
            form.Show();
        form.SetWindowState(TWindowState::wsMaximized);
        if (shown) {
            ASSERT_TRUE(testenv::waitUntil([&] { return form.Width() > normal.Width(); }));
        }
        EXPECT_EQ(form.RestoredBounds(), normal);
        form.SetWindowState(TWindowState::wsNormal);
        ASSERT_TRUE(testenv::waitUntil([&] { return form.Width() == normal.Width(); }));
        EXPECT_EQ(form.RestoredBounds(), normal);
    }
}

// A window minimized from maximized, however it was minimized, goes back maximized and tells so,
// its normal bounds kept: what a program saves when it closes minimized.
TEST(Form, AWindowMinimizedFromMaximizedRestoresMaximized)
{
    const TRect normal = Bounds(10, 20, 300, 200);
    const struct {
        const char* name;
        std::function<void(TForm&)> minimize;
    } ways[] = {
        { "by the program", [](TForm& f) { f.SetWindowState(TWindowState::wsMinimized); } },
        { "by the window command", [](TForm& f) { f.Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0); } },
        // The window system reports the window minimized alone, as when the user minimizes it.
        { "by the window system",
            [](TForm& f) { f.Widget()->windowHandle()->setWindowStates(Qt::WindowMinimized); } },
    };
    for (const auto& way : ways)
        for (const bool maximized : { true, false }) {
            SCOPED_TRACE(std::string(way.name) + (maximized ? ", from maximized" : ", from normal"));
            TForm form(nullptr);
            form.SetBounds(normal.Left, normal.Top, normal.Width(), normal.Height());
            form.Show();
            if (maximized) {
                form.SetWindowState(TWindowState::wsMaximized);
                ASSERT_TRUE(testenv::waitUntil([&] { return form.Width() > normal.Width(); }));
            }
            EXPECT_EQ(form.RestoresMaximized(), maximized);
            way.minimize(form);
            ASSERT_TRUE(testenv::waitUntil([&] { return form.WindowState() == TWindowState::wsMinimized; }));
            EXPECT_EQ(form.RestoresMaximized(), maximized);
            EXPECT_EQ(form.RestoredBounds(), normal);
            form.Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
            EXPECT_TRUE(testenv::waitUntil([&] {
                return form.WindowState() == (maximized ? TWindowState::wsMaximized : TWindowState::wsNormal);
            }));
            EXPECT_EQ(form.RestoresMaximized(), maximized);
            EXPECT_EQ(form.RestoredBounds(), normal);
            EXPECT_TRUE(testenv::waitUntil([&] { return (form.Width() > normal.Width()) == maximized; }))
                << form.Width();
        }
}

TEST(Form, FormHooksGoInAnyOrderAndLeaveTheOthersRunning)
{
    // Every order of removing three hooks; after each removal the rest still run, in hook order
    // after the form's own handler, and the latest first before it.
    std::vector<int> order { 0, 1, 2 };
    do {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<std::string> log;
        TForm form(nullptr);
        form.OnClose = [&](TObject*, TCloseAction&) { log.push_back("form"); };
        form.OnShow = [&](TObject*) { log.push_back("form"); };
        std::unique_ptr<TFormHook> hooks[3];
        for (int i = 0; i < 3; ++i) {
            hooks[i] = std::make_unique<TFormHook>(&form);
            const std::string name = "hook" + std::to_string(i);
            hooks[i]->AfterClose = [&log, name](TObject*, TCloseAction&) { log.push_back(name); };
            hooks[i]->BeforeShow = [&log, name](TObject*) { log.push_back(name); };
        }
        std::vector<int> left { 0, 1, 2 };
        for (int gone : order) {
            hooks[gone].reset();
            left.erase(std::find(left.begin(), left.end(), gone));
            std::vector<std::string> closing { "form" }, showing;
            for (int i : left)
                closing.push_back("hook" + std::to_string(i));
            for (auto i = left.rbegin(); i != left.rend(); ++i)
                showing.push_back("hook" + std::to_string(*i));
            showing.push_back("form");
            log.clear();
            form.Show();
            EXPECT_EQ(log, showing);
            log.clear();
            form.Close();
            EXPECT_EQ(log, closing);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Form, AHookMayOutliveItsFormOrRemoveAnotherWhileRunning)
{
    auto form = std::make_unique<TForm>(nullptr);
    std::vector<std::string> log;
    TFormHook first(form.get());
    auto second = std::make_unique<TFormHook>(form.get());
    first.AfterClose = [&](TObject*, TCloseAction&) {
        log.push_back("first");
        second.reset(); // a handler that frees a component hooked after it
    };
    second->AfterClose = [&](TObject*, TCloseAction&) { log.push_back("second"); };
    form->Show();
    form->Close();
    EXPECT_EQ(log, std::vector<std::string> { "first" });
    form.reset();
    EXPECT_EQ(first.Form(), nullptr);
    first.Unhook(); // nothing left to unhook
}

// A form's tool window: a Qt tool window whose parent is the form's window (which Qt gives the
// window manager as transient for it), where it stood and as shown as before; either may go first.
TEST(Form, APopupParentMakesAToolWindowOfTheFormsWindowAndEitherMayGoFirst)
{
    for (const bool ownerFirst : { true, false }) {
        SCOPED_TRACE(ownerFirst ? "the form goes first" : "the tool window goes first");
        auto* form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        form->Show();
        auto* tool = new TForm(nullptr);
        tool->SetBorderStyle(TFormBorderStyle::bsNone);
        tool->SetBounds(520, 140, 120, 40);
        tool->Show();
        tool->SetPopupParent(form);
        EXPECT_EQ(tool->PopupParent(), form);
        EXPECT_EQ(tool->Widget()->windowType(), Qt::Tool);
        EXPECT_TRUE(tool->Widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(tool->Widget()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(tool->Widget()->parentWidget(), form->Widget());
        EXPECT_TRUE(tool->Widget()->isWindow());
        EXPECT_TRUE(tool->Visible());
        EXPECT_TRUE(tool->Widget()->isVisible());
        EXPECT_EQ(tool->Left(), 520);
        EXPECT_EQ(tool->Top(), 140);
        ProcessMessages();
        if (ownerFirst) {
            Free(form);
            EXPECT_EQ(tool->PopupParent(), nullptr);
            Free(tool);
        } else {
            Free(tool);
            Free(form);
        }
        ProcessMessages();
    }
    // Taken back: a window of its own again.
    TForm form(nullptr);
    TForm tool(nullptr);
    tool.SetPopupParent(&form);
    tool.SetPopupParent(nullptr);
    EXPECT_EQ(tool.Widget()->parentWidget(), nullptr);
    EXPECT_EQ(tool.Widget()->windowType(), Qt::Window);
}

// A tool window shown while its form's window is not on the screen yet, on its own or from the
// form's show as a floating toolbar is, goes to the window system only after the form's: a window
// manager ties a tool window to its form only when it knows the form first.
TEST(Form, AToolWindowShownBeforeItsFormGoesToTheScreenAfterIt)
{
    for (const bool fromTheFormsShow : { false, true }) {
        SCOPED_TRACE(fromTheFormsShow ? "from the form's show" : "before the form's show");
        // Outlives the forms: their windows still report their hiding as the forms go.
        std::vector<std::string> mapped;
        TForm form(nullptr);
        form.SetBounds(100, 100, 400, 300);
        auto* tool = new TForm(&form);
        tool->SetBorderStyle(TFormBorderStyle::bsNone);
        tool->SetBounds(520, 140, 120, 40);
        tool->SetPopupParent(&form);
        for (auto [window, name] : { std::pair { &form, "form" }, std::pair { tool, "tool" } }) {
            window->Widget()->winId(); // its window system window, watched from the start
            QObject::connect(window->Widget()->windowHandle(), &QWindow::visibleChanged,
                [&mapped, name = std::string(name)](
                    bool shown) { mapped.push_back(name + (shown ? "+" : "-")); });
        }
        TFormHook hook(&form);
        if (fromTheFormsShow) {
            hook.BeforeShow = [tool](TObject*) { tool->Show(); };
        } else {
            tool->Show();
            EXPECT_TRUE(tool->Visible());
            EXPECT_TRUE(mapped.empty()) << mapped.front();
        }
        form.Show();
        EXPECT_TRUE(tool->Visible());
        EXPECT_TRUE(tool->Widget()->isVisible());
        EXPECT_EQ(mapped, (std::vector<std::string> { "form+", "tool+" }));
        EXPECT_EQ(tool->Left(), 520);
        EXPECT_EQ(tool->Top(), 140);
        // Hidden before its form comes, it stays hidden.
        hook.Unhook();
        form.Hide();
        tool->Hide();
        tool->Show();
        tool->Hide();
        mapped.clear();
        form.Show();
        EXPECT_FALSE(tool->Widget()->isVisible());
        EXPECT_EQ(mapped, (std::vector<std::string> { "form+" }));
    }
}
