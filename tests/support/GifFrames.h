// Animated GIFs read back with giflib's own decoder, each frame drawn over
// the one before as a viewer shows them, with their delays and whether they
// loop, for the tests of the animations.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gif_lib.h>
#include <string>
#include <vector>

namespace GifFrames {

// A decoded animation: each frame drawn over the one before, as a viewer
// shows them, in palette colours 0xRRGGBB.
struct Decoded {
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<std::uint32_t>> Frames;
    std::vector<int> Delays;
    std::vector<int> Disposals;
    bool Loops = false;
    int LoopCount = -1;
    QString Error;
};

struct Reading {
    const std::string *Bytes;
    std::size_t At = 0;
};

inline int ReadFromMemory(GifFileType *gif, GifByteType *into, int count)
{
    auto *reading = static_cast<Reading *>(gif->UserData);
    const std::size_t n = std::min(std::size_t(count), reading->Bytes->size() - reading->At);
    std::memcpy(into, reading->Bytes->data() + reading->At, n);
    reading->At += n;
    return int(n);
}

inline Decoded Decode(const std::string &bytes)
{
    Decoded decoded;
    Reading reading{&bytes};
    int error = 0;
    GifFileType *gif = DGifOpen(&reading, ReadFromMemory, &error);
    if (!gif) {
        decoded.Error = QString::fromUtf8(GifErrorString(error));
        return decoded;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        decoded.Error = QString::fromUtf8(GifErrorString(gif->Error));
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.Width = gif->SWidth;
    decoded.Height = gif->SHeight;
    std::vector<std::uint32_t> canvas(std::size_t(gif->SWidth) * std::size_t(gif->SHeight), 0xdeadbe);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        const ColorMapObject *palette = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock &block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
                && std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
                const ExtensionBlock &data = image.ExtensionBlocks[e + 1];
                if (data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1) {
                    decoded.Loops = true;
                    decoded.LoopCount = data.Bytes[1] | data.Bytes[2] << 8;
                }
            }
        }
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            decoded.Delays.push_back(control.DelayTime);
            decoded.Disposals.push_back(control.DisposalMode);
        }
        const GifImageDesc &at = image.ImageDesc;
        for (int y = 0; y < at.Height; ++y)
            for (int x = 0; x < at.Width; ++x) {
                const GifColorType colour = palette->Colors[image.RasterBits[y * at.Width + x]];
                canvas[std::size_t(at.Top + y) * std::size_t(gif->SWidth) + std::size_t(at.Left + x)] =
                    std::uint32_t(colour.Red) << 16 | std::uint32_t(colour.Green) << 8 | colour.Blue;
            }
        decoded.Frames.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

} // namespace GifFrames
