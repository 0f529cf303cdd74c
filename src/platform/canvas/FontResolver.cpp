#include "platform/canvas/FontResolver.h"

#include "platform/classes/SysUtils.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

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

std::string Substitute(const QString& name)
{
    QFont font(name);
    return QFontInfo(font).family().toStdString();
}

} // namespace

std::optional<std::string> ResolveFontFamily(const std::string& name)
{
    // Looked up on every paint; the answers do not change while the program runs.
    static std::mutex lock;
    static std::map<std::string, std::optional<std::string>> cache;
    std::lock_guard<std::mutex> guard(lock);
    const std::string key = LowerCase(name);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::optional<std::string> result;
    const QString qname = QString::fromStdString(name);
    if (!name.empty() && QFontDatabase::hasFamily(qname)) {
        result = Substitute(qname);
    } else {
        for (const char* standard : kStandardFonts) {
            if (SameText(name, standard)) {
                result = Substitute(qname);
                break;
            }
        }
    }
    cache.emplace(key, result);
    return result;
}

bool IsFontInstalled(const std::string& name)
{
    return ResolveFontFamily(name).has_value();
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
