import math
PAL = {
 ".": "none", "k": "#1b1a26", "d": "#3a3550", "g": "#6d6a86", "w": "#f2efe3", "y": "#f7c948",
 "o": "#d9822b", "b": "#3e7cc9", "c": "#7fd1e8", "r": "#c9413e", "p": "#8e5bc9", "e": "#47a05a",
 "l": "#a8dd6a", "s": "#9a6b45", "h": "#b9b5cc", "B": "#284a86", "R": "#7d2a34", "P": "#553677",
 "E": "#2b6645", "Y": "#b5852d", "x": "#e6dcc0", "X": "#a39a80", "q": "#e0609a", "n": "#5a3b2e",
 "f": "#f2c79b", "F": "#c98f6b",
}
class G:
    def __init__(s, w, h):
        s.w, s.h = w, h; s.a = [['.'] * w for _ in range(h)]
    def set(s, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < s.w and 0 <= y < s.h: s.a[y][x] = c
    def get(s, x, y):
        return s.a[y][x] if 0 <= x < s.w and 0 <= y < s.h else '.'
    def paste(s, rows, x0, y0, keep='.'):
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c != keep: s.set(x0 + x, y0 + y, c)
    def rows(s): return [''.join(r) for r in s.a]
def lift(rows, feet):
    """Pads rows so that content row `feet` (the ground line under the unit) is the sprite centre."""
    w = len(rows[0]); above = feet; below = len(rows) - feet
    half = max(above, below)
    return ['.' * w] * (half - above) + list(rows) + ['.' * w] * (half - below)
def widen(rows, left, right=None):
    right = left if right is None else right
    return ['.' * left + r + '.' * right for r in rows]
def check(name, rows, pal):
    L = len(rows[0])
    for i, r in enumerate(rows):
        assert len(r) == L, (name, i, len(r), L)
        for c in r: assert c in pal, (name, c)
