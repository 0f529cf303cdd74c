/*
 * Asks Qt's standard paths for the writable documents and generic data folders and returns them as
 * UTF-8.
 */
#include "platform/win/KnownFolders.h"

#include <QStandardPaths>

namespace plat {

std::string UserDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

std::string UserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

} // namespace plat
