#!/usr/bin/env python3
"""Builds the projectile and effect atlases (and the icons they add to the icon atlas).

    python3 mk.py                      # every atlas, written into the repository
    python3 mk.py fire icons           # only these modules
    python3 mk.py --out DIR            # write DIR/<atlas>.json instead
    python3 mk.py --preview DIR        # also write DIR/<atlas>.png sprite sheets

Module -> file:
    bullets  -> assets/KORU/KORU_Sprites/bullet.json
    othergfx -> assets/KORU/KORU_Sprites/otherGfx.json
    fire     -> assets/KORU/KORU_Sprites/fire.json
    icewater -> assets/KORU/KORU_Sprites/iceWater.json
    electric -> assets/KORU/KORU_Sprites/electric.json
    icons    -> assets/icon/icon.json (patched, see build_icons)

Each module defines S (name -> rows) and optionally EXTRA (extra palette entries);
the palette is the shared one in common.py, cut down to the colours used.
"""
import argparse, sys, json, importlib
from pathlib import Path
HERE = Path(__file__).resolve().parent
ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
from common import PAL, check

ATLASES = {
    'bullets': 'assets/KORU/KORU_Sprites/bullet.json',
    'othergfx': 'assets/KORU/KORU_Sprites/otherGfx.json',
    'fire': 'assets/KORU/KORU_Sprites/fire.json',
    'icewater': 'assets/KORU/KORU_Sprites/iceWater.json',
    'electric': 'assets/KORU/KORU_Sprites/electric.json',
    'icons': 'assets/icon/icon.json',
}

def dump(pal, sprites):
    txt = '{\n "palette": {\n' + ',\n'.join(f'  "{k}": "{v}"' for k, v in pal.items()) + '\n },\n "sprites": {\n'
    txt += ',\n'.join(f'  "{n}": [\n' + ',\n'.join(f'   "{r}"' for r in rows) + '\n  ]' for n, rows in sprites.items())
    txt += '\n }\n}\n'
    json.loads(txt)
    return txt

def build(mod, out):
    """Writes a whole atlas made only of the module's sprites."""
    m = importlib.import_module(mod)
    pal = dict(PAL); pal.update(getattr(m, 'EXTRA', {}))
    used = set(c for rows in m.S.values() for r in rows for c in r)
    pal = {k: v for k, v in pal.items() if k in used or k in ('.', 'k')}
    for n, rows in m.S.items(): check(n, rows, pal)
    open(out, 'w').write(dump(pal, m.S))
    return m.S, pal

def build_icons(mod, out, base):
    """The icon atlas also holds hand-drawn icons (coin, gem, ...) that no module makes, so the
    module's icons are patched into the existing atlas `base`: an icon already there is replaced
    in place, a new one is appended; colours the atlas lacks are appended in sorted order.
    Icons dropped from the module are not removed from the atlas."""
    m = importlib.import_module(mod)
    d = json.load(open(base))
    pal = dict(d['palette']); sprites = dict(d['sprites'])
    src = dict(PAL); src.update(getattr(m, 'EXTRA', {}))
    used = set(c for rows in m.S.values() for r in rows for c in r)
    for c in sorted(used - set(pal)):
        if c not in src: raise SystemExit(f'icons: colour {c!r} not in palette')
        pal[c] = src[c]
    for c in used:
        if c in src and pal[c] != src[c]: raise SystemExit(f'icons: colour {c!r} is {pal[c]} in {base}, {src[c]} in common.py')
    for n, rows in m.S.items():
        check(n, rows, pal)
        assert len(rows) == 16 and len(rows[0]) == 16, (n, 'icons are 16x16')
        sprites[n] = rows
    open(out, 'w').write(dump(pal, sprites))
    return sprites, pal

if __name__ == '__main__':
    ap = argparse.ArgumentParser(description='Builds the effect atlases.')
    ap.add_argument('modules', nargs='*', metavar='MODULE', help=', '.join(ATLASES) + ' (default: all)')
    ap.add_argument('--out', metavar='DIR', help='write DIR/<atlas>.json instead of the repository files')
    ap.add_argument('--preview', metavar='DIR', help='also write a sprite sheet DIR/<atlas>.png per atlas')
    ap.add_argument('--scale', type=int, default=6, help='preview screen pixels per art pixel (default 6)')
    ap.add_argument('--icon-base', metavar='FILE', default=str(ROOT / ATLASES['icons']), help='icon atlas to patch (default: the repository one)')
    args = ap.parse_args()
    for mod in args.modules:
        if mod not in ATLASES: ap.error(f'unknown module {mod!r}; choose from ' + ', '.join(ATLASES))
    for mod in args.modules or list(ATLASES):
        rel = Path(ATLASES[mod])
        out = Path(args.out) / rel.name if args.out else ROOT / rel
        out.parent.mkdir(parents=True, exist_ok=True)
        S, pal = build_icons(mod, out, args.icon_base) if mod == 'icons' else build(mod, out)
        print('wrote', out, len(S), 'sprites')
        if args.preview:
            from pixels import sheet
            Path(args.preview).mkdir(parents=True, exist_ok=True)
            sheet(S, pal, str(Path(args.preview) / (rel.stem + '.png')), args.scale)
