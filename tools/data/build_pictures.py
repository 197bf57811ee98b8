#!/usr/bin/env python3
"""Builds the pictures of dataSk/ and the note on replacing the panorama.

  grabc.bmp    200 x 12, 25 glyphs of 8 x 12 (Greek lower-case letters
               alpha..omega as glyphs 1..24, a distance mark as glyph 25)
  obzor.bmp    4000 x 620 horizon panorama, sky FF00FF, from the Guereins
               landscape of stellarium-data
  mesiac1.bmp  2500 x 1250 photograph of the lunar globe, from the Moon
               texture of stellarium-data
  mesiac2.bmp  2500 x 1250 map of the lunar globe with names
  Citaj_ma.txt note for users on replacing the panorama

Usage: build_pictures.py [glyphs] [panorama] [moon] [map] [note]
(no argument: all of them). Standard library only; the output depends on
nothing but the installed source files, so a rebuild gives the same bytes.
"""

import gzip
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictlib  # noqa: E402
from skylib import OUT_DIR as OUT, ROOT, fail  # noqa: E402

STELLARIUM = "/usr/share/stellarium"
PANORAMA_NAME = "obzor"


def need(path):
    if not os.path.exists(path):
        fail(f"source {path} is missing (install the Debian package stellarium-data)")
    return path


def save_bmp(name, w, h, rgb):
    data = pictlib.bmp_bytes(w, h, rgb)
    pictlib.check_bmp_header(data, w, h, name)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
    return data


# ====================================================================== glyphs

# Drawn on an 8 x 12 grid: x-height rows 3..8, ascenders from row 0,
# descenders down to row 11. Glyph g is the g-th letter of the Greek
# alphabet, so a two-digit glyph number in the meteor shower table reads as
# the Greek letter of the shower's name.
GLYPHS = [
    ("alpha", {3: ".###..#.", 4: "#...#.#.", 5: "#....#..", 6: "#....#..",
               7: "#...#.#.", 8: ".###...#"}),
    ("beta", {0: ".###....", 1: "#...#...", 2: "#...#...", 3: "#.##....",
              4: "#...#...", 5: "#....#..", 6: "#....#..", 7: "##..#...",
              8: "#.##....", 9: "#.......", 10: "#.......", 11: "#......."}),
    ("gamma", {3: "##....#.", 4: "..#..#..", 5: "..#.#...", 6: "...#....",
               7: "...#....", 8: "..#.#...", 9: "..#.#...", 10: "...#...."}),
    ("delta", {0: "..####..", 1: ".#......", 2: "..#.....", 3: "...##...",
               4: "..#..#..", 5: ".#....#.", 6: ".#....#.", 7: ".#....#.",
               8: "..####.."}),
    ("epsilon", {3: "..####..", 4: ".#......", 5: "..###...", 6: ".#......",
                 7: ".#......", 8: "..####.."}),
    ("zeta", {0: "..####..", 1: "....#...", 2: "...#....", 3: "..#.....",
              4: ".#......", 5: ".#......", 6: ".#......", 7: ".#......",
              8: "..###...", 9: ".....#..", 10: "....#..."}),
    ("eta", {3: "#.###...", 4: "##...#..", 5: "#....#..", 6: "#....#..",
             7: "#....#..", 8: "#....#..", 9: ".....#..", 10: ".....#..",
             11: ".....#.."}),
    ("theta", {0: "..###...", 1: ".#...#..", 2: "#.....#.", 3: "#.....#.",
               4: "#######.", 5: "#.....#.", 6: "#.....#.", 7: ".#...#..",
               8: "..###..."}),
    ("iota", {3: "..#.....", 4: "..#.....", 5: "..#.....", 6: "..#.....",
              7: "..#..#..", 8: "...##..."}),
    ("kappa", {3: ".#...##.", 4: ".#..#...", 5: ".#.#....", 6: ".##.....",
               7: ".#.#....", 8: ".#..##.."}),
    ("lambda", {0: "#.......", 1: ".#......", 2: ".#......", 3: "..#.....",
                4: "..#.....", 5: ".#.#....", 6: ".#.#....", 7: "#...#...",
                8: "#....##."}),
    ("mu", {3: "#....#..", 4: "#....#..", 5: "#....#..", 6: "#....#..",
            7: "##..##..", 8: "#.##..#.", 9: "#.......", 10: "#.......",
            11: "#......."}),
    ("nu", {3: "#.....#.", 4: "#.....#.", 5: ".#...#..", 6: ".#...#..",
            7: "..#.#...", 8: "...#...."}),
    ("xi", {0: ".#####..", 1: "#.......", 2: ".####...", 3: "#.......",
            4: "#.......", 5: ".####...", 6: "#.......", 7: "#.......",
            8: ".####...", 9: ".....#..", 10: "....#..."}),
    ("omicron", {3: "..###...", 4: ".#...#..", 5: "#.....#.", 6: "#.....#.",
                 7: ".#...#..", 8: "..###..."}),
    ("pi", {3: "#######.", 4: ".#...#..", 5: ".#...#..", 6: ".#...#..",
            7: ".#...#..", 8: ".#...##."}),
    ("rho", {3: "..###...", 4: ".#...#..", 5: ".#...#..", 6: ".#...#..",
             7: ".##.#...", 8: ".#.#....", 9: ".#......", 10: ".#......",
             11: ".#......"}),
    ("sigma", {3: "..#####.", 4: ".#..#...", 5: "#....#..", 6: "#....#..",
               7: "#....#..", 8: ".####..."}),
    ("tau", {3: "#######.", 4: "...#....", 5: "...#....", 6: "...#....",
             7: "...#..#.", 8: "....##.."}),
    ("upsilon", {3: "##....#.", 4: ".#....#.", 5: ".#....#.", 6: ".#....#.",
                 7: ".#...#..", 8: "..###..."}),
    ("phi", {1: "...#....", 2: "...#....", 3: ".#####..", 4: "#..#..#.",
             5: "#..#..#.", 6: "#..#..#.", 7: "#..#..#.", 8: ".#####..",
             9: "...#....", 10: "...#....", 11: "...#...."}),
    ("chi", {3: "#.....#.", 4: ".#...#..", 5: "..#.#...", 6: "...#....",
             7: "..#.#...", 8: ".#...#..", 9: "#.....#."}),
    ("psi", {1: "...#....", 2: "...#....", 3: "#..#..#.", 4: "#..#..#.",
             5: "#..#..#.", 6: "#..#..#.", 7: ".#.#.#..", 8: "..###...",
             9: "...#....", 10: "...#....", 11: "...#...."}),
    ("omega", {3: ".#...#..", 4: "#.....#.", 5: "#..#..#.", 6: "#..#..#.",
               7: "#..#..#.", 8: ".##.##.."}),
    ("distance", {4: "#......#", 5: "#.#..#.#", 6: "########", 7: "#.#..#.#",
                  8: "#......#"}),
]

