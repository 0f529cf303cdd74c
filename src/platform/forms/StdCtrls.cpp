/*
 * Wraps Qt's standard widgets as controls with captions, properties and events. Each constructor
 * hands a new Qt widget to TControl, and the methods cast Widget() back to that same type, so the
 * two must be changed together. User actions arrive as Qt signals and go on to Click or OnChange;
 * OnChange keeps quiet while the component is loading. Whether a change made by the program raises
 * an event differs by control: some setters block the widget's signals, some call Click
 * themselves, and others let the signal through. Labels and combo boxes use widget subclasses of
 * their own, for cutting text, owner drawing and accessibility.
 */
#include "platform/forms/StdCtrls.h"

#include "platform/forms/Form.h"
#include "platform/forms/OwnerDrawQt.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStylePainter>
#include <QTextBlock>
#include <QToolTip>

namespace plat {

namespace {

// A label that may cut its text to its width with "…", fitted again when its font or width changes;
// while it is cut, the whole text is its tool tip (unless the label has a hint of its own).
class TElidingLabel : public QLabel {
public:
    void SetFullText(const QString& text)
    {
        FFull = text;
        Refit();
    }
    void SetEliding(TEllipsisPosition how)
    {
        FEliding = how;
        Refit();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            Refit();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Refit();
    }
    bool event(QEvent* event) override
    {
        // A shown text that differs from the full one means it is cut. A hint set on the label
        // itself goes first, through the base class.
        if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && text() != FFull) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), FFull, this);
            return true;
        }
        return QLabel::event(event);
    }

private:
    // Starts from the full text each time, so a label that grows wider gets back words it had
    // lost.
    void Refit()
    {
        QString shown = FFull;
        if (FEliding != TEllipsisPosition::epNone)
            shown = fontMetrics().elidedText(FFull, Qt::ElideRight, contentsRect().width());
        if (FEliding == TEllipsisPosition::epWordEllipsis && shown != FFull)
            shown = WholeWords(shown);
        // A new text can bring on another layout and resize, which calls this again; setting only
        // a changed text lets that come to rest.
        if (shown != text())
            setText(shown);
    }
    // The cut moved back to the last blank before it, so that no word shows in part; a text
    // without a blank there stays cut where it was.
    QString WholeWords(const QString& cut) const
    {
        // Takes off the "…" that the eliding put at the end. "Open recent files" cut to "Open
        // rece…" gives "Open rece"; the next character is 'n', so the head goes back to the blank
        // at 4 and the result is "Open…".
        QString head = cut.chopped(1);
        // Only a proper beginning of the full text can be compared with it position by position
        // below; anything else keeps the plain cut.
        if (head.isEmpty() || head.size() >= FFull.size() || !FFull.startsWith(head))
            return cut;
        // When the full text has a blank right after the head, the last word is whole and stays:
        // "Open recent…" is kept as it is.
        if (!FFull.at(head.size()).isSpace()) {
            const qsizetype blank = head.lastIndexOf(QLatin1Char(' '));
            // Going back to a blank at 0 would leave nothing to show.
            if (blank <= 0)
                return cut;
            head.truncate(blank);
        }
        // Keeps a gap from showing before the "…".
        while (head.endsWith(QLatin1Char(' ')))
            head.chop(1);
        return head.isEmpty() ? cut : head + QChar(0x2026);
    }

    QString FFull;
    TEllipsisPosition FEliding = TEllipsisPosition::epNone;
};

} // namespace

TCheckBox::TCheckBox(TComponent* AOwner)
    : TControl(AOwner, new QCheckBox)
{
    auto* box = static_cast<QCheckBox*>(Widget());
    // Qt emits clicked for the user's action but not for setChecked, so this and SetChecked do not
    // both run Click for one change. FChecked is set first, so that a handler called by Click sees
    // the new state.
    QObject::connect(box, &QCheckBox::clicked, [this](bool checked) {
        FChecked = checked;
        Click();
    });
}

// A change made by the program runs Click just as the user's does; setting the present value does
// nothing, which also ends a handler that sets the same value again.
void TCheckBox::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    {
        QSignalBlocker block(Widget());
        static_cast<QCheckBox*>(Widget())->setChecked(value);
    }
    Click();
}

