#include "geometry/CellLine.h"

#include <algorithm>

namespace {

// One axis of the line: where it starts, how far it goes and which way, and
// how many cells the grid has along it.
struct Axis
{
    std::int64_t start;
    std::uint64_t length;
    std::int64_t step;
    std::int64_t cells;
};

Axis AxisOf(std::int32_t from, std::int32_t to, std::int32_t cells)
{
    const std::int64_t delta = std::int64_t(to) - from;
    return {from, std::uint64_t(delta < 0 ? -delta : delta), delta < 0 ? -1 : 1, cells};
}

} // namespace

void VisitLineCells(CellPosition from, CellPosition to, std::int32_t width, std::int32_t height,
                    CellVisitor visit, void *context)
{
    if (width <= 0 || height <= 0)
        return;
    const Axis across = AxisOf(from.x, to.x, width);
    const Axis down = AxisOf(from.y, to.y, height);
    const bool alongX = across.length >= down.length;
    const Axis &major = alongX ? across : down;
    const Axis &minor = alongX ? down : across;

    // The steps whose major coordinate, start + step * i, lies on the grid:
    // at most one row or column of it, however far the ends lie.
    const std::int64_t length = std::int64_t(major.length);
    const std::int64_t first = major.step > 0 ? std::max<std::int64_t>(0, -major.start)
                                              : std::max<std::int64_t>(0, major.start - (major.cells - 1));
    const std::int64_t last = major.step > 0 ? std::min(length, major.cells - 1 - major.start)
                                             : std::min(length, major.start);
    for (std::int64_t i = first; i <= last; ++i) {
        // The minor offset is i * minor.length / major.length rounded to the
        // nearest, halves up. Both lengths are below 2^32 and i is at most the
        // major one, so the product fits 64 bits unsigned.
        std::uint64_t offset = 0;
        if (major.length != 0) {
            const std::uint64_t product = std::uint64_t(i) * minor.length;
            const std::uint64_t rest = product % major.length;
            offset = product / major.length + (2 * rest >= major.length ? 1 : 0);
        }
        const std::int64_t onMinor = minor.start + minor.step * std::int64_t(offset);
        if (onMinor < 0 || onMinor >= minor.cells)
            continue;
        const auto onMajor = std::int32_t(major.start + major.step * i);
        visit(alongX ? CellPosition{onMajor, std::int32_t(onMinor)} : CellPosition{std::int32_t(onMinor), onMajor},
              context);
    }
}