GLYPH_INK = (101, 101, 101)     # red + green + blue = 303 marks ink
GLYPH_PAPER = (0, 0, 0)


def build_glyphs():
    if len(GLYPHS) != 25:
        fail("the glyph strip needs 25 glyphs")
    w, h = 200, 12
    rgb = bytearray(bytes(GLYPH_PAPER) * (w * h))
    for g, (name, rows) in enumerate(GLYPHS):
        if not rows:
            fail(f"glyph {name} is empty")
        for y, line in rows.items():
            if len(line) != 8 or not 0 <= y < 12 or set(line) - set(".#"):
                fail(f"glyph {name}: bad row {y}")
            for x, ch in enumerate(line):
                if ch == "#":
                    o = (y * w + 8 * g + x) * 3
                    rgb[o:o + 3] = bytes(GLYPH_INK)
    data = save_bmp("grabc.bmp", w, h, rgb)
    # Check: every glyph has ink, and only ink pixels sum to 303.
    _, _, back = pictlib.read_bmp(os.path.join(OUT, "grabc.bmp"))
    for g in range(25):
        ink = sum(1 for y in range(12) for x in range(8)
                  if sum(back[(y * w + 8 * g + x) * 3:(y * w + 8 * g + x) * 3 + 3]) == 303)
        want = sum(line.count("#") for line in GLYPHS[g][1].values())
        if ink != want or ink == 0:
            fail(f"grabc.bmp: glyph {g + 1} has {ink} ink pixels, expected {want}")
    print(f"grabc.bmp: {len(data)} bytes, 25 glyphs")


# ==================================================================== panorama

# Column c of the panorama (0-based) looks toward azimuth 5 + 0.09 c degrees,
# counted from south toward west; row r (0-based from the top) toward
# altitude (330 - r) * 0.09 degrees. This is how the horizon strip pastes
# the picture (636.6 pixels per radian, horizon at y = -330) and how the
# skyline traced from it is put on the sky.
PANO_W, PANO_H, PANO_HORIZON = 4000, 620, 330
PANO_AZ0 = 5.0
PANO_STEP = 360.0 / 4000
SKY = (255, 0, 255)


