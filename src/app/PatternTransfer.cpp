#include "app/PatternTransfer.h"

#include "app/ExceptionReport.h"
#include "formats/GzipText.h"
#include "history/History.h"
#include "seeding/PatternLoading.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <optional>

namespace {

void ShowRefusal(const QString &message)
{
    QMessageBox::warning(Form1, QStringLiteral("Brevanor"), message);
}

void LoadOrRefuse(const QByteArray &text)
{
    // A load is a step of the history; a refusal changes nothing, so
    // leaves none.
    PatternReadResult result;
    RecordStep([&] { result = LoadPattern(std::string_view(text.constData(), std::size_t(text.size()))); });
    if (!result.Accepted)
        ShowRefusal(QString::fromStdString(result.Message));
}

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString TooLarge(const QString &path, qint64 size)
{
    return QStringLiteral("The file \"%1\" holds %L2 bytes; a pattern file may hold at most 1 MiB (%L3 bytes).")
        .arg(Shown(path))
        .arg(size)
        .arg(MaxPatternFileBytes);
}

QString CannotRead(const QString &path, const QFile &file)
{
    return QStringLiteral("The file \"%1\" cannot be read: %2.").arg(Shown(path), file.errorString());
}

// The bytes of the pattern file at path, or the reason it is refused.
std::optional<QByteArray> ReadPatternFile(const QString &path, QString &refusal)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        refusal = QStringLiteral("The file \"%1\" does not exist.").arg(Shown(path));
        return std::nullopt;
    }
    // A folder holds no pattern, and a pipe or a device could keep the
    // window waiting for ever.
    if (!info.isFile()) {
        refusal = QStringLiteral("\"%1\" is not a file.").arg(Shown(path));
        return std::nullopt;
    }
    if (info.size() > MaxPatternFileBytes) {
        refusal = TooLarge(path, info.size());
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refusal = CannotRead(path, file);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since it was measured.
    QByteArray bytes = file.read(MaxPatternFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        refusal = CannotRead(path, file);
        return std::nullopt;
    }
    if (bytes.size() > MaxPatternFileBytes) {
        refusal = TooLarge(path, bytes.size());
        return std::nullopt;
    }
    const std::string_view read(bytes.constData(), std::size_t(bytes.size()));
    if (!IsGzip(read))
        return bytes;
    // A compressed file: the limit holds for the text it unpacks to.
    const GunzipResult text = Gunzip(read, std::size_t(MaxPatternFileBytes));
    switch (text.Result) {
    case GunzipResult::Unpacked:
        return QByteArray(text.Text.data(), qsizetype(text.Text.size()));
    case GunzipResult::TooLarge:
        refusal = QStringLiteral("The compressed file \"%1\" unpacks to more than 1 MiB; a pattern file may hold at "
                                 "most 1 MiB (%L2 bytes) once unpacked.")
                      .arg(Shown(path))
                      .arg(MaxPatternFileBytes);
        break;
    case GunzipResult::CutShort:
        refusal = QStringLiteral("The compressed file \"%1\" is cut short: it ends before its compressed data does.")
                      .arg(Shown(path));
        break;
    case GunzipResult::Corrupt:
        refusal = QStringLiteral("The file \"%1\" starts as a gzip-compressed file but cannot be unpacked: %2.")
                      .arg(Shown(path), QString::fromStdString(text.Problem));
        break;
    }
    return std::nullopt;
}

// A file:// URL names a file here unless it names another host.
bool IsLocalFile(const QUrl &url)
{
    return url.isLocalFile() && (url.host().isEmpty() || url.host() == u"localhost");
}

// Takes a drag or drop as a copy. A move would have the source delete its
// file or text once dropped, so a drag that offers neither a copy nor a link
// is not taken.
bool TakeAsCopy(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !(data->hasUrls() || data->hasText()))
        return false;
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}

// Takes the drops on the drawing area; presses and everything else go on to
// the area itself.
class DropTarget : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (!TakeAsCopy(static_cast<QDropEvent *>(event)))
                event->ignore();
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!TakeAsCopy(drop)) {
                drop->ignore();
                return true;
            }
            const QMimeData *data = drop->mimeData();
            DroppedPattern dropped{data->hasUrls() ? data->urls() : QList<QUrl>(), data->text()};
            // Loaded once the drop has ended, so that a warning box does not
            // hold the drag's source waiting for the end of the drop.
            QTimer::singleShot(0, this, [dropped] { ReportExceptions([&] { LoadDroppedPattern(dropped); }); });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void AttachPatternTransfer(TForm1 *form)
{
    form->PaintBox1->setAcceptDrops(true);
    form->PaintBox1->installEventFilter(new DropTarget(form->PaintBox1));
}

void PastePattern()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        ShowRefusal(QStringLiteral("The clipboard holds no text to read as a pattern."));
        return;
    }
    LoadOrRefuse(text.toUtf8());
}

void CopyBoard()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(BoardAsRle()));
}

void LoadDroppedPattern(const DroppedPattern &dropped)
{
    if (dropped.Urls.isEmpty()) {
        if (dropped.Text.isEmpty())
            ShowRefusal(QStringLiteral("The dropped text is empty."));
        else
            LoadOrRefuse(dropped.Text.toUtf8());
        return;
    }
    if (dropped.Urls.size() > 1) {
        ShowRefusal(QStringLiteral("%1 files were dropped; drop one pattern file at a time.").arg(dropped.Urls.size()));
        return;
    }
    const QUrl &url = dropped.Urls.first();
    if (!IsLocalFile(url)) {
        ShowRefusal(QStringLiteral("\"%1\" is not a file on this computer; only local files can be dropped.")
                        .arg(url.toDisplayString()));
        return;
    }
    LoadPatternFile(url.toLocalFile());
}

void LoadPatternFile(const QString &path)
{
    QString refusal;
    if (const std::optional<QByteArray> bytes = ReadPatternFile(path, refusal))
        LoadOrRefuse(*bytes);
    else
        ShowRefusal(refusal);
}
