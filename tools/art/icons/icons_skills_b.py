# Skill icons, second half (skill_loyal .. skill_witchHex): a symbol on a rounded dark tile whose rim takes the colour of the skill's fetter or kind.
import math
import sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "effects"))
from common import *  # noqa: E402,F401,F403

EXTRA = {
    "7": "#3ccdc8",   # Wanderer teal
    "8": "#1f7f86",   # Wanderer teal, dark side
    "9": "#ffe896",   # Dawn gold
    "i": "#8f4a1c",   # Ember rim, dark side
    "j": "#c8965a",   # Clockwork tan
    "m": "#4a1822",   # foe rim, dark side
}
S = {}

# Rim colours (light top-left, dark bottom-right): the skill's fetter, or its kind.
RING = {
    "vanguard": ("r", "R"), "frost": ("c", "b"), "hunter": ("e", "E"), "bulwark": ("h", "g"),
    "ember": ("o", "i"), "storm": ("y", "Y"), "shadow": ("p", "P"), "wanderer": ("7", "8"),
    "hermit": ("s", "n"), "dawn": ("9", "Y"), "clockwork": ("j", "s"),
    "plain": ("x", "X"),   # blessings and potions of no fetter, plain blows
    "foe": ("R", "m"),     # skills only enemies use
    "curse": ("q", "P"),   # curses laid on the party
}


