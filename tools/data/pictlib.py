"""Small picture helpers for the data builders (standard library only).

Images are (width, height, pixels) with pixels a bytearray of RGB triples,
top row first. Decoders cover what the installed source pictures use: PNG
(8-bit grey, RGB, RGBA, non-interlaced) and baseline JPEG (Huffman, 8-bit,
any sampling factors, restart markers).
"""

import math
import struct
import zlib

from skylib import fail  # noqa: F401  (the builders' one way to stop)


# ---------------------------------------------------------------- PNG

def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path, keep_alpha=False):
    """Returns (w, h, data, channels): RGB, or RGBA when keep_alpha and the
    file has alpha."""
    try:
        raw = open(path, "rb").read()
    except OSError as e:
        fail(f"cannot read {path}: {e}")
    if raw[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG file")
    pos, idat, hdr = 8, [], None
    while pos < len(raw):
        length, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            hdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if hdr is None:
        fail(f"{path}: no PNG header")
    w, h, depth, ctype, _, _, interlace = hdr
    chans = {0: 1, 2: 3, 6: 4}.get(ctype)
    if depth != 8 or chans is None or interlace:
        fail(f"{path}: unsupported PNG form (depth {depth}, type {ctype}, interlace {interlace})")
    data = zlib.decompress(b"".join(idat))
    stride = w * chans
    out = bytearray(stride * h)
    prev = bytearray(stride)
    pos = 0
    for y in range(h):
        ftype = data[pos]
        line = bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if ftype == 1:
            for i in range(chans, stride):
                line[i] = (line[i] + line[i - chans]) & 255
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = line[i - chans] if i >= chans else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                if i >= chans:
                    line[i] = (line[i] + _paeth(line[i - chans], prev[i], prev[i - chans])) & 255
                else:
                    line[i] = (line[i] + prev[i]) & 255
        elif ftype != 0:
            fail(f"{path}: bad PNG filter {ftype}")
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if chans == 4 and keep_alpha:
        return w, h, out, 4
    if chans == 1:
        rgb = bytearray(w * h * 3)
        rgb[0::3] = out
        rgb[1::3] = out
        rgb[2::3] = out
        return w, h, rgb, 3
    if chans == 4:
        rgb = bytearray(w * h * 3)
        rgb[0::3] = out[0::4]
        rgb[1::3] = out[1::4]
        rgb[2::3] = out[2::4]
        return w, h, rgb, 3
    return w, h, out, 3


def write_png(path, w, h, rgb):
    """RGB PNG, used for previews and checks only."""
    rows = b"".join(b"\0" + bytes(rgb[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
        f.write(chunk(b"IEND", b""))


# ---------------------------------------------------------------- BMP

def bmp_bytes(w, h, rgb):
    """Uncompressed 24-bit BMP: 54-byte header, bottom row first, B G R."""
    stride = (w * 3 + 3) & ~3
    size = 54 + stride * h
    head = struct.pack("<2sIHHI", b"BM", size, 0, 0, 54)
    head += struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, stride * h, 2835, 2835, 0, 0)
    body = bytearray(stride * h)
    for y in range(h):
        src = (h - 1 - y) * w * 3
        row = bytearray(rgb[src:src + w * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        body[y * stride:y * stride + w * 3] = row
    return head + bytes(body)


def read_bmp(path):
    raw = open(path, "rb").read()
    w, h = struct.unpack("<ii", raw[18:26])
    stride = (w * 3 + 3) & ~3
    rgb = bytearray(w * h * 3)
    for y in range(h):
        src = 54 + (h - 1 - y) * stride
        row = bytearray(raw[src:src + w * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        rgb[y * w * 3:(y + 1) * w * 3] = row
    return w, h, rgb


def check_bmp_header(data, w, h, name):
    """Fails unless data is a 24-bit BMP of the given size with no gaps."""
    want = 54 + w * 3 * h
    if w * 3 % 4:
        fail(f"{name}: rows of {w} pixels would need padding")
    sig, size, _, _, off = struct.unpack("<2sIHHI", data[:14])
    hs, bw, bh, planes, bpp, comp = struct.unpack("<IiiHHI", data[14:34])
    if (sig, size, off, hs, bw, bh, planes, bpp, comp) != (b"BM", want, 54, 40, w, h, 1, 24, 0):
        fail(f"{name}: bad header {(sig, size, off, hs, bw, bh, planes, bpp, comp)}")
    if len(data) != want:
        fail(f"{name}: {len(data)} bytes, expected {want}")


# ---------------------------------------------------------------- JPEG

_ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]

# cos((2x + 1) u pi / 16) * C(u) / 2, rows x, columns u
_IDCT = [[(math.sqrt(0.5) if u == 0 else 1.0) * math.cos((2 * x + 1) * u * math.pi / 16) / 2
          for u in range(8)] for x in range(8)]


def _huff_table(counts, symbols):
    """Lookup on the next 16 bits: entry = (code length << 8) | symbol."""
    table = [0] * 65536
    code, k = 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            lo = code << (16 - length)
            hi = (code + 1) << (16 - length)
            entry = (length << 8) | symbols[k]
            for i in range(lo, hi):
                table[i] = entry
            k += 1
            code += 1
        code <<= 1
    return table


def _idct_block(coef, out, base, stride):
    """Separable float inverse DCT of one 8x8 block (natural order) into
    out, level-shifted and clamped."""
    tmp = [0.0] * 64
    cos = _IDCT
    for v in range(8):                       # columns: along rows of coef
        col = coef[v::8]
        nz = [(u, c) for u, c in enumerate(col) if c]
        if not nz:
            continue
        for y in range(8):
            cy = cos[y]
            tmp[y * 8 + v] = sum(c * cy[u] for u, c in nz)
    for y in range(8):
        row = tmp[y * 8:y * 8 + 8]
        nz = [(u, c) for u, c in enumerate(row) if c]
        o = base + y * stride
        for x in range(8):
            cx = cos[x]
            val = int(math.floor(sum(c * cx[u] for u, c in nz) + 128.5)) if nz else 128
            out[o + x] = 0 if val < 0 else (255 if val > 255 else val)


def read_jpeg(path):
    """Baseline JPEG to RGB (BT.601 full-range YCbCr, nearest chroma)."""
    try:
        d = open(path, "rb").read()
    except OSError as e:
        fail(f"cannot read {path}: {e}")
    if d[:2] != b"\xff\xd8":
        fail(f"{path} is not a JPEG file")
    qt, hts, comps, restart = {}, {}, [], 0
    pos = 2
    w = h = 0
    while True:
        while d[pos] != 0xFF:
            pos += 1
        marker = d[pos + 1]
        pos += 2
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            continue
        length = struct.unpack(">H", d[pos:pos + 2])[0]
        seg = d[pos + 2:pos + length]
        pos += length
        if marker == 0xDB:
            i = 0
            while i < len(seg):
                prec, tid = seg[i] >> 4, seg[i] & 15
                if prec:
                    fail(f"{path}: 16-bit quantisation tables unsupported")
                q = [0] * 64
                for k in range(64):
                    q[_ZIGZAG[k]] = seg[i + 1 + k]
                qt[tid] = q
                i += 65
        elif marker == 0xC4:
            i = 0
            while i < len(seg):
                cls, tid = seg[i] >> 4, seg[i] & 15
                counts = list(seg[i + 1:i + 17])
                n = sum(counts)
                hts[(cls, tid)] = _huff_table(counts, list(seg[i + 17:i + 17 + n]))
                i += 17 + n
        elif marker == 0xC0 or marker == 0xC1:
            h, w = struct.unpack(">HH", seg[1:5])
            for k in range(seg[5]):
                cid, samp, tq = seg[6 + 3 * k:9 + 3 * k]
                comps.append({"id": cid, "h": samp >> 4, "v": samp & 15, "tq": tq})
        elif marker in (0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF):
            fail(f"{path}: only baseline JPEG is supported")
        elif marker == 0xDD:
            restart = struct.unpack(">H", seg[:2])[0]
        elif marker == 0xDA:
            ns = seg[0]
            scan = []
            for k in range(ns):
                cid, tabs = seg[1 + 2 * k], seg[2 + 2 * k]
                c = next(c for c in comps if c["id"] == cid)
                c["dc"], c["ac"] = hts[(0, tabs >> 4)], hts[(1, tabs & 15)]
                scan.append(c)
            if ns != len(comps):
                fail(f"{path}: non-interleaved scans unsupported")
            break
        elif marker == 0xD9:
            fail(f"{path}: no image data")
    hmax = max(c["h"] for c in comps)
    vmax = max(c["v"] for c in comps)
    mcux, mcuy = (w + 8 * hmax - 1) // (8 * hmax), (h + 8 * vmax - 1) // (8 * vmax)
    for c in comps:
        c["bw"] = mcux * c["h"] * 8
        c["plane"] = bytearray(c["bw"] * mcuy * c["v"] * 8)
        c["pred"] = 0

    # Entropy-coded data with stuffing removed, restart markers kept apart.
    end = d.find(b"\xff\xd9", pos)
    ecs = d[pos:end if end >= 0 else len(d)]
    parts = []
    start = 0
    i = ecs.find(b"\xff")
    segs = []
    while i >= 0:
        nxt = ecs[i + 1] if i + 1 < len(ecs) else 0
        if 0xD0 <= nxt <= 0xD7:
            parts.append(ecs[start:i])
            segs.append(b"".join(parts).replace(b"\xff\x00", b"\xff"))
            parts = []
            start = i + 2
        i = ecs.find(b"\xff", i + 2)
    parts.append(ecs[start:])
    segs.append(b"".join(parts).replace(b"\xff\x00", b"\xff"))

    zz = _ZIGZAG
    mcus_per_seg = restart if restart else mcux * mcuy
    mcu = 0
    for seg in segs:
        seg = seg + b"\0\0\0\0"
        sp, acc, nacc = 0, 0, 0
        for c in comps:
            c["pred"] = 0
        for _ in range(mcus_per_seg):
            if mcu >= mcux * mcuy:
                break
            my, mx = divmod(mcu, mcux)
            for c in comps:
                q = qt[c["tq"]]
                dct, act = c["dc"], c["ac"]
                for by in range(c["v"]):
                    for bx in range(c["h"]):
                        coef = [0] * 64
                        # DC difference
                        while nacc < 32:
                            acc = (acc << 8) | seg[sp] if sp < len(seg) else acc << 8
                            sp += 1
                            nacc += 8
                        e = dct[(acc >> (nacc - 16)) & 0xFFFF]
                        if not e:
                            fail(f"{path}: bad Huffman code")
                        nacc -= e >> 8
                        t = e & 255
                        if t:
                            v = (acc >> (nacc - t)) & ((1 << t) - 1)
                            nacc -= t
                            if v < (1 << (t - 1)):
                                v -= (1 << t) - 1
                            c["pred"] += v
                        acc &= (1 << nacc) - 1
                        coef[0] = c["pred"] * q[0]
                        k = 1
                        while k < 64:
                            if nacc < 32:
                                while nacc < 32:
                                    acc = (acc << 8) | seg[sp] if sp < len(seg) else acc << 8
                                    sp += 1
                                    nacc += 8
                            e = act[(acc >> (nacc - 16)) & 0xFFFF]
                            if not e:
                                fail(f"{path}: bad Huffman code")
                            nacc -= e >> 8
                            rs = e & 255
                            r, s = rs >> 4, rs & 15
                            if s == 0:
                                acc &= (1 << nacc) - 1
                                if r != 15:
                                    break
                                k += 16
                                continue
                            k += r
                            v = (acc >> (nacc - s)) & ((1 << s) - 1)
                            nacc -= s
                            acc &= (1 << nacc) - 1
                            if v < (1 << (s - 1)):
                                v -= (1 << s) - 1
                            z = zz[k]
                            coef[z] = v * q[z]
                            k += 1
                        row = (my * c["v"] + by) * 8
                        col = (mx * c["h"] + bx) * 8
                        _idct_block(coef, c["plane"], row * c["bw"] + col, c["bw"])
            mcu += 1

    rgb = bytearray(w * h * 3)
    if len(comps) == 1:
        p, bw = comps[0]["plane"], comps[0]["bw"]
        for y in range(h):
            row = p[y * bw:y * bw + w]
            rgb[y * w * 3:(y + 1) * w * 3:3] = row
            rgb[y * w * 3 + 1:(y + 1) * w * 3:3] = row
            rgb[y * w * 3 + 2:(y + 1) * w * 3:3] = row
        return w, h, rgb
    cy, cb, cr = comps
    for y in range(h):
        ys = [y * cy["v"] // vmax * cy["bw"], y * cb["v"] // vmax * cb["bw"], y * cr["v"] // vmax * cr["bw"]]
        o = y * w * 3
        for x in range(w):
            Y = cy["plane"][ys[0] + x * cy["h"] // hmax]
            B = cb["plane"][ys[1] + x * cb["h"] // hmax] - 128
            R = cr["plane"][ys[2] + x * cr["h"] // hmax] - 128
            r = int(math.floor(Y + 1.402 * R + 0.5))
            g = int(math.floor(Y - 0.344136 * B - 0.714136 * R + 0.5))
            b = int(math.floor(Y + 1.772 * B + 0.5))
            rgb[o] = 0 if r < 0 else (255 if r > 255 else r)
            rgb[o + 1] = 0 if g < 0 else (255 if g > 255 else g)
            rgb[o + 2] = 0 if b < 0 else (255 if b > 255 else b)
            o += 3
    return w, h, rgb
