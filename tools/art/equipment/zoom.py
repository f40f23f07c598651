#!/usr/bin/env python3
"""Close-up of a window of the unit frame for some pieces, alone and worn on the hero body.

    python3 zoom.py NAMES Y0:Y1:X0:X1 SCALE COLS [--out DIR] [--name FILE]

NAMES is a comma-separated list of equipment (or units.json) sprite names; the window
is rows Y0..Y1-1 and columns X0..X1-1 of the 32x32 frame. Writes DIR/FILE (default ./zoom.png).
"""
import argparse, json, sys
from pathlib import Path
HERE = Path(__file__).resolve().parent
ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import grid
import build
ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
ap.add_argument('names'); ap.add_argument('window'); ap.add_argument('scale', type=int); ap.add_argument('cols', type=int)
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='zoom.png')
args = ap.parse_args()
u = json.load(open(ROOT / 'assets/KORU/KORU_Sprites/units.json'))
UP = u['palette']; US = u['sprites']; P = build.PALETTE
cfg = json.load(open(ROOT / 'assets/config/equip.json'))
pos = {r['image'].split('/',1)[1]: r['position'] for r in cfg.values()}
names = args.names.split(','); y0, y1, x0, x1 = map(int, args.window.split(':')); scale = args.scale; cols = args.cols
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = out / args.name
crop = lambda rows: [r[x0:x1] for r in rows[y0:y1]]
tiles = []
for n in names:
    spr = build.out['sprites'][n] if n in build.out['sprites'] else US[n]
    tiles.append([(crop(spr), P)])
    layers = [(crop(US['hero_body']), UP)]
    if pos.get(n) == 2: layers += [(crop(spr), P), (crop(US['hair_knight']), UP)]
    elif pos.get(n) == 0: layers += [(crop(US['hair_knight']), UP), (crop(spr), P)]
    else: layers += [(crop(spr), P)]
    tiles.append(layers)
grid(str(out), tiles, cols, scale=scale)
print(out)
