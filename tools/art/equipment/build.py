#!/usr/bin/env python3
"""Builds the equipment atlas assets/KORU/KORU_Sprites/equip.json from sprites_*.py.

    python3 build.py              # writes the atlas in the repository
    python3 build.py --out DIR    # writes DIR/equip.json instead
"""
import argparse, json, sys
from pathlib import Path
HERE = Path(__file__).resolve().parent
ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(HERE))
ATLAS = ROOT / 'assets/KORU/KORU_Sprites/equip.json'
from sprites_weapons import W
from sprites_heads import H
from sprites_armour import A
PALETTE = {
 ".": "none", "k": "#1b1a26", "d": "#3a3550", "g": "#6d6a86", "w": "#f2efe3", "y": "#f7c948",
 "o": "#d9822b", "b": "#3e7cc9", "c": "#7fd1e8", "r": "#c9413e", "p": "#8e5bc9", "e": "#47a05a",
 "l": "#a8dd6a", "s": "#9a6b45", "f": "#f2c79b", "F": "#c98f6b", "n": "#5a3b2e", "h": "#b9b5cc",
 "B": "#284a86", "R": "#7d2a34", "P": "#553677", "E": "#2b6645", "Y": "#b5852d", "x": "#e6dcc0",
 "X": "#a39a80", "q": "#e0609a",
 "i": "#c8f0fa",   # ice, pale
 "O": "#a8501e",   # burnt orange
 "u": "#e3c470",   # straw
 "z": "#f7d96a80", # gold glow
 "Z": "#7fd1e880", # frost / spark glow
 "v": "#b07ae080", # violet glow
 "V": "#f0903a80", # ember glow
}
GLOWS = set('zZvV')
def outline(cell, glow=None):
    h, w = len(cell), len(cell[0])
    solid = lambda x, y: 0 <= x < w and 0 <= y < h and cell[y][x] not in '.k' and cell[y][x] not in GLOWS
    add = [(x, y) for y in range(h) for x in range(w) if cell[y][x] == '.' and any(solid(x + dx, y + dy) for dx, dy in ((1,0),(-1,0),(0,1),(0,-1)))]
    for x, y in add: cell[y][x] = 'k'
    if glow:
        chars, g, rad = glow
        src = [(x, y) for y in range(h) for x in range(w) if cell[y][x] in chars]
        for y in range(h):
            for x in range(w):
                if cell[y][x] == '.' and any(max(abs(x - sx), abs(y - sy)) <= rad for sx, sy in src): cell[y][x] = g
def place(x0, y0, rows, name, mode=None, glow=None):
    cell = [['.'] * 32 for _ in range(32)]
    for j, r in enumerate(rows):
        for i, ch in enumerate(r):
            if ch == '.': continue
            x, y = x0 + i, y0 + j
            if not (0 <= x < 32 and 0 <= y < 32): raise SystemExit(f'{name}: pixel out of cell at {x},{y}')
            if ch not in PALETTE: raise SystemExit(f'{name}: colour {ch!r} not in palette')
            cell[y][x] = ch
    if mode == 'auto': outline(cell, glow)
    return [''.join(r) for r in cell]
HANDS = [(11, 24), (20, 24)]  # the body's hands show through armour
ALL = {}
for d in (W, H, A):
    for n, piece in d.items():
        ALL[n] = place(*piece[:3], n, *piece[3:])
        if d is A:
            rows = [list(r) for r in ALL[n]]
            for x, y in HANDS:
                if rows[y][x] == 'f': rows[y][x] = '.'
            ALL[n] = [''.join(r) for r in rows]
cfg = json.load(open(ROOT / 'assets/config/equip.json'))
order = []
for r in cfg.values():
    n = r['image'].split('/', 1)[1]
    if n not in order: order.append(n)
missing = [n for n in order if n not in ALL]; extra = [n for n in ALL if n not in order]
if missing or extra: print('missing', missing, 'extra', extra)
out = {"palette": PALETTE, "sprites": {n: ALL[n] for n in order if n in ALL}}
if __name__ == '__main__':
    ap = argparse.ArgumentParser(description='Builds the equipment atlas.')
    ap.add_argument('--out', metavar='DIR', help='write DIR/equip.json instead of the repository atlas')
    args = ap.parse_args()
    dst = Path(args.out) / 'equip.json' if args.out else ATLAS
    dst.parent.mkdir(parents=True, exist_ok=True)
    with open(dst, 'w') as f:
        f.write('{\n "palette": {\n')
        f.write(',\n'.join(f'  {json.dumps(k)}: {json.dumps(v)}' for k, v in PALETTE.items()))
        f.write('\n },\n "sprites": {\n')
        parts = []
        for n, rows in out['sprites'].items():
            parts.append(f'  {json.dumps(n)}: [\n' + ',\n'.join(f'   {json.dumps(r)}' for r in rows) + '\n  ]')
        f.write(',\n'.join(parts))
        f.write('\n }\n}\n')
    json.load(open(dst))
    print('wrote', dst, len(out['sprites']), 'sprites')
