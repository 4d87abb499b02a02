#include "app/PatternTransfer.h"

#include "app/ExceptionReport.h"
#include "formats/GzipText.h"
#include "history/History.h"
#include "seeding/PatternLoading.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

QString CannotRead(const QString &path, int error)
{
    return QStringLiteral("The file \"%1\" cannot be read: %2.").arg(Shown(path), QString::fromLocal8Bit(std::strerror(error)));
}

// What a path names that is not a regular file, as the user knows it.
QString NotAFile(const QString &path, mode_t mode)
{
    const QString kind = S_ISDIR(mode)    ? QStringLiteral("a folder")
                         : S_ISFIFO(mode) ? QStringLiteral("a named pipe")
                         : S_ISCHR(mode) || S_ISBLK(mode) ? QStringLiteral("a device")
                         : S_ISSOCK(mode) ? QStringLiteral("a socket")
                                          : QStringLiteral("a special file");
    return QStringLiteral("\"%1\" is %2, not a pattern file.").arg(Shown(path), kind);
}

// A descriptor, closed however the reading ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : Fd(fd) {}
    ~Descriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    const int Fd;
};

// The bytes of the pattern file at path, or the reason it is refused.
//
// What was opened is checked, not the path: the path can be replaced by a
// pipe, a device or a folder between any look at it and its opening, and a
// read of a pipe that no one writes would hold the window for good. Opened
// without waiting (a pipe opens at once, even with no writer; a terminal
// does not become the process's own), then refused unless it is a regular
// file, and only then read.
std::optional<QByteArray> ReadPatternFile(const QByteArray &name, QString &refusal)
{
    const QString path = QFile::decodeName(name); // for the messages alone
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        struct stat status {};
        if (error == ENOENT)
            refusal = QStringLiteral("The file \"%1\" does not exist.").arg(Shown(path));
        else if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
            refusal = NotAFile(path, status.st_mode); // a socket cannot be opened at all
        else
            refusal = CannotRead(path, error);
        return std::nullopt;
    }
    const Descriptor file(fd);
    struct stat status {};
    if (::fstat(file.Fd, &status) != 0) {
        refusal = CannotRead(path, errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        refusal = NotAFile(path, status.st_mode);
        return std::nullopt;
    }
    if (status.st_size > MaxPatternFileBytes) {
        refusal = TooLarge(path, status.st_size);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since it was measured.
    QByteArray bytes(MaxPatternFileBytes + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t read = ::read(file.Fd, bytes.data() + size, std::size_t(bytes.size() - size));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            refusal = CannotRead(path, errno);
            return std::nullopt;
        }
        if (read == 0)
            break;
        size += read;
    }
    bytes.truncate(size);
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

} // namespace

PatternDrops::PatternDrops(QWidget *area, PatternTransfer &transfer)
    : QObject(area)
    , Transfer(transfer)
{
    area->setAcceptDrops(true);
    area->installEventFilter(this);
}

bool PatternDrops::eventFilter(QObject *watched, QEvent *event)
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
        QTimer::singleShot(0, this, [this, dropped] { ReportExceptions([&] { Transfer.loadDropped(dropped); }); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

PatternTransfer::PatternTransfer(BoardHistory &history, QWidget *window)
    : QObject(window)
    , History(history)
    , Window(window)
{
}

void PatternTransfer::showRefusal(const QString &message)
{
    QMessageBox::warning(Window, QStringLiteral("Brevanor"), message);
}

bool PatternTransfer::loadOrRefuse(const QByteArray &text)
{
    // A load is a step of the history; a refusal changes nothing, so
    // leaves none.
    PatternReadResult result;
    History.RecordStep(QStringLiteral("Load Pattern"),
                       [&] { result = LoadPattern(std::string_view(text.constData(), std::size_t(text.size()))); });
    if (!result.Accepted)
        showRefusal(QString::fromStdString(result.Message));
    return result.Accepted;
}

void PatternTransfer::pastePattern()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        showRefusal(QStringLiteral("The clipboard holds no text to read as a pattern."));
        return;
    }
    loadOrRefuse(text.toUtf8());
}

void PatternTransfer::copyBoard()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(BoardAsRle()));
}

void PatternTransfer::loadDropped(const DroppedPattern &dropped)
{
    if (dropped.Urls.isEmpty()) {
        if (dropped.Text.isEmpty())
            showRefusal(QStringLiteral("The dropped text is empty."));
        else
            loadOrRefuse(dropped.Text.toUtf8());
        return;
    }
    if (dropped.Urls.size() > 1) {
        showRefusal(QStringLiteral("%1 files were dropped; drop one pattern file at a time.").arg(dropped.Urls.size()));
        return;
    }
    const QUrl &url = dropped.Urls.first();
    if (!IsLocalFile(url)) {
        showRefusal(QStringLiteral("\"%1\" is not a file on this computer; only local files can be dropped.")
                        .arg(url.toDisplayString()));
        return;
    }
    loadFile(url.toLocalFile());
}

std::optional<QByteArray> PatternTransfer::fileText(const QByteArray &name)
{
    QString refusal;
    std::optional<QByteArray> bytes = ReadPatternFile(name, refusal);
    if (!bytes)
        showRefusal(refusal);
    return bytes;
}

std::optional<QByteArray> PatternTransfer::fileText(const QString &path)
{
    return fileText(QFile::encodeName(path));
}

bool PatternTransfer::loadFile(const QByteArray &name)
{
    const std::optional<QByteArray> bytes = fileText(name);
    return bytes && loadOrRefuse(*bytes);
}

bool PatternTransfer::loadFile(const QString &path)
{
    return loadFile(QFile::encodeName(path));
}