def parse_ini(path):
    values, section = {}, ""
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line[0] in ";#":
            continue
        if line.startswith("["):
            section = line.strip("[]")
            continue
        if "=" in line:
            k, v = line.split("=", 1)
            values[section + "/" + k.strip()] = v.strip()
    return values


class Texture:
    """RGBA picture with bilinear lookup in texture coordinates (u to the
    right, v upward from the bottom edge, both 0..1)."""

    def __init__(self, path):
        self.w, self.h, self.data, self.ch = pictlib.read_png(need(path), keep_alpha=True)

    def sample(self, u, v, wrap=False):
        """Alpha-weighted bilinear sample: (r, g, b, alpha 0..1)."""
        fx = u * self.w - 0.5
        fy = (1.0 - v) * self.h - 0.5
        x0, y0 = math.floor(fx), math.floor(fy)
        ax, ay = fx - x0, fy - y0
        acc = [0.0, 0.0, 0.0]
        wa = 0.0
        for dy, wy in ((0, 1 - ay), (1, ay)):
            y = min(max(y0 + dy, 0), self.h - 1)
            for dx, wx in ((0, 1 - ax), (1, ax)):
                x = x0 + dx
                x = x % self.w if wrap else min(max(x, 0), self.w - 1)
                o = (y * self.w + x) * self.ch
                a = self.data[o + 3] / 255.0 if self.ch == 4 else 1.0
                k = wx * wy * a
                acc[0] += k * self.data[o]
                acc[1] += k * self.data[o + 1]
                acc[2] += k * self.data[o + 2]
                wa += k
        if wa <= 0.0:
            return 0, 0, 0, 0.0
        return acc[0] / wa, acc[1] / wa, acc[2] / wa, wa


def build_panorama():
    """Resamples the Guereins landscape (old-style: equal side panels from
    the east point clockwise, a ground disc below them) onto the panorama
    grid."""
    base = os.path.join(STELLARIUM, "landscapes", "guereins")
    ini = parse_ini(need(os.path.join(base, "landscape.ini")))
    if ini.get("landscape/type") != "old_style":
        fail("guereins: expected an old-style landscape")
    if ini.get("landscape/calibrated", "false") == "true" or \
            ini.get("landscape/tan_mode", "false") == "true":
        fail("guereins: expected the plain (uncalibrated, sine) panel geometry")
    nside = int(ini["landscape/nbside"])
    repeat = int(ini.get("landscape/nb_decor_repeat", "1"))
    rot_z = float(ini.get("landscape/decor_angle_rotatez", "0"))
    alt_angle = math.radians(float(ini["landscape/decor_alt_angle"]))
    alt_shift = math.radians(float(ini["landscape/decor_angle_shift"]))
    g_shift = math.radians(float(ini["landscape/ground_angle_shift"]))
    g_rot = math.radians(float(ini.get("landscape/ground_angle_rotatez", "0")))
    textures = {}
    sides = []
    for i in range(nside):
        tex, x0, y0, x1, y1 = ini[f"landscape/side{i}"].split(":")
        name = ini[f"landscape/{tex}"]
        if name not in textures:
            textures[name] = Texture(os.path.join(base, name))
        sides.append((textures[name], float(x0), float(y0), float(x1), float(y1)))
    ground = Texture(os.path.join(base, ini["landscape/groundtex"]))

    # The panels stand on a cylinder of radius 1: height z runs linearly
    # over the texture from sin(shift) to sin(shift) + sin(alt_angle), so a
    # direction of altitude h meets the panel at z = tan h.
    z_bottom = math.sin(alt_shift)
    z_span = math.sin(alt_angle)
    # The ground is a disc of radius 1 at height R sin(ground shift),
    # textured over its bounding square, turned by the ground rotation.
    z_ground = math.sin(g_shift)
    cos_g, sin_g = math.cos(-g_rot), math.sin(-g_rot)

    rgb = bytearray(bytes(SKY) * (PANO_W * PANO_H))
    for r in range(PANO_H):
        alt = math.radians((PANO_HORIZON - r) * PANO_STEP)
        z = math.tan(alt)
        t = (z - z_bottom) / z_span
        for c in range(PANO_W):
            az_south = PANO_AZ0 + PANO_STEP * c
            az_north = (az_south + 180.0) % 360.0
            if t >= 0.0:
                if t > 1.0:
                    continue
                # Panels start at the east point and run clockwise.
                f = ((az_north - 90.0 - rot_z) / 360.0) % 1.0 * nside * repeat
                k = int(f) % nside
                tex, x0, y0, x1, y1 = sides[k]
                u = x0 + (f - int(f)) * (x1 - x0)
                v = y0 + t * (y1 - y0)
                red, green, blue, a = tex.sample(u, v)
                if a < 0.5:
                    continue
            else:
                # Stellarium's frame: x south, y east, z up.
                d = z_ground / z            # horizontal distance, radius 1
                phi = math.radians(180.0 - az_north)
                xs, ye = d * math.cos(phi), d * math.sin(phi)
                xl = xs * cos_g - ye * sin_g
                yl = xs * sin_g + ye * cos_g
                red, green, blue, _ = ground.sample(0.5 + xl / 2, 0.5 + yl / 2)
            px = (min(255, int(red + 0.5)), min(255, int(green + 0.5)), min(255, int(blue + 0.5)))
            if px == SKY:
                px = (254, 0, 255)
            o = (r * PANO_W + c) * 3
            rgb[o:o + 3] = bytes(px)
    name = PANORAMA_NAME + ".bmp"
    data = save_bmp(name, PANO_W, PANO_H, rgb)
    # Checks: every column has ground at the bottom edge, and its highest
    # ground pixel lies at or above the horizon row but well below the top.
    w, h, back = pictlib.read_bmp(os.path.join(OUT, name))
    top = []
    for c in range(w):
        rows = [r for r in range(h) if tuple(back[(r * w + c) * 3:(r * w + c) * 3 + 3]) != SKY]
        if not rows:
            fail(f"{name}: column {c} has no ground")
        if rows[-1] != h - 1 or rows[0] < 60 or rows[0] > PANO_HORIZON:
            fail(f"{name}: column {c} has ground from row {rows[0]} to {rows[-1]}")
        top.append(rows[0])
    print(f"{name}: {len(data)} bytes, skyline rows {min(top)}..{max(top)}")


