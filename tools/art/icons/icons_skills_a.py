# Skill icons, first half (skill_absoluteZero .. skill_lightningRod): a symbol on a rounded dark tile whose rim takes the colour of the skill's fetter.
import sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "effects"))
from common import *

EXTRA = {
    "0": "#8f4a1c",   # ember rim, dark side
    "1": "#3ccdc8",   # wanderer teal
    "2": "#1f7f86",   # wanderer teal, dark side
    "3": "#ffe896",   # dawn gold
    "4": "#c8965a",   # clockwork tan
    "5": "#4a1822",   # foe rim, dark side
    "6": "#bfe6e0",   # ghost pale
}

# Rim colours (light top-left, dark bottom-right), one pair per fetter or kind of skill.
RIM = {
    "vanguard": ("r", "R"), "frost": ("c", "b"), "hunter": ("e", "E"), "bulwark": ("h", "g"),
    "ember": ("o", "0"), "storm": ("y", "Y"), "shadow": ("p", "P"), "wanderer": ("1", "2"),
    "hermit": ("s", "n"), "dawn": ("3", "Y"), "clockwork": ("4", "s"),
    "plain": ("x", "X"),   # blessings and potions of no fetter
    "foe": ("R", "5"),     # skills only enemies use
    "curse": ("q", "P"),   # curses laid on the party
}

def tile(kind):
    lt, dk = RIM[kind]
    g = G(16, 16)
    for y in range(16):
        for x in range(16):
            cx = min(x, 15 - x); cy = min(y, 15 - y)
            if cx + cy < 2: continue                      # rounded corners
            if cx == 0 or cy == 0 or cx + cy == 2: g.set(x, y, 'k')
            elif x == 1 or y == 1: g.set(x, y, lt)
            elif x == 14 or y == 14: g.set(x, y, dk)
            else: g.set(x, y, 'd')
    return g

