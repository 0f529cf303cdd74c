/*
 * Answers menu questions from Qt: the application's font and style, the screens and key names. The
 * style is used only once HaveWidgets has found a QApplication; otherwise plain font figures stand
 * in. Key names come from QKeySequence, after virtual keys are turned into Qt keys or, for
 * modifiers, cut out of a combination. No answer is cached, so each call sees Qt's current
 * settings.
 */
#include "platform/forms/MenuMetrics.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <cmath>

namespace plat {

namespace {

bool HaveWidgets()
{
    // The cast gives null without an application object and also for a plain QGuiApplication,
    // which has no widget style to ask.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont MenuQFont()
{
    return HaveWidgets() ? QApplication::font("QMenu") : QFont();
}

// Windows virtual keys to Qt keys, for the keys menus show in shortcuts.
int QtKey(int vk)
{
    // Qt gives digits and capital letters the same ASCII codes, so they pass through unchanged.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    // The range runs from F1 to F24: 0x74 becomes Key_F1 + 4, which is Key_F5.
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    switch (vk) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    case 32:
        return Qt::Key_Space;
    case 33:
        return Qt::Key_PageUp;
    case 34:
        return Qt::Key_PageDown;
    case 35:
        return Qt::Key_End;
    case 36:
        return Qt::Key_Home;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    case 45:
        return Qt::Key_Insert;
    case 46:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}

// A modifier's name: the text before "+A" of the modifier with A.
std::string ModifierName(Qt::KeyboardModifier modifier)
{
    const QString text
        = QKeySequence(QKeyCombination(modifier, Qt::Key_A)).toString(QKeySequence::NativeText);
    // "Ctrl+A" has its last plus at 4, which leaves "Ctrl". Native text without a plus gives an
    // empty name.
    const int plus = text.lastIndexOf('+');
    return plus > 0 ? text.left(plus).toStdString() : std::string();
}

} // namespace

void GetSystemMenuFont(TFont& Font)
{
    const QFont f = MenuQFont();
    Font.SetName(f.family().toStdString());
    // pointSize() is -1 for a font sized in pixels; its pixel size then goes in as a negative
    // height.
    if (f.pointSize() > 0)
        Font.SetSize(f.pointSize());
    else
        Font.SetHeight(-f.pixelSize());
    TFontStyles style;
    if (f.bold())
        style.Include(TFontStyle::fsBold);
    if (f.italic())
        style.Include(TFontStyle::fsItalic);
    Font.SetStyle(style);
    Font.SetColor(clMenuText);
}

int SystemMenuBarButtonHeight()
{
    const QFont font = MenuQFont();
    const QFontMetrics fm(font);
    if (!HaveWidgets())
        return fm.height() + 4;
    QStyleOptionMenuItem option;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = QStringLiteral("Ag");
    option.font = font;
    option.fontMetrics = fm;
    const QSize contents(fm.horizontalAdvance(option.text), fm.height());
    return QApplication::style()
        ->sizeFromContents(QStyle::CT_MenuBarItem, &option, contents, nullptr)
        .height();
}

bool SystemKeyboardCues()
{
    return HaveWidgets() && QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut) != 0;
}

bool AltKeyDown()
{
    // Asks the system for the keys held now, not the state as of the last event Qt handled.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
}

std::string SystemKeyName(int VirtualKey, bool /*Extended*/)
{
    // Modifiers go first because QtKey has no entry for them and would lead to an empty name.
    switch (VirtualKey) {
    case 16:
        return ModifierName(Qt::ShiftModifier);
    case 17:
        return ModifierName(Qt::ControlModifier);
    case 18:
        return ModifierName(Qt::AltModifier);
    default:
        break;
    }
    const int key = QtKey(VirtualKey);
    if (key == 0)
        return {};
    return QKeySequence(key).toString(QKeySequence::NativeText).toStdString();
}

int MainFormPixelsPerInch()
{
    QScreen* screen = nullptr;
    if (Application && Application->MainForm() && Application->MainForm()->Widget())
        screen = Application->MainForm()->Widget()->screen();
    // Reached with no application, main form or widget, as well as with a widget that has no
    // screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
}

} // namespace plat
