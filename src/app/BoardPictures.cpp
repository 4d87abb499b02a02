#include "app/BoardPictures.h"

#include "app/ExceptionReport.h"
#include "app/AtomicSave.h"
#include "app/RememberedFile.h"
#include "widgets/BoardWidget.h"
#include "engine/Board.h"
#include "pictures/GifAnimation.h"
#include "view/BoardView.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

const QString PictureSuffix = QStringLiteral("png");
const QString AnimationSuffix = QStringLiteral("gif");

} // namespace

BoardPictures::BoardPictures(const BoardWidget *board, QWidget *window)
    : QObject(window)
    , Board(board)
    , Window(window)
{
}

QString BoardPictures::chooseAnimationFile() const
{
    QFileDialog dialog(Window, QStringLiteral("Save Animation"), RememberedFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Animated GIF (*.gif)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(AnimationSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return {};
    return chosen.first();
}

QImage BoardPictures::picture() const
{
    QImage picture(BoardPixels, BoardPixels, QImage::Format_RGB32);
    for (int y = 0; y < BoardPixels; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < PlaneSize; ++x)
            std::fill_n(line + x * CellSize, CellSize, QRgb(Board->shownColour(x, y / CellSize)) | 0xff000000u);
    }
    return picture;
}

bool IsPictureName(const QString &path)
{
    return QFileInfo(path).suffix().compare(PictureSuffix, Qt::CaseInsensitive) == 0;
}

QString BoardPictures::savePictureTo(const QString &path) const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture().save(&buffer, "PNG"))
        return QStringLiteral("The picture could not be made");
    return SaveWhole(path, std::string_view(png.constData(), std::size_t(png.size())));
}

void BoardPictures::copyPicture()
{
    QGuiApplication::clipboard()->setImage(picture());
}

void BoardPictures::saveAnimation()
{
    bool accepted = false;
    const int frames = QInputDialog::getInt(Window, QStringLiteral("Save Animation"),
                                            QStringLiteral("Generations to save, one frame each (2 to 1,000):"),
                                            LastFrames, MinAnimationFrames, MaxAnimationFrames, 1, &accepted);
    if (!accepted)
        return;
    LastFrames = frames;
    const QString path = chooseAnimationFile();
    if (path.isEmpty())
        return;
    bool written = false;
    const QString failure = saveAnimationTo(path, frames, &written);
    if (written && failure.isEmpty())
        RememberFile(path);
    if (!failure.isEmpty())
        QMessageBox::warning(Window, QStringLiteral("Brevanor"),
                             QStringLiteral("The animation could not be saved to \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(path), failure));
}

QString BoardPictures::saveAnimationTo(const QString &path, int frames, bool *written) const
{
    return SaveWhole(path, [&](const SaveBytes &put) {
        QProgressDialog progress(QStringLiteral("Saving %L1 generations as an animation...").arg(frames),
                                 QStringLiteral("Cancel"), 0, frames, Window);
        progress.setWindowTitle(QStringLiteral("Brevanor"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setValue(0);
        const AnimationOutcome outcome = WriteGenerationsGif(
            CurrentPlane, frames, GifDelayOf(SimulationState.StepDelayMs),
            [&put](const std::uint8_t *bytes, std::size_t count) {
                return put(std::string_view(reinterpret_cast<const char *>(bytes), count));
            },
            [&progress](int done) {
                progress.setValue(done);
                return !progress.wasCanceled();
            });
        switch (outcome.Result) {
        case AnimationOutcome::Written:
            if (written)
                *written = true;
            return SaveWriting{};
        case AnimationOutcome::Cancelled:
            return SaveWriting{SaveWriting::Cancelled, {}};
        case AnimationOutcome::Failed:
            break;
        }
        return SaveWriting{SaveWriting::Failed, outcome.Problem};
    });
}
