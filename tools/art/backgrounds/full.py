#!/usr/bin/env python3
"""The whole background canvas of every chapter (rows 40-99), 3 screen px per art px, stacked.

    python3 full.py [--src DIR] [--out DIR] [--name FILE]    # default ./full.png

Reads map.json and forest*.json from the repository, or both from --src DIR (the --out folder of gen.py).
"""
import argparse, json, math, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from png import write_png
ROOT = Path(__file__).resolve().parents[3]
ap = argparse.ArgumentParser(description='Whole background canvas of every chapter.')
ap.add_argument('--src', metavar='DIR'); ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='full.png')
args = ap.parse_args()
atlas = json.load(open(Path(args.src) / 'map.json' if args.src else ROOT / 'assets/KORU/KORU_Sprites/map.json'))
TPL = Path(args.src) if args.src else ROOT / 'assets/map'
def hexc(h): return (int(h[1:3],16), int(h[3:5],16), int(h[5:7],16))
pal = {k: (None if v == 'none' else hexc(v)) for k, v in atlas['palette'].items()}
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
        for r, row in enumerate(rows):
            if c.get('flipX'): row = row[::-1]
            for ci, chh in enumerate(row):
                col = pal[chh]
                if col is None: continue
                for yy in range(max(0, top+r*py), min(Hc, top+(r+1)*py)):
                    for xx in range(max(0, left+ci*px), min(Wc, left+(ci+1)*px)):
                        img[yy][xx] = col
    out += img[40*3:100*3]
dst = Path(args.out); dst.mkdir(parents=True, exist_ok=True); dst = str(dst / args.name)
write_png(dst, Wc, len(out), out)
print(dst)