void TCheckBox::CaptionChanged()
{
    static_cast<QCheckBox*>(Widget())->setText(QString::fromStdString(Caption()));
}

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, new TElidingLabel)
{
}

void TLabel::CaptionChanged()
{
    // CR LF breaks the line, as in the class library's labels.
    QString text = QString::fromStdString(Caption());
    text.replace("\r\n", "\n");
    // The text goes in before adjustSize, which measures what the label then shows.
    static_cast<TElidingLabel*>(Widget())->SetFullText(text);
    if (FAutoSize)
        Widget()->adjustSize();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition value)
{
    FEllipsisPosition = value;
    static_cast<TElidingLabel*>(Widget())->SetEliding(value);
}

// What the label shows now: with an ellipsis in force this may be shorter than Caption().
std::string TLabel::ShownCaption() const
{
    return static_cast<const QLabel*>(Widget())->text().toStdString();
}

// Switching it off leaves the label at its present size.
void TLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    if (value)
        Widget()->adjustSize();
}

TRadioButton::TRadioButton(TComponent* AOwner)
    : TControl(AOwner, new QRadioButton)
{
    auto* button = static_cast<QRadioButton*>(Widget());
    // Qt emits clicked also when the button was already checked, so pressing the chosen button
    // again runs Click once more.
    QObject::connect(button, &QRadioButton::clicked, [this](bool) { Click(); });
}

// Asked of the widget and not kept in a field, because Qt unchecks a button by itself when another
// of its group is checked.
bool TRadioButton::Checked() const
{
    return static_cast<QRadioButton*>(Widget())->isChecked();
}

void TRadioButton::SetChecked(bool value)
{
    if (value == Checked())
        return;
    {
        QSignalBlocker block(Widget());
        static_cast<QRadioButton*>(Widget())->setChecked(value);
    }
    // Only becoming checked counts as a click; clearing a button runs nothing.
    if (value)
        Click();
}

void TRadioButton::CaptionChanged()
{
    static_cast<QRadioButton*>(Widget())->setText(QString::fromStdString(Caption()));
}

void TLabel::SetAlignment(TAlignment value)
{
    Qt::Alignment a = Qt::AlignLeft;
    if (value == TAlignment::taRightJustify)
        a = Qt::AlignRight;
    else if (value == TAlignment::taCenter)
        a = Qt::AlignHCenter;
    // The text stays at the top for each alignment, where a plain QLabel would centre it
    // vertically.
    static_cast<QLabel*>(Widget())->setAlignment(a | Qt::AlignTop);
}

void TLabel::SetWordWrap(bool value)
{
    static_cast<QLabel*>(Widget())->setWordWrap(value);
}

// The label's buddy receives the focus when the label's shortcut key is pressed; null takes the
// link away.
void TLabel::SetFocusControl(TControl* control)
{
    static_cast<QLabel*>(Widget())->setBuddy(control ? control->Widget() : nullptr);
}

TEdit::TEdit(TComponent* AOwner)
    : TControl(AOwner, new QLineEdit)
{
    // textChanged comes for typing and for SetText alike, so a handler that sets a different text
    // is called again from within itself. Setting the same text emits nothing.
    QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::textChanged, [this](const QString&) {
        if (OnChange && !ComponentState().csLoading)
            OnChange(this);
    });
}

std::string TEdit::Text() const
{
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}

void TEdit::SetText(const std::string& value)
{
    static_cast<QLineEdit*>(Widget())->setText(QString::fromStdString(value));
}

