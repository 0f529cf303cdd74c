#pragma once
// Whether a window's texts can be read: for every shown, enabled widget that carries text (labels,
// check and radio boxes, buttons, edit boxes, memos, combo boxes, lists, tab captions), the
// contrast between the text's strongest ink and the background around it in a picture of the
// window, by the contrast ratio of the web's accessibility guidelines (4.5:1, large text 3:1). A dark palette
// like the ones of the desktops' dark themes, to show windows under.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace contrast {

inline QPalette DarkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), dim(127, 127, 127);
    for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::ToolTipBase, base);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::PlaceholderText, dim);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::BrightText, Qt::red);
        p.setColor(g, QPalette::Light, QColor(80, 80, 80));
        p.setColor(g, QPalette::Midlight, QColor(66, 66, 66));
        p.setColor(g, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(g, QPalette::Dark, QColor(25, 25, 25));
        p.setColor(g, QPalette::Shadow, QColor(20, 20, 20));
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::Link, QColor(42, 130, 218));
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    p.setColor(QPalette::Disabled, QPalette::Text, dim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    return p;
}

// The application's palette for the scope, given back after.
class ScopedPalette {
public:
    explicit ScopedPalette(const QPalette& p)
        : old_(QApplication::palette())
    {
        QApplication::setPalette(p);
    }
    ~ScopedPalette() { QApplication::setPalette(old_); }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette old_;
};

inline double Luminance(QRgb c)
{
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

inline double Ratio(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading {
    std::string what; // class and text
    bool large = false; // large text (18 points, or 14 points bold): 3:1 is enough
    QRect area; // in the picture
    QRgb background = 0, ink = 0;
    double ratio = 0;
};

// The most frequent colour of the area and the colour that stands out most against it.
inline Reading Read(const QImage& shot, const QRect& area)
{
    Reading r;
    r.area = area & shot.rect();
    std::unordered_map<QRgb, int> counts;
    for (int y = r.area.top(); y <= r.area.bottom(); ++y)
        for (int x = r.area.left(); x <= r.area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    int most = 0;
    for (const auto& [c, n] : counts)
        if (n > most) {
            most = n;
            r.background = c;
        }
    for (const auto& [c, n] : counts)
        if (const double q = Ratio(c, r.background); q > r.ratio) {
            r.ratio = q;
            r.ink = c;
        }
    return r;
}

struct TextArea {
    std::string what;
    QRect rect; // in the window's coordinates
    bool large = false;
};

// The guidelines' least contrast for a reading.
inline double Needed(const Reading& r)
{
    return r.large ? 3.0 : 4.5;
}

// Where the shown, enabled widgets of the window put their text.
inline std::vector<TextArea> TextAreas(QWidget* window)
{
    std::vector<TextArea> out;
    const auto place = [&](QWidget* w, QRect r, const QString& text) {
        // Lone marks (a colon between two boxes) are too thin to show their ink at full strength.
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); })
            || r.width() < 4 || r.height() < 4)
            return;
        const QFontInfo font(w->font());
        const bool large = font.pixelSize() >= 24 || (font.bold() && font.pixelSize() >= 19);
        out.push_back(
            { std::string(w->metaObject()->className()) + " \"" + text.left(24).toStdString() + "\"",
                QRect(w->mapTo(window, r.topLeft()), r.size()), large });
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->width() <= 0)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->pixmap().isNull())
                place(w, label->contentsRect(), label->text());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            const int skip = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            place(w, w->rect().adjusted(skip, 0, 0, 0), static_cast<QAbstractButton*>(w)->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            place(w, w->rect().adjusted(3, 3, -3, -3), button->text());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!edit->parentWidget() || !qobject_cast<QComboBox*>(edit->parentWidget()))
                place(w, w->rect().adjusted(3, 3, -3, -3), edit->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            place(w, w->rect().adjusted(3, 3, -22, -3), combo->currentText());
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            place(memo->viewport(), memo->viewport()->rect(), memo->toPlainText());
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            place(rich->viewport(), rich->viewport()->rect(), rich->toPlainText());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (view->model() && view->model()->rowCount() > 0)
                place(view->viewport(), view->viewport()->rect(), "items");
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                place(w, tabs->tabRect(i).adjusted(4, 3, -4, -3), tabs->tabText(i));
        }
    }
    return out;
}

// The readings of the window's text areas in a picture of it (Scale device pixels per pixel).
inline std::vector<Reading> ReadAll(QWidget* window, const QImage& shot, double scale = 1.0)
{
    std::vector<Reading> all;
    for (const TextArea& a : TextAreas(window)) {
        const QRect device(static_cast<int>(std::ceil(a.rect.left() * scale)),
            static_cast<int>(std::ceil(a.rect.top() * scale)),
            static_cast<int>(std::floor(a.rect.width() * scale)),
            static_cast<int>(std::floor(a.rect.height() * scale)));
        Reading r = Read(shot, device);
        r.what = a.what;
        r.large = a.large;
        all.push_back(r);
    }
    return all;
}

} // namespace contrast
