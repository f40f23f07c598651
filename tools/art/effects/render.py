#!/usr/bin/env python3
"""Sprite sheet of an atlas: every sprite on a checkerboard, in atlas order.

    python3 render.py ATLAS.json [SCALE] [--out DIR]      # writes DIR/<atlas>.png (default: .)
"""
import argparse, sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from pixels import load_atlas, sheet
if __name__ == '__main__':
    ap = argparse.ArgumentParser(description='Sprite sheet of an atlas.')
    ap.add_argument('atlas'); ap.add_argument('scale', nargs='?', type=int, default=6)
    ap.add_argument('--out', metavar='DIR', default='.')
    args = ap.parse_args()
    out = Path(args.out); out.mkdir(parents=True, exist_ok=True)
    sprites, pal = load_atlas(args.atlas); sheet(sprites, pal, str(out / (Path(args.atlas).stem + '.png')), args.scale)
