#!/usr/bin/env python3
"""Cuts a window out of a PNG and enlarges it SCALE times (nearest neighbour).

    python3 crop.py FILE X0 Y0 W H SCALE [--out DIR] [--name FILE]    # default ./crop.png
"""
import argparse, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from pngread import read_png
from png import write_png
ap = argparse.ArgumentParser(description='Enlarged window of a PNG.')
ap.add_argument('file')
for a in ('x0', 'y0', 'w', 'h', 'scale'): ap.add_argument(a, type=int)
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='crop.png')
args = ap.parse_args()
f = args.file; x0, y0, w, h, sc = args.x0, args.y0, args.w, args.h, args.scale
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = str(out / args.name)
fw,fh,rgb=read_png(f); px=bytearray(w*sc*h*sc*3)
for y in range(h*sc):
    for x in range(w*sc):
        s=((y0+y//sc)*fw+x0+x//sc)*3; d=(y*w*sc+x)*3; px[d:d+3]=rgb[s:s+3]
write_png(out,w*sc,h*sc,px)
print(out)
