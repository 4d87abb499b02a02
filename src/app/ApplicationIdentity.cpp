#include "app/ApplicationIdentity.h"

#include <QGuiApplication>
#include <QIcon>

void SetApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Brevanor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BREVANOR_VERSION));
    // The display name is left unset: Qt then adds nothing to window titles.
    QGuiApplication::setDesktopFileName(QStringLiteral(BREVANOR_APP_ID));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/16x16.png"));
    icon.addFile(QStringLiteral(":/icons/32x32.png"));
    icon.addFile(QStringLiteral(":/icons/48x48.png"));
    QGuiApplication::setWindowIcon(icon);
}
