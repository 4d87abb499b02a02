#include "app/ApplicationIdentity.h"

#include <QGuiApplication>
#include <QIcon>

void SetApplicationIdentity()
{
    // The organization names the folder of the settings file:
    // ~/.config/Brevanor/Brevanor.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("Brevanor"));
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
