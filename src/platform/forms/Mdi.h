#pragma once
// For the forms layer: an MDI frame form's client area (a QMdiArea in what its aligned controls
// leave) and the bookkeeping of its children, each shown in a QMdiSubWindow.

#include "platform/classes/Component.h"
#include "platform/classes/SysUtils.h"

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace plat {

class TForm;
class TMenuItem;
struct TBorderIcons;

// The title-bar hints that show just the buttons asked for (the window manager's defaults would add
// the others).
Qt::WindowFlags BorderIconHints(const TBorderIcons& Icons);

// Making an MDI child without an MDI frame to hold it.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class TMdiFrame : public QObject {
public:
    explicit TMdiFrame(TForm& Frame);
    ~TMdiFrame() override;

    QMdiArea* Area() const;
    // Takes the child into a sub-window of its own; Remove gives its widget back, parentless.
    void Add(TForm& Child);
    void Remove(TForm& Child);
    // Every child goes (the frame is being freed).
    void RemoveAll();
    QMdiSubWindow* SubWindowOf(const TForm& Child) const;
    // Children, the most recently active first.
    std::vector<TForm*> Children() const;
    TForm* Active() const;
    void Activate(TForm& Child);
    // The list or the active child changed: the active child's menu merges into the frame's, the
    // window menu lists the children again (unless a handler does it) and the frame's
    // OnWindowListChange fires. Without Force, only when something changed since the last time.
    void ListChanged(bool Force = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillWindowMenu();

    TForm& FFrame;
    QPointer<QMdiArea> FArea;
    std::vector<TForm*> FChildren;
    TForm* FMergedChild = nullptr;
    std::vector<std::pair<TMenuItem*, TAliveToken>> FListItems; // the window menu's entries made here
    bool FClosing = false;
    TForm* FLastActive = nullptr;
    std::vector<TForm*> FLastChildren;
};

} // namespace plat
