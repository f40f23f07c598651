#!/usr/bin/env python3
"""Generates the three chapter forest backgrounds: atlas map.json + templates map/forest*.json.

    python3 gen.py              # writes assets/KORU/KORU_Sprites/map.json and assets/map/forest*.json
    python3 gen.py --out DIR    # writes DIR/map.json and DIR/forest*.json instead
"""
import argparse, json, math, random, sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
_ap = argparse.ArgumentParser(description='Generates the chapter forest backgrounds.')
_ap.add_argument('--out', metavar='DIR', help='write every output file into DIR instead of the repository')
_args = _ap.parse_args()
OUT_ATLAS = str(Path(_args.out) / 'map.json') if _args.out else str(ROOT / 'assets/KORU/KORU_Sprites/map.json')
OUT_DIR = _args.out if _args.out else str(ROOT / 'assets/map')
if _args.out: Path(_args.out).mkdir(parents=True, exist_ok=True)

U = 11.0 / 120.0          # one art pixel at node scale 2 (6 screen px) in world units
X0 = -6.1                 # local x of the canvas' left edge
Y0 = 5.5 + 2 * U          # local y of the canvas' top edge (row 2 starts at screen top)
W = 308                   # canvas columns
H = 125                   # canvas rows
FEET = 70                 # first row under the units' boots
GROUND_TOP = 63           # back edge of the walking plane
LIP = 75                  # front edge of the plane (grass over dirt)


def col_of(x):
    return int(round((x - X0) / U))


class Img:
    def __init__(s, w, h):
        s.w, s.h = w, h
        s.p = [[None] * w for _ in range(h)]

    def get(s, x, y):
        if 0 <= x < s.w and 0 <= y < s.h:
            return s.p[y][x]
        return None

    def set(s, x, y, c):
        if 0 <= x < s.w and 0 <= y < s.h:
            s.p[y][x] = c

    def rect(s, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(s.h, y1)):
            for x in range(max(0, x0), min(s.w, x1)):
                s.p[y][x] = c

    def disc(s, cx, cy, r, c, sx=1.0):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r * sx - 1), int(cx + r * sx + 2)):
                if ((x + .5 - cx) / sx) ** 2 + (y + .5 - cy) ** 2 <= r * r:
                    s.set(x, y, c)

    def opaque(s, x, y):
        return s.get(x, y) is not None

    def crop(s):
        xs = [x for y in range(s.h) for x in range(s.w) if s.p[y][x] is not None]
        ys = [y for y in range(s.h) for x in range(s.w) if s.p[y][x] is not None]
        x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
        n = Img(x1 - x0, y1 - y0)
        n.p = [row[x0:x1] for row in s.p[y0:y1]]
        return n, x0, y0

    def flipped(s):
        n = Img(s.w, s.h)
        n.p = [list(reversed(r)) for r in s.p]
        return n


def shade_blob(img, cx, cy, r, base, hi, sh, rim=None, sx=1.0, rng=None, tex=None):
    """A rounded crown / bush: lit up-left, shadowed low-right, a few leaf-clump marks."""
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r * sx - 1), int(cx + r * sx + 2)):
            dx, dy = (x + .5 - cx) / sx, y + .5 - cy
            if dx * dx + dy * dy > r * r:
                continue
            c = base
            lx, ly = dx + r * .38, dy + r * .42
            if lx * lx + ly * ly < (r * .62) ** 2:
                c = hi
            ex, ey = dx - r * .25, dy - r * .30
            if ex * ex + ey * ey > (r * .95) ** 2 and dy > -r * .2:
                c = sh
            img.set(x, y, c)
    if rim:
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r * sx - 1), int(cx + r * sx + 2)):
                dx, dy = (x + .5 - cx) / sx, y + .5 - cy
                if dx * dx + dy * dy <= r * r and dy < 0 and dx < r * .3:
                    ux, uy = (x + .5 - cx) / sx, (y - .5 - cy)
                    if ux * ux + uy * uy > r * r:
                        img.set(x, y, rim)
    if tex and rng and r >= 4:
        # leaf clumps: little "u" arcs in the shadow tone across the lit half
        for _ in range(int(r * r / 7)):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(0, r * .7)
            x = int(cx + math.cos(a) * d * sx)
            y = int(cy + math.sin(a) * d)
            if img.get(x, y) == hi:
                img.set(x, y, tex[0])
                img.set(x + 1, y, tex[0])
            elif img.get(x, y) == base and rng.random() < .5:
                img.set(x, y, tex[1])


