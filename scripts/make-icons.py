#!/usr/bin/env python3
"""Draws Brevanor's icon: a glider on a board, in 16 colours.

Writes desktop/icons/16x16.png, 32x32.png, 48x48.png (palette PNGs) and
scalable.svg. All are drawn from one description, so they stay alike; each
bitmap is drawn for its own size, so every cell has the same whole number of
pixels. Uses only the
standard library; run it again after changing the design and commit the output.
"""
import pathlib
import struct
import zlib

# Palette index -> RGBA. Index 0 is transparent.
PALETTE = [
    (0, 0, 0, 0),          # 0 transparent
    (0, 0, 0, 255),        # 1 board (a dead cell)
    (40, 48, 56, 255),     # 2 frame shadow
    (96, 112, 128, 255),   # 3 frame
    (160, 176, 192, 255),  # 4 frame light
    (255, 255, 255, 255),  # 5 live cell
    (176, 176, 176, 255),  # 6 live cell shade
    (0, 255, 0, 255),      # 7 newborn cell (lime)
    (0, 150, 0, 255),      # 8 newborn cell shade
    (255, 0, 0, 255),      # 9 dying cell (red)
    (150, 0, 0, 255),      # 10 dying cell shade
    (24, 24, 24, 255),     # 11 grid
]
assert len(PALETTE) <= 16

# The glider on a 5 x 5 board as it moves down and to the right: the white
# cells live on, the lime one is being born and the red one dies.
BOARD = [
    ".....",
    "..O..",
    "R..O.",
    ".OON.",
    ".....",
]
CELL_COLOURS = {"O": (5, 6), "N": (7, 8), "R": (9, 10)}

# Per size: frame width, cell pitch, where a live square starts and ends
# inside its pitch (the pitch's first pixel is the grid line), and the blank
# column and row of board before the first cell (none at 16, where the frame
# stands in the first cell's grid line and each cell is 2 x 2 pixels).
SIZES = {16: (1, 3, 3, 1, 0), 32: (1, 6, 6, 1, 1), 48: (4, 8, 7, 1, 1)}


def draw(size):
    frame, pitch, square, inset, lead = SIZES[size]
    assert 2 * frame + lead + 5 * pitch - 1 == size
    origin = frame + lead - 1  # where the first cell's pitch starts
    pixels = [[0] * size for _ in range(size)]

    def rect(x, y, w, h, colour):
        for row in range(y, y + h):
            for column in range(x, x + w):
                pixels[row][column] = colour

    rect(0, 0, size, size, 3)
    if frame > 1:
        rect(0, 0, size, 1, 4)
        rect(0, 0, 1, size, 4)
        rect(0, size - 1, size, 1, 2)
        rect(size - 1, 0, 1, size, 2)
    else:
        rect(0, size - 1, size, 1, 2)
        rect(size - 1, 0, 1, size, 2)
    board = size - 2 * frame
    rect(frame, frame, board, board, 1)
    # Grid lines between the cells, one pixel wide, left and top of each cell.
    for i in range(1, 5):
        rect(origin + i * pitch, frame, 1, board, 11)
        rect(frame, origin + i * pitch, board, 1, 11)
    for y, line in enumerate(BOARD):
        for x, mark in enumerate(line):
            if mark not in CELL_COLOURS:
                continue
            face, shade = CELL_COLOURS[mark]
            left = origin + x * pitch + inset
            top = origin + y * pitch + inset
            side = square - inset
            rect(left, top, side, side, face)
            if side > 2:  # a 2 x 2 cell shaded would read as a checker
                rect(left + 1, top + side - 1, side - 1, 1, shade)
                rect(left + side - 1, top + 1, 1, side - 1, shade)
    # Round the outer corners.
    for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        pixels[y][x] = 0
    return pixels


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(pixels):
    size = len(pixels)
    raw = b""
    for row in pixels:
        raw += b"\0" + bytes((row[i] << 4) | row[i + 1] for i in range(0, size, 2))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c[:3]) for c in PALETTE))
            + chunk(b"tRNS", bytes(c[3] for c in PALETTE))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def svg(pixels):
    """The 48-pixel design as crisp rectangles, each as large as its colour allows."""
    size = len(pixels)
    covered = [[False] * size for _ in range(size)]
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
             f'viewBox="0 0 {size} {size}" shape-rendering="crispEdges">']
    for y in range(size):
        for x in range(size):
            colour = pixels[y][x]
            if colour == 0 or covered[y][x]:
                continue
            right = x
            while right < size and pixels[y][right] == colour and not covered[y][right]:
                right += 1
            bottom = y + 1
            while bottom < size and all(pixels[bottom][c] == colour for c in range(x, right)):
                bottom += 1
            for row in range(y, bottom):
                for column in range(x, right):
                    covered[row][column] = True
            r, g, b, _ = PALETTE[colour]
            parts.append(f'<rect x="{x}" y="{y}" width="{right - x}" height="{bottom - y}" '
                         f'fill="#{r:02x}{g:02x}{b:02x}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "desktop" / "icons"
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (out / f"{size}x{size}.png").write_bytes(png(draw(size)))
    (out / "scalable.svg").write_text(svg(draw(48)))


if __name__ == "__main__":
    main()
