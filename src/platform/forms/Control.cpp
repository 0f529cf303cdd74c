/*
 * Gives form controls their common behaviour over a QWidget: parentage, layout, visibility,
 * colours, fonts, actions and popup menus. A control's widget carries a pointer back to it, which
 * FromWidget follows from any inner widget. Changes of size, alignment or visibility lead to
 * AlignFor on the parent, which runs one layout pass at a time and repeats it if another was asked
 * for meanwhile. SetBounds records a new place for the anchors, while ApplyBounds only moves the
 * widget and is what the layout itself uses. Handlers may free or move a control, so code that
 * goes on after calling one checks an alive token first.
 */
#include "platform/forms/Control.h"

#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/Font.h"
#include "platform/forms/ControlActionLink.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/CursorShape.h"
#include "platform/forms/FrameOnTop.h"
#include "platform/forms/Menus.h"
#include "platform/forms/TabOrder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace plat {

void ForgetDragControl(TControl* control);
void CaptureControlHidden(TControl* Control);
void CaptureControlReparented(TControl* Control);

namespace {
// The control a widget belongs to, for finding a drop target under the pointer.
const char* const kControlProperty = "tessalyControlObject";

QColor SysQColor(TColor color)
{
    return ToQColor(static_cast<COLORREF>(ColorToRGB(color)));
}

bool IsLight(const QColor& c)
{
    // Weighted brightness, as the eye sees green far brighter than blue: full yellow gives about
    // 226 and is light, full blue gives about 29 and is dark.
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() >= 128;
}

// A fixed light colour is drawn on with the standard desktop scheme that the system colours
// answer, whatever the desktop's palette: a dark theme's boxes and texts would vanish on it.
void UseStandardScheme(QPalette& p)
{
    const struct {
        QPalette::ColorRole role;
        TColor color;
    } roles[] = { { QPalette::Base, clWindow }, { QPalette::AlternateBase, clBtnFace },
        { QPalette::Button, clBtnFace }, { QPalette::Light, clBtnHighlight },
        { QPalette::Midlight, cl3DLight }, { QPalette::Mid, clBtnShadow }, { QPalette::Dark, cl3DDkShadow },
        { QPalette::Shadow, cl3DDkShadow }, { QPalette::Highlight, clHighlight },
        { QPalette::HighlightedText, clHighlightText }, { QPalette::ToolTipBase, clInfoBk },
        { QPalette::ToolTipText, clInfoText }, { QPalette::PlaceholderText, clGrayText },
        { QPalette::Link, clHotLight } };
    // setColor without a group covers the active, inactive and disabled states alike.
    for (const auto& r : roles)
        p.setColor(r.role, SysQColor(r.color));
}

// The text roles of a control: its font's own colour; on a fixed colour of its own, the text
// colour that reads on it (children that keep the default inherit it); else the palette's.
void ApplyTextRoles(QWidget* widget, TColor fontColor, TColor backColor)
{
    QColor text, disabled;
    // clWindowText counts as no colour chosen, so a font left at it falls through to the
    // background test.
    if (fontColor != clWindowText) {
        text = disabled = SysQColor(fontColor);
    } else if (backColor != clDefault && backColor != clNone) {
        const bool light = IsLight(SysQColor(backColor));
        text = light ? SysQColor(clWindowText) : QColor(Qt::white);
        disabled = light ? SysQColor(clGrayText) : QColor(160, 160, 160);
    } else {
        // Nothing is fixed here, so the palette stays untouched and the widget keeps inheriting
        // its text colours.
        return;
    }
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        // The disabled state gets its own colour only on a fixed background; with a font colour of
        // its own, all three states look the same.
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    widget->setPalette(palette);
}
} // namespace

TControl* TControl::FromWidget(QWidget* widget)
{
    // The event may come from an inner part, such as a scroll area's viewport, so the search
    // climbs until a widget carries the pointer; null means no control owns it.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant v = widget->property(kControlProperty);
        if (v.isValid())
            return static_cast<TControl*>(v.value<void*>());
    }
    return nullptr;
}

