#include "app/PatternFiles.h"

#include "app/BoardPictures.h"
#include "seeding/PatternLoading.h"
#include "app/PatternTransfer.h"
#include "app/AtomicSave.h"
#include "app/RememberedFile.h"
#include "formats/GzipText.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const QString PlaintextSuffix = QStringLiteral("cells");
const QString RleSuffix = QStringLiteral("rle");
const QString GzipSuffix = QStringLiteral(".gz");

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

// Whether a name asks for a gzip-compressed file, and the name without ".gz".
bool IsGzipName(const QString &name, QString &inner)
{
    const bool packed = name.endsWith(GzipSuffix, Qt::CaseInsensitive);
    inner = packed ? name.chopped(GzipSuffix.size()) : name;
    return packed;
}

bool IsPlaintextName(const QString &name)
{
    return QFileInfo(name).suffix().compare(PlaintextSuffix, Qt::CaseInsensitive) == 0;
}

// The name Save proposes after last: the same name where Save writes it in
// a format it reads (".rle", ".cells", either with ".gz"); another pattern
// file (Life 1.05, 1.06, any other name) proposes its base name as RLE, so
// that a save never puts RLE under a name that says otherwise.
QString ProposedSaveName(const QString &last)
{
    if (last.isEmpty())
        return {};
    const QString name = QFileInfo(last).fileName();
    QString inner;
    IsGzipName(name, inner);
    const QString suffix = QFileInfo(inner).suffix();
    if (suffix.compare(RleSuffix, Qt::CaseInsensitive) == 0 || suffix.compare(PlaintextSuffix, Qt::CaseInsensitive) == 0)
        return name;
    const QString base = QFileInfo(inner).completeBaseName();
    return (base.isEmpty() ? inner : base) + u'.' + RleSuffix;
}

} // namespace

PatternFiles::PatternFiles(PatternTransfer &transfer, const BoardPictures &pictures, QWidget *window)
    : QObject(window)
    , Transfer(transfer)
    , Pictures(pictures)
    , Window(window)
{
}

QString PatternFiles::chooseFile(QFileDialog::AcceptMode mode)
{
    const bool open = mode == QFileDialog::AcceptOpen;
    const QString last = RememberedFile();
    QFileDialog dialog(Window, open ? QStringLiteral("Open Pattern") : QStringLiteral("Save Board"), RememberedFolder());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(open ? OpenFilters : SaveFilters);
    if (!open) {
        const QString proposed = ProposedSaveName(last);
        QString unpacked;
        IsGzipName(proposed, unpacked);
        // A name typed without a suffix gets the one of the format chosen.
        dialog.setDefaultSuffix(RleSuffix);
        if (IsPlaintextName(unpacked)) {
            dialog.selectNameFilter(SavePlaintext);
            dialog.setDefaultSuffix(PlaintextSuffix);
        }
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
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
    return chosen.first();
}

void PatternFiles::open()
{
    const QString path = chooseFile(QFileDialog::AcceptOpen);
    if (!path.isEmpty() && Transfer.loadFile(path))
        RememberFile(path);
}

void PatternFiles::save()
{
    const QString path = chooseFile(QFileDialog::AcceptSave);
    if (path.isEmpty())
        return;
    // A picture of the board for a name ending .png, else the pattern.
    const QString failure = IsPictureName(path) ? Pictures.savePictureTo(path) : SaveBoardTo(path);
    if (failure.isEmpty())
        RememberFile(path);
    else
        QMessageBox::warning(Window, QStringLiteral("Brevanor"),
                             QStringLiteral("The board could not be saved to \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(path), failure));
}

QString SaveBoardTo(const QString &path)
{
    const QFileInfo info(path);
    QString inner;
    const bool packed = IsGzipName(info.fileName(), inner);
    const bool plaintext = IsPlaintextName(inner);
    std::string text = plaintext ? BoardAsPlaintext(QFileInfo(inner).completeBaseName().toStdString()) : BoardAsRle();
    if (packed)
        text = Gzip(text);
    return SaveWhole(path, text);
}
