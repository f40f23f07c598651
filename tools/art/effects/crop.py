#!/usr/bin/env python3
"""Cuts a window out of a PNG and enlarges it SCALE times (nearest neighbour).

    python3 crop.py FILE X0 Y0 W H SCALE [--out DIR] [--name FILE]    # default ./crop.png
"""
import argparse, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import read_png, write_png, window
ap = argparse.ArgumentParser(description='Enlarged window of a PNG.')
ap.add_argument('file')
for a in ('x0', 'y0', 'w', 'h', 'scale'): ap.add_argument(a, type=int)
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='crop.png')
args = ap.parse_args()
f = args.file; x0, y0, w, h, sc = args.x0, args.y0, args.w, args.h, args.scale
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = str(out / args.name)
fw, fh, rgb = read_png(f)
write_png(out, w * sc, h * sc, window(rgb, fw, x0, y0, w, h, sc))
print(out)
