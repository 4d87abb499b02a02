#include "app/PatternFiles.h"

#include "app/BoardPictures.h"
#include "app/ExceptionReport.h"
#include "seeding/PatternLoading.h"
#include "app/PatternTransfer.h"
#include "app/SaveFileCommit.h"
#include "app/Unit1.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QShortcut>

namespace {

// The folder of the file last opened or saved; empty until then.
QString LastFolder;

const QString PlaintextSuffix = QStringLiteral("cells");
const QString RleSuffix = QStringLiteral("rle");

const QStringList OpenFilters = {
    QStringLiteral("Life patterns (*.rle *.cells *.lif *.life *.gz)"),
    QStringLiteral("RLE (*.rle *.rle.gz)"),
    QStringLiteral("Plaintext (*.cells *.cells.gz)"),
    QStringLiteral("Life 1.05 and 1.06 (*.lif *.life *.lif.gz *.life.gz)"),
    QStringLiteral("All files (*)"),
};
const QString SaveRle = QStringLiteral("RLE (*.rle)");
const QString SavePlaintext = QStringLiteral("Plaintext (*.cells)");
const QString SavePicture = QStringLiteral("PNG picture (*.png)");
const QStringList SaveFilters = {SaveRle, SavePlaintext, SavePicture, QStringLiteral("All files (*)")};

// Qt's file dialog reads its state (history, last folder, sidebar, view)
// from QSettings(UserScope, "QtProject") when it is made and writes it back
// when it is destroyed (~QFileDialog in Qt 6.4's qfiledialog.cpp), in
// ~/.config/QtProject.conf. The program keeps no settings of its own, so
// the user scope is pointed at a folder that cannot exist, beneath a device
// file: the dialogs find nothing to read and have nowhere to write, and
// each run starts as the first.
void KeepDialogStateInMemory()
{
    const QString nowhere = QStringLiteral("/dev/null/brevanor");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

QString StartFolder()
{
    if (!LastFolder.isEmpty() && QFileInfo(LastFolder).isDir())
        return LastFolder;
    return QDir::currentPath();
}

// The file chosen in a dialog of the given kind, or an empty string when it
// was cancelled.
QString ChooseFile(QFileDialog::AcceptMode mode)
{
    const bool open = mode == QFileDialog::AcceptOpen;
    QFileDialog dialog(Form1, open ? QStringLiteral("Open Pattern") : QStringLiteral("Save Board"), StartFolder());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(open ? OpenFilters : SaveFilters);
    if (!open) {
        // A name typed without a suffix gets the one of the format chosen.
        dialog.setDefaultSuffix(RleSuffix);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
            dialog.setDefaultSuffix(filter == SavePlaintext ? PlaintextSuffix
                                    : filter == SaveRle     ? RleSuffix
                                    : filter == SavePicture ? QStringLiteral("png")
                                                            : QString());
        });
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return {};
    LastFolder = QFileInfo(chosen.first()).absolutePath();
    return chosen.first();
}

} // namespace

void AttachPatternFiles(TForm1 *form)
{
    KeepDialogStateInMemory();
    // Held down, a key opens one dialog.
    auto *open = new QShortcut(QKeySequence::Open, form, [] { ReportExceptions([] { OpenPatternFile(); }); });
    open->setAutoRepeat(false);
    auto *save = new QShortcut(QKeySequence::Save, form, [] { ReportExceptions([] { SavePatternFile(); }); });
    save->setAutoRepeat(false);
}

void OpenPatternFile()
{
    const QString path = ChooseFile(QFileDialog::AcceptOpen);
    if (!path.isEmpty())
        LoadPatternFile(path);
}

void SavePatternFile()
{
    const QString path = ChooseFile(QFileDialog::AcceptSave);
    if (path.isEmpty())
        return;
    // A picture of the board for a name ending .png, else the pattern.
    const QString failure = IsPictureName(path) ? SavePictureTo(path) : SaveBoardTo(path);
    if (!failure.isEmpty())
        QMessageBox::warning(Form1, QStringLiteral("Brevanor"),
                             QStringLiteral("The board could not be saved to \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(path), failure));
}

QString SaveBoardTo(const QString &path)
{
    const QFileInfo info(path);
    const bool plaintext = info.suffix().compare(PlaintextSuffix, Qt::CaseInsensitive) == 0;
    const std::string text = plaintext ? BoardAsPlaintext(info.completeBaseName().toStdString()) : BoardAsRle();
    // A save replaces the file by renaming the new one over it, which would
    // put a regular file in place of a pipe or a device.
    if (info.exists() && !info.isFile())
        return QStringLiteral("Not a regular file");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return WriteAndCommit(file, text);
}
