#!/usr/bin/env python3
"""Cuts a window out of a PNG and enlarges it Z times (nearest neighbour).

    python3 crop.py FILE X0 Y0 W H Z [--out DIR] [--name FILE]    # default ./crop.png
"""
import argparse, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from png import read_png, write_png
ap = argparse.ArgumentParser(description='Enlarged window of a PNG.')
ap.add_argument('file')
for a in ('x0', 'y0', 'w', 'h', 'z'): ap.add_argument(a, type=int)
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='crop.png')
args = ap.parse_args()
src, x0, y0, w, h, z = args.file, args.x0, args.y0, args.w, args.h, args.z
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = str(out / args.name)
W, H, p = read_png(src)
rows = []
for y in range(y0, y0 + h):
    r = []
    for x in range(x0, x0 + w):
        r += [p[y][x]] * z
    rows += [r] * z
write_png(out, w * z, h * z, rows)
print(out)