# ----------------------------------------------------------------------------- chapter palettes
CH = {
    'Green': dict(
        sky=['#6e9ac0', '#7ba6c8', '#88b1cf', '#97bcd5', '#a7c7da', '#b7d1dc', '#c5d9dc'],
        sun=('#f6eebf', '#e9dca0', '#a7c7da'),
        cloud=('#dfe9e8', '#b7d1dc', '#dfe9e8'),
        far0=('#9bbcc4', '#a9c6cb'),
        far1=('#7fa39f', '#92b2a8', '#7fa39f'),
        mid=('#4c7656', '#628a5f', '#3b604a', '#2f4d40', '#47342b', '#6b4d3b', '#7a9c66'),
        ground=('#6a8f4e', '#7d9f58', '#587c45', '#4a6b3d', '#92ae62', '#3f5c38'),
        dirt=('#6b4d3b', '#57402f', '#47342b', '#3b2c27', '#312524', '#2a2022', '#7d5c45'),
        prop=dict(ol='#2b3a33', bush=('#4e7d4b', '#67965a', '#3c6343'), stone=('#8b8a92', '#a6a5ab', '#6c6b78'),
                  wood=('#7d5c45', '#a5825d', '#57402f'), cap=('#b5554b', '#e6dcc0', '#e6dcc0'),
                  stem=('#e6dcc0', '#a39a80'), flower=('#e6dcc0', '#d6a948', '#b7c6de')),
    ),
    'Yellow': dict(
        sky=['#7d8cab', '#8c97b0', '#9ea3b2', '#b2afaf', '#c5b9a6', '#d4c29f', '#dfca9c'],
        sun=('#f3d48f', '#e6b873', '#dfca9c'),
        cloud=('#e4cdb0', '#c5b9a6', '#e4cdb0'),
        far0=('#b4a6a6', '#c2b0a8'),
        far1=('#a98f80', '#bb9f88', '#a98f80'),
        mid=('#a4683a', '#bd8a46', '#83502f', '#5c3a2e', '#47342b', '#6b4d3b', '#c9a04e'),
        ground=('#948444', '#a8964f', '#7b6d3a', '#665a33', '#bba45a', '#564c2e'),
        dirt=('#6b4d3b', '#57402f', '#47342b', '#3b2c27', '#312524', '#2a2022', '#7d5c45'),
        prop=dict(ol='#3a2a26', bush=('#bd8a46', '#c9a04e', '#a4683a'), stone=('#8b8a92', '#a6a5ab', '#6c6b78'),
                  wood=('#7d5c45', '#a5825d', '#57402f'), cap=('#83502f', '#bd8a46', '#e6dcc0'),
                  stem=('#e6dcc0', '#a39a80'), flower=('#d6a23e', '#c2672f', '#b8452f'),
                  pumpkin=('#c2672f', '#bd8a46', '#83502f', '#7b6d3a')),
    ),
    'Blue': dict(
        sky=['#141a33', '#192140', '#1f284b', '#252f56', '#2c3860', '#34416a', '#3d4b73'], edges=[0, 10, 18, 25, 31, 36, 41],
        sun=('#d8f0f6', '#b7c6de', '#1f284b'),
        cloud=('#2c3860', '#252f56', '#2c3860'),
        far0=('#2c3860', '#4a5880'),
        far1=('#1f284b', '#34416a', '#1f284b'),
        mid=('#192140', '#252f56', '#141a33', '#141a33', '#231f34', '#302c46', '#9aaccb'),
        ground=('#7f93b8', '#9aaccb', '#5e6d96', '#4a5880', '#b7c6de', '#3d4b73'),
        dirt=('#3a3552', '#302c46', '#29263d', '#231f34', '#1d1a2c', '#141a33', '#4a4462'),
        prop=dict(ol='#161a2c', bush=('#2c3860', '#5e6d96', '#252f56'), stone=('#4a4462', '#5e6d96', '#302c46'),
                  wood=('#3a3552', '#4a4462', '#29263d'), cap=('#4f8fb0', '#7fd1e8', '#d8f0f6'),
                  stem=('#9aaccb', '#5e6d96'), flower=('#7fd1e8', '#b7c6de', '#d8f0f6'),
                  snow=('#b7c6de', '#9aaccb'), ice=('#9aaccb', '#b7c6de')),
    ),
}


def sky_column(pal, rows):
    """Sky bands from the top down to `rows`; the last band is the horizon glow."""
    sky = pal['sky']
    img = Img(1, rows)
    # band boundaries, narrower towards the horizon
    edges = pal.get('edges', [0, 14, 24, 32, 38, 43, 47]) + [rows]
    for i in range(len(sky)):
        img.rect(0, edges[i], 1, edges[i + 1], sky[i])
    # one-pixel steps between bands
    for i in range(1, len(sky)):
        if edges[i] + 1 < edges[i + 1]:
            pass
    return img


def sun(name, pal):
    a, b, halo = pal['sun']
    if name == 'Blue':
        r = 5.5
        img = Img(15, 15)
        img.disc(7.5, 7.5, 7.4, halo)
        img.disc(7.5, 7.5, r, a)
        for (x, y, rr) in [(5.5, 6, 1.5), (9.5, 9.5, 1.2), (8.5, 4.5, .9), (4.8, 9.8, .8)]:
            img.disc(x, y, rr, b)
        # lit rim up-left stays pale
        return img
    if name == 'Yellow':
        img = Img(21, 21)
        img.disc(10.5, 10.5, 10.4, halo)
        img.disc(10.5, 10.5, 8.4, b)
        img.disc(9.8, 9.8, 7.2, a)
        return img
    img = Img(19, 19)
    img.disc(9.5, 9.5, 9.4, halo)
    img.disc(9.5, 9.5, 7.0, b)
    img.disc(9.0, 9.0, 6.0, a)
    return img


def cloud(pal, w, seed):
    rng = random.Random(seed)
    top, under, mid = pal['cloud']
    h = 9
    img = Img(w, h)
    # flat bottom, puffs on top
    puffs = []
    x = 3
    while x < w - 3:
        r = rng.uniform(2.2, 4.2) if 3 < x < w - 5 else 2.2
        puffs.append((x, r))
        x += rng.uniform(3.5, 5.5)
    for x, r in puffs:
        img.disc(x, h - 2.5, r, top)
    img.rect(2, h - 3, w - 2, h - 1, top)
    for x in range(w):
        for y in range(h):
            if img.p[y][x] and y >= h - 2:
                img.p[y][x] = under
            elif img.p[y][x] and y == h - 3 and rng.random() < .35:
                img.p[y][x] = mid
    return img.crop()[0]


