#!/usr/bin/env python3
"""Contact sheet: the same window cut from several PNGs (e.g. screenshots), two per row.

    python3 contact.py X0 Y0 W H FILE... [--out DIR] [--name FILE]    # default ./contact.png
"""
import argparse, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import read_png, write_png, contact
ap = argparse.ArgumentParser(description='Contact sheet of one window from several PNGs.')
ap.add_argument('x0', type=int); ap.add_argument('y0', type=int); ap.add_argument('w', type=int); ap.add_argument('h', type=int)
ap.add_argument('files', nargs='+'); ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='contact.png')
args = ap.parse_args()
x0, y0, w, h, files = args.x0, args.y0, args.w, args.h, args.files
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = str(out / args.name)
W, H, px = contact([read_png(f) for f in files], x0, y0, w, h, cols=2)
write_png(out, W, H, px)
print(out)
