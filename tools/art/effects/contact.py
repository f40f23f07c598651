#!/usr/bin/env python3
"""Contact sheet: the same window cut from several PNGs (e.g. screenshots), two per row.

    python3 contact.py X0 Y0 W H FILE... [--out DIR] [--name FILE]    # default ./contact.png
"""
import argparse, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from pngread import read_png
from png import write_png
ap = argparse.ArgumentParser(description='Contact sheet of one window from several PNGs.')
ap.add_argument('x0', type=int); ap.add_argument('y0', type=int); ap.add_argument('w', type=int); ap.add_argument('h', type=int)
ap.add_argument('files', nargs='+'); ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='contact.png')
args = ap.parse_args()
x0, y0, w, h, files = args.x0, args.y0, args.w, args.h, args.files
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = str(out / args.name)
cols=2; rows=(len(files)+cols-1)//cols
W=cols*(w+4); H=rows*(h+4); px=bytearray(W*H*3)
for n,f in enumerate(files):
    fw,fh,rgb=read_png(f); cx=(n%cols)*(w+4); cy=(n//cols)*(h+4)
    for y in range(h):
        s=((y0+y)*fw+x0)*3; dst=((cy+y)*W+cx)*3
        px[dst:dst+w*3]=rgb[s:s+w*3]
write_png(out,W,H,px)
print(out)
