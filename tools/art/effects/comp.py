#!/usr/bin/env python3
"""Effects drawn over a unit at battle size (3 screen px per art px times the node scale).

    python3 comp.py [SPRITE ...] [--out DIR] [--name FILE] [--atlases DIR]

Writes DIR/FILE (default ./comp.png). --atlases reads the effect atlases from DIR
(e.g. the --out folder of mk.py) instead of the repository; units.json always comes
from the repository.
"""
import argparse, sys, json
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import Canvas, hexc
ROOT = Path(__file__).resolve().parents[3]
ap = argparse.ArgumentParser(description='Effects drawn over a unit at battle size.')
ap.add_argument('sprites', nargs='*', metavar='SPRITE', help='only these sprites (default: the built-in list)')
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='comp.png')
ap.add_argument('--atlases', metavar='DIR', default=str(ROOT / 'assets/KORU/KORU_Sprites'))
args = ap.parse_args()
U = json.load(open(ROOT / 'assets/KORU/KORU_Sprites/units.json'))
def load(f): d = json.load(open(Path(args.atlases) / (f + '.json'))); return d
atl = {f: load(f) for f in ['bullet', 'otherGfx', 'fire', 'iceWater', 'electric']}
def draw(c, rows, pal, cx, cy, s, centre=True, flip=False):
    w, h = len(rows[0]), len(rows); px = 3 * s
    x0 = cx - w * px / 2 if centre else cx - w * px / 2
    y0 = cy - h * px / 2 if centre else cy - h * px
    W, H = int(round(w * px)), int(round(h * px))
    for Y in range(H):
        r = rows[min(h - 1, int(Y / px))]
        for X in range(W):
            xx = min(w - 1, int(X / px)); ch = r[w - 1 - xx] if flip else r[xx]
            col = hexc(pal[ch])
            if col[3]: c.blend(int(x0) + X, int(y0) + Y, col)
def unit(c, kind, fx, fy):
    if kind == 'hero':
        for p in ['hero_body', 'hair_knight']: draw(c, U['sprites'][p], U['palette'], fx, fy, 1.83, centre=False, flip=True)
        return 1.83
    draw(c, U['sprites']['boar_body'], U['palette'], fx, fy, 1.5, centre=False); return 1.5
# (atlas, sprite, status?)
items = [(a, n, st) for a, n, st in [
 ('otherGfx','slash',0),('otherGfx','slam',0),('otherGfx','holyLight',0),('otherGfx','darkHeal',0),('otherGfx','mark',0),
 ('otherGfx','spores',0),('otherGfx','voidHit',0),('otherGfx','yong',1),('otherGfx','armorBreak',1),('otherGfx','disarm',1),
 ('fire','Fire_09',1),('fire','Fire_25',2),('iceWater','IceWater_01',1),('iceWater','IceWater_06',1),('iceWater','IceWater_17',1),
 ('iceWater','IceWater_18',1),('iceWater','IceWater_20',1),('electric','Electric_10',1),('electric','Electric_07',0),('bullet','emberAura',0)]]
only = args.sprites or None
if only: items = [i for i in items if i[1] in only]
cols = 5; pw, ph = 250, 230
c = Canvas(cols * pw, ((len(items) + cols - 1) // cols) * ph, bg=(30, 28, 42))
for k, (a, n, st) in enumerate(items):
    ox, oy = (k % cols) * pw, (k // cols) * ph
    c.rect(ox, oy, pw - 2, ph - 2, (30, 28, 42, 255)); c.rect(ox + pw - 2, oy, 2, ph, (60, 60, 80, 255))
    kind = 'boar' if st == 0 and n not in ('holyLight', 'darkHeal') else 'hero'
    if n in ('emberAura', 'Fire_25', 'IceWater_18'): kind = 'hero'
    fx, fy = ox + pw // 2, oy + ph - 40
    s = unit(c, kind, fx, fy)
    if n == 'slash': fy -= 36
    if n == 'Fire_26': pass
    draw(c, atl[a]['sprites'][n], atl[a]['palette'], fx, fy, s if st == 1 else 1.0)
    # blood bar
    c.rect(fx - 40, oy + ph - 40 - 151, 80, 4, (0, 230, 0, 255) if kind == 'hero' else (230, 0, 0, 255))
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); c.save(str(out / args.name))
print([i[1] for i in items])