Qt::CursorShape CursorShape(TCursor cursor)
{
    switch (cursor) {
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    // Shapes without a case, crDefault among them, become the arrow; ApplyCursor deals with
    // crDefault before coming here.
    default:
        return Qt::ArrowCursor;
    }
}

void ApplyCursor(QWidget* widget, TCursor cursor)
{
    if (!widget)
        return;
    // Unsetting lets the widget inherit its parent's cursor, which setting an arrow would prevent.
    if (cursor == crDefault)
        widget->unsetCursor();
    else
        widget->setCursor(CursorShape(cursor));
}

namespace {

// Lays the children out again whenever the parent's widget changes size.
class ResizeWatcher : public QObject {
public:
    explicit ResizeWatcher(TControl* control)
        : control_(control)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            control_->Realign();
        // The event is only observed; returning true would keep the resize from the widget itself.
        return false;
    }

private:
    TControl* control_;
};

} // namespace

// The control takes over the widget it is given and needs it non-null, as the body uses it at
// once. Constraint changes are routed back here so that each one reaches the widget.
TControl::TControl(TComponent* AOwner, QWidget* widget)
    : TComponent(AOwner)
    , FWidget(widget)
{
    FWidget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    FConstraints.OnChange = [this] { ApplyConstraints(); };
    KeepFrameOnTop(FWidget);
}

// Undoes the links before the widget goes: drag state, the menu's free notification, the parent's
// lists and the children's parent pointers. Children outlive this control, so both their pointers
// and their widgets are detached.
TControl::~TControl()
{
    ForgetDragControl(this);
    delete FDragWatcher;
    if (FPopupMenu)
        RemoveFreeNotification(FPopupMenu);
    // No notice is sent now, because the derived parts are already destroyed; BeforeDestruction
    // has sent it while the object was whole.
    LeaveParent(false);
    for (TControl* child : FControls)
        child->FParent = nullptr;
    delete FResizeWatcher;
    // Children of this control belong to their owners; detach their widgets so deleting ours
    // does not delete theirs behind their backs.
    if (FWidget) {
        // Children sit in the container when there is one, otherwise in the widget itself, so both
        // are searched.
        for (QWidget* holder : { FWidget, FContainer }) {
            if (!holder)
                continue;
            const auto children = holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            // So are windows of forms that belong to this one's (a form's tool windows).
            for (QWidget* child : children)
                if (child->property("tessalyControl").toBool()
                    || (child->isWindow() && child->property(kControlProperty).isValid()))
                    child->setParent(nullptr);
        }
        // A deferred widget outlives this object until the event loop runs. Its pointer is cleared
        // first so that FromWidget cannot return a destroyed control, and it is hidden so that it
        // disappears at once.
        if (FDeferWidgetDelete) {
            FWidget->setProperty(kControlProperty, QVariant());
            FWidget->hide();
            FWidget->deleteLater();
        } else {
            delete FWidget;
        }
    }
}

// Leaves the parent here, where virtual calls and handlers still meet a complete control; the
// later call in the destructor then finds no parent and returns.
void TControl::BeforeDestruction()
{
    TComponent::BeforeDestruction();
    LeaveParent(true);
}

// Takes the control off its parent's child and tab lists. With notify, the parent hears of it
// first, while the control is still listed, unless the parent is itself being destroyed.
void TControl::LeaveParent(bool notify)
{
    if (!FParent)
        return;
    TControl* parent = FParent;
    if (notify && !parent->ComponentState().csDestroying) {
        const TAliveToken alive = AliveToken();
        parent->ControlNotice(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(this), 0);
        if (!alive || FParent != parent)
            return; // the handler freed this control or moved it itself
    }
    auto& siblings = parent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    auto& tabs = parent->FTabList;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
    FParent = nullptr;
}

