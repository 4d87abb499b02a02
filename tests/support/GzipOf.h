// Texts compressed as the gzip tool does, with zlib's own writer, for the
// tests of compressed pattern files.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <zlib.h>

inline QByteArray GzipOf(const QByteArray &text)
{
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    QByteArray compressed(int(deflateBound(&stream, uLong(text.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    compressed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return compressed;
}
