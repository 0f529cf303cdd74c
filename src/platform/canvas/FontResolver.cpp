#include "platform/canvas/FontResolver.h"

#include "platform/classes/SysUtils.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace plat {

namespace {

// The desktop fonts that programs name by habit; fontconfig maps each to a local family.
constexpr std::array<const char*, 13> kStandardFonts = {
    "Segoe UI",
    "Tahoma",
    "Arial",
    "Verdana",
    "MS Sans Serif",
    "Microsoft Sans Serif",
    "MS Shell Dlg",
    "MS Shell Dlg 2",
    "Courier New",
    "Times New Roman",
    "Calibri",
    "Consolas",
    "Lucida Console",
};

// Names the design uses, each with the installed family it is drawn in: fontconfig's own choice
// for a missing name moves with every font package installed, and for "Tahoma" and "Segoe UI" it
// takes DejaVu Sans, 10-20 % wider, so captions crowd their controls. DejaVu Sans Condensed came
// closest to that width on the main window's captions among the families Debian packages (the
// main window's tests measure them and hold the choice); the others are metric-compatible.
struct TSubstitute {
    const char* name;
    const char* family;
};
constexpr std::array<TSubstitute, 5> kSubstitutes = { {
    { "Tahoma", "DejaVu Sans Condensed" },
    { "Segoe UI", "DejaVu Sans Condensed" },
    { "Arial", "Liberation Sans" },
    { "Times New Roman", "Liberation Serif" },
    { "Courier New", "Liberation Mono" },
} };

std::string Substitute(const QString& name)
{
    QFont font(name);
    return QFontInfo(font).family().toStdString();
}

} // namespace

namespace {

// The kept answer for name, worked out on first asking. Kept answers are never dropped, so the
// reference stays good; the caller holds no lock while reading it, as nothing changes it.
const std::optional<std::string>& KeptResolution(const std::string& name)
{
    // Looked up on every paint; the answers do not change while the program runs.
    static std::mutex lock;
    static std::map<std::string, std::optional<std::string>> cache;
    std::lock_guard<std::mutex> guard(lock);
    std::string key = LowerCase(name);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::optional<std::string> result;
    const QString qname = QString::fromStdString(name);
    const auto own = std::find_if(kSubstitutes.begin(), kSubstitutes.end(),
        [&](const TSubstitute& s) { return SameText(name, s.name); });
    if (own != kSubstitutes.end() && QFontDatabase::hasFamily(QString::fromLatin1(own->family))) {
        result = Substitute(QString::fromLatin1(own->family));
    } else if (!name.empty() && QFontDatabase::hasFamily(qname)) {
        result = Substitute(qname);
    } else {
        for (const char* standard : kStandardFonts) {
            if (SameText(name, standard)) {
                result = Substitute(qname);
                break;
            }
        }
    }
    return cache.emplace(std::move(key), std::move(result)).first->second;
}

} // namespace

std::optional<std::string> ResolveFontFamily(const std::string& name)
{
    return KeptResolution(name);
}

bool IsFontInstalled(const std::string& name)
{
    // Asked for every caption measured: no copy of the family's name.
    return KeptResolution(name).has_value();
}

std::string GenericFontFamily(TGenericFamily kind)
{
    QFont font;
    switch (kind) {
    case TGenericFamily::SansSerif:
        font.setStyleHint(QFont::SansSerif);
        font.setFamily("sans-serif");
        break;
    case TGenericFamily::Serif:
        font.setStyleHint(QFont::Serif);
        font.setFamily("serif");
        break;
    case TGenericFamily::Monospace:
        font.setStyleHint(QFont::Monospace);
        font.setFamily("monospace");
        break;
    }
    return QFontInfo(font).family().toStdString();
}

} // namespace plat
