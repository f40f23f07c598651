#!/usr/bin/env python3
"""A chapter background as the 1280x720 battle screen shows it (world x offset OX, default -8).

    python3 preview.py CHAPTER [OX] [--overlay PNG] [--src DIR] [--out DIR] [--name FILE]

CHAPTER is Green, Yellow or Blue. Reads map.json and forest<CHAPTER>.json from the
repository, or both from --src DIR (the --out folder of gen.py). --overlay pastes a
PNG over the result wherever it differs from that PNG's colour at (100, 100).
Writes DIR/FILE (default ./forest<CHAPTER>.png).
"""
import argparse, json, sys, math
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from png import read_png, write_png
ROOT = Path(__file__).resolve().parents[3]
ap = argparse.ArgumentParser(description='A chapter background at battle-screen size.')
ap.add_argument('chapter', choices=['Green', 'Yellow', 'Blue']); ap.add_argument('ox', nargs='?', type=float, default=-8)
ap.add_argument('--overlay', metavar='PNG'); ap.add_argument('--src', metavar='DIR')
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name')
args = ap.parse_args()
atlas_path = Path(args.src) / 'map.json' if args.src else ROOT / 'assets/KORU/KORU_Sprites/map.json'
tpl_path = (Path(args.src) if args.src else ROOT / 'assets/map') / f'forest{args.chapter}.json'
atlas = json.load(open(atlas_path)); tpl = json.load(open(tpl_path))
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = str(out / (args.name or f'forest{args.chapter}.png'))
ox = args.ox
overlay = args.overlay
def hexc(h): return (int(h[1:3],16), int(h[3:5],16), int(h[5:7],16))
pal = {k: (None if v == 'none' else hexc(v)) for k, v in atlas['palette'].items()}
Wd, Ht = 1280, 720
img = [[(40, 0, 40)] * Wd for _ in range(Ht)]
items = []
for i, n in enumerate(tpl['children']):
    c = n['components'][0]
    items.append((c['sortingOrder'], i, n, c))
items.sort(key=lambda t: (t[0], t[1]))
fl = lambda v: int(math.floor(v + .5))
for order, i, n, c in items:
    rows = atlas['sprites'][c['sprite'][4:]]
    sx, sy = n['scale'][0], n['scale'][1]
    px, py = fl(3 * abs(sx)), fl(3 * abs(sy))
    x = (n['pos'][0] + ox) * 720 / 11 + 640; y = 360 - n['pos'][1] * 720 / 11
    w, h = len(rows[0]) * px, len(rows) * py
    left, top = fl(x) - w // 2, fl(y) - h // 2
    flip = c.get('flipX', False)
    for r, row in enumerate(rows):
        if flip: row = row[::-1]
        for ci, ch in enumerate(row):
            col = pal[ch]
            if col is None: continue
            x0 = max(0, left + ci * px); x1 = min(Wd, left + (ci + 1) * px)
            if x0 >= x1: continue
            for yy in range(max(0, top + r * py), min(Ht, top + (r + 1) * py)):
                img[yy][x0:x1] = [col] * (x1 - x0)
if overlay:
    w, h, o = read_png(overlay)
    bg = o[100][100]
    for yy in range(h):
        for xx in range(w):
            if o[yy][xx] != bg: img[yy][xx] = o[yy][xx]
write_png(out, Wd, Ht, img)
print(out)
