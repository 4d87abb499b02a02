#include "formats/GzipText.h"

#include <algorithm>
#include <new>
#include <utility>
#include <zlib.h>

bool IsGzip(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

namespace {

// zlib's stream, ended however the unpacking ends.
class Inflater
{
public:
    Inflater()
    {
        // 16 + the largest window: a gzip stream, its header and its check.
        if (inflateInit2(&Stream, 16 + MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&Stream); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    z_stream Stream{};
};

GunzipResult Failed(GunzipResult::Outcome outcome, std::string problem = {})
{
    GunzipResult result;
    result.Result = outcome;
    result.Problem = std::move(problem);
    return result;
}

} // namespace

GunzipResult Gunzip(std::string_view compressed, std::size_t limit)
{
    // One byte more than the limit tells a text that is too large.
    const std::size_t capacity = limit + 1;
    constexpr std::size_t Step = 64 * 1024;
    GunzipResult result;
    std::string &text = result.Text;
    std::size_t produced = 0;

    Inflater inflater;
    z_stream &stream = inflater.Stream;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    std::size_t unread = compressed.size();
    for (;;) {
        if (produced == text.size())
            text.resize(std::min(capacity, produced + Step));
        // zlib counts in 32 bits: hand it at most that much at a time.
        const uInt in = uInt(std::min<std::size_t>(unread, 1u << 30));
        const uInt out = uInt(std::min<std::size_t>(text.size() - produced, 1u << 30));
        stream.avail_in = in;
        stream.next_out = reinterpret_cast<Bytef *>(text.data() + produced);
        stream.avail_out = out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        unread -= in - stream.avail_in;
        produced += out - stream.avail_out;
        if (produced > limit)
            return Failed(GunzipResult::TooLarge);
        switch (status) {
        case Z_OK:
            continue;
        case Z_STREAM_END: {
            const std::string_view rest = compressed.substr(compressed.size() - unread);
            if (IsGzip(rest)) {
                // Another member follows.
                if (inflateReset(&stream) != Z_OK)
                    return Failed(GunzipResult::Corrupt, "the stream cannot be read on");
                continue;
            }
            if (rest.find_first_not_of('\0') != std::string_view::npos)
                return Failed(GunzipResult::Corrupt, "data follows the end of the compressed stream");
            text.resize(produced);
            result.Result = GunzipResult::Unpacked;
            return result;
        }
        case Z_BUF_ERROR:
            // No progress: either the output is full (grown above) or the
            // input ended before the stream did.
            if (stream.avail_out == 0)
                continue;
            return Failed(GunzipResult::CutShort);
        case Z_MEM_ERROR:
            throw std::bad_alloc();
        default:
            return Failed(GunzipResult::Corrupt, stream.msg ? stream.msg : "the stream is not valid");
        }
    }
}

namespace {

class Deflater
{
public:
    Deflater()
    {
        // 16 + the largest window: a gzip header and check around the data.
        if (deflateInit2(&Stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&Stream); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    z_stream Stream{};
};

} // namespace

std::string Gzip(std::string_view text)
{
    Deflater deflater;
    z_stream &stream = deflater.Stream;
    std::string packed;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    std::size_t unread = text.size();
    constexpr std::size_t Step = 64 * 1024;
    for (;;) {
        const std::size_t written = packed.size();
        packed.resize(written + Step);
        // zlib counts in 32 bits: hand it at most that much at a time.
        const uInt in = uInt(std::min<std::size_t>(unread, 1u << 30));
        stream.avail_in = in;
        stream.next_out = reinterpret_cast<Bytef *>(packed.data() + written);
        stream.avail_out = uInt(Step);
        const int status = deflate(&stream, in == unread ? Z_FINISH : Z_NO_FLUSH);
        unread -= in - stream.avail_in;
        packed.resize(written + Step - stream.avail_out);
        if (status == Z_STREAM_END)
            return packed;
        if (status != Z_OK && status != Z_BUF_ERROR)
            throw std::bad_alloc(); // only a failed allocation stops deflate on valid input
    }
}
