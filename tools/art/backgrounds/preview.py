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
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import read_png, write_png, to_rows, from_rows, rgb_palette, stamp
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
pal = rgb_palette(atlas['palette'])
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
    stamp(img, rows, pal, left, top, px, py, c.get('flipX', False))
if overlay:
    w, h, o = read_png(overlay); o = to_rows(w, h, o)
    bg = o[100][100]
    for yy in range(min(h, Ht)):
        for xx in range(min(w, Wd)):
            if o[yy][xx] != bg: img[yy][xx] = o[yy][xx]
write_png(out, Wd, Ht, from_rows(img))
print(out)