// Moves the control in a fixed order: leave the old parent, join the new one's list, reparent the
// widget, then lay out and notify. Asking for the present parent does nothing.
void TControl::SetParent(TControl* AParent)
{
    if (AParent == FParent)
        return;
    const TAliveToken alive = AliveToken();
    LeaveParent(true);
    // The notice to the old parent may have freed this control or given it another parent; in both
    // cases that outcome stands.
    if (!alive || FParent)
        return;
    FParent = AParent;
    if (AParent) {
        AParent->FControls.push_back(this);
        // One watcher serves all children, so it is made when the first one arrives.
        if (!AParent->FResizeWatcher) {
            AParent->FResizeWatcher = new ResizeWatcher(AParent);
            AParent->FWidget->installEventFilter(AParent->FResizeWatcher);
        }
    }
    // Marks the widget as a child control's, by which the parent's destructor knows to detach it
    // instead of deleting it.
    FWidget->setProperty("tessalyControl", AParent != nullptr);
    // Qt moves a reparented widget to the origin and hides it, so the geometry is put back here
    // and the visibility just below.
    const QRect geometry = FWidget->geometry();
    FWidget->setParent(AParent ? (AParent->FContainer ? AParent->FContainer : AParent->FWidget) : nullptr);
    FWidget->setGeometry(geometry);
    if (AParent) {
        FWidget->setVisible(FVisible);
        CaptureControlReparented(this);
        // The distances must be taken before Realign, which uses them to place controls anchored
        // right or bottom.
        RememberAnchorDistances();
        AParent->Realign();
        SyncTabChain(*this);
        // The last value tells joining (1) from leaving (0). The call comes last because a handler
        // may free the control, and nothing here touches it afterwards.
        AParent->ControlNotice(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(this), 1);
    }
}

// Windows: the position of the area that SetBounds places (the frame is the host's business).
int TControl::Left() const
{
    return FWidget->geometry().x();
}
int TControl::Top() const
{
    return FWidget->geometry().y();
}
int TControl::Width() const
{
    return FWidget->width();
}
int TControl::Height() const
{
    return FWidget->height();
}
int TControl::TabOrder() const
{
    if (!FParent)
        return -1;
    const auto& tabs = FParent->FTabList;
    const auto it = std::find(tabs.begin(), tabs.end(), this);
    // A control missing from the tab list gets -1, as does one without a parent.
    return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
}

void TControl::SetTabOrder(int value)
{
    if (!FParent)
        return;
    auto& tabs = FParent->FTabList;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
    // Clamped against the list without this control: among three controls two remain, so 9 becomes
    // 2, the end, and -1 becomes 0.
    const auto at = static_cast<size_t>(std::clamp(value, 0, static_cast<int>(tabs.size())));
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(at), this);
    SyncTabChain(*this);
}

int TControl::ClientWidth() const
{
    return FWidget->contentsRect().width();
}
int TControl::ClientHeight() const
{
    return FWidget->contentsRect().height();
}

// Places the control on a caller's behalf: the new place becomes the reference for its anchors,
// and the parent lays out again only if the geometry really changed after clamping.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const QRect before = FWidget->geometry();
    ApplyBounds(ALeft, ATop, AWidth, AHeight);
    RememberAnchorDistances();
    if (FParent && FWidget->geometry() != before)
        RequestAlign();
}

// Moves the widget without touching the anchor distances or asking the parent for layout.
// AlignControls depends on this, since new distances taken during a pass would lose the ones being
// kept.
void TControl::ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const QSize before = FWidget->size();
    // Negative sizes become 0 before the limits apply, so a docked child squeezed out of room
    // still gets its minimum.
    const int width = FConstraints.ClampWidth(std::max(0, AWidth));
    const int height = FConstraints.ClampHeight(std::max(0, AHeight));
    FWidget->setGeometry(ALeft, ATop, width, height);
    // A hidden widget gets its resize event only when shown: lay the children out now.
    if (FWidget->size() != before && !FControls.empty())
        Realign();
}