# ======================================================================= Moon

# Column X of a Moon picture is selenographic longitude (X - 1250) * 0.144
# degrees (east positive), row Y from the top latitude (625 - Y) * 0.144
# degrees: the Moon disc puts longitude l, latitude b (the librations) at
# the centre of the disc with north up and the east limb on the right.
MOON_W, MOON_H = 2500, 1250
MOON_STEP = 360.0 / MOON_W


def moon_source():
    """The Moon texture as (w, h, rgb): equirectangular, longitude -180 at
    the left edge, north up."""
    return pictlib.read_jpeg(need(os.path.join(STELLARIUM, "textures", "moon_4k.jpg")))


def area_taps(n_out, n_src, src_of, wrap):
    """Box-filter taps: output cell k covers source coordinates
    src_of(k - 0.5) .. src_of(k + 0.5); each source pixel counts with its
    overlap. Returns per output three (index, weight) pairs."""
    taps = []
    for k in range(n_out):
        lo, hi = src_of(k - 0.5), src_of(k + 0.5)
        pairs = []
        i = math.floor(lo)
        while i < hi:
            w = min(hi, i + 1) - max(lo, i)
            if w > 1e-12:
                j = i % n_src if wrap else min(max(i, 0), n_src - 1)
                pairs.append((j, w))
            i += 1
        total = sum(w for _, w in pairs)
        pairs = [(j, w / total) for j, w in pairs]
        if len(pairs) > 3:
            fail("resampling: too many taps")
        while len(pairs) < 3:
            pairs.append((pairs[0][0], 0.0))
        taps.append((pairs[0][0], pairs[1][0], pairs[2][0], pairs[0][1], pairs[1][1], pairs[2][1]))
    return taps


def resample_moon(src):
    """Area-weighted resampling of the texture onto the Moon picture grid
    (a reduction from 4096 x 2048, so every output pixel averages the
    source pixels it covers)."""
    sw, sh, srgb = src
    # Output column X is centred on longitude (X - 1250) * step, row Y on
    # latitude (625 - Y) * step; source pixel i spans longitudes
    # -180 + i * 360 / sw .. -180 + (i + 1) * 360 / sw.
    xt = area_taps(MOON_W, sw, lambda k: ((k - 1250) * MOON_STEP + 180.0) / 360.0 * sw, True)
    yt = area_taps(MOON_H, sh, lambda k: (90.0 - (625 - k) * MOON_STEP) / 180.0 * sh, False)
    rows = {}

    def hrow(j):
        if j not in rows:
            line = srgb[j * sw * 3:(j + 1) * sw * 3]
            rows[j] = [[c[a] * wa + c[b] * wb + c[d] * wd for a, b, d, wa, wb, wd in xt]
                       for c in (line[0::3], line[1::3], line[2::3])]
        return rows[j]

    out = bytearray(MOON_W * MOON_H * 3)
    for y, (a, b, d, wa, wb, wd) in enumerate(yt):
        ra, rb, rd = hrow(a), hrow(b), hrow(d)
        for ch in range(3):
            pa, pb, pd = ra[ch], rb[ch], rd[ch]
            out[y * MOON_W * 3 + ch:(y + 1) * MOON_W * 3:3] = bytes(
                min(255, int(pa[x] * wa + pb[x] * wb + pd[x] * wd + 0.5)) for x in range(MOON_W))
        for j in [j for j in rows if j < a]:
            del rows[j]
    return out


