#!/usr/bin/env python3
"""Makes the desktop icons from a picture drawn by Vizura itself.

    python3 packaging/make_icon.py BATCH [OUT_DIR]

BATCH is a vizura-batch program; it is run from the project folder on the
whole-sky disc (Bratislava, Christmas Eve 2026 at 20:00). The disc is cut
out of the picture, everything outside its circle made transparent, and it
is scaled by area averaging to 48, 64, 128, 256 and 512 pixels square, written as
OUT_DIR/vizura-SIZE.png (default packaging/icons). Only the standard library
is used: the PNG reading covers what vizura-batch writes (8-bit RGB).
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIZES = (48, 64, 128, 256, 512)
WIDTH, HEIGHT = 1280, 1024

SCRIPT = f"""size {WIDTH} {HEIGHT}
today 2026-12-24
pass
mouse 572 20 1
pass
mouse 572 20
pass
mouse 0 {HEIGHT - 1}
pass
print viewKind
"""


def read_png_rgb(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 2 and interlace == 0, "only 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 3 * width
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png_rgba(path, size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def disc_bounds(width, height, rows):
    """The smallest square holding every lit pixel of the middle band: the
    whole-sky disc is the drawing's only large object there."""
    top, bottom, left, right = height, -1, width, -1
    for y in range(height // 8, height - height // 8):
        line = rows[y]
        for x in range(width // 8, width - width // 8):
            if line[3 * x] or line[3 * x + 1] or line[3 * x + 2]:
                top, bottom = min(top, y), max(bottom, y)
                left, right = min(left, x), max(right, x)
    side = max(bottom - top, right - left) + 1
    return (left + right) / 2.0, (top + bottom) / 2.0, side


def icon(rows, cx, cy, side, size):
    """Area average of the disc into size x size; outside the circle is clear."""
    out = bytearray(size * size * 4)
    scale = side / size
    for j in range(size):
        for i in range(size):
            x0 = int(cx - side / 2 + i * scale)
            y0 = int(cy - side / 2 + j * scale)
            n = max(1, int(scale))
            r = g = b = inside = 0
            for y in range(y0, y0 + n):
                for x in range(x0, x0 + n):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= (side / 2) ** 2:
                        line = rows[y]
                        r += line[3 * x]
                        g += line[3 * x + 1]
                        b += line[3 * x + 2]
                        inside += 1
            k = 4 * (j * size + i)
            if inside:
                # Stars are single pixels: brighten the average so that they
                # survive the reduction.
                gain = min(3.0, max(1.0, scale / 2))
                out[k:k + 4] = bytes((min(255, int(r / inside * gain)), min(255, int(g / inside * gain)),
                                      min(255, int(b / inside * gain)), 255 * inside // (n * n)))
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    batch, out_dir = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "packaging/icons"
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "disc.png")
        result = subprocess.run([batch, "-"], input=SCRIPT + f"shot {shot}\n", text=True,
                                capture_output=True, check=True)
        if "viewKind=5" not in result.stdout:
            sys.exit("the whole-sky disc was not reached: " + result.stdout)
        width, height, rows = read_png_rgb(shot)
    cx, cy, side = disc_bounds(width, height, rows)
    for size in SIZES:
        write_png_rgba(os.path.join(out_dir, f"vizura-{size}.png"), size, icon(rows, cx, cy, side, size))


if __name__ == "__main__":
    main()
