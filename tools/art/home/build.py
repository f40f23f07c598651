#!/usr/bin/env python3
"""The home screen's own art and the game's icon.

Writes assets/icon/home.json (the atlas "icon/home": the settings button's gear, the hero key of
the gift codes' rewards and the game's icon, which the window shows) and packaging/icons/hicolor/NxN/apps/threefold.png, the same icon
for the desktop entry at the usual sizes of the icon theme. The icon is 16 x 16 art pixels, drawn
at the largest whole multiple that fits each size (1x at 16 and 24, 16x at 256), so no pixel is
ever split.

    python3 tools/art/home/build.py [--out DIR]

With --out, both go under DIR (DIR/home.json, DIR/icons/...) instead.
"""
import argparse
import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

PALETTE = {
    ".": "none",
    "k": "#1b1a26",  # outline
    "y": "#f7c948",  # gold rim
    "Y": "#b5852d",  # the rim's shade
    "b": "#3e7cc9",  # field
    "B": "#284a86",  # the field's shade
    "w": "#fff3c4",  # a coin's light
    "g": "#f7c948",  # coin
    "h": "#e8e4d6",  # gear
    "H": "#9c98ad",  # the gear's shade
}

# A shield bearing three gold coins, two over one: three heroes, one purse.
APP_ICON = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kyyyyyyyyyyyyk.",
    ".kybbbbbbbbbBYk.",
    ".kybwgbbbbwgBYk.",
    ".kybggbbbbggBYk.",
    ".kybbbbbbbbbBYk.",
    ".kybbbbwgbbbBYk.",
    ".kybbbbggbbbBYk.",
    ".kybbbbbbbbbBYk.",
    "..kybbbbbbbBYk..",
    "..kyybbbbbBYYk..",
    "...kyybbbBYYk...",
    "....kyybBYYk....",
    ".....kyYYYk.....",
    "......kkkk......",
]

GEAR = [
    "................",
    "......kkkk......",
    "...kk.khhk.kk...",
    "..khhkkhhkkhhk..",
    "..khhhhhhhhhHk..",
    "...khhhkkhhHk...",
    ".kkkhhk..khHkkk.",
    ".khhhhk..khHHHk.",
    ".khhhhk..khHHHk.",
    ".kkkhhk..khHkkk.",
    "...khhhkkhHHk...",
    "..khhhhhhHHHHk..",
    "..khhkkhHkkHHk..",
    "...kk.khHk.kk...",
    "......kkkk......",
    "................",
]

# A hero key, the gift codes' other reward.
KEY = [
    "................",
    ".....kkkkk......",
    "....kyyyyyk.....",
    "...kyYkkkyyk....",
    "...kyk...kyk....",
    "...kyk...kyk....",
    "...kyyk.kyYk....",
    "....kyyyyYk.....",
    ".....kyyYk......",
    "......kyk.......",
    "......kyykk.....",
    "......kyYYk.....",
    "......kyk.......",
    "......kyykk.....",
    "......kYYYk.....",
    ".......kkk......",
]

SIZES = [16, 24, 32, 48, 64, 128, 256]


def check(name, rows):
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
    for r in rows:
        for ch in r:
            assert ch in PALETTE, (name, ch)


def rgba(ch):
    v = PALETTE[ch]
    if v == "none":
        return (0, 0, 0, 0)
    return (int(v[1:3], 16), int(v[3:5], 16), int(v[5:7], 16), 255)


def png(rows, size):
    """A PNG of size x size pixels: each art pixel a whole square (the largest multiple of the art
    that fits), centred on transparency, nearest neighbour, never blended."""
    scale = max(1, size // len(rows))
    pad = (size - len(rows) * scale) // 2
    canvas = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            for dy in range(scale):
                for dx in range(scale):
                    canvas[pad + y * scale + dy][pad + x * scale + dx] = rgba(ch)
    raw = bytearray()
    for line in canvas:
        raw += b"\x00" + b"".join(bytes(c) for c in line)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="write into this folder instead of the repository")
    a = ap.parse_args()
    check("appIcon", APP_ICON)
    check("gear", GEAR)
    check("key", KEY)
    atlas_path = os.path.join(a.out, "home.json") if a.out else os.path.join(ROOT, "assets", "icon", "home.json")
    icons = os.path.join(a.out, "icons") if a.out else os.path.join(ROOT, "packaging", "icons")
    os.makedirs(os.path.dirname(atlas_path), exist_ok=True)
    with open(atlas_path, "w", encoding="utf-8") as f:
        json.dump({"palette": PALETTE, "sprites": {"appIcon": APP_ICON, "gear": GEAR, "key": KEY}}, f, indent=1)
        f.write("\n")
    for size in SIZES:
        folder = os.path.join(icons, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "threefold.png"), "wb") as f:
            f.write(png(APP_ICON, size))
    print(f"wrote {atlas_path} and {len(SIZES)} icon sizes under {icons}")


if __name__ == "__main__":
    main()
