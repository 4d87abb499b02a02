#include "app/GalleryAccess.h"

#include "app/AtomicSave.h"
#include "app/ExceptionReport.h"
#include "app/PatternPlacing.h"
#include "app/PatternTransfer.h"
#include "catalogue/PatternCatalogue.h"
#include "gallery/GalleryWindow.h"
#include "gallery/PatternFolders.h"
#include "seeding/PatternLoading.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

GalleryAccess::GalleryAccess(QWidget *window, PatternTransfer &transfer, PatternPlacing &placing)
    : QObject(window)
    , Window(window)
    , Transfer(transfer)
    , Placing(placing)
{
}

void GalleryAccess::show()
{
    if (!Gallery) {
        Gallery = new GalleryWindow(Window);
        connect(Gallery, &GalleryWindow::LoadRequested, this,
                [this](const QByteArray &path) { ReportExceptions([&] { Transfer.loadFile(path); }); });
        connect(Gallery, &GalleryWindow::SaveRequested, this, [this] { ReportExceptions([this] { saveBoard(); }); });
        connect(Gallery, &GalleryWindow::PlaceRequested, this,
                [this](const QByteArray &path) { ReportExceptions([&] { place(path); }); });
    }
    Gallery->show();
    Gallery->raise();
    Gallery->activateWindow();
}

void GalleryAccess::place(const QByteArray &path)
{
    if (const std::optional<QByteArray> text = Transfer.fileText(path)) {
        Window->activateWindow();
        Placing.begin(text->toStdString());
    }
}

void GalleryAccess::saveBoard()
{
    const QString path = SaveBoardToGallery(Gallery);
    if (!path.isEmpty())
        Gallery->Reload(QFile::encodeName(path));
}

QString GalleryPathFor(const QString &name)
{
    return UserPatternFolder() + u'/' + QFile::decodeName(QByteArray::fromStdString(PatternFileNameFor(name.toStdString())));
}

QString SaveBoardToGallery(QWidget *parent)
{
    bool accepted = false;
    const QString name = QInputDialog::getText(parent, QStringLiteral("Save Board Here"),
                                               QStringLiteral("Name of the pattern:"), QLineEdit::Normal, {}, &accepted)
                             .trimmed();
    if (!accepted || name.isEmpty())
        return {};
    const QString path = GalleryPathFor(name);
    if (QFileInfo::exists(path)
        && QMessageBox::question(parent, QStringLiteral("Brevanor"),
                                 QStringLiteral("Your pattern \"%1\" exists already. Replace it?")
                                     .arg(QFileInfo(path).completeBaseName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return {};
    const QString failure = WriteBoardToGallery(name, path);
    if (failure.isEmpty())
        return path;
    QMessageBox::warning(parent, QStringLiteral("Brevanor"),
                         QStringLiteral("The board could not be saved to \"%1\": %2.")
                             .arg(QDir::toNativeSeparators(path), failure));
    return {};
}

QString WriteBoardToGallery(const QString &name, const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("The folder \"%1\" cannot be made").arg(QDir::toNativeSeparators(info.absolutePath()));
    return SaveWhole(path, NamedPatternText(name.toStdString(), BoardAsRle()));
}