def frame(elem):
    t, b = RING[elem]
    a = [['.'] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            cx, cy = min(x, 15 - x), min(y, 15 - y)
            if cx + cy < 2:
                continue                      # rounded corners
            if cx == 0 or cy == 0 or cx + cy == 2:
                a[y][x] = 'k'
            elif x == 1 or y == 1:
                a[y][x] = t
            elif x == 14 or y == 14:
                a[y][x] = b
            else:
                a[y][x] = 'd'
    return a


def layer(rows, x0=2, y0=2, ol=8):
    """A layer: fill rows placed at (x0, y0) in the frame; `ol` 8 or 4 (outline neighbourhood), 0 none."""
    return ("rows", rows, x0, y0, ol)


def icon(elem, *layers):
    a = frame(elem)
    for kind, rows, x0, y0, ol in layers:
        fill = {}
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c != '.':
                    fill[(x0 + x, y0 + y)] = c
        if ol:
            nb = [(-1, 0), (1, 0), (0, -1), (0, 1)] + ([(-1, -1), (1, -1), (-1, 1), (1, 1)] if ol == 8 else [])
            edge = set()
            for (x, y) in fill:
                for dx, dy in nb:
                    p = (x + dx, y + dy)
                    if p not in fill:
                        edge.add(p)
            for (x, y) in edge:
                if 0 <= x < 16 and 0 <= y < 16 and a[y][x] != '.':
                    a[y][x] = 'k'
        for (x, y), c in fill.items():
            if 0 <= x < 16 and 0 <= y < 16:
                a[y][x] = c
    return [''.join(r) for r in a]


def grid(w=12, h=12):
    return [['.'] * w for _ in range(h)]


def rows_of(g):
    return [''.join(r) for r in g]


def swoosh(cx, cy, r, a0, a1, tmax, edge='w', body='h', w=12, h=12):
    """A tapered arc (a slash trail): angles in degrees, counter-clockwise from +x, y up."""
    g = grid(w, h)
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, cy - (y + 0.5)
            d = math.hypot(dx, dy)
            ang = math.degrees(math.atan2(dy, dx)) % 360
            lo, hi = a0 % 360, a1 % 360
            span = (hi - lo) % 360
            u = ((ang - lo) % 360) / span if span else 0
            if 0 <= u <= 1:
                t = tmax * math.sin(math.pi * u) ** 0.7
                if r - t <= d <= r + 0.5:
                    g[y][x] = edge if d > r - 1.1 else body
    return rows_of(g)


def cog(cx, cy, r, teeth=8, body='j', shade='s', hole='d', hr=1.3, w=12, h=12):
    g = grid(w, h)
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            tooth = (math.cos(ang * teeth) > 0.2)
            rr = r + (1.3 if tooth else 0)
            if d <= rr:
                if d <= hr:
                    g[y][x] = hole
                else:
                    g[y][x] = shade if (dx + dy > 1.5) else body
    return rows_of(g)


# --- Clockwork -----------------------------------------------------------------
S["skill_machine"] = icon("clockwork", layer([   # a little walking machine, built for the party
"....kk......",
".....y......",
"...jjjjjj...",
"...jccjcj...",
"...jjjjjj...",
"....jssj....",
"..sjjjjjjs..",
"..sjhhjjjs..",
"...jhhjjs...",
"...jjjjjs...",
"...h.....h..",
"..hh.....hh.",
], 2, 2), layer([
"k",
], 6, 2, 0))

S["skill_overclocked"] = icon("clockwork", layer(cog(5.5, 7.0, 3.3), 1, 2), layer([
".y.",
"yoy",
"yry",
"oro",
".o.",
], 10, 2), layer([
".y.",
"yoy",
"oro",
], 12, 7))

def renew(w=12, h=12, cx=6.0, cy=6.0, r0=4.4, r1=5.5):
    """Two green arrows chasing round a ring: made anew."""
    g = grid(w, h)
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            ang = math.degrees(math.atan2(cy - (y + 0.5), x + 0.5 - cx)) % 360
            if r0 <= d <= r1 and not (10 <= ang <= 55 or 190 <= ang <= 235):
                g[y][x] = 'l' if ang < 180 else 'e'
    return rows_of(g)


S["skill_selfRepair"] = icon("clockwork", layer(renew(), 2, 2), layer([
"lll",
".l.",
], 11, 6, 4), layer([
".e.",
"eee",
], 2, 8, 4), layer([   # a wrecked machine made again, one size smaller
"..k...",
"jjjjjj",
"jcjjcj",
"jjjjjj",
"jsssjs",
".jjjs.",
], 5, 4))

S["skill_loyal"] = icon("plain", layer([   # summoned allies come with a shield
"bbbbbbbbbb",
"bcbbbbbbbB",
"bcbbbbbbbB",
"bbbbbbbbbB",
"bbbbbbbbBB",
".bbbbbbbB.",
".bbbbbbBB.",
"..bbbbBB..",
"...bbBB...",
"....BB....",
], 3, 3), layer([
"..k..",
"j999j",
"jc9cj",
"j999j",
"jsssj",
], 5, 4, 8))

# --- Hunter ------------------------------------------------------------------------
S["skill_markedShot"] = icon("hunter", layer([   # the mark over the prey
"rrrrr",
".rwr.",
"..r..",
], 9, 2), layer([
".hhh.",
"hhhhg",
"hkhkg",
"hhhgg",
".ggg.",
], 9, 6), layer([
"......wh",
".....whw",
"....sh..",
"...s....",
"..s.....",
"xs......",
"xx......",
], 1, 6))

S["skill_sharpshooter"] = icon("plain", layer([   # a scope on the weakest guard
"....ww....",
"..wwhhww..",
".wh....hw.",
".h......h.",
"wh..rr..hw",
"wh..rR..hw",
".h......h.",
".wh....hw.",
"..wwhhww..",
"....ww....",
], 3, 3, 4), layer(["h"], 8, 2, 0), layer(["h"], 8, 13, 0), layer(["h"], 2, 8, 0), layer(["h"], 13, 8, 0))

S["skill_serrated"] = icon("hunter", layer([   # a barbed arrowhead that tears
"....w.....",
"...whw....",
"..whhhw...",
"...hhh....",
"..whhhw...",
"...hhh....",
".whhhhhw..",
"....s.....",
"....s.....",
"...xsx....",
"..x.x.x...",
], 2, 2), layer([
".r.",
"rrr",
"rrR",
".R.",
], 10, 4), layer(["r", "R"], 12, 10, 4))

S["skill_packTactics"] = icon("hunter", layer([   # three paws of one pack
".x.x.",
"x.x.x",
".xxx.",
"xxxxx",
".xxX.",
], 3, 2, 4), layer([
".x.x.",
"x.x.x",
".xxx.",
"xxxxx",
".xxX.",
], 8, 5, 4), layer([
".x.x.",
"x.x.x",
".xxx.",
"xxxxx",
".xxX.",
], 3, 9, 4))

# --- Vanguard, war and blood -------------------------------------------------------
S["skill_sweep"] = icon("vanguard", layer(swoosh(2.0, 11.5, 10.0, 0, 84, 2.4), 2, 2), layer([   # one swing through every foe in front
"..w",
".wh",
".wh",
".wh",
".wh",
".wh",
".wh",
"YYY",
".n.",
".n.",
], 1, 2))

S["skill_momentum"] = icon("vanguard", layer([   # charging ahead
"..ww....ww..",
"...ww....ww.",
"....ww....ww",
".....ww....w",
"....ww....ww",
"...ww....ww.",
"..ww....ww..",
], 1, 4), layer(["hh"], 1, 5, 0), layer(["hhh"], 1, 7, 0), layer(["hh"], 1, 9, 0))

S["skill_rhythm"] = icon("vanguard", layer([   # the war drum
".wwwwwwww.",
"whhhhhhhhw",
"rwwwwwwwwR",
"ryrrryrrrR",
"rrryrrryRR",
"ryrrryrrRR",
"rrryrrryRR",
".RRRRRRRR.",
], 3, 6), layer([
"s......s",
".s....s.",
"..x..x..",
], 4, 2))

S["skill_symphony"] = icon("vanguard", layer([   # many notes of battle
"....wwwwww",
"....whhhhw",
"....w....w",
"....w....w",
"....w....w",
"..www..www",
".wwww.wwww",
".www..www.",
], 2, 3), layer([
".y.",
"yyy",
".y.",
], 2, 2, 4), layer([
"y",
], 3, 11, 4))

S["skill_warsong"] = icon("plain", layer([   # a song that quickens every hand
"...w..",
"...ww.",
"...w.w",
"...w.w",
"...w..",
".www..",
"wwww..",
"www...",
], 2, 2), layer([
"......w",
".....wh",
"....wh.",
"...wh..",
"Y.wh...",
".Yh....",
"s.Y....",
], 6, 6))

S["skill_risingFury"] = icon("plain", layer([   # attack climbing by the second
"....o....",
"...oyo...",
"..oyyyo..",
".oyywyyo.",
"ooooyoooo",
"...oyo...",
"...oyo...",
"...ooo...",
], 3, 2), layer([
"r..r..r..",
"rr.rr.rr.",
"rrrrrrrrr",
".rRrRrRr.",
], 3, 10))

S["skill_warCry"] = icon("foe", layer([   # a cry loud enough to rally the kin
"rr",
"rr",
"rr",
"rR",
"RR",
"..",
"rr",
"RR",
], 7, 3), layer([
"..h",
".h.",
"h..",
"h..",
".h.",
"..h",
], 2, 4, 4), layer([
"h..",
".h.",
"..h",
"..h",
".h.",
"h..",
], 11, 4, 4), layer(["h", "h"], 4, 6, 4), layer(["h", "h"], 11, 6, 4))

S["skill_thirst"] = icon("foe", layer([   # the overlord's crown, dripping
"y...y...y.",
"yy.yyy.yy.",
"yyyyyyyyyY",
"yryyqyyryY",
"yyyyyyyyYY",
"rYYrYYYrYY",
"r..r...r..",
"r......r..",
"...r......",
], 3, 3))

# --- guards -------------------------------------------------------------------------
SHIELD = [
"bbbbbbbb",
"bcbbbbbB",
"bcbbbbbB",
"bbbbbbbB",
"bbbbbbBB",
".bbbbbB.",
".bbbbBB.",
"..bbBB..",
"...BB...",
]
S["skill_shieldWall"] = icon("bulwark", layer([   # shields locked side by side
"hhhhh",
"hwhhg",
"hhhhg",
"hhhgg",
".hhg.",
".hgg.",
"..g..",
], 1, 4), layer([
"hhhhh",
"hwhhg",
"hhhhg",
"hhhgg",
".hhg.",
".hgg.",
"..g..",
], 10, 4), layer([
"bbbbbbb",
"bcbbbbB",
"bcbybbB",
"byyyybB",
"bbbybBB",
".bbbbB.",
".bbbBB.",
"..bBB..",
], 5, 3))

S["skill_spikedGuard"] = icon("bulwark", layer([   # the shield that bites
"h........h",
"hh......hh",
".hbbbbbbh.",
"..bcbbbB..",
"hhbcbbbBhh",
"..bbbbbB..",
"..bbbbBB..",
".hhbbbBhh.",
"...bbBB...",
"....BB....",
"....hh....",
], 3, 2))

S["skill_rally"] = icon("bulwark", layer([
"bbbbbbbbbb",
"bcbbbbbbbB",
"bcbbllbbbB",
"bbbbllbbbB",
"bbllllllbB",
"bbllllllBB",
".bbbllbbB.",
".bbbllbBB.",
"..bbbbBB..",
"...bbBB...",
"....BB....",
], 3, 2))

S["skill_rallyCry"] = icon("bulwark", layer([   # the banner that heals
"y.........",
"sbbbbbbbbb",
"sbbbllbbbb",
"sbbbllbbb.",
"sbllllllb.",
"sbllllllbb",
"sbbbllbbbb",
"sbbbllbbbb",
"sbbb...bbb",
"s.........",
"s.........",
"s.........",
], 3, 2))

S["skill_opportunist"] = icon("plain", layer([   # a critical hit turned into a shield
"....y....",
"....y....",
"y..yyy..y",
".yyywyyy.",
"..yywyy..",
".yyyyyyy.",
"y..yyy..y",
"....y....",
"....o....",
], 1, 1, 4), layer([
"bbbbbb",
"bcbbbB",
"bcbbbB",
"bbbbBB",
".bbbB.",
"..bB..",
], 8, 8))

S["skill_stoneskin"] = icon("foe", layer([   # skin of stone: no blow goes deep
"hhhhkhhhhh",
"hwhhkhhhhg",
"hhhhkkkhhg",
"kkkkhhkhgg",
"hhhhhhkkkk",
"hhhkkhhhgg",
".hhhkhhgg.",
".kkkkkhgg.",
"..hhhkgg..",
"...hhgg...",
"....gg....",
], 3, 2))

S["skill_veteran"] = icon("foe", layer([   # old soldiers come shielded
"..hhhh..",
".hwhhhg.",
"hhhhhhgg",
"hkkkkkkg",
"hhhhhhgg",
"hhhkkhgg",
".hhkkgg.",
], 2, 2), layer([
"bbbbbb",
"bcbbbB",
"bcbbbB",
"bbbbBB",
".bbbB.",
"..bB..",
], 8, 8))

# --- frost ---------------------------------------------------------------------------
SNOW = [
"....w....",
".w..w..w.",
"..w.w.w..",
"...ccc...",
"wwwcwcwww",
"...ccc...",
"..w.w.w..",
".w..w..w.",
"....w....",
]
S["skill_permafrost"] = icon("frost", layer(SNOW, 2, 2, 4), layer([
"hhhhh",
"hhkhg",
"hkhgg",
".hkg.",
"..g..",
], 9, 8), layer(["r", "r"], 12, 5, 4))

S["skill_shatter"] = icon("frost", layer([   # a frozen foe breaks; shards fly
"cccc",
"cwcc",
"cwcb",
"ccbb",
"cccb",
".cbb",
], 3, 5), layer([
"cccc",
"cccb",
".ccb",
"ccbb",
"cbbb",
"bbb.",
], 8, 4), layer(["w"], 2, 2, 4), layer(["c", "c"], 7, 2, 4), layer(["cw"], 12, 2, 4), layer(["c"], 2, 12, 4), layer(["w"], 13, 11, 4), layer(["c"], 7, 12, 4))

MIRROR = [
"..YYYY..",
".YccccY.",
"YcwcccsY",
"YcwcccsY",
"YccwccsY",
"YcccccsY",
".YccssY.",
"..YYYY..",
"...ss...",
"...ss...",
"...nn...",
]
S["skill_mirrorHide"] = icon("foe", layer(MIRROR, 4, 2))

S["skill_mirrorBite"] = icon("foe", layer([   # the mirror that bites back
"..YYYYYY..",
".YccccccY.",
"YcwccccccY",
"YwkkkkkkcY",
"YkwkwkwkkY",
"YkkkkkkkkY",
"YkkwkwkwkY",
"YckkkkkkcY",
".YccccccY.",
"..YYYYYY..",
], 3, 3), layer(["w", "w"], 13, 2, 4))

# --- Ember ----------------------------------------------------------------------------
FLAME = [
"..o..",
".oo..",
".oyo.",
"oyyoo",
"oywyo",
".ooo.",
]
S["skill_wildfire"] = icon("ember", layer([
"...r...",
"..ro...",
"..ooo..",
".ooyor.",
".oyyyo.",
"royyyor",
"oyywyyo",
".oyyyo.",
"..ooo..",
], 4, 2), layer(FLAME, 1, 8), layer(FLAME, 10, 8))

S["skill_phoenix"] = icon("plain", layer([   # the phoenix feather
".......yy.",
"......yyoy",
".....yoyyo",
"....yoyoor",
"...yoyoor.",
"..oyooor..",
"..yoorr...",
".oyorr....",
".xorr.....",
"x.........",
], 2, 3))

# --- Storm ----------------------------------------------------------------------------
S["skill_spark"] = icon("storm", layer([
".....yy.",
"....yy..",
"...yyw..",
"..yyyyy.",
".....y..",
"....y...",
"...y....",
], 3, 3), layer(["y"], 11, 9, 4), layer(["w"], 3, 10, 4), layer([".y.", "ywy", ".y."], 10, 2, 4))

S["skill_overcharge"] = icon("storm", layer([   # the charge spills over
"..hh..",
"hhhhhh",
"hyyyyg",
"hyyyyg",
"hyyyyg",
"hooooR",
"hooooR",
"hooooR",
"gggggg",
], 2, 4), layer([
"..yy",
".yy.",
"yyyy",
".yy.",
"yy..",
"y...",
], 9, 2))

S["skill_thunderFlask"] = icon("plain", layer([   # lightning in a bottle
"...hh...",
"...cc...",
"..cccc..",
".cccyyc.",
"cccyyccc",
"ccyyyycb",
"cccyycbb",
"ccyycbbb",
".cybbbb.",
"..bbbb..",
], 4, 3), layer(["ss"], 7, 2, 8))

# --- void and the dead ------------------------------------------------------------------
CRYSTAL = [
"..p..",
".pqp.",
"pqwpP",
"pqppP",
".pPP.",
"..P..",
]
S["skill_shardBurst"] = icon("foe", layer([
"...p...",
"..pqp..",
".pqwpp.",
"pqqwppP",
".ppppP.",
"..pPP..",
"...P...",
], 4, 4), layer(["q"], 3, 3, 4), layer(["q"], 12, 3, 4), layer(["q"], 2, 8, 4), layer(["q"], 13, 8, 4),
    layer(["q"], 4, 12, 4), layer(["q"], 11, 12, 4), layer(["w"], 7, 2, 4))

S["skill_shardStorm"] = icon("foe", layer(CRYSTAL, 2, 2), layer(CRYSTAL, 8, 4), layer(CRYSTAL, 3, 8),
    layer(["P"], 12, 2, 4), layer(["P"], 9, 11, 4))

S["skill_voidOrbit"] = icon("foe", layer([
"..PPPPPP..",
".P......P.",
"P........P",
"P........P",
"P........P",
".P......P.",
"..PPPPPP..",
], 3, 5, 0), layer([
".pp.",
"pqwp",
"pqpP",
".PP.",
], 6, 6), layer(["qw", "pq"], 2, 8), layer(["wq", "qp"], 12, 5), layer(["q"], 8, 12, 4))

S["skill_voidRend"] = icon("foe", layer([   # the rending beam
".........qq",
"........qwq",
".......qwq.",
"......qwq..",
".....qwq...",
"....qwq....",
"...qwq.....",
"..qwq......",
".pqp.......",
"ppp........",
"pp.........",
], 2, 2), layer(["p"], 11, 9, 4), layer(["p"], 4, 4, 4))

S["skill_voidCleave"] = icon("foe", layer(swoosh(6.5, 6.5, 5.5, 100, 260, 2.6, edge='q', body='p'), 2, 2), layer([
"..hhh",
".hhwh",
"hhhh.",
".hs..",
"..s..",
"..s..",
], 8, 2))

S["skill_voidLash"] = icon("foe", layer([   # the overlord's lash
"..........",
"...ppp....",
"..pp.pp...",
".pp...pp..",
".p.....pp.",
"........p.",
"........qq",
".........q",
], 2, 2), layer([
"nn",
"ns",
"s.",
], 1, 7), layer([".w.", "wqw", ".w."], 10, 10, 4))

S["skill_voidIdol"] = icon("plain", layer([   # the void god's idol
"..PPPP..",
".PppppP.",
"PpqPPqpP",
"PpPPPPpP",
".PpkkpP.",
"..PppP..",
".PPppPP.",
"PppPPppP",
"PPPPPPPP",
".gggggg.",
], 4, 2), layer(["w"], 2, 3, 4), layer(["w"], 13, 3, 4))

S["skill_summonThralls"] = icon("foe", layer([   # the warden calls its thralls
"..p..",
".ppp.",
"ppppp",
"pkqkp",
"pkkkp",
"ppppp",
"PPPPP",
], 1, 6), layer([
"..p..",
".ppp.",
"ppppp",
"pkqkp",
"pkkkp",
"ppppp",
"PPPPP",
], 10, 6), layer([
"...q...",
"..qpp..",
".qpppp.",
"qpkkkpp",
"pkqkqkp",
"pkkkkkp",
"ppkkkpp",
"ppppppP",
"PPPPPPP",
], 5, 4))

S["skill_thrallOath"] = icon("foe", layer([   # a heart bound in chains
".pp...pp.",
"pqpp.pppp",
"pqppppppP",
"pppppppPP",
".pppppPP.",
"..pppPP..",
"...pPP...",
"....P....",
], 3, 3), layer([
"hh..",
"h.h.",
".hh.",
], 1, 9, 4), layer([
".hh.",
"h..h",
".hh.",
], 6, 8, 4), layer([
".hh",
"h.h",
"hh.",
], 11, 6, 4))

S["skill_soulDrain"] = icon("foe", layer([   # the soul drawn out
"..cccc.",
".cwcccc",
".ckcckc",
".cccccc",
"..cccc.",
"...cc..",
"....c..",
"....c..",
], 6, 2), layer([
".xxxx.",
"xxxxxx",
"xkxxkx",
"xxxxxx",
".xkxk.",
], 2, 9))

S["skill_raiseDead"] = icon("foe", layer([   # bony hands from the grave
".x.x.x.x..",
".x.x.x.x..",
".x.x.x.x.x",
".xxxxxxx.x",
".xxxxxxxxx",
"..xxxxxx..",
"...xxxx...",
"...xxxx...",
], 2, 1), layer([
"...nnnnnn...",
".nnsssssenn.",
"nsssesssssnn",
], 2, 10))

S["skill_phylactery"] = icon("foe", layer([   # the lich's soul jar
"..hhhh..",
"..gggg..",
".hccccg.",
"hcwccccg",
"hcxxxxcg",
"hcxkkxcg",
"hcxxxxcg",
"hccxxccg",
".gccccg.",
"..gggg..",
], 4, 2), layer(["q"], 2, 5, 4), layer(["q"], 13, 9, 4))

S["skill_witchHex"] = icon("foe", layer([   # the bone witch's hat and her hex
".......pp...",
"......ppP...",
".....ppP....",
".....pppP...",
"....ppppP...",
"....pppppP..",
"...xxxxxxxX.",
"...pppppppP.",
"pppppppppppP",
".PPPPPPPPPP.",
], 2, 3), layer(["l"], 3, 4, 4), layer(["q"], 12, 2, 4), layer([".q.", "qwq", ".q."], 2, 8, 4))

S["skill_witchDrink"] = icon("foe", layer([   # a draught from a skull cup
".llll.",
"lwllll",
], 5, 2, 4), layer([
".xxxxxx.",
"xxxxxxxX",
"xkkxkkxX",
"xkkxkkxX",
".xxxxxX.",
"..xkxX..",
"...xx...",
"..xxxX..",
".xxxxXX.",
], 4, 4), layer(["l"], 3, 1, 4))

# --- curses --------------------------------------------------------------------------
S["skill_rift"] = icon("curse", layer([   # a rift that strikes all
"....pq....",
"...pqwp...",
"...qwp....",
"..pqwqp...",
"...pwqp...",
"..pqwp....",
"...qwqp...",
"..pwqp....",
"...pp.....",
], 3, 2), layer(["q"], 10, 4, 4), layer(["q"], 3, 10, 4), layer(["p"], 11, 11, 4))

S["skill_overburdened"] = icon("curse", layer([   # a weight for each skill
"...hhhh...",
"..h....g..",
"..h....g..",
".hhhhhhhg.",
".hwhhhhgg.",
"hhhhhhhggg",
"hhhhhhgggg",
"hhhhhggggg",
"gggggggggg",
], 3, 3), layer(["rrrr"], 6, 13, 4))

S["skill_sunder"] = icon("curse", layer([   # the armour breaks
".hh....hh.",
"hhhh..hhhh",
"hhhhhhhhhg",
"hwhhrhhhgg",
"hhhhhrhhgg",
".hhhrhhgg.",
".hhhhrhgg.",
".hhhrhhgg.",
"..hhhrgg..",
], 3, 3), layer(["r"], 2, 12, 4), layer(["r"], 13, 12, 4))

S["skill_mirrorCurse"] = icon("curse", layer([   # a cursed, cracked mirror
"..YYYY..",
".YppppY.",
"YpqkppPY",
"YqppkpPY",
"YppkppPY",
"YpkppqPY",
".YppkPY.",
"..YYYY..",
"...ss...",
"...ss...",
"...nn...",
], 4, 2))

# --- Hermit and beasts ------------------------------------------------------------------
S["skill_solitude"] = icon("hermit", layer([   # one blow under the lone moon
".yyy....",
"yyx.....",
"yx......",
"yx......",
"yyx.....",
".yyy....",
], 2, 2), layer([
"........w",
".......wh",
"......wh.",
".....wh..",
"....wh...",
"...wh....",
".Yyh.....",
"..Y......",
".s.Y.....",
"s........",
], 4, 3))

S["skill_stillness"] = icon("hermit", layer([   # a cairn: stillness that no guard withstands
".hhhhhhhhg.",
"hhwhhhhhhgg",
"hhhhhhhhggg",
".gggggggg..",
], 2, 10), layer([
".hhhhhg.",
"hwhhhhgg",
".ggggg..",
], 4, 7), layer([
".hhhg.",
"hwhhgg",
".ggg..",
], 5, 4), layer([
".l",
"l.",
], 10, 2, 4))

S["skill_pounce"] = icon("foe", layer(swoosh(5.5, 9.5, 5.0, 28, 172, 1.6), 2, 1), layer([   # the leap onto the prey
"w.w",
"www",
".w.",
], 10, 8), layer([
"w.w.w",
"w.w.w",
], 8, 12, 4))

S["skill_swift"] = icon("foe", layer([   # quick paws
"..x.x.",
".x.x.x",
"..xxx.",
".xxxxx",
"..xxX.",
], 6, 4, 4), layer(["hhh"], 1, 6, 0), layer(["hhhh"], 1, 8, 0), layer(["hhh"], 2, 10, 0))

S["skill_tusks"] = icon("foe", layer([   # tusks that knock back
"xx......xx",
"x........x",
"xx......xx",
".xx....xx.",
".xxx..xxx.",
"..xxxxxx..",
"...sssss..",
"..snsnnss.",
"..ssssss..",
], 3, 3))

S["skill_vulture"] = icon("foe", layer([   # the vulture waits for the fallen
"...qqq....",
"..qqqqq...",
".qqkqqqyy.",
".qqqqqyyyy",
"..qqqqyy.y",
"..xxqq....",
".xxxxx....",
"nnxxnnn...",
"nnnnnnnn..",
], 2, 3))

S["skill_thickHide"] = icon("foe", layer([   # a hide too thick to cut
"s........s",
"ss......ss",
".ssssssss.",
".sXsXsXss.",
".ssssssss.",
".sXsXsXsn.",
".ssssssnn.",
"ss.snnn.nn",
"s........n",
], 3, 3))

S["skill_shell"] = icon("foe", layer([   # thorns on the shell
"...h..h..h..",
"...hs.hs.hs.",
"..ssXsssXss.",
".sXssnXssnX.",
".snnnnnnnnn.",
"sXssnXssnXss",
"ssssnsssnssn",
"nnnnnnnnnnnn",
], 2, 3), layer(["XX", "X."], 12, 11, 4))

S["skill_scavenger"] = icon("plain", layer([   # bones to feed the potions
"xx......",
"xxx.....",
".xxx....",
"..xxx...",
"...xxx..",
"....xxxx",
"....xxxx",
], 2, 2), layer([
".hh.",
".cc.",
"cwcc",
"ceec",
"ceeb",
".bb.",
], 9, 8))

# --- Wanderer ------------------------------------------------------------------------------
S["skill_wanderlust"] = icon("wanderer", layer([   # the compass
"..hhhhhh..",
".hh....hh.",
"hh..r...hh",
"h...rr...h",
"h..rrrw..h",
"h..wwrw..h",
"h...ww...h",
"hh..w...hh",
".hh....hh.",
"..hhhhhh..",
], 3, 3, 4), layer(["yy"], 7, 2, 4))

S["skill_wellTravelled"] = icon("wanderer", layer([   # a boot worn by the road
".ssss.....",
".sXss.....",
".ssss.....",
".sXss.....",
".sssss....",
".ssssssss.",
"sssssssssX",
"nnnnnnnnnn",
], 4, 3), layer(["7.", "77"], 1, 7, 4), layer(["7.", "77"], 2, 11, 4))

# --- Dawn and holy light ---------------------------------------------------------------------
S["skill_mending"] = icon("dawn", layer([   # the light that mends
"....y.....",
".y..y..y..",
"..y.y.y...",
], 3, 1, 4), layer([
"...ll...",
"...ll...",
".lllllll",
"lwllllll",
"lllllllE",
"...llE..",
"...llE..",
"...EE...",
], 4, 5))

S["skill_smite"] = icon("dawn", layer([   # a bolt of sunlight
".......yy.",
"......ywy.",
".....ywwy.",
"......yy..",
"....yo....",
"...yo.....",
"..o.......",
], 2, 2), layer([
"..y..",
"yywyy",
"..y..",
], 2, 9, 4))

S["skill_sunriseOath"] = icon("dawn", layer([   # sunrise over a shield
"y...y...y.",
".y..y..y..",
"...yyy....",
"..yyyyy...",
".yyywyyy..",
], 2, 2, 4), layer(SHIELD, 4, 5))

S["skill_undying"] = icon("plain", layer([   # the ankh: life held at the edge
"...yyy...",
"..yy.yy..",
"..y...y..",
"..yy.yy..",
"yyyyyyyyY",
"yyyyyyyYY",
"....y....",
"....yY...",
"....yY...",
"....YY...",
], 3, 2), layer(["w"], 6, 6, 0))

S["skill_wardingHalo"] = icon("plain", layer([   # the circling halo
"...yyyyyy...",
".yy......yy.",
"yy........yy",
".yy......yy.",
"...YYYYYY...",
], 2, 2), layer([
"..ff..",
".ffff.",
".ffff.",
"..ff..",
"bbbbbb",
"bbbbbb",
], 5, 7))

# --- plain weapons and blows ---------------------------------------------------------------
S["skill_slash"] = icon("vanguard", layer([   # the plain sword cut
".........ww",
"........whw",
".......whh.",
"......whh..",
".....whh...",
"....whh....",
".Y.whh.....",
"..Yhh......",
"..nY.......",
".n..Y......",
"n..........",
], 2, 2), layer(["w", "."], 3, 3, 4), layer(["hh"], 3, 5, 4), layer(["hh"], 10, 11, 4))

S["skill_pierce"] = icon("wanderer", layer([   # the spear runs through
"........www",
".......whww",
"......whhw.",
".......hh..",
"......s.h..",
".....s.....",
"....s......",
"...s.......",
"..s........",
".s.........",
], 2, 2), layer(["hh"], 2, 4, 0), layer(["hhh"], 2, 6, 0))

S["skill_stagger"] = icon("plain", layer([   # a blow that dizzies
".y.....y..",
"yyy...yyy.",
".y..y..y..",
"...yyy....",
"....y.....",
], 2, 2, 4), layer([
"......nss",
".....nsss",
"....nsss.",
"...ns....",
"..s......",
".s.......",
], 3, 8))

S["skill_slam"] = icon("foe", layer([   # a blow driven down into the ground
"...hhhh...",
"...hwhg...",
"...hhhg...",
"hhhhhhhhgg",
".hhhhhhgg.",
"..hhhhgg..",
"...hhgg...",
"....gg....",
], 2, 1), layer([
".ww......ww.",
"w..y.yy.y..w",
".ww......ww.",
], 2, 10, 4))

S["skill_shiv"] = icon("foe", layer([   # a short blade through the plate
"hhhhh",
"hwhhg",
"hhhkg",
"hhk.g",
"hhhkg",
".hhg.",
"..g..",
], 2, 7), layer([
"......n",
".....nn",
"...YYY.",
"...hY..",
"..wh...",
".wh....",
], 6, 2))

S["skill_smoke"] = icon("foe", layer([   # gone in a puff of smoke
"...hhh....",
"..hwwhh...",
".hhhhhhhh.",
"hhkhhhkhhh",
"hhhhhhhhhg",
".hhhhhhhgg",
"..gggggg..",
], 3, 4), layer(["hh", "hg"], 2, 2), layer(["h"], 12, 3))

S["skill_smokeBomb"] = icon("plain", layer([   # smoke in a bottle
"..ss..",
"..cc..",
".chhc.",
"chwhhc",
"chhhgc",
"chhggc",
"cgggbc",
".cbbb.",
], 5, 6), layer([
".hh.hh",
"hwhhhh",
".hhhg.",
], 5, 1), layer(["h"], 3, 4, 4), layer(["h"], 12, 4, 4))

S["skill_retaliate"] = icon("bulwark", layer([   # blows returned
"....w...",
"...whw..",
"...whh..",
"...whh..",
"...whh..",
"..YYYYY.",
"....s...",
"....s...",
], 4, 2), layer([
"r........r",
"r........r",
"rr......rr",
".rrrrrrrr.",
], 3, 8), layer(["rrr", ".r."], 2, 6, 4), layer(["rrr", ".r."], 11, 6, 4))

# --- slimes and spores -------------------------------------------------------------------------
SLIME = [
"..ll..",
".llll.",
"lwllll",
"lkllkl",
"llllle",
"eeeeee",
]
S["skill_split"] = icon("foe", layer([   # a slime breaks loose
"..ll..",
".llll.",
"lwllll",
"lkllkl",
"llllle",
"eeeeee",
], 6, 3), layer(["l"], 5, 11, 4), layer(["e"], 9, 11, 4), layer(["l"], 12, 10, 4), layer(["hh"], 2, 5, 0), layer(["hhh"], 1, 7, 0))

S["skill_splitting"] = icon("foe", layer([   # a big slime about to part in two
"...llll...",
".llllllll.",
"llwll.lllll",
"lwlll.lllll",
"llkll.llkll",
"lllll.lllle",
"eeeeeeeeee",
], 2, 5), layer(["y.y.y", "yyyyy"], 5, 2, 4))

S["skill_spore"] = icon("foe", layer([   # a puff of spores
"..eeee..",
".elleee.",
"elwleEee",
"elleeeeE",
"eEleeEeE",
".eeeeEE.",
"..EEEE..",
], 4, 4), layer(["l"], 3, 3, 4), layer(["l"], 12, 4, 4), layer(["e"], 2, 9, 4), layer(["l"], 12, 12, 4), layer(["e"], 7, 2, 4))

S["skill_sporeBurst"] = icon("foe", layer([   # the sporecap bursts
"..rrrrrr..",
".rrwrrrrr.",
"rrwwrrwrrr",
"RRRRRRRRRR",
"...xxxx...",
"...xxxX...",
"...xxxX...",
], 3, 5), layer(["l"], 3, 2, 4), layer(["e"], 7, 2, 4), layer(["l"], 11, 3, 4), layer(["l"], 2, 6, 4), layer(["e"], 13, 7, 4))
