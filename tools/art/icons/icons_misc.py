# Interface icons: hero portraits, potions, talents, road map rooms, chests, slot symbols and the bank.
import sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "effects"))
from common import *

EXTRA = {}
S = {}


def canvas(rows, dx=0, dy=0):
    """A drawing smaller than 16x16 centred on a 16x16 canvas (shifted by dx, dy)."""
    g = G(16, 16)
    w, h = len(rows[0]), len(rows)
    g.paste(rows, (16 - w) // 2 + dx, (16 - h) // 2 + dy)
    return g.rows()


def outline(rows, c='k'):
    """Puts the dark outline on every empty pixel next (side by side) to a filled one."""
    h, w = len(rows), len(rows[0])
    a = [list(r) for r in rows]
    for y in range(h):
        for x in range(w):
            if rows[y][x] != '.':
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if 0 <= xx < w and 0 <= yy < h and rows[yy][xx] not in '.k':
                    a[y][x] = c
                    break
    return [''.join(r) for r in a]


def over(base, top):
    """Lays `top` over `base`: '.' keeps the base pixel, '_' clears it."""
    out = []
    top = list(top) + ['.' * len(base[0])] * (len(base) - len(top))
    for rb, rt in zip(base, top):
        out.append(''.join(b if t == '.' else ('.' if t == '_' else t) for b, t in zip(rb, rt)))
    return out


def sub(rows, **m):
    return [''.join(m.get(c, c) for c in r) for r in rows]


# ---------------------------------------------------------------- hero portraits
# Head and shoulders, facing a little to the left like the units on the field.
# M, N: the clothes and their shade, T: the collar or trim (filled per hero).
FACE = [
"................",
"................",
"................",
".....kkkkkk.....",
"....kffffffk....",
"...kffffffffk...",
"...kffffffffk...",
"...kfkffkfffk...",
"...kfkffkffFk...",
"...kffffffFFk...",
"....kFfffFFk....",
".....kkkkkk.....",
"...kkTkffkTkk...",
".kkMMTTkkTTMNkk.",
"kMMMMMTTTTMMMNNk",
"kMMMMMMTTMMMMNNk",
]


def hero(hair, M, N, T, extra=None):
    rows = over(sub(FACE, M=M, N=N, T=T), hair)
    if extra:
        rows = over(rows, extra)
    return rows


def unrevealed(rows):
    """The same hero not met yet: a dark shape with a question mark."""
    q = [
    "..kkkk..",
    ".kwwwwk.",
    ".kwkkwwk",
    ".kk.kwwk",
    "...kwwk.",
    "...kwk..",
    "...kkk..",
    "...kwk..",
    "...kkk..",
    ]
    g = G(16, 16)
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != '.':
                g.set(x, y, 'k' if c == 'k' else 'd')
    g.paste(q, 4, 4)
    return g.rows()


HEROES = {}
HEROES["hero_knight"] = hero([   # brown hair, steel shoulders over a blue coat
"................",
"................",
".....kkkkkk.....",
"....ksssssnk....",
"...ksssssssnk...",
"...ksnnsnnnnk...",
"...kkn....nnk...",
"...k.......nk...",
], 'h', 'g', 'b', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...kkBkffkBkk...",
".kkwhhkbbBkhgkk.",
"kwhhhhkbbbBkhggk",
"khhhhgkbbbBkgggk",
])
HEROES["hero_ranger"] = hero([   # green hood with a leaf-light stripe
"......kkkk......",
".....kEeeEk.....",
"....keeleeEk....",
"...keeleeeeEk...",
"..kEekkkkkkeEk..",
"..kEk......kEk..",
"..kEk.......EEk.",
"..kEk.......EEk.",
"..kk........kEk.",
"............kEk.",
"...........kEEk.",
"...........kEk..",
], 'e', 'E', 's')
HEROES["hero_mage"] = hero([   # long white hair, blue robe with a golden clasp
"................",
"................",
".....kkkkkk.....",
"....kwwwwhhk....",
"...kwhwwwwhhk...",
"...kwhhhhhhhk...",
"...kkh....whhk..",
"...k......hhhk..",
"..........whhk..",
"..........hhhk..",
"..........whk...",
"...........hk...",
], 'b', 'B', 'c', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...kk.kffk.kk...",
".kkbbkkyykkbBkk.",
"kbbbbbkyykbbbBBk",
"kbbbbbbkkbbbbBBk",
])
HEROES["hero_berserker"] = hero([   # red crest on a shaved head, bare shoulders and a fur collar
"......kk........",
".....krrk.......",
".....krrrk......",
"....krrrrk......",
"....kFrRrrFk....",
"...kFFrRRFFFk...",
"...kFFkRRkFFk...",
"................",
], 'f', 'F', 'n', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...kknsffnskk...",
".kkffnsnnsnFkk..",
"kfffffnssnfFFFk.",
"kfffffnnnnfFFFk.",
])
HEROES["hero_druid"] = hero([   # brown hair under a crown of leaves, green cloak
"................",
"...k.k..k.k.....",
"..kek.kek.kek...",
"...kskkkkkskk...",
"...ksnnnnnnsk...",
"...knsssssnnk...",
"...knnsnnnnnk...",
"...kkl.kenlnk...",
"..........nnk...",
"..........nsk...",
"..........nnk...",
"...........nk...",
], 'e', 'E', 's', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...kklkffkskk...",
".kkeelkkkkseEkk.",
"keeeeessssseEEk.",
"keeeeeelleeeEEk.",
])
HEROES["hero_engineer"] = hero([   # orange cap with goggles, leather apron
"................",
"................",
".....kkkkkk.....",
"....kooooosk....",
"...koooooossk...",
"..kkkkkkkkkkkk..",
"..kckkckkssssk..",
"..kcwkcwkk.ssk..",
"...kkkkkk...osk.",
"............ok..",
], 's', 'n', 'o', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...kkokffkokk...",
".kkbbokkkkobBkk.",
"kbbbbosssosbBBk.",
"kbbbbossgsobBBk.",
])
HEROES["hero_mirror"] = hero([   # long silver hair, a glassy robe
"................",
"......kkkk......",
"....kkhwwhkk....",
"...khwwwwwhhk...",
"...kwhhhhhhhk...",
"..khhh.khhhhhk..",
"..kh.....hhhhk..",
"..kk.....hhhhk..",
"..........hhhk..",
"..........hhhk..",
"..........hhk...",
"..........hhk...",
], 'c', 'b', 'w', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...k.c..c.......",
"...k.c..c.......",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
])
HEROES["hero_monk"] = hero([   # shaven head, red band with trailing ties, saffron robe and beads
"................",
"................",
".....kkkkkk.....",
"....kffffffk....",
"...kffwfffffk...",
"...krrrrrrrrk...",
"...kRRRRRRRRkrk.",
"............krrk",
".............kk.",
], 'o', 'Y', 'n', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...kknkffknkk...",
".kkoonkkkknYkk..",
"kooooonnnnoYYYk.",
"koooooooooYYYYk.",
])
HEROES["hero_necromancer"] = hero([   # deep purple hood over a shadowed face, bone collar
"......kkkk......",
"....kkPPPPkk....",
"...kPPPPPPPPk...",
"..kPPppPPPPPPk..",
"..kPpPPPPPPPPPk.",
"..kPPkkkkkPPPPk.",
"..kPk.....kPPPk.",
"..kPk.....kPPPk.",
"..kk.......PPPk.",
"..k........kPPk.",
"...........kPPk.",
"...........kPk..",
], 'P', 'd', 'x', [
"................",
"................",
"................",
"................",
"................",
"................",
"....ddddd.......",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
])
HEROES["hero_paladin"] = hero([   # golden hair, white armour with gold trim
"................",
"................",
".....kkkkkk.....",
"....kyyyyyYk....",
"...kyywyyyyYk...",
"...kyYYYYYYYk...",
"...kkY....yYk...",
"...k......YYk...",
"...........Yk...",
], 'w', 'h', 'y', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
".kkwwy....yhhkk.",
"kwwwwky..ykhhhk.",
"kwwhhkyyyykhhgk.",
])
HEROES["hero_priest"] = hero([   # white hood with a golden sign, white robe and a golden stole
"......kkkk......",
"....kkwwwwkk....",
"...kwwwwwwwhk...",
"..kwwwwyywwwhk..",
"..kwwwyyyywwhk..",
"..kwkkkkkkwwhk..",
"..kwk.....kwhk..",
"..kwk.....kwhk..",
"..kk......kwhk..",
"...........whk..",
"...........whk..",
"...........kk...",
], 'w', 'h', 'y', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
".kkwwyy..yyhhkk.",
"kwwwwwy..ywhhhk.",
"kwwwwwyyyywhhhk.",
])
HEROES["hero_rogue"] = hero([   # dark hood and mask, only the eyes showing
"................",
"................",
".....kkkkkk.....",
"....kdddddgk....",
"...kddddddddk...",
"...kddddddddkk..",
"...kdkdd.kddkdk.",
"...kkkkkkkkkk.dk",
"..............k.",
], 'd', 'k', 's', [
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"................",
"...kfkffkfffk...",
"...kddddddddk...",
"....kdgddddk....",
"................",
"................",
"................",
"................",
"................",
])
for name, rows in HEROES.items():
    S[name] = rows
    S[name + "_unlock"] = unrevealed(rows)


