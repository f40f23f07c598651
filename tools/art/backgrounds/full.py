#!/usr/bin/env python3
"""The whole background canvas of every chapter (rows 40-99), 3 screen px per art px, stacked.

    python3 full.py [--src DIR] [--out DIR] [--name FILE]    # default ./full.png

Reads map.json and forest*.json from the repository, or both from --src DIR (the --out folder of gen.py).
"""
import argparse, json, math, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import write_png, from_rows, rgb_palette, stamp
ROOT = Path(__file__).resolve().parents[3]
ap = argparse.ArgumentParser(description='Whole background canvas of every chapter.')
ap.add_argument('--src', metavar='DIR'); ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='full.png')
args = ap.parse_args()
atlas = json.load(open(Path(args.src) / 'map.json' if args.src else ROOT / 'assets/KORU/KORU_Sprites/map.json'))
TPL = Path(args.src) if args.src else ROOT / 'assets/map'
pal = rgb_palette(atlas['palette'])
U = 11/120; X0 = -6.1; Y0 = 5.5 + 2*U
Wc, Hc = 308*3, 125*3
out = []
for ch in ('Green', 'Yellow', 'Blue'):
    tpl = json.load(open(TPL / f'forest{ch}.json'))
    img = [[(255, 0, 255)] * Wc for _ in range(Hc)]
    items = sorted(enumerate(tpl['children']), key=lambda t: (t[1]['components'][0]['sortingOrder'], t[0]))
    for i, n in items:
        c = n['components'][0]; rows = atlas['sprites'][c['sprite'][4:]]
        px, py = round(1.5*n['scale'][0]), round(1.5*n['scale'][1])
        w, h = len(rows[0])*px, len(rows)*py
        left = round((n['pos'][0]-X0)/U*3) - w//2; top = round((Y0-n['pos'][1])/U*3) - h//2
        stamp(img, rows, pal, left, top, px, py, c.get('flipX', False))
    out += img[40*3:100*3]
dst = Path(args.out); dst.mkdir(parents=True, exist_ok=True); dst = str(dst / args.name)
write_png(dst, Wc, len(out), from_rows(out))
print(dst)