void TSizeConstraints::Set(int& field, int value)
{
    // Negative limits become 0, which for a maximum means no limit.
    value = std::max(0, value);
    if (value == field)
        return;
    field = value;
    if (OnChange)
        OnChange();
}

int TSizeConstraints::ClampWidth(int w) const
{
    if (FMaxWidth > 0)
        w = std::min(w, FMaxWidth);
    // The minimum is applied last and wins a conflict: with maximum 50 and minimum 100, a width of
    // 80 goes to 50 and then to 100.
    return std::max(w, FMinWidth);
}

int TSizeConstraints::ClampHeight(int h) const
{
    if (FMaxHeight > 0)
        h = std::min(h, FMaxHeight);
    return std::max(h, FMinHeight);
}

void TControl::SetConstraints(int MinWidth, int MinHeight, int MaxWidth, int MaxHeight)
{
    FConstraints.SetMinWidth(MinWidth);
    FConstraints.SetMinHeight(MinHeight);
    FConstraints.SetMaxWidth(MaxWidth);
    FConstraints.SetMaxHeight(MaxHeight);
}

void TControl::ApplyConstraints()
{
    // Qt's own limits too, so that the user's resizing of a window keeps to them.
    FWidget->setMinimumSize(FConstraints.MinWidth(), FConstraints.MinHeight());
    // Zero becomes Qt's own upper bound, and a maximum below the minimum is raised to it, matching
    // the order in ClampWidth.
    FWidget->setMaximumSize(FConstraints.MaxWidth() > 0
            ? std::max(FConstraints.MaxWidth(), FConstraints.MinWidth())
            : QWIDGETSIZE_MAX,
        FConstraints.MaxHeight() > 0 ? std::max(FConstraints.MaxHeight(), FConstraints.MinHeight())
                                     : QWIDGETSIZE_MAX);
    const QRect g = FWidget->geometry();
    // The present size is passed on as it is, since SetBounds clamps it; the test avoids new
    // anchor distances when nothing has to change.
    if (FConstraints.ClampWidth(g.width()) != g.width() || FConstraints.ClampHeight(g.height()) != g.height())
        SetBounds(g.x(), g.y(), g.width(), g.height());
}

void TControl::RememberAnchorDistances()
{
    if (!FParent)
        return;
    // In a parent 200 wide, a control at 150 with width 40 keeps a right distance of 10.
    FRightDistance = FParent->ClientWidth() - (Left() + Width());
    FBottomDistance = FParent->ClientHeight() - (Top() + Height());
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    if (FParent)
        RequestAlign();
}

void TControl::RequestAlign()
{
    // The control names itself as the cause, whereas Realign passes nullptr for a layout that no
    // single child asked for.
    if (FParent)
        FParent->AlignFor(this);
}

void TControl::Realign()
{
    AlignFor(nullptr);
}

void TControl::AlignFor(TControl* AControl)
{
    // Placing a child may ask for placing again; that waits for the pass under way to end.
    if (FAlignLevel > 0) {
        // Only a flag is kept, so many requests during one pass, or between DisableAlign and
        // EnableAlign, cost a single further pass.
        FAlignNeeded = true;
        return;
    }
    DisableAlign();
    // Cleared before the children are placed; clearing it afterwards would lose requests made
    // during the pass.
    FAlignNeeded = false;
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    AlignControls(AControl, rect);
    EnableAlign();
}

void TControl::EnableAlign()
{
    // AlignFor ends in this method too, so passes repeat until one finishes without a new request.
    // Each DisableAlign needs its own EnableAlign, or layout stays blocked.
    if (--FAlignLevel == 0 && FAlignNeeded)
        AlignFor(nullptr);
}