# ---------------------------------------------------------------- potions
# A bottle is drawn as fill only (cork, neck, body widths row by row, liquid from row `level` of
# the body down) and then outlined; symbols are laid on before the outline so they get one too.
def flask(body, liq, shade, level=1, neck=2, neckh=2, cork='s', glass='h', dy=0, deco=(), lip=True):
    W = max(max(body), neck + 2)
    H = 1 + neckh + len(body)
    a = [['.'] * W for _ in range(H)]
    c0 = (W - neck) // 2
    for x in range(c0, c0 + neck):
        a[0][x] = cork
    for y in range(1, 1 + neckh):
        for x in range(c0, c0 + neck):
            a[y][x] = 'w' if x == c0 and y == 1 + neckh - 1 else glass
    if lip and neckh:
        a[1][c0 - 1] = glass; a[1][c0 + neck] = 'g'
    n = len(body)
    for i, w in enumerate(body):
        y = 1 + neckh + i
        x0 = (W - w) // 2
        for x in range(x0, x0 + w):
            full = i >= level
            c = liq if full else glass
            if x == x0 + w - 1 or i == n - 1 or (x == x0 + w - 2 and i >= n - 3 and w > 5):
                c = shade if full else 'g'
            a[y][x] = c
        if level <= i <= level + 2 and w >= 4:
            a[y][x0 + 1] = 'w'
        elif i < level and w >= 4:
            a[y][x0 + 1] = 'w'
    g = G(16, 16)
    g.paste([''.join(r) for r in a], (16 - W) // 2, (16 - H) // 2 + dy)
    for rows, x, y in deco:
        g.paste(rows, x, y)
    return outline(g.rows())


ROUND = [6, 8, 10, 10, 10, 10, 8, 6]
BIG = [8, 10, 12, 12, 12, 12, 12, 10, 8]
SMALL = [6, 8, 8, 8, 8, 6]
TALL = [4, 6, 6, 6, 6, 6, 6, 6, 6]
SQUARE = [10, 10, 10, 10, 10, 10, 10, 10]
CONE = [2, 4, 4, 6, 6, 8, 8, 10, 10]
SQUAT = [8, 12, 12, 12, 12, 10]
TEAR = [4, 6, 8, 8, 10, 10, 10, 8, 6]
SHIELD = [10, 10, 10, 10, 10, 8, 8, 6, 4, 2]
DOUBLE = [6, 6, 4, 8, 10, 10, 10, 8]
CANTEEN = [6, 10, 12, 12, 12, 12, 10, 6]

S["potion1"] = flask(SQUAT, 'l', 'e', dy=1, deco=[   # Bargain Tonic: a price tag on the neck
    (["yyy", "ykyy", "yyyy", ".yyy"], 11, 3)])
S["potion2"] = flask(SMALL, 'y', 'o', dy=1, deco=[   # Coin Draught: a coin beside the bottle
    ([".yy.", "ywyy", "yyyo", ".yo."], 11, 10)])
S["potion3"] = flask(TALL, 'x', 'X', level=2, deco=[   # Appraiser's Oil: a gleam
    (["..w..", "..w..", "wwyww", "..w..", "..w.."], 10, 0)])
S["potion4"] = flask(SQUARE, 'o', 'R', level=1, cork='k', deco=[   # Forge Elixir: a flame for a cork
    ([".y..", ".yy.", "yyoy", "yoor"], 6, 0), (["kk"], 7, 4)])
S["potion5"] = flask(CONE, 'b', 'B', level=3, deco=[   # Thunder Flask: the bolt
    (["..yy", ".yy.", "yyyy", ".yy.", "yy.."], 6, 8)])
S["potion6"] = flask(ROUND, 'r', 'R', level=1, dy=0)   # Healing Potion
S["potion7"] = flask(BIG, 'q', 'R', level=2, deco=[   # Rejuvenation Draught: the heal-all cross
    ([".w.", "www", ".w."], 7, 8)])
S["potion8"] = flask(TEAR, 'p', 'P', level=3, deco=[   # Gambler's Brew: a die
    (["wwww", "wkwh", "whkh", "hhhh"], 10, 9)])
S["potion9"] = flask([10, 12, 12, 12, 12, 10], 'B', 'd', level=1, neck=4, neckh=1, cork='d', dy=2, deco=[   # Scholar's Ink: the quill
    (["....w", "...ww", "..wwh", ".wwh.", ".wh..", ".h...", "k...."], 7, 0)])
S["potion10"] = flask(CONE, 'e', 'E', level=3, cork='.', neckh=2, deco=[   # Catalyst: bubbles rising
    (["l...", "....", ".l..", "...l"], 7, 0)])
S["potion11"] = flask(ROUND, 'n', 'k', level=1, dy=1, deco=[   # Mimic Vial: eyes and teeth
    (["y..y", "....", "wkkw", ".ww."], 6, 8)])
S["potion12"] = outline(over(over(canvas([    # Twin Spark: two vials and a spark
    ".s....s.",
    ".h....h.",
    "hwh..hwh",
    "hcb..hcb",
    "wcb..wcb",
    "wcb..wcb",
    "ccb..ccb",
    "bbb..bbb",
], 0, 1), ["................"] * 16), [
    "................",
    ".......w........",
    "......wyw.......",
    ".......w........",
]))
S["potion13"] = flask([8, 10, 10, 10, 10, 10, 10, 8], 'E', 'k', level=1, deco=[   # Lucky Find: a four-leaf clover
    ([".l.", "lel", ".le"], 6, 8)])
S["potion14"] = flask(TEAR, 'c', 'b', level=2, deco=[   # Blessed Water: a halo above
    ([".yyyy.", "y....y", ".yyyy."], 5, 0)], dy=1)
S["potion15"] = flask(SHIELD, 'b', 'B', level=1, neckh=1, deco=[   # Aegis Draught: shield-shaped with a gold rim
    (["yyyy", ".yy."], 6, 7)])
S["potion16"] = flask([6, 8, 10, 10, 10, 10, 8, 6], 'g', 'd', level=0, neck=2, neckh=1, cork='s', dy=2, deco=[   # Smoke Bomb: a fuse and smoke
    (["y...", "oy..", "n.hh", ".nhw"], 6, 1), (["..hh", ".hwh", "..h."], 10, 0)])
S["potion17"] = flask(TALL, 'y', 'o', level=3, cork='.', deco=[   # Phoenix Feather: the feather in the neck
    (["..yy", ".yor", ".orR", "yoR.", "orR.", ".r.."], 6, 0)])
S["potion18"] = flask(TALL, 'l', 'e', level=2, deco=[   # Haste Tonic: small wings
    (["w..", "ww.", "www", ".ww"], 2, 6), (["..w", ".ww", "www", "ww."], 11, 6)])
S["potion19"] = flask(DOUBLE, 'P', 'k', level=0, cork='p', deco=[   # Void Idol: the eye in the dark
    ([".p.", "pqp", ".p."], 7, 10)])
S["potion20"] = flask(CANTEEN, 's', 'n', level=0, neck=2, neckh=1, cork='g', dy=1, deco=[   # Trail Rations: a canteen with its strap
    (["...nnnnnn...", "..n......n..", ".n........n.", "n..........n", "n..........n", "n..........n", "n..........n"], 2, 1), (["YYYYYY"], 5, 10)])


# ---------------------------------------------------------------- talents
# Emblems: a steel octagon with the sign in the middle; small marks (arrows, plus) in a corner.
def emblem(sym, marks=(), rim='h', rim2='g', inner='d'):
    g = G(16, 16)
    for y in range(16):
        for x in range(16):
            ax, ay = abs(x + 0.5 - 8), abs(y + 0.5 - 8)
            if ax <= 8 and ay <= 8 and ax + ay <= 11.5:
                if ax <= 7 and ay <= 7 and ax + ay <= 10.5:
                    if ax <= 6 and ay <= 6 and ax + ay <= 9.5:
                        g.set(x, y, inner)
                    else:
                        g.set(x, y, rim if x + y < 15 else rim2)
                else:
                    g.set(x, y, 'k')
    sym = outline(['.' + r + '.' for r in ['.' * len(sym[0])] + list(sym) + ['.' * len(sym[0])]])
    w, h = len(sym[0]), len(sym)
    g.paste(sym, (16 - w) // 2, (16 - h) // 2)
    for rows, x, y in marks:
        g.paste(outline(['.' + r + '.' for r in ['.' * len(rows[0])] + list(rows) + ['.' * len(rows[0])]]), x - 1, y - 1)
    return g.rows()


UP = [".l.", "lll", ".l."]          # more: a small green plus
DOWN = ["rrr", ".r."]               # less: a small red wedge
COIN = [".yy.", "ywyy", "yyyo", ".oo."]
GEMS = ["cwcb", "ccbb", ".cb."]

S["talent0"] = emblem([   # a hero key
    ".yyy.....",
    "ywkyy....",
    "yk.kyyyyy",
    "yykyyYyYY",
    ".YYY.Y.Y.",
])
S["talent1"] = emblem([   # coins left turn into gems
    "..yyyy..",
    ".ywyyyo.",
    "yywyyyoo",
    "yyyyyyoo",
    "yyyyyyoo",
    ".yyyyoo.",
    "..oooo..",
], marks=[(GEMS, 10, 9)])
S["talent2"] = emblem([   # more gems on a win
    ".cwwcb.",
    "cwcccbb",
    "kkkkkkk",
    ".ccbbb.",
    "..cbb..",
    "...b...",
], marks=[(UP, 10, 3)])
S["talent3"] = emblem([   # gems even after a loss: a gem and the white flag
    "k.......",
    "kwww....",
    "kwwww...",
    "kwww....",
    "k..cwcb.",
    "k.cwccbb",
    "k..ccbb.",
    "k...cb..",
])
S["talent4"] = emblem([   # health left turns into gems
    ".rr.rr.",
    "rwrrrrR",
    "rrrrrrR",
    ".rrrrR.",
    "..rrR..",
    "...R...",
], marks=[(GEMS, 10, 9)])
S["talent5"] = emblem([   # talent points left turn into gems
    "...p...",
    "..pwp..",
    "ppwpppp",
    ".ppppp.",
    ".pp.pp.",
    "pp...pp",
], marks=[(GEMS, 10, 9)])
S["talent6"] = emblem([   # talents cost less: the star and its tag
    "...p...",
    "..pwp..",
    "ppwpppp",
    ".ppppp.",
    ".pp.pp.",
    "pp...pp",
], marks=[(DOWN, 10, 10)])
S["talent7"] = emblem([   # deposits come sooner: the hourglass
    "sssssss",
    ".hwhhg.",
    ".hyyyg.",
    "..hyg..",
    "...y...",
    "..hyg..",
    ".hyyyg.",
    "sssssss",
], marks=[(DOWN, 11, 3)])
S["talent8"] = emblem([   # a larger loan: coins piled higher
    ".yyyyy.",
    "yyyyyyo",
    ".ooooo.",
    ".yyyyy.",
    "yyyyyyo",
    ".ooooo.",
    ".yyyyy.",
    "yyyyyyo",
    ".ooooo.",
], marks=[(UP, 11, 3)])
S["talent9"] = emblem([   # cheaper loans: the interest sign
    "ww...w",
    "ww..w.",
    "...w..",
    "..w...",
    ".w..ww",
    "w...ww",
], marks=[(DOWN, 11, 10)])
S["talent10"] = emblem([   # free refills at the potion shop
    "..ss..",
    "..hh..",
    ".hwhg.",
    "hwrrrR",
    "hrrrrR",
    "hrrrRR",
    ".RRRR.",
], marks=[(UP, 10, 3)])
S["talent11"] = emblem([   # free shop refresh: the turning arrows
    "..cccc.c",
    ".c....cc",
    "c....ccc",
    "c.......",
    ".......c",
    "ccc....c",
    "cc....c.",
    "c.cccc..",
])
S["talent12"] = emblem([   # slot machines and wheels more often: the prize wheel
    "...y...",
    "..rrw..",
    ".rrwbb.",
    "yyyybbb",
    ".eeplb.",
    "..epl..",
    "...p...",
], marks=[(UP, 11, 2)])
S["talent13"] = emblem([   # more spins: the slot machine
    "rrrrrr.y",
    "rkkkkr.y",
    "rwwwwr.y",
    "rkkkkryy",
    "rrrrrr..",
    "RRRRRR..",
], marks=[(UP, 3, 10)])
S["talent14"] = emblem([   # free spins: the lucky seven
    "rrrrrr",
    "rRRRrR",
    "...rR.",
    "..rR..",
    ".rR...",
    ".rR...",
    ".rR...",
], marks=[(["y"], 11, 3), (["y"], 4, 11)])
S["talent15"] = emblem([   # the empty sector spins again: an arrow round the wheel
    "..yyyy..",
    ".y....y.",
    "y..w...y",
    "y.www..y",
    "y..w..yyy",
    ".y.....y.",
    "..yy.....",
])
S["talent16"] = emblem([   # more health
    ".rr.rr.",
    "rwrrrrR",
    "rrrrrrR",
    ".rrrrR.",
    "..rrR..",
    "...R...",
], marks=[(UP, 10, 2)])
S["talent17"] = emblem([   # more attack damage: the sword
    "......w",
    ".....wh",
    "....whg",
    "...whg.",
    "y.whg..",
    ".yyg...",
    ".sy....",
    "s.y....",
], marks=[(UP, 3, 3)])
S["talent18"] = emblem([   # more skill damage: the spell orb on its wand
    "..pp..",
    ".pwqp.",
    "pwqqqp",
    "pqqqqp",
    ".pqqp.",
    "..ss..",
    "..ss..",
    "..ss..",
], marks=[(UP, 10, 3)])
S["talent19"] = emblem([   # less damage taken: the shield
    "bbbbbb",
    "bcwbbB",
    "bcbbbB",
    "bbbbbB",
    ".bbbB.",
    "..bB..",
], marks=[(DOWN, 10, 10)])
S["talent20"] = emblem([   # a curse can be drawn again: the cursed card turned over
    "PPPPPP",
    "PpppPP",
    "PpqpqP",
    "PppppP",
    "PpkpkP",
    "PppppP",
    "PPPPPP",
], marks=[(["..y", ".yy", "yyy"], 10, 2), (["yyy", "yy.", "y.."], 3, 10)])
S["talent21"] = emblem([   # parry: two blades crossed with a spark
    "w......w",
    ".h....h.",
    "..h..h..",
    "...yy...",
    "...yy...",
    "..s..s..",
    ".Y....Y.",
    "s......s",
])
S["talent22"] = emblem([   # a killing spell stopped by a ward
    "..cccc..",
    ".c...pc.",
    "c...pp.c",
    "c..pppwc",
    "c..pp..c",
    ".cpp..c.",
    "..cccc..",
])


# ---------------------------------------------------------------- road map rooms
def mark(rows, dx=0, dy=0):
    return outline(canvas(rows, dx, dy))


def skull(eye='k', top=None):
    rows = [
    "..xxxxxxx..",
    ".xwxxxxxxX.",
    "xxwxxxxxxXX",
    "xxxxxxxxxXX",
    "xkkkxxkkkXX",
    "xk" + eye + "kxxk" + eye + "kXX",
    ".xxxxkxxxX.",
    "..xXXXXXX..",
    "..xkxkxkX..",
    "...XXXXX...",
    ]
    return (top or []) + rows


S["roomIcon0"] = mark([   # a common battle: one sword
    "..........ww",
    ".........whw",
    "........whg.",
    ".......whg..",
    "......whg...",
    ".....whg....",
    ".y..whg.....",
    ".yywhg......",
    "..yyg.......",
    "..syyy......",
    ".ss..y......",
    "ss..........",
])
S["roomIcon1"] = mark([   # the potion store: a stall with goods on the counter
    "...rrwwrrww...",
    ".rrwwrrwwrrww.",
    "rrwwrrwwrrwwrr",
    "rrwwrrwwrrwwrr",
    "RR.ww.RR.ww.RR",
    ".s..........s.",
    ".s..yy...b..s.",
    ".s.yyyo.bbb.s.",
    "ssssssssssssss",
    "snnnnnnnnnnnns",
    "snnnnnnnnnnnns",
])
S["roomIcon3"] = mark(skull('r', [   # an elite battle: the horned skull
    "r.........r",
    "rr.......rr",
    ".Rr.....rR.",
]))
S["roomIcon4"] = mark(skull('y', [   # a boss battle: the crowned skull
    "..y..y..y..",
    "..yyyyyyy..",
    "..yryyyry..",
    "..YYYYYYY..",
]))
S["roomIcon6"] = mark([   # a heal room: the green cross
    "....llll....",
    "....lwlE....",
    "....llle....",
    "....llle....",
    "lllllllleeee",
    "lwllllleeeeE",
    "lllleeeeeeeE",
    "leeeeeeeeeEE",
    "....eeeE....",
    "....eeeE....",
    "....eeEE....",
    "....EEEE....",
])
S["roomIcon2"] = mark([   # an event (a random room): the question
    "..yyyyyy..",
    ".yywwyyyo.",
    "yyw....yyo",
    "yy.....yyo",
    ".......yyo",
    ".....yyyo.",
    "....yyoo..",
    "....yyo...",
    "....yyo...",
    "..........",
    "....yyo...",
    "....yoo...",
])
S["roomIcon7"] = mark([   # the bank: pillars and a golden coin on the front
    "......xx......",
    "....xxxxxx....",
    "..xxxxyyxxxx..",
    "xxxxxyyyoxxxxx",
    "XXXXXXXXXXXXXX",
    ".xX.xX..xX.xX.",
    ".xX.xX..xX.xX.",
    ".xX.xX..xX.xX.",
    ".xX.xX..xX.xX.",
    "xxxxxxxxxxxxxX",
    "XXXXXXXXXXXXXX",
])
S["roomIcon8"] = mark([   # the final battle: a skull in void fire
    "..p....p....p.",
    ".pq...pp...pp.",
    ".pqp.pqp..pqp.",
    "..pPpppPppqpp.",
    ".pPddddddddPp.",
    "ppddddddddddPp",
    "pdhdddddddddgp",
    "pdddddddddggPp",
    "pdqqqddqqqggPp",
    "pdqwqddqwqggP.",
    ".pdddgdddgggP.",
    "..pdgggggggP..",
    "..pdkgkgkgkP..",
    "...PPPPPPPP...",
])


# ---------------------------------------------------------------- chests
def chest(A, N, B, L, open_=False, loot='y', loot2='o', loot3='w'):
    body = [
    B + A * 12 + B,
    B + A * 5 + L + 'k' + L + A * 4 + N + B,
    B + A * 5 + L * 3 + A * 4 + N + B,
    B + A * 11 + N * 1 + B,
    B * 14,
    ]
    if not open_:
        top = [
        ".AAAAAAAAAAAA.",
        "BwAAAAAAAAAANB",
        "BAAAAAAAAAAANB",
        "BAAAAAAAAAANNB",
        "BBBBBBLLBBBBBB",
        ]
    else:
        top = [
        ".BAAAAAAAAAAB.",
        ".BNNNNNNNNNNB.",
        ".BnnnnnnnnnnB.",
        "...3.........",
        "..1w1.2..1.3.",
        ".11121121122.",
        "B1112121112 2B",
        "BBBBBBLLBBBBBB",
        ]
        top = [r.replace('1', loot).replace('2', loot2).replace('3', loot3) for r in top]
        top[6] = top[6].replace(' ', loot)
        top[3] = top[3].ljust(14, '.')
        top[4] = top[4].ljust(14, '.')
        top[5] = top[5].ljust(14, '.')
    rows = [r.replace('A', A).replace('N', N).replace('B', B).replace('L', L) for r in top] + body
    return mark(rows)


S["chest10"] = chest('s', 'n', 'g', 'h')                                           # wooden, closed
S["chest11"] = chest('s', 'n', 'g', 'h', True, 'y', 'o', 'w')                      # wooden, open: coins
S["chest20"] = chest('b', 'B', 'h', 'y')                                           # iron-bound blue, closed
S["chest21"] = chest('b', 'B', 'h', 'y', True, 'y', 'c', 'w')                      # iron-bound blue, open: coins and gems
S["chest30"] = chest('r', 'R', 'y', 'c')                                           # royal red and gold, closed
S["chest31"] = chest('r', 'R', 'y', 'c', True, 'c', 'p', 'y')                      # royal, open: gems
S["roomIcon5"] = chest('s', 'n', 'g', 'h')                                         # a treasure room: the wooden chest


# ---------------------------------------------------------------- slot machine symbols
S["slotIcon0"] = mark([   # coins
    "....yyyyy...",
    "...ywyyyyo..",
    "...yyyyyyo..",
    "....ooooo...",
    ".yyyyy.yyyyy",
    "ywyyyyoyyyyo",
    "yyyyyyoyyyyo",
    ".ooooo.oooo.",
    ".yyyyy.yyyyy",
    "ywyyyyoyyyyo",
    ".ooooo.oooo.",
])
S["slotIcon1"] = mark([   # talent points: the purple star
    "......p......",
    ".....ppp.....",
    ".....pwp.....",
    "....ppwpp....",
    "ppppppwpppppp",
    ".ppppppppppP.",
    "..pppppppPP..",
    "...ppppppP...",
    "...pppPppP...",
    "..ppPP.PPpP..",
    "..pP.....PP..",
])
S["slotIcon2"] = mark([   # equipment: a sword over a shield
    "...........ww",
    "..........whg",
    ".bbbbbbb.whg.",
    ".bcwbbbbwhgB.",
    ".bcbbbbwhgbB.",
    ".bbbbbwhgbbB.",
    ".bbbywhgbbbB.",
    "..bbyygbbbB..",
    "..bsyyybbbB..",
    "..ssbbyBbB...",
    ".ss..bbbB....",
    "......BB.....",
])
S["slotIcon3"] = mark([   # a blessing: the halo over white wings
    "....yyyyyy....",
    "...y......y...",
    "....yyyyyy....",
    "..............",
    "ww..........ww",
    "www........www",
    "wwhh......hhww",
    ".whhh.yy.hhhw.",
    ".wwhhyyyyhhww.",
    "..whhyyyyhhw..",
    "...wh.yy.hw...",
    "....h....h....",
])
S["slotIcon4"] = flask([6, 10, 12, 12, 12, 10, 8, 4], 'r', 'R', level=1, deco=[   # a potion with a heart shine
    (["qq.qq", "qwqqq", ".qqq.", "..q.."], 6, 7)])


# ---------------------------------------------------------------- bank and the large heal
S["bankBusinessIcon0"] = mark([   # deposit: a coin goes down into the strongbox
    "....yyyy....",
    "...ywyyyo...",
    "...yyyyoo...",
    "....oooo....",
    "............",
    ".....ll.....",
    "...llllll...",
    "....llll....",
    ".....ll.....",
    "hhhhhhhhhhhh",
    "hggkkkkkkggd",
    "hgggggggggyd",
    "hggggggggyyd",
    "dddddddddddd",
])
S["bankBusinessIcon1"] = mark([   # loan: the signed note with its red seal and the coin lent
    "xxxxxxxxxx....",
    "xwxxxxxxxX....",
    "xkkkkkkxxX....",
    "xxxxxxxxxX....",
    "xkkkkxkkxX....",
    "xxxxxxxxxX....",
    "xkkkxxxxxXyyyy",
    "xxxxxxrrxywyyyo",
    "xkkkxrrrryyyyo",
    "xxxxxrrrRyyyyo",
    "XXXXXXRRX.oooo",
])
S["bloodBig"] = mark([   # a large heal: the big drop of blood with a cross
    "......r......",
    ".....rrr.....",
    "....rrrrr....",
    "...rrrrrrr...",
    "..rwrrrrrrR..",
    "..rwrrwrrrR..",
    ".rwrrrwrrrrR.",
    ".rrrwwwwwrrR.",
    ".rrrrrwrrrRR.",
    ".rrrrrwrrrRR.",
    "..rrrrrrrRR..",
    "...RRRRRRR...",
])
