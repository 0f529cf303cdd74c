/*
 * Looks a resource up by name among the files directly under :/rcdata and returns its whole
 * contents.
 */
#include "platform/canvas/ProgramResources.h"

#include <QDir>
#include <QFile>

namespace plat {

std::optional<std::string> FindRCData(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    const QString wanted = QString::fromStdString(name);
    const QDir dir(QStringLiteral(":/rcdata"));
    // Qt resource paths are case-sensitive, so the entries are listed and compared instead of
    // opening the name directly.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(dir.filePath(entry));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll().toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> FindRCData(int id)
{
    return FindRCData(std::to_string(id));
}

} // namespace plat
