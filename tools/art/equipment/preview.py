#!/usr/bin/env python3
"""Preview of built equipment pieces: each piece alone, then worn on the hero body.

    python3 preview.py SELECT [SCALE] [COLS] [--out DIR] [--name FILE]

SELECT is 'all', a slot number (the 'position' in assets/config/equip.json)
or a comma-separated list of sprite names. Writes DIR/FILE (default ./equip_preview.png).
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
ap.add_argument('select'); ap.add_argument('scale', nargs='?', type=int, default=6); ap.add_argument('cols', nargs='?', type=int, default=8)
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='equip_preview.png')
args = ap.parse_args()
u = json.load(open(ROOT / 'assets/KORU/KORU_Sprites/units.json'))
UP = u['palette']; US = u['sprites']; P = build.PALETTE
cfg = json.load(open(ROOT / 'assets/config/equip.json'))
pos = {}
for r in cfg.values(): pos[r['image'].split('/',1)[1]] = r['position']
sel = args.select; scale = args.scale; cols = args.cols
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = out / args.name
names = [n for n in build.out['sprites'] if (sel == 'all' or str(pos[n]) == sel or n in sel.split(','))]
tiles = []
for n in names:
    spr = build.out['sprites'][n]
    tiles.append([(spr, P)])
    layers = [(US['hero_body'], UP)]
    if pos[n] == 2: layers += [(spr, P), (US['hair_knight'], UP)]
    elif pos[n] == 0: layers += [(US['hair_knight'], UP), (spr, P)]
    else: layers += [(spr, P)]
    tiles.append(layers)
grid(str(out), tiles, cols, scale=scale)
print(out, names)