def moon_pixel_at(rgb, lon, lat):
    x = round(lon / MOON_STEP + 1250) % MOON_W
    y = round(625 - lat / MOON_STEP)
    o = (y * MOON_W + x) * 3
    return rgb[o:o + 3]


def mean_brightness(rgb, lon, lat, radius=3.0):
    total, n = 0, 0
    steps = int(radius / MOON_STEP)
    for dy in range(-steps, steps + 1, 2):
        for dx in range(-steps, steps + 1, 2):
            total += sum(moon_pixel_at(rgb, lon + dx * MOON_STEP, lat + dy * MOON_STEP))
            n += 3
    return total / n


def check_moon_orientation(rgb, name):
    """Mare Crisium (59E, 16N) is a dark oval ringed by highlands on the
    east side of the near side. A map mirrored east-west would put the
    middle of Oceanus Procellarum there, dark all round; one shifted in
    longitude would not have it dark at all."""
    centre = mean_brightness(rgb, 59.1, 16.2, 2.0)
    ring = [mean_brightness(rgb, 59.1 + dx, 16.2 + dy, 2.0)
            for dx, dy in ((-13, 0), (13, 0), (0, 11), (0, -11))]
    if not all(centre < 0.8 * v for v in ring):
        fail(f"{name}: Mare Crisium is not a dark oval at 59E 16N "
             f"({centre:.0f} against {', '.join(f'{v:.0f}' for v in ring)})")


def build_moon(src):
    rgb = resample_moon(src)
    check_moon_orientation(rgb, "mesiac1.bmp")
    data = save_bmp("mesiac1.bmp", MOON_W, MOON_H, rgb)
    print(f"mesiac1.bmp: {len(data)} bytes")
    return rgb


# ========================================================================= map

# Maria and craters named on the map: IAU name (looked up in the IAU
# nomenclature list of stellarium-data for its position), the label as
# marked text ("," before a letter: acute accent, "." before a letter:
# caron; "|" breaks the line), and a shift of the label in map pixels.
# Maria carry their Slovak names; craters keep their IAU names, as Slovak
# lunar maps do.
MAP_MARIA = [
    ("Oceanus Procellarum", "Oce,an|b,urok", (-40, 40)),
    ("Mare Imbrium", "More|da.z.dov", (0, 0)),
    ("Mare Serenitatis", "More|jasu", (-20, 0)),
    ("Mare Tranquillitatis", "More|pokoja", (0, 10)),
    ("Mare Crisium", "More nebez-|pe.censtva", (0, 0)),
    ("Mare Fecunditatis", "More|hojnosti", (-30, -20)),
    ("Mare Nectaris", "More|nekt,aru", (20, 10)),
    ("Mare Nubium", "More|oblakov", (0, 12)),
    ("Mare Humorum", "More|vlhkosti", (0, 0)),
    ("Mare Frigoris", "More chladu", (0, 0)),
    ("Mare Vaporum", "More|p,ar", (0, 0)),
    ("Mare Cognitum", "Zn,ame|more", (0, 0)),
    ("Mare Insularum", "More|ostrovov", (-30, 70)),
    ("Mare Orientale", "V,ychodn,e|more", (0, 0)),
    ("Mare Australe", "Ju.zn,e|more", (0, 0)),
    ("Mare Marginis", "Okrajov,e|more", (0, 0)),
    ("Mare Smythii", "Smythovo|more", (0, 0)),
    ("Mare Humboldtianum", "Humboldtovo|more", (0, 0)),
    ("Mare Moscoviense", "Moskovsk,e|more", (0, 0)),
    ("Mare Undarum", "More|v,ln", (0, 25)),
    ("Sinus Iridum", "Z,aliv|d,uhy", (0, 0)),
    ("Sinus Medii", "Z,aliv|stredu", (0, 0)),
    ("Lacus Somniorum", "Jazero|snov", (60, -30)),
]
# Crater labels stand below, above, left or right of the crater's ring.
MAP_CRATERS = [
    ("Copernicus", "below"),
    ("Kepler", "above"),
    ("Aristarchus", "below"),
    ("Tycho", "below"),
    ("Plato", "below"),
    ("Clavius", "below"),
    ("Grimaldi", "below"),
    ("Ptolemaeus", "below"),
    ("Archimedes", "below"),
    ("Theophilus", "above"),
    ("Langrenus", "below"),
    ("Petavius", "below"),
    ("Posidonius", "right"),
    ("Schickard", "below"),
]

