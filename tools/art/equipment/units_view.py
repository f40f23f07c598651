#!/usr/bin/env python3
"""Sheet of the gear already drawn in units.json (hair, armour, helmets, hats, weapons) on the hero body.

    python3 units_view.py [--out DIR] [--name FILE]     # default ./units.png
"""
import argparse, json, sys
from pathlib import Path
HERE = Path(__file__).resolve().parent
ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import grid
ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
ap.add_argument('--out', metavar='DIR', default='.'); ap.add_argument('--name', default='units.png')
args = ap.parse_args()
out = Path(args.out); out.mkdir(parents=True, exist_ok=True); out = out / args.name
u = json.load(open(ROOT / 'assets/KORU/KORU_Sprites/units.json'))
P = u['palette']; S = u['sprites']
names = [n for n in S if n.startswith(('hair','armour','helmet','hat','weapon'))]
tiles = []
for n in names:
    layers = [(S['hero_body'], P)]
    if n.startswith(('weapon','armour')): layers.append((S['hair_knight'], P))
    layers.append((S[n], P))
    tiles.append(layers)
grid(str(out), tiles, 7, scale=6)
print(out, names)