void TEdit::SetPasswordChar(char value)
{
    // The host draws its own mask character; what matters is that the text is not shown.
    static_cast<QLineEdit*>(Widget())->setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetReadOnly(bool value)
{
    static_cast<QLineEdit*>(Widget())->setReadOnly(value);
}

void TEdit::SetMaxLength(int value)
{
    // Zero or less means no limit of the control's own: 32767 is QLineEdit's default.
    static_cast<QLineEdit*>(Widget())->setMaxLength(value > 0 ? value : 32767);
}

TMemo::TMemo(TComponent* AOwner)
    : TControl(AOwner, new QPlainTextEdit)
{
}

std::string TMemo::Text() const
{
    return static_cast<QPlainTextEdit*>(Widget())->toPlainText().toStdString();
}

void TMemo::SetText(const std::string& value)
{
    static_cast<QPlainTextEdit*>(Widget())->setPlainText(QString::fromStdString(value));
}

int TMemo::LineCount() const
{
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    // An empty document still has one block, so the block count alone would say 1.
    return edit->toPlainText().isEmpty() ? 0 : edit->document()->blockCount();
}

std::string TMemo::Line(int index) const
{
    // An index outside the text finds an invalid block, whose text is empty.
    return static_cast<QPlainTextEdit*>(Widget())->document()->findBlockByNumber(index).text().toStdString();
}

void TMemo::AddLine(const std::string& line)
{
    // The line becomes a paragraph of its own at the end; in an empty memo it takes the block
    // already there, so no blank line comes first.
    static_cast<QPlainTextEdit*>(Widget())->appendPlainText(QString::fromStdString(line));
}

void TMemo::Clear()
{
    static_cast<QPlainTextEdit*>(Widget())->clear();
}

void TMemo::SetReadOnly(bool value)
{
    static_cast<QPlainTextEdit*>(Widget())->setReadOnly(value);
}

bool TMemo::ReadOnly() const
{
    return static_cast<QPlainTextEdit*>(Widget())->isReadOnly();
}

void TMemo::SetWordWrap(bool value)
{
    static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(
        value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::WordWrap() const
{
    return static_cast<QPlainTextEdit*>(Widget())->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    ApplyScrollStyle(static_cast<QAbstractScrollArea*>(Widget()), value);
}

// The bars named by the style show even when there is nothing to scroll, and the others stay
// hidden even when the text runs over: ssVertical gives a vertical bar and no horizontal one.
void ApplyScrollStyle(QAbstractScrollArea* area, TScrollStyle value)
{
    const bool horizontal = value == TScrollStyle::ssHorizontal || value == TScrollStyle::ssBoth;
    const bool vertical = value == TScrollStyle::ssVertical || value == TScrollStyle::ssBoth;
    area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

namespace {

// The widget behind TComboBox, which adds the drop-down event and the owner-drawn face. It reads
// the owner's handlers and state at each use, so handlers assigned later take effect.
class DropDownCombo : public QComboBox {
public:
    // Called from the initializer list of TComboBox, when the owner is not yet constructed: the
    // pointer may be stored here but not used.
    explicit DropDownCombo(TComboBox* owner)
        : FOwner(owner)
    {
    }
    void showPopup() override
    {
        // The handler runs before the list opens, so items it fills in are already there when the
        // list is laid out.
        if (FOwner->OnDropDown && !FOwner->ComponentState().csLoading)
            FOwner->OnDropDown(FOwner);
        QComboBox::showPopup();
    }

protected:
    // An owner-drawn box paints its face through the item handler, on an empty frame.
    void paintEvent(QPaintEvent* e) override
    {
        if (!FOwner->OwnerDrawn()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // Text and icon are emptied so that the style draws just the frame and the arrow, with
        // nothing under what the handler paints.
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        // With nothing chosen the frame stays empty, and the handler is not called with an index
        // of -1.
        if (currentIndex() < 0)
            return;
        // The part of the face left of or beside the arrow, as the style lays it out; the item is
        // painted in this rectangle.
        const QRect r
            = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // Tells the handler that it paints the face and not a row of the list.
        TOwnerDrawState state = odComboBoxEdit;
        if (hasFocus())
            state |= odSelected | odFocused;
        if (!isEnabled())
            state |= odDisabled | odGrayed;
        PaintOwnerDrawnItem(
            FOwner, *FOwner->Canvas(), FOwner->OnDrawItem, &painter, currentIndex(), r, state, currentText());
    }

private:
    TComboBox* FOwner;
};

// A combo box as assistive technology reads it: named by the name it was given (its label's words),
// its current text as its value. Qt's own names it by its value on this system and leaves the label
// to a relation, which a reader walking names never sees.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        // A box named "Colour" showing "Red" reads as name "Colour", value "Red". With no name to
        // give, the name falls back to "Red" too, so that the box is not announced without one.
        const QString own = QAccessibleWidget::text(t);
        return t == QAccessible::Name && own.isEmpty() ? box()->currentText() : own;
    }
    // The list is child 0 and the edit field, present only in an editable box, child 1. This
    // count, child() and indexOfChild() must keep to the same numbering.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index != 1 || !box()->isEditable())
            return nullptr;
        // The edit field is the box itself to whoever types into it: it goes by the box's name.
        QLineEdit* edit = box()->lineEdit();
        // The name is brought up to date when the child is asked for. It is set only when it
        // differs, because setAccessibleName announces a change to assistive technology.
        if (edit->accessibleName() != widget()->accessibleName())
            edit->setAccessibleName(widget()->accessibleName());
        return QAccessible::queryAccessibleInterface(edit);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        return box()->isEditable() && child->object() == box()->lineEdit() ? 1 : -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Whether the list shows is read from its view at each query, and collapsed is set as its
        // opposite so that exactly one of the two holds.
        s.expanded = box()->view()->isVisible();
        s.collapsed = !s.expanded;
        s.editable = box()->isEditable();
        return s;
    }
    QStringList actionNames() const override { return { showMenuAction(), pressAction() }; }
    QString localizedActionDescription(const QString& action) const override
    {
        return action == showMenuAction() || action == pressAction() ? QStringLiteral("Open the list")
                                                                     : QString();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both actions toggle the list. showPopup is virtual, so opening it this way raises
        // OnDropDown as a mouse click does.
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// Qt asks this for objects of many classes; null leaves the object to other factories. The cast
// decides, not the class name, since DropDownCombo has no Q_OBJECT macro and reports the name of
// QComboBox.
QAccessibleInterface* comboAccessible(const QString&, QObject* object)
{
    auto* box = dynamic_cast<DropDownCombo*>(object);
    return box ? new ComboAccessible(box) : nullptr;
}

} // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TControl(AOwner, new DropDownCombo(this))
{
    // The factory serves the whole process, so it is installed once, with the first combo box
    // made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(comboAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // activated comes when the user picks an item, even the one already chosen, and not when the
    // program sets the index. SetItemIndex, SetText and the item methods thus do not raise
    // OnChange.
    QObject::connect(
        static_cast<QComboBox*>(Widget()), QOverload<int>::of(&QComboBox::activated), [this](int) {
            if (OnChange && !ComponentState().csLoading)
                OnChange(this);
        });
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    auto* box = static_cast<QComboBox*>(Widget());
    box->setEditable(style == TComboBoxStyle::csDropDown);
    FOwnerDraw = style == TComboBoxStyle::csOwnerDrawFixed;
    // The delegate is made on the first call and kept from then on; later style changes only
    // switch its OwnerDraw flag. Until that call the box uses Qt's own delegate.
    if (!FDelegate) {
        FDelegate = new FixedItemDelegate(this, &FCanvas, box);
        // Points at the event member itself, so a handler assigned after this call is found as
        // well.
        FDelegate->Handler = &OnDrawItem;
        FDelegate->ItemHeight = FItemHeight;
        box->setItemDelegate(FDelegate);
    }
    FDelegate->OwnerDraw = FOwnerDraw;
    // The face is painted differently when owner-drawn, so it must be drawn again.
    box->update();
}

void TComboBox::SetItemHeight(int value)
{
    if (value <= 0)
        return;
    // Kept even when there is no delegate yet: SetStyle passes it on when it makes one.
    FItemHeight = value;
    if (FDelegate)
        FDelegate->ItemHeight = value;
}

void TComboBox::AddItem(const std::string& item)
{
    auto* box = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(box);
    // Qt makes the first item put into an empty box the current one, so ItemIndex may go from -1
    // to 0 here; SetItems undoes this.
    box->addItem(QString::fromStdString(item));
}

void TComboBox::Clear()
{
    auto* box = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(box);
    box->clear();
}

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    auto* box = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(box);
    box->clear();
    for (const std::string& item : items)
        box->addItem(QString::fromStdString(item));
    // Filling the empty box has selected item 0; after this nothing is chosen until the user or
    // SetItemIndex picks one.
    box->setCurrentIndex(-1);
}

int TComboBox::ItemCount() const
{
    return static_cast<QComboBox*>(Widget())->count();
}

std::string TComboBox::Item(int index) const
{
    return static_cast<QComboBox*>(Widget())->itemText(index).toStdString();
}

int TComboBox::ItemIndex() const
{
    return static_cast<QComboBox*>(Widget())->currentIndex();
}

void TComboBox::SetItemIndex(int index)
{
    QSignalBlocker block(Widget());
    // An index of -1 clears the choice.
    static_cast<QComboBox*>(Widget())->setCurrentIndex(index);
}

std::string TComboBox::Text() const
{
    return static_cast<QComboBox*>(Widget())->currentText().toStdString();
}

void TComboBox::SetText(const std::string& value)
{
    auto* box = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(box);
    // An editable box takes any text, whether or not it is in the list. Otherwise the text must
    // match an item exactly, case included; when none does, findText gives -1 and the choice is
    // cleared.
    if (box->isEditable())
        box->setEditText(QString::fromStdString(value));
    else
        box->setCurrentIndex(box->findText(QString::fromStdString(value)));
}

TButton::TButton(TComponent* AOwner)
    : TControl(AOwner, new QPushButton)
{
    QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this](bool) { Click(); });
}

void TButton::SetDefault(bool value)
{
    FDefault = value;
    static_cast<QPushButton*>(Widget())->setDefault(value);
}

// Runs the click handler first and then passes the button's modal result to its form. The user's
// click comes here as well, through the signal connected in the constructor.
void TButton::Click()
{
    const TAliveToken alive = AliveToken();
    TControl::Click();
    // The handler may have destroyed the button, so the token is tested before any member is read.
    // ModalResult is read only now, so a value the handler sets counts; 0 leaves the form as it
    // is.
    if (!alive || ModalResult == 0)
        return;
    // The button may sit in panels within the form, so the climb goes to the outermost parent; if
    // that is not a form, the result goes nowhere.
    TControl* top = this;
    while (top->Parent())
        top = top->Parent();
    if (auto* form = dynamic_cast<TForm*>(top))
        form->SetModalResult(ModalResult);
}

void TButton::CaptionChanged()
{
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(Caption()));
}