void TControl::SetAnchors(TAnchors value)
{
    FAnchors = value;
    // Measured from the present place, so changing the anchors does not move the control by
    // itself.
    RememberAnchorDistances();
}

// Places the children in two passes, docked sides first and then alClient and anchored ones. In a
// 200 by 100 area, an alTop child of height 20 followed by an alLeft child of width 50 leaves
// alClient 150 by 80 at (50, 20).
void TControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // Docked children take their side in creation order; alClient fills what is left.
    int left = Rect.Left, top = Rect.Top, right = Rect.Right, bottom = Rect.Bottom;
    for (TControl* c : FControls) {
        // Hidden docked children take no room, which is why SetVisible asks for a new layout.
        if (!c->FVisible)
            continue;
        switch (c->FAlign) {
        case TAlign::alTop:
            c->ApplyBounds(left, top, right - left, c->Height());
            // The height is read again after placing, because the control's limits may have
            // changed it.
            top += c->Height();
            break;
        case TAlign::alBottom:
            c->ApplyBounds(left, bottom - c->Height(), right - left, c->Height());
            bottom -= c->Height();
            break;
        case TAlign::alLeft:
            c->ApplyBounds(left, top, c->Width(), bottom - top);
            left += c->Width();
            break;
        case TAlign::alRight:
            c->ApplyBounds(right - c->Width(), top, c->Width(), bottom - top);
            right -= c->Width();
            break;
        default:
            break;
        }
    }
    for (TControl* c : FControls) {
        // This needs its own loop: an alClient child listed before a docked one would otherwise
        // take room that the docked child still needs.
        if (c->FAlign == TAlign::alClient) {
            c->ApplyBounds(left, top, right - left, bottom - top);
        } else if (c->FAlign == TAlign::alNone && (c->FAnchors & (akRight | akBottom))) {
            int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            if (c->FAnchors & akRight) {
                // Anchored to both sides, the control stretches; to the right only, it moves. With
                // distance 10 and width 40, a parent grown to 300 puts it at 250.
                if (c->FAnchors & akLeft)
                    w = ClientWidth() - c->FRightDistance - l;
                else
                    l = ClientWidth() - c->FRightDistance - w;
            }
            if (c->FAnchors & akBottom) {
                if (c->FAnchors & akTop)
                    h = ClientHeight() - c->FBottomDistance - t;
                else
                    t = ClientHeight() - c->FBottomDistance - h;
            }
            c->ApplyBounds(l, t, w, h);
        }
    }
    // Hands the area left between the docked children back to the caller.
    Rect = plat::Rect(left, top, right, bottom);
}

void TControl::SetVisible(bool value)
{
    const bool changed = value != FVisible;
    FVisible = value;
    // A control without a parent waits for one; windows show themselves. A show or hide handler
    // may free the control.
    const TAliveToken alive = AliveToken();
    // Qt would show a parentless widget as a window of its own, so such a control only records the
    // wish, and SetParent applies it later.
    if (FParent || IsWindowControl())
        FWidget->setVisible(value);
    if (!alive)
        return;
    if (!value)
        CaptureControlHidden(this);
    // Only a real change of a child alters the parent's layout; windows take no share in it.
    if (changed && FParent && !IsWindowControl())
        RequestAlign();
}

void TControl::ScaleBy(int M, int D)
{
    // Held back over the whole scaling, so this control's children are laid out once at the end
    // and not after each resized child.
    DisableAlign();
    ChangeScale(M, D);
    EnableAlign();
}

void TControl::ChangeScale(int M, int D)
{
    // Equal values change nothing, and a zero divisor cannot be used.
    if (M == D || D == 0)
        return;
    // A docked child's share is set by its parent; scaling it here would be undone.
    const int left = IsWindowControl() ? Left() : MulDiv(Left(), M, D);
    const int top = IsWindowControl() ? Top() : MulDiv(Top(), M, D);
    SetBounds(left, top, MulDiv(Width(), M, D), MulDiv(Height(), M, D));
    ScaleFont(M, D);
    // Resizing can run handlers that add or remove children, so the loop goes over a copy of the
    // list and not the live one.
    const std::vector<TControl*> children = FControls;
    for (TControl* child : children)
        child->ChangeScale(M, D);
}