class Icon:
    """A symbol drawn in colours only on its own layer; done() rings it with the dark outline
    and lays it on the tile. Pixels drawn with top() go on after the outline."""
    def __init__(s, kind):
        s.t = tile(kind); s.s = G(16, 16); s.over = G(16, 16)
    def px(s, x, y, c): s.s.set(x, y, c)
    def rows(s, rows, x0=2, y0=2, layer=None):
        (layer or s.s).paste(rows, x0, y0)
    def top(s, rows, x0=2, y0=2): s.over.paste(rows, x0, y0)
    def line(s, x0, y0, x1, y1, c, layer=None):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            (layer or s.s).set(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, c)
    def disc(s, cx, cy, r, c, layer=None):
        for y in range(16):
            for x in range(16):
                if math.hypot(x - cx, y - cy) <= r: (layer or s.s).set(x, y, c)
    def done(s):
        g = s.t
        for y in range(16):
            for x in range(16):
                if s.s.get(x, y) != '.': continue
                if g.get(x, y) in '.k': continue
                if any(s.s.get(x + dx, y + dy) not in '.' for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    g.set(x, y, 'k')
        g.paste(s.s.rows(), 0, 0); g.paste(s.over.rows(), 0, 0)
        return g.rows()

def recol(rows, m):
    return [''.join(m.get(c, c) for c in r) for r in rows]

def one(kind, rows, x0=2, y0=2, top=None, tx=2, ty=2):
    i = Icon(kind); i.rows(rows, x0, y0)
    if top: i.top(top, tx, ty)
    return i.done()

# Small parts, drawn in colours only (the outline comes later).
SHIELD = [
"hhhhhhhhhh",
"hwwhhhhhhg",
"hwhhhhhhhg",
"hhhhhhhhhg",
"hhhhhhhhhg",
"hhhhhhhhgg",
".hhhhhhhg.",
".hhhhhhgg.",
"..hhhhhg..",
"...hhgg...",
"....gg....",
]
HEART = [
".rr...rr.",
"rwrr.rrrR",
"rwrrrrrrR",
"rrrrrrrrR",
".rrrrrrR.",
"..rrrrR..",
"...rRR...",
"....R....",
]
DROP = [
"...r...",
"..rrr..",
"..rrr..",
".rwrrr.",
"rwrrrrR",
"rrrrrrR",
"rrrrrRR",
".rRRRR.",
]
FLAME = [
"....y.....",
"....yo....",
"...yyo..o.",
"...yyoo.o.",
"..yyyooooo",
".yywyyoooo",
"oywwyyyooo",
"oywwwyyooR",
"oyywwwyyoR",
"ooyywyyooR",
".ooyyyooR.",
"..oooooR..",
]
SNOW = [
"...c...",
".c.c.c.",
"..ccc..",
"cccwccc",
"..ccc..",
".c.c.c.",
"...c...",
]
SKULL = [
".hwwww.",
"hwwwwwh",
"wwwwwwh",
"wkkwkkh",
"wkkwkkh",
"hwwkwwg",
".hwwwg.",
".h.h.g.",
]
UP = [
"..l..",
".lll.",
"lllll",
".lll.",
".lll.",
]
DOWN = [
".rrr.",
".rrr.",
"rrrrr",
".rrr.",
"..r..",
]

S = {}

# --- Frost -------------------------------------------------------------------------------
S["skill_absoluteZero"] = one("frost", [   # the cold that strips armour: an empty thermometer
".hh.........",
"whhk...c....",
".hh..c.c.c..",
"khh...ccc...",
".hh.cccwccc.",
"kcc...ccc...",
".cb..c.c.c..",
"kcb....c....",
".cb.........",
"cwcb........",
"cccb........",
".bb.........",
])
S["skill_frostBolt"] = one("frost", [   # an ice shard in flight
"..........w.",
".........wcw",
".......wwcc.",
"......wcccb.",
".....wcccb..",
"....wcccbb..",
"...cccbbb...",
"..c.ccbb....",
".c...bb.....",
"..c.........",
"c...........",
"............",
], 2, 2)
i = Icon("frost")   # a ring of cold bursting outwards
for a in range(8):
    ang = a * math.pi / 4
    i.line(8 + round(2 * math.cos(ang)), 8 + round(2 * math.sin(ang)), 8 + round(5.4 * math.cos(ang)), 8 + round(5.4 * math.sin(ang)), 'c')
i.disc(7.5, 7.5, 1.8, 'w')
for a in range(8):
    ang = a * math.pi / 4
    i.px(8 + round(5.4 * math.cos(ang)), 8 + round(5.4 * math.sin(ang)), 'w')
S["skill_frostNova"] = i.done()
S["skill_glacialHeart"] = one("frost", recol(HEART, {'r': 'c', 'R': 'b', 'w': 'w'}) + [], 3, 4,
    top=["w.", ".w"], tx=5, ty=6)

# --- Ember -------------------------------------------------------------------------------
S["skill_fireball"] = one("ember", [   # a round fireball with its tail
"........oo..",
"....o.ooyoo.",
"......oyyyoR",
"..o..oywwyoR",
".....oywwyyR",
"....ooyyyyoR",
"...ooyyyyoR.",
"..ooyyyooRR.",
".oyooooRR...",
".oooRRR.....",
"o.oR........",
"............",
])
S["skill_fireBolt"] = one("ember", [   # a thin bolt of flame
"........ooo.",
".......oyyyo",
"......oywwyo",
".....oyywwyo",
"....oyyyyyo.",
"...ooyyoo...",
"..o.ooo.....",
".o..o.......",
"...o........",
".o..........",
"o...........",
"............",
])
S["skill_kindling"] = one("ember", [   # a small fire catching on sticks
"............",
".....o......",
".....oo.....",
"....oyo.....",
"....oyyo....",
"...oywyo....",
"...oywyyo...",
"....oyyo....",
".ss.....nn..",
"..ssnnss....",
"..nnssnn....",
".nn....ss...",
], 2, 2)
S["skill_inferno"] = one("ember", [   # a roaring wall of fire
".o....o...o.",
".o...oo..oo.",
"oo..oyo..oyo",
"oyo.oyoo.oyo",
"oyoooyyooyyo",
"oyyoyyyoyyyo",
"yywyywyyywyo",
"ywwyywwyywwy",
"ywwwwwwwwwwy",
"yywwwwwwwwyy",
"oyyyyyyyyyyo",
".oooooooooo.",
])
S["skill_burningAura"] = one("ember", [   # fire circling the wearer
"..o..o..o...",
".oyo.oo.oyo.",
"oyyooyyooyyo",
"oyooo..oooyo",
"ooo..ff..ooo",
".yo.ffff.oy.",
"oyo.fwff.oyo",
"ooo..ff..ooo",
"oyo.ffff.oyo",
"oyyooooooyyo",
".oyyyyyyyyo.",
"..oooooooo..",
])

# --- Storm -------------------------------------------------------------------------------
S["skill_chain"] = one("storm", [   # lightning jumping between foes
"..kk........",
".krrk.......",
".krrkyy.....",
"..kkwy......",
"....yw..kk..",
".....yy.kbbk",
"......yywbbk",
"....yy...kk.",
"...wy.......",
"..yykk......",
"....kppk....",
"....kppk....",
])
S["skill_conductor"] = one("storm", [   # a copper coil that spits a spark
".........y..",
"........yw..",
".......yy.y.",
"........y...",
"...oooooo...",
"..oyoooooo..",
"..nnnnnnnn..",
"..oyoooooo..",
"..nnnnnnnn..",
"..oyoooooo..",
"..nnnnnnnn..",
"...oooooo...",
])
S["skill_lightningRod"] = one("storm", [   # a rod on a roof, struck from above
"......y.....",
".....yw.....",
"......yy....",
".....yw.....",
"......w.....",
"......h.....",
"......h.....",
".....hhg....",
"......h.....",
"....ggggg...",
"...rrrrrrR..",
"..rrrrrrrrR.",
])

# --- Hunter ------------------------------------------------------------------------------
ARROW = [   # points up and right
"........hhhh",
".........whh",
"........s.wh",
".......s...h",
"......s.....",
".....s......",
"....s.......",
"w..s........",
".ws.........",
".ss.........",
"ss.w........",
"s...........",
]
S["skill_arrow"] = one("hunter", ARROW)
S["skill_barbs"] = one("hunter", [   # a barbed head that draws blood
".....hh.....",
"....hwhh....",
"...hwhhhg...",
"..hwhhhhhg..",
".hwhhhhhhhg.",
"hhhh.hg.hggg",
"hh...sn...gg",
"h....sn....g",
".....sn.....",
".....sn..r..",
".....sn.rrr.",
".....sn.rRr.",
])
S["skill_eagleEye"] = one("hunter", [   # the hawk's eye behind a sight
".....ee.....",
".....ee.....",
"...YYYYYY...",
"..wwyyyyYw..",
".wwyykkyyYw.",
"eewyykkwyYee",
"eewyykkkyYee",
".wwyykkyyYw.",
"..wwYYYYww..",
"...hhhhhh...",
".....ee.....",
".....ee.....",
])
S["skill_fireArrow"] = one("hunter", [   # a burning arrow
"........hhhh",
"......o..whh",
".....oyos.wh",
"....oywys..h",
"....oyysyo..",
"...oyyso.o..",
"....oso.....",
"w..so.......",
".ws.........",
".ss.........",
"ss.w........",
"s...........",
])

# --- Weapons and plain strikes ------------------------------------------------------------
S["skill_fist"] = one("plain", [   # a fist
"............",
"..ff.ff.ff..",
".fwffwffwfF.",
".ffkffkffkF.",
".fffffffffF.",
".fffffffffF.",
".FFFFFffffF.",
"..fwffFfffF.",
"..ffffffFF..",
"...FFFFFF...",
"...nnnnn....",
"...nnnnn....",
])
S["skill_bash"] = one("bulwark", [   # a hammer comes down with a bang
"..hhhhh.....",
".hwwhhhg....",
".hwhhhhg....",
".hhhhhhg....",
"..ggsgg.....",
"....s.......",
"....s...y.y.",
"....s....y..",
"....s..yywyy",
"....n....y..",
"....n...y.y.",
"............",
], 1, 2)
S["skill_cleave"] = one("vanguard", [   # a wide sweep of the axe
"..wwwww.....",
".w.....hhh..",
"w.....hwhhh.",
"w.....hhhhg.",
"w......hhsg.",
".w.......s..",
"........s...",
".......s....",
"......s.....",
".....n......",
"....n.......",
"............",
], 2, 2)
S["skill_bolt"] = one("hermit", [   # a bolt of pale magic
"..........w.",
"......wccw..",
".....wwwwcc.",
"...c.wwwwwc.",
".....cwwwc..",
"..c.cccccc..",
"....cccc....",
".c.cc..c....",
"..c.........",
".c..c.......",
"c...........",
"............",
])
S["skill_dart"] = one("shadow", [   # a poisoned dart
"............",
"........hhh.",
".......hwhh.",
"......hwhlh.",
".....hwhll..",
"....hhhll...",
"...hhl......",
"..pPl.......",
".pPp........",
".pP.........",
"............",
"...l...l....",
])
GEAR = [
"....44....",
".4.4444.s.",
"..444444s.",
".44kkkk4ss",
"444kddk4ss",
"444kddk4ss",
".44kkkk4ss",
"..4444sss.",
".s.ssss.s.",
"....ss....",
]
S["skill_cogShot"] = one("clockwork", GEAR, 4, 3, top=[   # a gear flung hard
"h.",
"..",
"hh",
"..",
".h",
], tx=2, ty=5)
S["skill_assembly"] = one("clockwork", [   # a gear and a wrench
"....ww......",
"..w.ww.4....",
".ww4444ss...",
"..44kk44....",
"ww4kddk4ss..",
"w44kddk4ss..",
"..44kk4sh.hh",
".44444shh.h.",
"..4.ss.hhhg.",
"....shhg.g..",
"....hhg.....",
"...hg.......",
])

# --- Shields and wards ----------------------------------------------------------------------
S["skill_aegis"] = one("plain", recol(SHIELD, {'h': 'y', 'g': 'Y'}), 3, 3, top=[   # a golden shield, untouchable
"....w.....",
"....w.....",
"..wwwww...",
"....w.....",
"....w.....",
], tx=5, ty=5)
i = Icon("plain")   # a shield cracked, and defence falling
i.rows(SHIELD, 2, 3)
i.rows([
"...k",
"..k.",
"..k.",
".k..",
"..k.",
".k..",
], 4, 3)
i.rows(DOWN, 9, 9)
S["skill_frailty"] = i.done()
S["skill_guardianSpirit"] = one("plain", [   # a winged spirit shield under a halo
"....yyyy....",
"...y....y...",
"....yyyy....",
"...666666...",
"ww.6w6666.ww",
"6ww666666ww6",
".66w66666w6.",
"..6.66666.6.",
"....6666b...",
".....66b....",
"......b.....",
"............",
], 2, 2)
S["skill_channel"] = one("plain", [   # a spell cast becomes a ward
"...cccccc...",
"..c......c..",
".c...y....c.",
"c....yy....c",
"c..yywyyy..c",
"c...yyy....c",
"c....y.....c",
"c..........c",
".c........b.",
"..c......b..",
"...cbbbbb...",
"............",
], 2, 2)
S["skill_ironWill"] = one("bulwark", [   # an iron heart: blows struck become armour
".hh....hh..",
"hwhh..hhhg.",
"hwhhhhhhhhg",
"hhhhhhhhhhg",
"ggggggggggg",
"hwhhwhhwhhg",
"ggggggggggg",
".hhhhhhhhg.",
"..hhhhhhg..",
"...hhhhg...",
"....hgg....",
".....g.....",
], 2, 2)

# --- Life ----------------------------------------------------------------------------------
S["skill_lifeblood"] = one("plain", DROP, 3, 2, top=[   # damage dealt flows back as health
"..l..",
".lll.",
"..l..",
], tx=9, ty=8)
S["skill_brawler"] = one("plain", [   # short reach, long thirst: a fist that drinks
"........r...",
".......rrr..",
".......rwrR.",
".......rrRR.",
".ff.ff..RR..",
"fwffwff.ff..",
"ffkffkffwfF.",
"fffffffffkF.",
"FFFFFffffF..",
".fwffFfffF..",
"..FFFFFFF...",
"...nnnnn....",
])
S["skill_dawnbringer"] = one("dawn", [   # the sun rising over a fallen hero's friends
".....y......",
"..y..y..y...",
"...y....y...",
"....yyyy....",
"...y3333y...",
"yy.333w33.yy",
"...33ww33...",
"..33333333..",
"hhhhhhhhhhhh",
"............",
".....l......",
"....lll.....",
], 2, 2, top=[".l.", "..."], tx=6, ty=12)
S["skill_fieldMedic"] = one("plain", [   # a healer's satchel
"....nnnn....",
"...n....n...",
"..wwwwwwwwh.",
".wwwwwwwwwhh",
".wwwwrrwwwhh",
".wwwwrrwwwhh",
".wwrrrrrrwhh",
".wwrrrrrrwhh",
".wwwwrrwwwhh",
".wwwwrrwwwhh",
".hhhhhhhhhhh",
"..hhhhhhhhh.",
])
S["skill_innerPeace"] = one("hermit", [   # a lotus opening, calm and healing
"............",
".....q......",
"....qwq.....",
"....qwq.....",
".q..qqq..q..",
".qq.qqq.qq..",
"..qqwqqqq...",
"q.qwqqqqq.q.",
".qqqqqqqqq..",
"..eeeeeee...",
".eeEEEEEee..",
"............",
], 2, 2)
S["skill_legacy"] = one("vanguard", [   # a fallen foe's sword, planted, feeds the victor
"..rr.rr.....",
".rwrrrrR....",
".rrrrrrR....",
"..rrrrR.....",
"...rRR..h...",
"....R..hwg..",
".......hwg..",
".......hwg..",
".....yyyyyy.",
".......sn...",
".......sn...",
"......ssnn..",
])
S["skill_darkMend"] = one("foe", [   # a dark rite that mends the faithful
"............",
"....pppp....",
"....pqqp....",
"....pqqp....",
".ppppqqpppp.",
".pqqqqqqqqP.",
".pqqqqqqqqP.",
".ppppqqpPPP.",
"....pqqP....",
"....pqqP....",
"....PPPP....",
"............",
])

# --- Shadow and hexes ----------------------------------------------------------------------
DOLL = [   # a voodoo doll
"..nssn..",
".nsssss.",
".skssks.",
".ssssss.",
"..sssn..",
"nssssssn",
"s.sssn.s",
"..sssn..",
"..snsn..",
".ss..nn.",
]
S["skill_hex"] = one("shadow", DOLL, 4, 3, top=[   # pins driven into a doll
"h......",
".h.....",
"..p....",
"",
"",
".....h.",
"......h",
".....p.",
], tx=2, ty=2)
i = Icon("foe")   # two dolls: every hex doubles
i.rows(recol(DOLL, {'s': 'p', 'n': 'P'}), 2, 2)
i.rows(DOLL, 6, 5)
S["skill_doubleTrouble"] = i.done()
i = Icon("shadow")   # a hex sinking deeper: a spiral
for t in range(0, 150):
    a = t * 0.11; r = 0.4 + a * 0.6
    if r > 5.3: break
    i.px(7.5 + r * math.cos(a), 7.5 + r * math.sin(a), 'p' if r > 2 else 'q')
i.disc(7.5, 7.5, 0.8, 'q')
S["skill_deepHex"] = i.done()
S["skill_karma"] = one("shadow", [   # what is laid on you goes back
"...qqqqqq...",
"..qqqqqqqq..",
".qq....qqqqq",
".qq.....qqq.",
"qq...ss..q..",
"qq..sss.....",
"qq..sks...qq",
"qq...ss...qq",
".qq..nn..qq.",
".qqqq..qqqq.",
"..qqqqqqqq..",
"............",
])
S["skill_hexedStart"] = one("curse", [   # a cursed banner raised as the battle begins
"s...........",
"spppppppp...",
"sppwwwppp...",
"spwwwwwppp..",
"spwkwkwpp...",
"sppwwwpppp..",
"spppwppppp..",
"sppppppppp..",
"s.......pp..",
"s...........",
"s...........",
"nn..........",
], 3, 2)
S["skill_callVoid"] = one("plain", [   # a rift opens and something looks through
"....PPPP....",
"..PPppppPP..",
".PppqqqqppP.",
".PpqwwwwqpP.",
"PpqwwkkwwqpP",
"PpqwkkkkwqpP",
"PpqwwkkwwqpP",
".PpqwwwwqpP.",
".PppqqqqppP.",
"..PPppppPP..",
"....PPPP....",
"............",
])
S["skill_darkBolt"] = one("foe", [   # a bolt of shadow
"..........q.",
"......qppq..",
".....qqqqpp.",
"...p.qqwqqp.",
".....pqqqp..",
"..p.pppppp..",
"....pppp....",
".p.pP..P....",
"..P.........",
".P..P.......",
"P...........",
"............",
])

# --- Curses on the party ---------------------------------------------------------------------
S["skill_brittle"] = one("curse", [   # bones that crack
".ww......ww.",
"wwwx....wwwx",
"wwxxx..xxwxX",
".xxxxxxxxxX.",
"..xxk.xxXX..",
"...xxkXXX...",
"...XXkXXX...",
"..XXkXXXXX..",
".wwXXkXXXww.",
"wwwx....wwwx",
"wwxX....wxxX",
".XX......XX.",
])
S["skill_bloodthirst"] = one("curse", [   # foes' fangs that drink
"............",
".RRRRRRRRRR.",
"RrrrrrrrrrrR",
"RrwwrrrrwwrR",
".Rwwr..rwwR.",
"..ww....ww..",
"..ww....ww..",
"...w.....w..",
"............",
"...r.....r..",
"..rrr...rrr.",
"..rrR...rrR.",
])
S["skill_crooked"] = one("curse", [   # a straight shot that bends away
"...........h",
"..........hh",
"....ssss.hwh",
"...s....s.hh",
"..s......s..",
"..s.........",
"..s.........",
"...s........",
"....w.......",
"...wsw......",
"....w.......",
"............",
])

# --- Foes' strikes -------------------------------------------------------------------------
S["skill_bite"] = one("foe", [   # jaws snapping shut
"..hhhhhhhh..",
".hhhhhhhhhh.",
"hhwkwkwkwkhg",
"hk.k.k.k.kkg",
"k..........k",
"............",
"............",
"k..........k",
"hkk.k.k.k.kg",
"hwkwkwkwkwhg",
".hhhhhhhhhg.",
"..gggggggg..",
])
S["skill_claw"] = one("foe", [   # three raking claws
"..w...w...w.",
"..w...w...w.",
"...w...w...w",
"...h...h...h",
"....h...h...",
"....h...h..h",
".....h...h..",
".....g...h..",
"......g...g.",
"......g...g.",
".......g....",
"............",
], 1, 2)
S["skill_boneArrow"] = one("foe", [   # an arrow of bone
"........xxxx",
".........wxx",
"........x.wx",
".......x...x",
"......x.....",
".....x......",
"....x.......",
"...x........",
"..x.........",
"wwx.........",
"ww.w........",
"..ww........",
])
S["skill_cutpurse"] = one("foe", [   # a cut purse spilling coins
"....nn......",
"...n..n.....",
"....ss......",
"..ssssss....",
".ssxssssn...",
".sxssssssn..",
".ssssssssn..",
".sssssss.k..",
"..nnnnn..yy.",
"........yyyY",
"......yy.YY.",
".....yyyY...",
])
S["skill_fireSpit"] = one("foe", [   # a gob of fire spat out
"............",
"........o...",
"......ooyo..",
".....oyywyo.",
"..o..oyywyo.",
".....oyyyyo.",
"...o.ooyyo..",
"......ooo...",
".o..........",
"...o..o.....",
".o..........",
"............",
])
S["skill_explode"] = one("foe", [   # a blast
".o....o...o.",
"..o..oyo.o..",
"...ooyyyo...",
"o.oyywwyyoo.",
".oyywwwwyyo.",
"..ywwwwwwyo.",
".oyywwwwyyoo",
"ooyyywwyyyo.",
"..oyyyyyyo..",
"..o.oyyo.o..",
".o...oo...o.",
"o.........o.",
])
S["skill_fuse"] = one("foe", [   # a bomb with its fuse burning
"..........y.",
".........yow",
"........sy..",
".......s....",
"....hhs.....",
"..ggggggg...",
".gghgggggg..",
".ghhgggggP..",
".gggggggPP..",
".ggggggPPP..",
"..ggPPPPP...",
"...PPPPP....",
])
S["skill_charge"] = one("foe", [   # a boar charging headlong
"............",
"....nn......",
"...nssn.....",
"..sssssssss.",
"hssssssssssn",
"..sssskrssnn",
"hsssssssssns",
"..sssssssswn",
"h..sssssww..",
"....nn..nn..",
"....nn..nn..",
"............",
])
S["skill_challenge"] = one("foe", [   # a dark knight's gauntlet thrown down
"....ggg..rr.",
"..gghhhg.rr.",
".ghwhhhhgrr.",
".ghhhhhhgrr.",
".gkkkkkkg.r.",
".ghhhkhhg...",
".ghhhkhhg.r.",
".gghhhhgg...",
"..gggggg....",
"..rRRRRr....",
".rRRRRRRr...",
"............",
])
S["skill_hushBolt"] = one("foe", [   # a word choked off: a struck-out speech bubble
"..wwwwwwwr..",
".wwwwwwwrrr.",
"wwkkkkwrrr.w",
"wwwwwwrrr.ww",
"wkkkkrrrkkww",
"wwwwrrrwwwww",
".wwrrrwwwww.",
"..rrrwwwww..",
".rrr..w.....",
"rrr...w.....",
"rr...w......",
"............",
])
S["skill_ghostShots"] = one("foe", [   # arrows that pass through walls
"..........66",
"...XX.....66",
"...XX....6.6",
"...XX...6...",
"...XX..6....",
"...XX.6.....",
"...XX6......",
"...X6X......",
"...6XX......",
"6.6.XX......",
".6..XX......",
"6.6.XX......",
])
S["skill_fade"] = one("foe", [   # a wraith fading from sight
"...666666...",
"..66666666..",
".666kk6kk66.",
".666kk6kk66.",
".6666666666.",
".666.6666.6.",
".66.66.66.6.",
".6.6.66.6...",
"..6..6..6.6.",
".6..6..6....",
"...6.....6..",
"............",
])
S["skill_feral"] = one("foe", [   # a beast's snarl, eyes burning
".h........h.",
".hh......hh.",
".hgh....hgh.",
".hghhhhhhgh.",
"hhhhhhhhhhhh",
"hrrkhhhhkrrh",
"hhhhhhhhhhhh",
".hhhgkkghhh.",
"..hwwkkwwh..",
"..hwkkkkwh..",
"...hwwwwh...",
"....hhhh....",
])
S["skill_focusShot"] = one("foe", [   # a shot held on the mark
".....rr.....",
"...rrrrrr...",
"..rr.ww.rr..",
".rr.wwww.rr.",
".r.ww..ww.r.",
"rr.w.rr.w.rr",
"rr.w.rr.w.rr",
".r.ww..ww.r.",
".rr.wwww.rr.",
"..rr.ww.rr..",
"...rrrrrr...",
".....rr.....",
])
S["skill_fireBreath"] = one("foe", [   # a dragon's breath of fire
"..rr........",
".rrrr.......",
"rrwkr.......",
"rrrrrr......",
"rrrrrRRoo.o.",
".rRkk.ooyyo.",
".rR.wwoyyyyo",
"..RRkwoywwyo",
"...R..ooyyyo",
"..........o.",
"......o.o...",
"............",
])
S["skill_groundSlam"] = one("foe", [   # a club comes down and the ground shakes
"....nn......",
"...nssn.....",
"...ssssn....",
"...ssssn....",
"....sssn....",
".....sn.....",
".w...sn...w.",
"w.w..sn..w.w",
"..w.hssh.w..",
"hhhhhkkhhhhh",
"ggggk.gkgggg",
"gggk.gggkggg",
])
S["skill_earthquake"] = one("foe", [   # the earth split open, stones flying
"..g......g..",
".ghg....ghg.",
"..g..g...g..",
".....hg.....",
"............",
"hhhhhw..hhhh",
"ggggg..ggggg",
"gggggg.ggggg",
"ggggg.gggggg",
"nnnnn..nnnnn",
"nnnnnn.nnnnn",
"nnnnn..nnnnn",
])
S["skill_engorge"] = one("foe", [   # a slime swelling bigger
"..l.......l.",
".lll.....lll",
"..l.......l.",
"....eeee....",
"...ewwele...",
"..ewwlllle..",
".elwlllllle.",
".ellkllklle.",
"ellllllllllE",
"elllllllllEE",
"EEllllllEEEE",
".EEEEEEEEEE.",
])
S["skill_bond"] = one("foe", [   # two slimes sharing every wound
"............",
".....rr.rr..",
".....rrrrr..",
"......rrr...",
".......r....",
".eee....eee.",
"ewlle..ewlle",
"ekllehhekllE",
"elllEggellEE",
".EEE....EEE.",
"............",
"............",
])
S["skill_brute"] = one("foe", [   # an orc's arm, too thick to push back
"............",
"..eee..eee..",
".eeeeeeeeeE.",
".ekkeeeekkE.",
"eeyrkeekryeE",
"eeeeeeeeeeEE",
"eeeeEEEeeeEE",
"eweeeeeeeweE",
"ewwkkkkkkwwE",
".Ekwkwwkwkk.",
"..EEEEEEEE..",
"............",
])
S["skill_crumble"] = one("foe", [   # a thrall's skull falling to dust
"..xwwwwx....",
".xwwwwwwx...",
".wwwwwwwwX..",
".wkkwwkkwX..",
".wkkwwkkX...",
".xwwkkwXX...",
"..xwwwX..X..",
"..X.X.X.....",
".......X..x.",
"....X.......",
"..X...X..X..",
"X.X.X.XX.XX.",
])
S["skill_callPack"] = one("foe", [   # a war horn calls the goblins
"............",
"..........w.",
"..YY....w..w",
".YyyY..w.w..",
".Yyyyyy..w.w",
"..YyyyyyYw..",
"...YYyyyyYw.",
".....YYyyyY.",
"......YYyyY.",
"..s.....YY..",
".sss........",
"..s.........",
])
S["skill_duplicate"] = one("foe", [   # the mimic makes a copy of itself
"..PPPPPP....",
".PPPPPPPP...",
".P.......P..",
".P.snnnnnn..",
".Pssssssssn.",
".Pswkwkwksn.",
".Psy....ysn.",
".Pskwkwkwsn.",
"..sssssssn..",
"..snnynnnn..",
"..nnnnnnnn..",
"............",
])
S["skill_ancientHide"] = one("foe", [   # an ancient hide of overlapping dragon scales
"..oorr.oorr.",
".orrrrRrrrrR",
".rrrrRRrrrRR",
"..RRRooRRRr.",
".oorrrrRoorr",
"orrrrRRrrrrR",
"rrrrRRrrrrRR",
".RRRooRRRRr.",
"..orrrrRoor.",
"..rrrrRRrrR.",
"...RRRrrrR..",
"......RRR...",
])

# --- Blessings and potions of no fetter -----------------------------------------------------
S["skill_brotherhood"] = one("vanguard", [   # swords crossed for a shared cause
"h..........h",
"wh........hw",
".wh......hw.",
"..wh....hw..",
"...wh..hw...",
"....whhw....",
"....hhhh....",
"...hw..wh...",
"..yyh..hyy..",
".y.sy..ys.y.",
"...s....s...",
"..nn....nn..",
])
S["skill_desperation"] = one("plain", [   # a heart nearly spent, flaring into a frenzy
"y..........y",
".y.rr..rr.y.",
"..rkkrrkkr..",
".rkkkkkkkkR.",
".rkkkkkkkkR.",
".rkkkkkkkkR.",
"..rkkkkkkR..",
"...rrrrrR...",
"....rrrR....",
".y...rR...y.",
"y.........y.",
"............",
])
S["skill_focusedMind"] = one("plain", [   # a mind gathered to one bright point
"....ffff....",
"..ffffffff..",
".ffffyfffff.",
".fffywyfffF.",
".ffffyffffF.",
".ffffffffFF.",
".fkkffffkkF.",
".ffffffffFF.",
"..ffffffFF..",
"..fffkkfFF..",
"...FfffFF...",
"....FFFF....",
], 2, 2)
S["skill_haste"] = one("plain", [   # a stopwatch spun round: cooldowns over at once
".....hh.....",
"....hhhh....",
"...wwwwwww..",
"..wwwwkwwwh.",
".wwwwwkwwwwh",
".wwwwwkwwwwh",
".wwwwwkkkwwh",
".wwwwwwwwwwh",
".wwwwwwwwwwh",
"..wwwwwwwwh.",
"...hhhhhhh..",
"............",
], 2, 2, top=["y..", ".y.", "y.y"], tx=2, ty=2)
S["skill_lightPack"] = one("plain", [   # a light bag on quick feet
"...w........",
"..ww..ss....",
".www.s..s...",
"..w.ssssss..",
"ww.sssssssn.",
"..ssnnnnssn.",
"...ssssssn..",
"w..ssssssn..",
"...ssssssn..",
"...nnnnnnn..",
"............",
"............",
], 2, 2)
S["skill_fullKit"] = one("plain", [   # every slot filled
"hhhhh..hhhhh",
"h.w.h..h.g.h",
"h.h.h..hhhhh",
"hgyg.h.hhhhh",
"hhhhh..hhhhh",
"............",
"............",
"hhhhh..hhhhh",
"hrrrh..hy.yh",
"hrRrh..h.y.h",
"hrrrh..hy.yh",
"hhhhh..hhhhh",
])
S["skill_humbleGear"] = one("plain", [   # a plain wooden sword that hits harder
".........ss.",
"........ssn.",
".......ssn..",
"......ssn...",
".....ssn....",
"..n.ssn.....",
"..nnsn......",
"...nn.......",
"..nnnn..l...",
".nn..n.lll..",
"nn....lllll.",
"........l...",
])
S["skill_legend"] = one("plain", [   # a laurel around a legendary star
"...e....e...",
"..ee....ee..",
".ee..yy..ee.",
".e...yy...e.",
"ee.yyywyy.ee",
"e...ywyy...e",
"ee..yyyy..ee",
".e.yy..yy.e.",
".ee......ee.",
"..eee..eee..",
"....eeee....",
"............",
])
S["skill_improvise"] = one("wanderer", [   # a die thrown: any fetter's skill may come
"...wwwwww...",
"..wwwwwwhh..",
".wkkwwwwhhh.",
".wkkwwwwhhg.",
".wwwwkkwhhg.",
".wwwwkkwhgg.",
".wwwwwwkkgg.",
".wwwwwwkkgg.",
"..hhhhhhggg.",
"...ggggggg..",
"...1.....1..",
"..1.1...1.1.",
])