def stars(seed, w, h, pal):
    rng = random.Random(seed)
    img = Img(w, h)
    cols = ['#b7c6de', '#9aaccb', '#5e6d96']
    for _ in range(6):
        x, y = rng.randrange(1, w - 1), rng.randrange(1, h - 1)
        c = rng.choice(cols)
        img.set(x, y, c)
    x, y = rng.randrange(2, w - 2), rng.randrange(2, h - 2)
    img.set(x, y, '#d8f0f6')
    for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
        img.set(x + dx, y + dy, '#5e6d96')
    return img


def profile_layer(name, pal, seed, kind):
    """A far silhouette layer across the whole canvas: rows top..; returns (img, top_row, tops)."""
    rng = random.Random(seed)
    top_row = 26
    img = Img(W, 50)  # rows top_row .. top_row+50
    if kind == 'far0':
        base, rim = pal['far0']
        for x in range(W):
            h = 41 + 3.5 * math.sin(x / 31.0 + seed) + 2.0 * math.sin(x / 13.0 + 2 * seed) + 1.2 * math.sin(x / 5.3)
            y0 = int(round(h)) - top_row
            for y in range(y0, 50):
                img.set(x, y, base)
        if name == 'Blue':
            # far peaks with snow rims
            pass
    else:
        base, rim, low = pal['far1']
        hgt = [48 + 2.0 * math.sin(x / 23.0 + seed) + 1.5 * math.sin(x / 9.0 + seed * 3) for x in range(W)]
        for x in range(W):
            for y in range(int(round(hgt[x])) - top_row, 50):
                img.set(x, y, base)
        x = 0
        while x < W + 4:
            gy = hgt[min(W - 1, max(0, int(x)))] - top_row
            if name == 'Blue' or (name == 'Green' and rng.random() < .25):
                # a pine: stacked triangle
                th = rng.randint(7, 12)
                for i in range(th):
                    half = int(i * .45 + .5)
                    img.rect(int(x) - half, int(gy - th + i), int(x) + half + 1, int(gy - th + i + 1), base)
                img.rect(int(x), int(gy - th - 1), int(x) + 1, int(gy - th), base)
                x += rng.uniform(3.5, 6)
            else:
                r = rng.uniform(2.5, 4.5)
                img.disc(x, gy - r * .6, r, base)
                x += rng.uniform(3.5, 6.5)
        # light rim on top edges, snow in the frost chapter
        for x in range(W):
            for y in range(1, 50):
                if img.p[y][x] == base and img.p[y - 1][x] is None:
                    img.p[y][x] = rim
                    break
        # soft darker bottom band (haze line)
        for x in range(W):
            for y in range(34, 50):
                if img.p[y][x] == base:
                    img.p[y][x] = low
    if kind == 'far0':
        for x in range(W):
            for y in range(1, 50):
                if img.p[y][x] == base and img.p[y - 1][x] is None:
                    if (x // 3) % 2 == 0 or name == 'Blue':
                        img.p[y][x] = rim
                    break
    return img, top_row


def mid_forest(name, pal, seed):
    rng = random.Random(seed)
    base, hi, sh, deep, trunk, trunk_hi, accent = pal['mid']
    top_row = 30
    h = 36
    img = Img(W, h)
    # dark mass behind the trees
    for x in range(W):
        y0 = int(round(55 + 1.5 * math.sin(x / 7.0 + seed) + 1.0 * math.sin(x / 3.1))) - top_row
        img.rect(x, y0, x + 1, h, deep)
    trees = []
    x = rng.uniform(0, 4)
    while x < W + 6:
        trees.append(x)
        x += rng.uniform(7, 12)
    # back row crowns in the shadow tone
    for x in trees:
        r = rng.uniform(4, 6)
        img.disc(x + 5, 53 - top_row - rng.uniform(0, 3), r, sh)
    for i, x in enumerate(trees):
        pine = (name == 'Blue') or (name == 'Green' and rng.random() < .3) or (name == 'Yellow' and rng.random() < .15)
        ground = 62 - top_row
        tw = 2 if rng.random() < .7 else 3
        img.rect(int(x) - tw // 2, ground - 9, int(x) - tw // 2 + tw, ground + 1, trunk)
        img.rect(int(x) - tw // 2, ground - 9, int(x) - tw // 2 + 1, ground + 1, trunk_hi)
        if pine:
            th = rng.randint(13, 18)
            top = ground - 3 - th
            for j in range(th):
                half = int(j * .42 + 1)
                # jagged tiers
                tier = (j % 5)
                half = half - (1 if tier == 0 and j > 3 else 0)
                yy = top + j
                for xx in range(int(x) - half, int(x) + half + 1):
                    c = base
                    if xx < x - half * .3 and tier in (1, 2):
                        c = hi
                    if xx > x + half * .4:
                        c = sh
                    img.set(xx, yy, c)
            img.set(int(x), top - 1, base)
            if name == 'Blue':
                # snow on the tiers
                for j in range(th):
                    half = int(j * .42 + 1) - (1 if (j % 5) == 0 and j > 3 else 0)
                    if j % 5 == 1 or j == 0:
                        yy = top + j
                        for xx in range(int(x) - half, int(x) + half):
                            img.set(xx, yy, '#5e6d96' if xx < x - half * .2 else '#34416a')
                    if j == 0:
                        img.set(int(x), top - 1, accent)
        else:
            yc = ground - 11 - rng.uniform(0, 3)
            r = rng.uniform(5.0, 6.5)
            shade_blob(img, x, yc, r, base, hi, sh, sx=1.05, rng=rng, tex=(base, sh))
            # a second lobe
            if rng.random() < .6:
                shade_blob(img, x + rng.choice([-1, 1]) * r * .7, yc + r * .45, r * .65, base, hi, sh, rng=rng, tex=(base, sh))
            if name == 'Yellow' and rng.random() < .5:
                # yellow-leaved trees between the orange ones
                for yy in range(h):
                    for xx in range(int(x - r - 5), int(x + r + 5)):
                        c = img.get(xx, yy)
                        if c == hi and rng.random() < .5:
                            img.set(xx, yy, accent)
    return img, top_row


def ground_strip(name, pal, seed):
    rng = random.Random(seed)
    g, ghi, gdk, gedge, glight, gdeep = pal['ground']
    d0, d1, d2, d3, d4, d5, dhi = pal['dirt']
    top_row = 59
    bottom = 90
    h = bottom - top_row
    img = Img(W, h)
    gt = GROUND_TOP - top_row
    lip = LIP - top_row
    # plane
    for x in range(W):
        img.rect(x, gt, x + 1, lip, g)
        img.rect(x, gt, x + 1, gt + 2, gdk)   # shade along the forest
        img.set(x, gt + 2, gdk if rng.random() < .4 else g)
    # back-edge tufts poking up
    x = 0
    while x < W:
        n = rng.randint(1, 4)
        for i in range(n):
            hh = rng.choice([1, 1, 2, 2, 3])
            for k in range(hh):
                img.set(x + i, gt - 1 - k, gdk if k < hh - 1 else gedge)
        x += n + rng.randint(1, 4)
    # texture: little grass marks
    for _ in range(W // 2):
        x = rng.randrange(W)
        y = rng.randrange(gt + 3, lip - 2)
        if rng.random() < .6:
            img.set(x, y, gdk)
            img.set(x + 1, y + 1, gdk)
            img.set(x + 2, y, gdk)
        else:
            img.set(x, y, ghi)
            img.set(x + 1, y, ghi)
    # front lip: light edge then hanging tufts over the dirt
    for x in range(W):
        img.set(x, lip - 1, ghi)
        img.set(x, lip, gedge)
        img.rect(x, lip + 1, x + 1, h, d0)
    x = 0
    while x < W:
        n = rng.randint(2, 6)
        hh = rng.choice([1, 1, 2, 2, 3])
        for i in range(n):
            dh = hh - (1 if i in (0, n - 1) else 0)
            for k in range(dh):
                img.set(x + i, lip + 1 + k, gedge if k < dh - 1 else gdeep)
        x += n + rng.randint(2, 6)
    # dirt: shadow under the lip, a strata line, pebbles
    for x in range(W):
        for y in range(lip + 1, h):
            if img.p[y][x] == d0:
                if y <= lip + 2:
                    img.p[y][x] = d1
                elif y >= h - 3:
                    img.p[y][x] = d1
    for _ in range(W // 5):
        x = rng.randrange(W)
        y = rng.randrange(lip + 4, h - 1)
        if img.p[y][x] == d0:
            img.set(x, y, dhi)
            if rng.random() < .5:
                img.set(x + 1, y, dhi)
            img.set(x, y + 1, d1)
            img.set(x + 1, y + 1, d1)
    # flowers / fallen leaves / frost sparkles on the plane
    fl = pal['prop']['flower']
    count = {'Green': 22, 'Yellow': 70, 'Blue': 30}[name]
    for _ in range(count):
        x = rng.randrange(W)
        y = rng.randrange(gt + 3, lip - 2)
        c = rng.choice(fl)
        img.set(x, y, c)
        if name == 'Yellow' and rng.random() < .5:
            img.set(x + 1, y, c)
    return img, top_row


def earth_column(pal, top, rows):
    d0, d1, d2, d3, d4, d5, dhi = pal['dirt']
    img = Img(1, rows)
    edges = [(0, d1), (3, d2), (9, d3), (16, d4), (24, d5)]
    for i, (s, c) in enumerate(edges):
        e = edges[i + 1][0] if i + 1 < len(edges) else rows
        img.rect(0, s, 1, e, c)
    return img


# ----------------------------------------------------------------------------- props
def outline(img, ol):
    """Add a one-pixel outline around the opaque pixels (grows the image by one on each side)."""
    n = Img(img.w + 2, img.h + 2)
    for y in range(img.h):
        for x in range(img.w):
            n.p[y + 1][x + 1] = img.p[y][x]
    res = Img(n.w, n.h)
    res.p = [r[:] for r in n.p]
    for y in range(n.h):
        for x in range(n.w):
            if n.p[y][x] is None and any(n.get(x + dx, y + dy) is not None for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                res.p[y][x] = ol
    return res


def bush(pal, seed, w=15):
    rng = random.Random(seed)
    P = pal['prop']
    b, bh, bs = pal['mid'][1], pal['ground'][4], pal['mid'][0]
    if name_of(pal) == 'Yellow':
        b, bh, bs = P['bush']
    img = Img(w, 9)
    lobes = [(3.5, 5.6, 3.4), (w / 2, 4.3, 4.2), (w - 4, 5.5, 3.5)]
    for (x, y, r) in lobes:
        shade_blob(img, x, y, r, b, bh, bs)
    img.rect(1, 7, w - 1, 9, bs)
    for (x, y, r) in lobes:
        for k in range(2):
            xx = int(x + rng.uniform(-r * .5, r * .3)); yy = int(y + rng.uniform(-r * .3, r * .3))
            if img.get(xx, yy) == bh:
                img.set(xx, yy, b)
    if 'snow' in P:
        sn, sn2 = P['snow']
        for x in range(w):
            for y in range(9):
                if img.p[y][x] is not None:
                    img.p[y][x] = sn
                    if y + 1 < 9 and rng.random() < .6:
                        img.p[y + 1][x] = sn2
                    break
    if name_of(pal) == 'Green' and rng.random() < 1:
        for _ in range(3):
            xx, yy = rng.randrange(2, w - 2), rng.randrange(2, 6)
            if img.get(xx, yy) in (b, bh):
                img.set(xx, yy, P['flower'][rng.randrange(3)] if seed % 2 else P['cap'][0])
    return outline(img, P['ol'])


def stone(pal, w=7, h=4, seed=0):
    P = pal['prop']
    s, shi, sdk = P['stone']
    img = Img(w, h)
    for y in range(h):
        inset = 1 if y == 0 else 0
        img.rect(inset, y, w - inset, y + 1, s)
    img.rect(1, 0, w // 2 + 1, 1, shi)
    img.set(0, 1, shi)
    img.rect(1, h - 1, w, h, sdk)
    img.set(w - 1, h - 2, sdk)
    if 'snow' in P:
        img.rect(1, 0, w - 1, 1, P['snow'][0])
    elif name_of(pal) == 'Green' and seed % 2:
        img.set(w - 2, 0, pal['ground'][2])  # moss
        img.set(w - 3, 0, pal['ground'][0])
    return outline(img, P['ol'])


def fence(pal, posts=3, gap=6):
    P = pal['prop']
    wd, whi, wdk = P['wood']
    w = (posts - 1) * (gap + 2) + 2
    h = 10
    img = Img(w, h)
    for r in (3, 6):
        img.rect(0, r, w, r + 1, wd)
        img.rect(0, r + 1, w, r + 2, wdk)
    for i in range(posts):
        x = i * (gap + 2)
        top = 1 if i % 2 else 0
        img.rect(x, top, x + 2, h, wd)
        img.rect(x, top, x + 1, h, whi)
        img.set(x + 1, h - 1, wdk)
    if 'snow' in P:
        for i in range(posts):
            x = i * (gap + 2)
            img.rect(x, (1 if i % 2 else 0), x + 2, (1 if i % 2 else 0) + 1, P['snow'][0])
        for x in range(w):
            if img.p[3][x] == wd and x % (gap + 2) >= 2:
                img.p[3][x] = P['snow'][1]
    return outline(img, P['ol'])


def mushrooms(pal, seed):
    P = pal['prop']
    c, chi, spot = P['cap']
    st, stdk = P['stem']
    img = Img(9, 6)
    # big one
    img.rect(1, 0, 5, 1, c); img.rect(0, 1, 6, 2, c); img.rect(0, 2, 6, 3, c)
    img.set(1, 1, chi); img.set(2, 0, chi)
    img.set(3, 1, spot); img.set(1, 2, spot) if name_of(pal) != 'Yellow' else None
    img.rect(2, 3, 4, 6, st); img.set(3, 5, stdk)
    # small one
    img.rect(6, 3, 9, 4, c); img.set(6, 3, chi)
    img.set(7, 4, st); img.set(7, 5, st)
    if name_of(pal) == 'Blue':
        img.set(4, 0, spot)
    return outline(img, P['ol'])


def stump(pal):
    P = pal['prop']
    wd, whi, wdk = P['wood']
    ring = P['stone'][0] if 'snow' not in P else P['snow'][1]
    top = P['snow'][0] if 'snow' in P else P['wood'][1]
    art = ["...oooooo...",
           "..oTTTTTTo..",
           ".oTTrrrrTTo.",
           ".oTTTTTTTTo.",
           ".ohwwwwwwdo.",
           ".ohwwdwwwdo.",
           ".ohwwdwwwdo.",
           "ohhwwwwwwddo",
           "ohwwwooowwdo",
           "oooo....oooo"]
    m = {'o': P['ol'], 'T': top, 'r': wd, 'h': whi, 'w': wd, 'd': wdk, '.': None}
    img = Img(len(art[0]), len(art))
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            img.p[y][x] = m[ch]
    return img


def pumpkin(pal):
    P = pal['prop']
    a, b, c, stem = P['pumpkin']
    img = Img(8, 6)
    img.rect(1, 1, 7, 6, a); img.rect(0, 2, 8, 5, a)
    img.rect(2, 1, 3, 6, b); img.rect(1, 2, 2, 4, b)
    img.rect(5, 1, 6, 6, c); img.rect(6, 2, 8, 5, c)
    img.rect(3, 0, 5, 1, stem)
    return outline(img, P['ol'])


def leaf_pile(pal, seed):
    rng = random.Random(seed)
    P = pal['prop']
    cols = [P['flower'][0], P['flower'][1], P['bush'][1], P['flower'][2]]
    img = Img(13, 4)
    for x in range(13):
        hh = int(3.5 - abs(x - 6) * .45 + .5)
        for y in range(4 - hh, 4):
            img.set(x, y, rng.choice(cols))
    return img.crop()[0]


def crystal(pal):
    P = pal['prop']
    a, b = P['cap'][0], P['cap'][1]
    img = Img(7, 8)
    for (x, top, ht) in [(1, 4, 4), (3, 0, 8), (5, 3, 5)]:
        img.rect(x, top + 1, x + 1 + (1 if x == 3 else 0), 8, a)
        img.set(x, top, b)
    img.set(3, 1, b); img.set(3, 2, b)
    return outline(img, P['ol'])


def icicles(pal, seed, w=11):
    rng = random.Random(seed)
    a, b = pal['prop']['ice']
    img = Img(w, 4)
    for x in range(w):
        if rng.random() < .55:
            hh = rng.choice([1, 1, 2, 2, 3])
            for y in range(hh):
                img.set(x, y, b if y == 0 else a)
    return img


def birds(pal):
    img = Img(13, 6)
    c = '#83502f'
    for (x, y) in [(0, 2), (6, 0), (9, 4)]:
        img.set(x, y, c); img.set(x + 1, y + 1, c); img.set(x + 2, y, c)
    return img


_names = {}


def name_of(pal):
    return _names[id(pal)]


# ----------------------------------------------------------------------------- assembly
UNITS_PAL = {'k': '#1b1a26', 'd': '#3a3550', 'g': '#6d6a86', 'w': '#f2efe3', 'y': '#f7c948', 'o': '#d9822b',
             'b': '#3e7cc9', 'c': '#7fd1e8', 'r': '#c9413e', 'p': '#8e5bc9', 'e': '#47a05a', 'l': '#a8dd6a',
             's': '#9a6b45', 'f': '#f2c79b', 'F': '#c98f6b', 'n': '#5a3b2e', 'h': '#b9b5cc', 'B': '#284a86',
             'R': '#7d2a34', 'P': '#553677', 'E': '#2b6645', 'Y': '#b5852d', 'x': '#e6dcc0', 'X': '#a39a80',
             'q': '#e0609a'}
POOL = [ch for ch in "ACDGIJKLMNOQSTUVWZaijmtuvz0123456789!#$%&'()*+,-/:;<=>?@[]^_`{|}~"]

sprites = {}
placements = {}


def add_sprite(name, img):
    sprites[name] = img


def place(chapter, node, sprite, img, c, r, order, sx=2.0, sy=2.0, flip=False):
    """Place `img` with its top-left art pixel at canvas (c, r); node scale (sx, sy)."""
    ux = U * sx / 2.0
    uy = U * sy / 2.0
    cx = X0 + c * U + img.w * ux / 2.0
    cy = Y0 - r * U - img.h * uy / 2.0
    comp = {"type": "SpriteRenderer", "sprite": "map/" + sprite, "sortingOrder": order}
    if flip:
        comp["flipX"] = True
    placements[chapter].append({"name": node, "pos": [round(cx, 5), round(cy, 5), 0],
                                "scale": [sx, sy, 1], "components": [comp]})


def first_opaque(img, x):
    for y in range(img.h):
        if img.p[y][x] is not None:
            return y
    return img.h


def solid_from(img, x):
    y = img.h
    while y > 0 and img.p[y - 1][x] is not None:
        y -= 1
    return y


def build(name, pal, seed):
    _names[id(pal)] = name
    placements[name] = []
    rng = random.Random(seed * 7 + 1)
    key = name[0].lower()

    far0, t0 = profile_layer(name, pal, seed + 1, 'far0')
    far1, t1 = profile_layer(name, pal, seed + 2, 'far1')
    mid, tm = mid_forest(name, pal, seed + 3)
    grd, tg = ground_strip(name, pal, seed + 4)
    # stones and roots in the dirt bank, icicles under the frosty lip
    def stamp(dst, src, c, r):
        for y in range(src.h):
            for x in range(src.w):
                if src.p[y][x] is not None:
                    dst.set(x + c, y + r, src.p[y][x])
    bank = stone(pal, 6, 3, seed + 2)
    bank2 = stone(pal, 4, 2, seed + 3)
    for i, c in enumerate((26, 96, 150, 230, 281)):
        stamp(grd, bank if i % 2 == 0 else bank2, c, LIP + 5 + (i % 3) * 2 - tg)
    if name == 'Blue':
        ic = icicles(pal, seed)
        for i, c in enumerate((62, 122, 186, 268)):
            stamp(grd, ic if i % 2 else ic.flipped(), c, LIP + 1 - tg)
    else:
        d1 = pal['dirt'][1]
        rr = random.Random(seed)
        for c in (40, 118, 176, 252):
            x, y = c, LIP + 1 - tg
            for k in range(rr.randint(3, 5)):
                grd.set(x, y, d1)
                y += 1
                x += rr.choice((-1, 0, 1)) if k else 0

    # trim each layer's bottom to just below where the next nearer layer becomes solid
    def trim(layer, ltop, nearer, ntop):
        lowest = max(ntop + solid_from(nearer, x) for x in range(W)) + 1
        keep = min(layer.h, lowest - ltop)
        layer.p = layer.p[:keep]
        layer.h = keep
        return layer

    mid = trim(mid, tm, grd, tg)
    far1 = trim(far1, t1, mid, tm)
    far0 = trim(far0, t0, far1, t1)
    # crop transparent rows off the top
    def croptop(layer, ltop):
        ft = min(first_opaque(layer, x) for x in range(W))
        layer.p = layer.p[ft:]
        layer.h -= ft
        return layer, ltop + ft
    far0, t0 = croptop(far0, t0)
    far1, t1 = croptop(far1, t1)
    mid, tm = croptop(mid, tm)
    # everything from the far hills down to the dirt bank is one opaque backdrop: the layers,
    # the sky behind them and the part of a low sun that sinks behind the hills
    bd_top = t0
    earth_top = tg + grd.h
    full_sky = sky_column(pal, earth_top)
    s = sun(name, pal)
    sun_at = {'Green': (170, 10), 'Yellow': (118, 30), 'Blue': (200, 8)}[name]
    bd = Img(W, earth_top - bd_top)
    for y in range(bd.h):
        for x in range(W):
            bd.p[y][x] = full_sky.p[y + bd_top][0]
    def paste(dst, src, c, r):
        for y in range(src.h):
            for x in range(src.w):
                if src.p[y][x] is not None:
                    dst.set(x + c, y + r, src.p[y][x])
    paste(bd, s, sun_at[0], sun_at[1] - bd_top)
    paste(bd, far0, 0, t0 - bd_top)
    paste(bd, far1, 0, t1 - bd_top)
    paste(bd, mid, 0, tm - bd_top)
    paste(bd, grd, 0, tg - bd_top)
    assert all(v is not None for row in bd.p for v in row)
    sky = Img(1, bd_top)
    sky.p = [row[:] for row in full_sky.p[:bd_top]]
    earth = earth_column(pal, earth_top, H - earth_top)
    if sun_at[1] + s.h > bd_top:
        s.p = s.p[:bd_top - sun_at[1]]
        s.h = len(s.p)
    print(name, 'backdrop rows', bd_top, earth_top)

    add_sprite(f'{key}_sky', sky)
    add_sprite(f'{key}_forest', bd)
    add_sprite(f'{key}_earth', earth)
    sx_full = W * 2.0  # 1-px column stretched across the canvas (3 × scale screen px per art px)
    place(name, 'sky', f'{key}_sky', sky, 0, 0, -100, sx=sx_full)
    place(name, 'forest', f'{key}_forest', bd, 0, bd_top, -95)
    place(name, 'earth', f'{key}_earth', earth, 0, earth_top, -95, sx=sx_full)

    # sky objects (drawn before the backdrop, which hides whatever sinks behind the hills)
    add_sprite(f'{key}_sun', s)
    place(name, 'moon' if name == 'Blue' else 'sun', f'{key}_sun', s, sun_at[0], sun_at[1], -99)
    if name == 'Blue':
        for i, (c, r) in enumerate([(40, 8), (108, 20), (150, 6), (236, 22), (262, 6)]):
            st = stars(seed * 10 + i, 26, 12, pal)
            add_sprite(f'b_stars{i}', st)
            place(name, f'stars{i}', f'b_stars{i}', st, c, r, -99)
        clouds = [(60, 16, 34), (176, 22, 26)]
    elif name == 'Yellow':
        clouds = [(20, 14, 30), (150, 22, 38), (240, 10, 28)]
        b = birds(pal)
        add_sprite('y_birds', b)
        place(name, 'birds', 'y_birds', b, 160, 12, -98)
    else:
        clouds = [(30, 12, 36), (120, 22, 28), (215, 16, 40), (280, 26, 24)]
    for i, (c, r, w) in enumerate(clouds):
        cl = cloud(pal, w, seed * 100 + i)
        add_sprite(f'{key}_cloud{i}', cl)
        place(name, f'cloud{i}', f'{key}_cloud{i}', cl, c, r, -98)

    # props along the back edge of the plane (bottoms at the plane's back edge) and on the dirt
    def on_plane(node, sprite, img, c, base_row, order=-93, flip=False):
        place(name, node, sprite, img, c, base_row - img.h, order, flip=flip)

    bushA = bush(pal, seed * 3 + 1, 15)
    bushB = bush(pal, seed * 3 + 2, 11)
    add_sprite(f'{key}_bush0', bushA)
    add_sprite(f'{key}_bush1', bushB)
    bushC = bush(pal, seed * 3 + 3, 19)
    add_sprite(f'{key}_bush2', bushC)
    stn = stone(pal, 7, 4, seed)
    stn2 = stone(pal, 4, 3, seed + 1)
    add_sprite(f'{key}_stone0', stn)
    add_sprite(f'{key}_stone1', stn2)
    fen = fence(pal, 4, 6)
    add_sprite(f'{key}_fence', fen)
    mus = mushrooms(pal, seed)
    add_sprite(f'{key}_mushrooms', mus)
    stp = stump(pal)
    add_sprite(f'{key}_stump', stp)

    B = GROUND_TOP + 1
    props = [
        ('bush0', f'{key}_bush0', bushA, 8, B + 1, False),
        ('fence', f'{key}_fence', fen, 44, B, False),
        ('stone0', f'{key}_stone0', stn, 78, B + 2, False),
        ('bush1', f'{key}_bush1', bushB, 104, B + 1, False),
        ('mushrooms0', f'{key}_mushrooms', mus, 128, B + 3, False),
        ('bush2', f'{key}_bush2', bushC, 158, B + 1, True),
        ('stump', f'{key}_stump', stp, 196, B + 1, False),
        ('stone1', f'{key}_stone1', stn2, 214, B + 3, False),
        ('bush3', f'{key}_bush1', bushB, 240, B + 1, True),
        ('mushrooms1', f'{key}_mushrooms', mus, 268, B + 2, True),
        ('bush4', f'{key}_bush0', bushA, 288, B + 1, False),
    ]
    if name == 'Yellow':
        pk = pumpkin(pal)
        add_sprite('y_pumpkin', pk)
        lp = leaf_pile(pal, seed)
        add_sprite('y_leaves', lp)
        props[4] = ('pumpkin0', 'y_pumpkin', pk, 128, B + 3, False)
        props.append(('pumpkin1', 'y_pumpkin', pk, 234, B + 4, True))
        props.append(('leaves0', 'y_leaves', lp, 60, B + 5, False))
        props.append(('leaves1', 'y_leaves', lp, 180, B + 6, True))
    if name == 'Blue':
        cr = crystal(pal)
        add_sprite('b_crystal', cr)
        props.append(('crystal0', 'b_crystal', cr, 92, B + 2, False))
        props.append(('crystal1', 'b_crystal', cr, 252, B + 3, True))
    for (node, sp, img, c, base, flip) in props:
        on_plane(node, sp, img, c + rng.randint(-5, 5), base, flip=flip)


build('Green', CH['Green'], 11)
build('Yellow', CH['Yellow'], 23)
build('Blue', CH['Blue'], 37)

# palette: merge the closest colours until they fit single-character keys
def rgb(h): return (int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16))
def dist(a, b):
    a, b = rgb(a), rgb(b)
    return 2 * (a[0] - b[0]) ** 2 + 4 * (a[1] - b[1]) ** 2 + 3 * (a[2] - b[2]) ** 2
use = {}
chap = {}
for nm, img in sprites.items():
    for row in img.p:
        for c in row:
            if c is not None:
                use[c.lower()] = use.get(c.lower(), 0) + 1
                chap.setdefault(c.lower(), set()).add(nm[0])
remap = {c: c for c in use}
for c in list(use):
    for hx in UNITS_PAL.values():
        if dist(c, hx) < 60:
            remap[c] = hx
live = sorted(set(remap.values()))
LIMIT = 91
merges = []
while len(live) > LIMIT:
    best = None
    for i in range(len(live)):
        for j in range(i + 1, len(live)):
            d = dist(live[i], live[j])
            if chap.get(live[i], set()) & chap.get(live[j], set()):
                d *= 4
            if best is None or d < best[0]:
                best = (d, live[i], live[j])
    d, a, b = best
    keep, drop = (a, b) if use.get(a, 0) >= use.get(b, 0) or a in UNITS_PAL.values() else (b, a)
    merges.append((drop, keep, d))
    for k, v in remap.items():
        if v == drop:
            remap[k] = keep
    use[keep] = use.get(keep, 0) + use.get(drop, 0)
    chap[keep] = chap.get(keep, set()) | chap.get(drop, set())
    live.remove(drop)
print('merged', len(merges), [m for m in merges if m[2] > 250])
for img in sprites.values():
    for row in img.p:
        for i, c in enumerate(row):
            if c is not None:
                row[i] = remap[c.lower()]

colours = {}
for img in sprites.values():
    for row in img.p:
        for c in row:
            if c is not None:
                colours[c.lower()] = 1
pal = {'.': 'none'}
rev = {}
for ch, hx in UNITS_PAL.items():
    if hx in colours:
        pal[ch] = hx
        rev[hx] = ch
pool = [p for p in POOL if p not in pal] + [ch for ch in "ABCDEGHIJKLMNOQSTUVWXZ" if ch not in UNITS_PAL]
pool = [p for p in dict.fromkeys(pool) if p not in pal and p not in UNITS_PAL]
letters = [ch for ch in "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" if ch not in UNITS_PAL and ch != '.']
punct = [ch for ch in "!#$%&'()*+,-/:;<=>?@[]^_`{|}~" ]
pool = [ch for ch in letters + punct + list(UNITS_PAL) if ch not in pal]
for hx in sorted(colours):
    if hx in rev:
        continue
    ch = pool.pop(0)
    pal[ch] = hx
    rev[hx] = ch
assert len(pal) < 93, len(pal)

out_sprites = {}
for nm, img in sprites.items():
    out_sprites[nm] = [''.join('.' if c is None else rev[c.lower()] for c in row) for row in img.p]

with open(OUT_ATLAS, 'w') as f:
    f.write('{\n  "palette": {\n')
    f.write(',\n'.join(f'    {json.dumps(k)}: {json.dumps(v)}' for k, v in pal.items()))
    f.write('\n  },\n  "sprites": {\n')
    parts = []
    for nm, rows in out_sprites.items():
        parts.append(f'    {json.dumps(nm)}: [\n' + ',\n'.join('      ' + json.dumps(r) for r in rows) + '\n    ]')
    f.write(',\n'.join(parts))
    f.write('\n  }\n}\n')

import os
os.makedirs(OUT_DIR, exist_ok=True)
for name in ('Green', 'Yellow', 'Blue'):
    t = {"name": "forest" + name, "children": placements[name]}
    with open(os.path.join(OUT_DIR, 'forest' + name + '.json'), 'w') as f:
        f.write('{\n  "name": "forest%s",\n  "children": [\n' % name)
        f.write(',\n'.join('    ' + json.dumps(n) for n in placements[name]))
        f.write('\n  ]\n}\n')
    print(name, len(placements[name]), 'nodes')
print(len(sprites), 'sprites', len(pal), 'palette entries')
