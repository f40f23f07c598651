"""Patches the interface icons of this folder into the icon atlas.

    python3 tools/art/icons/build.py                 # every icons_*.py module of this folder
    python3 tools/art/icons/build.py icons_misc      # only these
    python3 tools/art/icons/build.py --out DIR       # write DIR/icon.json instead

Each module holds `S` (sprite name -> 16 rows of 16 characters) and `EXTRA` (the colours it
adds). The icon atlas also holds hand-drawn icons and the effect icons of
tools/art/effects/icons.py, so modules are patched in, as that one is: an icon already in the
atlas is replaced in place, a new one appended, colours the atlas lacks appended in sorted
order. Two modules may not define the same character differently or draw the same icon.
"""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[2]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "effects"))
from mk import build_icons  # noqa: E402

ATLAS = ROOT / "assets/icon/icon.json"

if __name__ == "__main__":
    ap = argparse.ArgumentParser(description="Patches the interface icons into the icon atlas.")
    ap.add_argument("modules", nargs="*", metavar="MODULE", help="icons_*.py modules of this folder (default: all)")
    ap.add_argument("--out", metavar="DIR", help="write DIR/icon.json instead of the repository file")
    ap.add_argument("--icon-base", metavar="FILE", default=str(ATLAS), help="icon atlas to patch (default: the repository one)")
    args = ap.parse_args()
    mods = args.modules or sorted(p.stem for p in HERE.glob("icons_*.py"))
    out = Path(args.out) / "icon.json" if args.out else ATLAS
    out.parent.mkdir(parents=True, exist_ok=True)
    seen = {}
    base = args.icon_base
    for mod in mods:
        m = __import__(mod)
        for name in m.S:
            if name in seen:
                raise SystemExit(f"{mod}: icon {name!r} is drawn by {seen[name]} too")
            seen[name] = mod
        sprites, _ = build_icons(mod, out, base)
        base = str(out)
        print(f"{mod}: {len(m.S)} icons")
    print("wrote", out)
