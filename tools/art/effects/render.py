#!/usr/bin/env python3
"""Sprite sheet of an atlas: every sprite on a checkerboard, in atlas order.

    python3 render.py ATLAS.json [SCALE] [--out DIR]      # writes DIR/<atlas>.png (default: .)
"""
import argparse, sys, json
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from png import Canvas
def sheet(sprites, pal, path, sc=6, pad=8, cols=8, maxw=1400):
    names = list(sprites)
    place = []; x = pad; y = pad; rowh = 0
    for n in names:
        w = len(sprites[n][0]) * sc; h = len(sprites[n]) * sc
        if x + w > maxw and x > pad: x = pad; y += rowh + pad; rowh = 0
        place.append((n, x, y)); x += w + pad; rowh = max(rowh, h)
    W = max(p[1] + len(sprites[p[0]][0]) * sc for p in place) + pad; H = y + rowh + pad
    c = Canvas(W, H)
    for n, x, y in place: c.sprite(sprites[n], pal, x, y, sc, checker=True)
    c.save(path)
    print(path, names)
if __name__ == '__main__':
    ap = argparse.ArgumentParser(description='Sprite sheet of an atlas.')
    ap.add_argument('atlas'); ap.add_argument('scale', nargs='?', type=int, default=6)
    ap.add_argument('--out', metavar='DIR', default='.')
    args = ap.parse_args()
    out = Path(args.out); out.mkdir(parents=True, exist_ok=True)
    d = json.load(open(args.atlas)); sheet(d['sprites'], d['palette'], str(out / (Path(args.atlas).stem + '.png')), args.scale)
