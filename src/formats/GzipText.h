// Pattern files compressed with gzip, unpacked and packed in memory.
//
// Plain C++ over zlib, with no Qt. A file is told to be compressed by its
// first two bytes, gzip's magic 1F 8B, whatever it is called. Unpacking stops
// as soon as the text would exceed the limit it is given, so that a small
// file that would unpack to gigabytes (a "gzip bomb") costs no more than
// limit + 1 bytes. Files of several gzip members, as concatenating .gz
// files gives, unpack to the members' texts one after the other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether bytes start with gzip's magic.
bool IsGzip(std::string_view bytes);

struct GunzipResult {
    enum Outcome {
        Unpacked, // Text holds the whole text
        TooLarge, // the text holds more than the limit
        Corrupt,  // not a valid gzip stream; Problem says what zlib found
        CutShort, // the stream ends before its end
    };
    Outcome Result = Corrupt;
    std::string Text;
    std::string Problem;
};

// Unpacks compressed, which starts with gzip's magic, into at most limit
// bytes of text. Zero bytes after the last member are ignored, as gzip
// ignores them; anything else after it makes the file Corrupt.
GunzipResult Gunzip(std::string_view compressed, std::size_t limit);

// text packed as one gzip member, as the gzip tool writes it (best
// compression: a whole board is a few kilobytes at most).
std::string Gzip(std::string_view text);
