#include "gallery/PatternFolders.h"

#include <QDir>
#include <QStandardPaths>

QString ClassicPatternFolder()
{
    // The user's own folder lies in the same data folders under another
    // name (the application's); never take it for the classic one.
    const QString user = QDir::cleanPath(UserPatternFolder());
    const QStringList installed = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("brevanor/patterns"), QStandardPaths::LocateDirectory);
    for (const QString &folder : installed)
        if (QDir::cleanPath(folder) != user)
            return folder;
    return QStringLiteral(BREVANOR_SOURCE_PATTERNS);
}

QString UserPatternFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/patterns");
}