void TControl::ScaleFont(int M, int D)
{
    // A control that never asked for its own font has none to scale and keeps the inherited one.
    if (FFont)
        FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

void TControl::SetControlStyle(TControlStyle value)
{
    FControlStyle = value;
    // Tells Qt that the control paints its whole area, so Qt does not clear it first.
    FWidget->setAttribute(Qt::WA_OpaquePaintEvent, (value & csOpaque) != 0);
    ApplyBackground();
}

bool TControl::Showing() const
{
    // Unlike the stored flag, this is true only when the ancestors are shown as well.
    return FWidget->isVisible();
}

void TControl::SetEnabled(bool value)
{
    FEnabled = value;
    FWidget->setEnabled(value);
}

void TControl::SetCaption(const std::string& value)
{
    // Setting the same text again stops here, so CaptionChanged runs for real changes only.
    if (value == FCaption)
        return;
    FCaption = value;
    CaptionChanged();
}

void TControl::SetHint(const std::string& value)
{
    FHint = value;
    FWidget->setToolTip(QString::fromStdString(value));
}

std::string TControl::AccessibleName() const
{
    return FWidget->accessibleName().toStdString();
}

void TControl::SetAccessibleName(const std::string& value)
{
    FWidget->setAccessibleName(QString::fromStdString(value));
}

void TControl::SetCursor(TCursor value)
{
    FCursor = value;
    ApplyCursor(FWidget, value);
}

TFont& TControl::Font()
{
    // Made on first use, so controls that never touch their font keep inheriting the widget's.
    // Later changes to the font object reach the widget through its OnChange.
    if (!FFont) {
        FFont = std::make_unique<TFont>();
        FFont->OnChange = [this](TObject*) {
            LOGFONT lf;
            if (GetObject(FFont->Handle(), lf))
                FWidget->setFont(FontFromLogFont(lf));
            // The font handle carries no colour, so the text roles are set separately, with the
            // background considered too.
            ApplyTextRoles(FWidget, FFont->Color(), FColor);
        };
    }
    return *FFont;
}

void TControl::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    if (value == clDefault || value == clNone) {
        // The parent's background shows through again, as the widget no longer fills its own.
        FWidget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = FWidget->palette();
    const QColor color = SysQColor(value);
    // The scheme goes in before the control's own colour, since it also sets Base, which the lines
    // below must override.
    if (IsLight(color))
        UseStandardScheme(palette);
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    FWidget->setPalette(palette);
    // Runs after setPalette because it starts from the widget's current palette; the other way
    // round, its text colours would be overwritten.
    ApplyTextRoles(FWidget, FFont ? FFont->Color() : clWindowText, value);
    FWidget->setAutoFillBackground(true);
}

void TControl::Invalidate()
{
    FWidget->update();
}
void TControl::InvalidateRect(const TRect& R)
{
    // Right and Bottom lie outside the area, so (10, 10, 30, 20) updates 20 by 10 pixels; empty or
    // reversed rectangles are ignored.
    if (R.Right > R.Left && R.Bottom > R.Top)
        FWidget->update(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}
void TControl::Repaint()
{
    // Paints before returning, whereas Invalidate leaves the painting to the event loop.
    FWidget->repaint();
}
void TControl::SetFocus()
{
    // As the window system's focus call does: a control in another shown window makes that window
    // the active one (the focus moves from a drop-down back into its form, which closes it).
    QWidget* window = FWidget->window();
    // Windows that are shown without activation are left inactive, so focusing a control in one
    // does not take activation from the window in use.
    if (window->isVisible() && !window->isActiveWindow()
        && !window->testAttribute(Qt::WA_ShowWithoutActivating))
        window->activateWindow();
    FWidget->setFocus(Qt::OtherFocusReason);
}
bool TControl::Focused() const
{
    return FWidget->hasFocus();
}
void TControl::BringToFront()
{
    FWidget->raise();
}

// OnClick takes precedence: an attached action runs only when no handler is set.
void TControl::Click()
{
    // While a form is being built its controls take their values silently, as when they are read
    // from a form file before their events are attached.
    if (ComponentState().csLoading)
        return;
    // A copy: the handler may free the control, and with it the event it runs from.
    if (OnClick) {
        const auto handler = OnClick;
        handler(this);
    } else if (FActionLink) {
        FActionLink->Execute(this);
    }
}

TBasicAction* TControl::Action() const
{
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value)
{
    if (!Value) {
        FActionLink.reset();
        return;
    }
    // The link is kept when one action replaces another, and only its target changes.
    if (!FActionLink)
        FActionLink = CreateActionLink();
    FActionLink->SetAction(Value);
    // A change counts only if it comes from the action now attached.
    FActionLink->OnChange = [this](TObject* Sender) {
        if (Sender == Action())
            ActionChange(Sender, false);
    };
    // An action still loading is applied with CheckDefaults, so values the control has already
    // been given are not overwritten.
    ActionChange(Value, Value->ComponentState().csLoading);
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink()
{
    return std::make_unique<TControlActionLink>(this);
}

// Copies an action's properties to the control. With CheckDefaults, a property is taken only while
// the control's own is still at its default: a caption of "Save" stays, an empty one is replaced.
// Senders that are not a TCustomAction are ignored.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    const auto* a = dynamic_cast<const TCustomAction*>(Sender);
    if (!a)
        return;
    // A caption equal to the control's name counts as a default too.
    if (!CheckDefaults || Caption().empty() || Caption() == Name())
        SetCaption(a->Caption());
    if (!CheckDefaults || Enabled())
        SetEnabled(a->Enabled());
    if (!CheckDefaults || Hint().empty())
        SetHint(a->Hint());
    if (!CheckDefaults || Visible())
        SetVisible(a->Visible());
    if (!CheckDefaults || HelpContext == 0)
        HelpContext = a->HelpContext();
    if (!CheckDefaults || HelpKeyword.empty())
        HelpKeyword = a->HelpKeyword();
    if (!CheckDefaults || HelpType == THelpType::htContext)
        HelpType = a->HelpType();
}

// Registers for the menu's destruction so that Notification can drop the pointer, and withdraws
// from the previous menu first.
void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (Value == FPopupMenu)
        return;
    if (FPopupMenu)
        RemoveFreeNotification(FPopupMenu);
    FPopupMenu = Value;
    if (FPopupMenu)
        FreeNotification(FPopupMenu);
    if (!FWidget)
        return;
    FWidget->setContextMenuPolicy(FPopupMenu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // The signal is connected once per widget; the lambda reads FPopupMenu when it runs, so later
    // menus need no new connection and a cleared one does nothing.
    if (FPopupHooked)
        return;
    FPopupHooked = true;
    QObject::connect(FWidget, &QWidget::customContextMenuRequested, FWidget, [this](const QPoint& at) {
        if (!FPopupMenu)
            return;
        // A scrolled control reports the point in its viewport.
        const auto* area = qobject_cast<QAbstractScrollArea*>(FWidget);
        const QPoint global = area ? area->viewport()->mapToGlobal(at) : FWidget->mapToGlobal(at);
        FPopupMenu->SetPopupComponent(this);
        FPopupMenu->Popup(global.x(), global.y());
    });
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The menu is being destroyed, so the pointer goes and the widget returns to Qt's default
    // context menu handling.
    if (Operation == TOperation::opRemove && AComponent == FPopupMenu) {
        FPopupMenu = nullptr;
        if (FWidget)
            FWidget->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
}

} // namespace plat