TScrollBar::TScrollBar(TComponent* AOwner, TScrollBarKind kind)
    : TControl(AOwner, new QScrollBar(kind == TScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical))
{
    auto* bar = static_cast<QScrollBar*>(Widget());
    // Set before the signal is connected, so the starting range raises no OnChange.
    bar->setRange(0, 100);
    // valueChanged comes whenever the value moves, by the user, by SetPosition or by a new range:
    // at position 80, SetMax(50) moves it to 50 and raises OnChange.
    QObject::connect(bar, &QScrollBar::valueChanged, [this](int) {
        if (OnChange && !ComponentState().csLoading)
            OnChange(this);
    });
}

int TScrollBar::Min() const
{
    return static_cast<QScrollBar*>(Widget())->minimum();
}
int TScrollBar::Max() const
{
    return static_cast<QScrollBar*>(Widget())->maximum();
}
int TScrollBar::Position() const
{
    return static_cast<QScrollBar*>(Widget())->value();
}
void TScrollBar::SetMin(int value)
{
    // Qt keeps the range in order: with 0 to 100, a minimum of 150 raises the maximum to 150 as
    // well. setMaximum likewise pulls the minimum down.
    static_cast<QScrollBar*>(Widget())->setMinimum(value);
}
void TScrollBar::SetMax(int value)
{
    static_cast<QScrollBar*>(Widget())->setMaximum(value);
}
void TScrollBar::SetPosition(int value)
{
    // A value outside the range is brought to the nearer end, and setting the present value raises
    // no event.
    static_cast<QScrollBar*>(Widget())->setValue(value);
}
void TScrollBar::SetPageSize(int value)
{
    // The page step is how far a click beside the slider moves, and it also sets the slider's
    // length in relation to the range.
    static_cast<QScrollBar*>(Widget())->setPageStep(value);
}

} // namespace plat