MAP_HIGHLAND = (226, 214, 180)
MAP_MARE = (78, 88, 118)
MAP_GRID = (150, 110, 80)
MAP_MARE_TEXT = (255, 255, 255)
MAP_CRATER_TEXT = (255, 225, 70)
MAP_CRATER_RING = (200, 60, 30)
MAP_OUTLINE = (20, 20, 30)
MAP_SCALE = 2            # font pixels are drawn as 2 x 2 map pixels
MARE_THRESHOLD = 108     # mean of red, green, blue in the smoothed photograph


def load_font():
    sys.path.insert(0, os.path.join(ROOT, "tools", "font"))
    try:
        import make_font
    except ImportError:
        fail("tools/font/make_font.py is missing")
    return make_font.load_glyphs()


def iau_positions():
    """{name: (latitude, east longitude in -180..180, diameter km)} of the
    Moon's named features."""
    path = need(os.path.join(STELLARIUM, "data", "nomenclature.dat"))
    pos = {}
    for line in gzip.open(path, "rt", encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if len(f) < 7 or f[0] != "Moon":
            continue
        name = f[2].split('"')[1] if f[2].startswith('_("') else f[2]
        lon = float(f[5])
        pos[name] = (float(f[4]), lon - 360.0 if lon > 180.0 else lon, float(f[6]))
    return pos


def box_blur(values, w, h, r):
    """Separable box blur of a w x h float grid, radius r, wrapping in x."""
    out = [0.0] * (w * h)
    n = 2 * r + 1
    for y in range(h):
        row = values[y * w:(y + 1) * w]
        acc = sum(row[x % w] for x in range(-r, r + 1))
        for x in range(w):
            out[y * w + x] = acc / n
            acc += row[(x + r + 1) % w] - row[(x - r) % w]
    res = [0.0] * (w * h)
    for x in range(w):
        col = out[x::w]
        acc = sum(col[min(max(y, 0), h - 1)] for y in range(-r, r + 1))
        for y in range(h):
            res[y * w + x] = acc / n
            acc += col[min(y + r + 1, h - 1)] - col[max(y - r, 0)]
    return res


def mare_mask(lum, w, h, min_dark=400, min_light=150):
    """0/1 per pixel: 1 where the smoothed albedo is mare-dark. Dark spots
    smaller than min_dark pixels in the highlands and light spots smaller
    than min_light in the maria (crater floors, bright rims) are dropped so
    the map shows the maria as whole shapes."""
    dark = bytearray(1 if v < MARE_THRESHOLD else 0 for v in lum)
    seen = bytearray(w * h)
    for start in range(w * h):
        if seen[start]:
            continue
        kind = dark[start]
        seen[start] = 1
        comp, stack = [start], [start]
        while stack:
            i = stack.pop()
            y, x = divmod(i, w)
            for j in ((i - 1 if x else i + w - 1), (i + 1 if x < w - 1 else i - w + 1),
                      i - w if y else -1, i + w if y < h - 1 else -1):
                if j >= 0 and not seen[j] and dark[j] == kind:
                    seen[j] = 1
                    comp.append(j)
                    stack.append(j)
        if len(comp) < (min_dark if kind else min_light):
            for i in comp:
                dark[i] = 1 - kind
    return dark


def text_pixels(font, marked, scale):
    """Pixels (x, y) of a marked text line, in map pixels from its top-left
    corner; marks as the program draws them over the letter's cell."""
    acute = {0: (4, 5), 1: (3, 4), 2: (2, 3)}
    caron = {0: (1, 2, 4, 5), 1: (2, 3, 4), 2: (2, 3)}
    pix = set()
    cell = 0
    i = 0
    while i < len(marked):
        ch, mark = marked[i], None
        if ch in ",." and i + 1 < len(marked):
            mark, ch = ch, marked[i + 1]
            i += 1
        rows = font.get(ord(ch))
        if rows is None:
            fail(f"map label {marked!r}: no glyph for {ch!r}")
        dots = [(x, y) for y, bits in enumerate(rows) for x in range(8) if bits & (0x80 >> x)]
        if mark == ",":
            shift = 1 if ch in "ld" else 0
            dots += [(x + shift, y) for y, xs in acute.items() for x in xs]
        elif mark == ".":
            dots += [(x, y) for y, xs in caron.items() for x in xs]
        for x, y in dots:
            for dy in range(scale):
                for dx in range(scale):
                    pix.add(((cell * 8 + x) * scale + dx, y * scale + dy))
        cell += 1
        i += 1
    return pix, cell * 8 * scale


def build_map(photo):
    font = load_font()
    iau = iau_positions()
    w, h = MOON_W, MOON_H
    lum = [(photo[i] + photo[i + 1] + photo[i + 2]) / 3.0 for i in range(0, len(photo), 3)]
    lum = box_blur(box_blur(lum, w, h, 3), w, h, 3)
    # Shores softened over a few pixels.
    soft = box_blur([float(v) for v in mare_mask(lum, w, h)], w, h, 2)
    rgb = bytearray(w * h * 3)
    for i, t in enumerate(soft):
        rgb[3 * i:3 * i + 3] = bytes(int(hl + (m - hl) * t + 0.5) for m, hl in zip(MAP_MARE, MAP_HIGHLAND))
    check_moon_orientation(rgb, "mesiac2.bmp")

    def put(x, y, col):
        if 0 <= y < h:
            o = (y * w + x % w) * 3
            rgb[o:o + 3] = bytes(col)

    def col_of(lon):
        return int(round(lon / MOON_STEP + 1250))

    def row_of(lat):
        return int(round(625 - lat / MOON_STEP))

    # 30-degree graticule, lines 4 pixels wide so that the disc's sampling
    # steps cannot miss them.
    for lon in range(-180, 180, 30):
        x0 = col_of(lon) - 2
        for y in range(h):
            for x in range(x0, x0 + 4):
                put(x, y, MAP_GRID)
    for lat in range(-60, 90, 30):
        y0 = row_of(lat) - 2
        for y in range(y0, y0 + 4):
            for x in range(w):
                put(x, y, MAP_GRID)

    def label(text, cx, cy, colour):
        lines = text.split("|")
        shapes = [text_pixels(font, line, MAP_SCALE) for line in lines]
        height = 14 * MAP_SCALE
        top = cy - height * len(lines) // 2
        pix = set()
        for k, (p, width) in enumerate(shapes):
            left = cx - width // 2
            pix |= {(left + x, top + k * height + y) for x, y in p}
        halo = {(x + dx, y + dy) for x, y in pix for dx in range(-2, 3) for dy in range(-2, 3)}
        for x, y in halo - pix:
            put(x, y, MAP_OUTLINE)
        for x, y in pix:
            put(x, y, colour)

    for name, side in MAP_CRATERS:
        if name not in iau:
            fail(f"nomenclature.dat has no crater {name}")
        lat, lon, km = iau[name]
        cx, cy = col_of(lon), row_of(lat)
        # The ring has the crater's size (30.33 km of surface per degree),
        # widened with latitude as the map stretches the parallels.
        rad = max(4.0, km / 30.33 / MOON_STEP / 2)
        sx = 1.0 / max(0.2, math.cos(math.radians(lat)))
        for k in range(720):
            a = math.radians(k / 2)
            for rr in (rad, rad + 1):
                put(int(round(cx + rr * math.cos(a) * sx)), int(round(cy + rr * math.sin(a))), MAP_CRATER_RING)
        half_w = len(name) * 4 * MAP_SCALE
        half_h = 7 * MAP_SCALE
        gap = int(rad) + 6
        offset = {"below": (0, gap + half_h), "above": (0, -gap - half_h),
                  "left": (-int(gap * sx) - half_w, 0), "right": (int(gap * sx) + half_w, 0)}[side]
        label(name, cx + offset[0], cy + offset[1], MAP_CRATER_TEXT)
    for name, text, (dx, dy) in MAP_MARIA:
        if name not in iau:
            fail(f"nomenclature.dat has no feature {name}")
        lat, lon, _ = iau[name]
        label(text, col_of(lon) + dx, row_of(lat) + dy, MAP_MARE_TEXT)

    data = save_bmp("mesiac2.bmp", w, h, rgb)
    print(f"mesiac2.bmp: {len(data)} bytes")


# ======================================================================== note

NOTE = """\
Vymena panoramatickeho snimku obzoru
====================================

V pohlade na obzor kresli program pri zakladnom nastaveni farieb (3) pod
oblohu panoramaticky snimok okolia pozorovacieho miesta. Dodany snimok
ukazuje polia pri obci Guereins vo Francuzsku (zo sady krajin planetaria
Stellarium, autor Fabien Chereau, licencia GNU GPL 2 alebo novsia).
Mozete ho nahradit vlastnym snimkom.

1. Format suboru
   - obrazok BMP, 24 bitov na bod, bez kompresie (54-bajtova hlavicka,
     riadky odspodu nahor, body v poradi modra, zelena, cervena);
   - sirka presne 4000 bodov, vyska najviac 620 bodov (odporuca sa 620);
   - 4000 bodov pokryva cely obzor 360 stupnov, teda 11.11 bodu na stupen,
     vodorovne aj zvisle rovnako.

2. Obloha
   Vsetko, co je obloha, musi mat farbu presne R=255, G=0, B=255 (FF00FF,
   purpurova). Iba tieto body program povazuje za oblohu; bod s farbou
   napr. 255,0,254 uz patri k zemi. Pri zmensovani snimku pozor na
   vyhladzovanie: okraje oblohy musia zostat cisto FF00FF.

3. Poloha obzoru
   - Skutocny obzor (vyska 0 stupnov) je riadok 330 odhora, ak riadky
     cislujeme od 0. Riadok r zobrazuje vysku (330 - r) * 0.09 stupna,
     horny okraj je teda asi 29.7 stupna nad obzorom a spodny okraj
     pri vyske 620 bodov asi 26 stupnov pod nim.
   - Stlpec c (od 0 zlava) zobrazuje azimut 5 + 0.09 * c stupna merany od
     juhu cez zapad: stlpec 944 je zapad (90), stlpec 1944 sever (180),
     stlpec 2944 vychod (270) a stlpec 3944 juh (360).

4. Nazov
   Zakladny nazov panoramy je v subore udaje.dat v 6. riadku, napr.
   "obzor",0,0 ; dalsie dve cisla su posun panoramy nahor a doprava
   v bodoch. Snimok je subor <nazov>.bmp v priecinku dataSk; novy snimok
   ulozte pod tymto nazvom, alebo nazov v udaje.dat zmente.

5. Maska a priebeh obzoru
   Pri spusteni program porovna zaciatok suboru <nazov>.bmp so suborom
   masky <nazov>c.bmp. Ak maska chyba alebo sa nezhoduje, vytvori ju
   a subor priebehu obzoru <nazov>l.dat nanovo (trva to chvilu, postup
   ukazuje pruh na obrazovke). Novy snimok s rovnakou velkostou suboru
   ako stary vsak nerozpozna: preto pred prvym spustenim s novym snimkom
   zmazte subory <nazov>c.bmp a <nazov>l.dat.

6. Jemne nastavenie
   V pohlade na obzor stlacte Ctrl+F1 a kurzorovymi klavesami posunte
   panoramu voci oblohe (o 1 bod na stlacenie). Enter posun ulozi do
   udaje.dat, Esc ho zrusi.
"""


def write_note():
    text = NOTE
    if any(ord(ch) > 126 for ch in text):
        fail("Citaj_ma.txt must be plain ASCII")
    # The azimuths quoted in the note follow the panorama's own mapping.
    for col, az in ((944, 90), (1944, 180), (2944, 270), (3944, 360)):
        if abs(PANO_AZ0 + PANO_STEP * col - az) > PANO_STEP / 2:
            fail(f"Citaj_ma.txt: column {col} is not at azimuth {az}")
    data = text.replace("\n", "\r\n").encode("ascii")
    with open(os.path.join(OUT, "Citaj_ma.txt"), "wb") as f:
        f.write(data)
    print(f"Citaj_ma.txt: {len(data)} bytes")


# ======================================================================== main

def main(argv):
    wanted = set(argv) or {"glyphs", "panorama", "moon", "map", "note"}
    unknown = wanted - {"glyphs", "panorama", "moon", "map", "note"}
    if unknown:
        fail("unknown picture(s): " + ", ".join(sorted(unknown)))
    os.makedirs(OUT, exist_ok=True)
    if "glyphs" in wanted:
        build_glyphs()
    if "panorama" in wanted:
        build_panorama()
    if "moon" in wanted or "map" in wanted:
        photo = None
        if "moon" in wanted:
            photo = build_moon(moon_source())
        if "map" in wanted:
            if photo is None:
                photo = pictlib.read_bmp(os.path.join(OUT, "mesiac1.bmp"))[2]
            build_map(photo)
    if "note" in wanted:
        write_note()


if __name__ == "__main__":
    main(sys.argv[1:])
