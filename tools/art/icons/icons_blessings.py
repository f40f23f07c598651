# Blessing icons (a golden frame) and curse icons (a thorned purple frame), 16x16.
EXTRA = {"a": "#2e1b34", "u": "#c9a3ee"}
S = {}

# --- frames ------------------------------------------------------------------
BLESS_FRAME = [
"..kkkkkkkkkkkk..",
".kwyyyyyyyyyyyk.",
"kwy..........yYk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"ky............Yk",
"kyY..........YYk",
".kYYYYYYYYYYYYk.",
"..kkkkkkkkkkkk..",
]
CURSE_FRAME = [
"...kkkkkkkkkk...",
"..kppppppppppk..",
".kpr........rPk.",
"kpr..........RPk",
"kp............Pk",
"kp............Pk",
"kp............Pk",
"kp............Pk",
"kp............Pk",
"kp............Pk",
"kp............Pk",
"kp............Pk",
"kpr..........RPk",
".kpR........RPk.",
"..kPPPPPPPPPPk..",
"...kkkkkkkkkk...",
]


def icon(kind, *layers):
    """Frame plus layers (rows, x, y[, outline]); each layer is ringed in 'k' on the inside."""
    frame = BLESS_FRAME if kind == 'b' else CURSE_FRAME
    bg = 'd' if kind == 'b' else 'a'
    a = [[(bg if c == '.' else c) for c in row] for row in frame]
    inside = [[frame[y][x] == '.' for x in range(16)] for y in range(16)]
    for layer in layers:
        rows, x0, y0 = layer[:3]
        outline = layer[3] if len(layer) > 3 else True
        cells = {}
        for yy, row in enumerate(rows):
            for xx, c in enumerate(row):
                if c != '.': cells[(x0 + xx, y0 + yy)] = c
        if outline:
            for (x, y), c in cells.items():
                if c == 'k': continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    p = (x + dx, y + dy)
                    if p not in cells and 0 <= p[0] < 16 and 0 <= p[1] < 16 and inside[p[1]][p[0]]:
                        a[p[1]][p[0]] = 'k'
        for (x, y), c in cells.items():
            if 0 <= x < 16 and 0 <= y < 16 and inside[y][x]: a[y][x] = c
    return [''.join(r) for r in a]


def recolor(rows, m):
    return [''.join(m.get(c, c) for c in r) for r in rows]


def flip(rows):
    return [r[::-1] for r in rows]


# --- motifs (fills only; the outline is added when placed) ---------------------
SWORD = [
".........ww",
"........wwh",
".......wwh.",
"......wwh..",
".....wwh...",
"....wwh....",
".y.wwh.....",
"..ywh......",
"..ny.......",
".n..y......",
"y..........",
]
COIN = [
".yyy.",
"ywyyY",
"yyYyY",
"yyyyY",
".YYY.",
]
HEART = [
".rr.rr.",
"rwrrrrr",
"rrrrrrR",
".rrrrR.",
"..rrR..",
"...R...",
]
HEART_S = [
"rr.rr",
"rwrrR",
".rrR.",
"..R..",
]
SHIELD = [
"hhhhhhh",
"hwwhhhg",
"hwhhhhg",
"hhhhhhg",
"hhhhhgg",
".hhhgg.",
"..hgg..",
"...g...",
]
SHIELD_B = recolor(SHIELD, {'h': 'b', 'w': 'c', 'g': 'B'})
SHIELD_G = recolor(SHIELD, {'h': 'y', 'w': 'w', 'g': 'Y'})
SHIELD_S = [
"hhhhh",
"hwhhg",
"hhhhg",
".hhg.",
"..g..",
]
SHIELD_SB = recolor(SHIELD_S, {'h': 'c', 'w': 'w', 'g': 'b'})
PLUS = [
".l.",
"lll",
".l.",
]
UP = [
"..r..",
".rrr.",
"rrrrr",
".rrr.",
".rrr.",
]
DOWN_S = [
".r.",
"rrr",
".r.",
]
POTION = [
"..ss..",
"..hh..",
"..hh..",
".h11h.",
"h1w11h",
"h1111h",
"h1112h",
".h22h.",
]


def potion(c1, c2):
    return [r.replace('1', c1).replace('2', c2) for r in POTION]


FLAME = [
"...r....",
"...rr...",
"..rorr..",
".rrorr..",
".roorr.r",
"rroyorrr",
"royyyorr",
"royywyor",
"roywwyor",
".royyor.",
"..rrrr..",
]
FLAME_S = [
"..r..",
".ror.",
"royor",
"rywyr",
".rrr.",
]
BOLT = [
"....yy",
"...yy.",
"..yy..",
".yywww",
"yyyyy.",
"..yy..",
".yy...",
"yy....",
]
SNOW = [
"....c....",
".c..w..c.",
"..c.w.c..",
"...cwc...",
"cwwwwwwwc",
"...cwc...",
"..c.w.c..",
".c..w..c.",
"....c....",
]
ARROW = [
".......ww",
"......wwh",
".......hh",
"......s.h",
".....s...",
"....s....",
"...s.....",
"w.s......",
".ws......",
"wwx......",
]
GEAR = [
"....hh....",
"..h.hh.g..",
".hhhwhhgg.",
"..hhddgg..",
"hhhd..dggg",
"hhhd..dggg",
"..hgddgg..",
".hggggggg.",
"..g.gg.g..",
"....gg....",
]
GEAR_S = [
"..h.g..",
".hhhgg.",
"hhd.dgg",
".hgggg.",
"..g.g..",
]
WRENCH = [
"....h.h",
"....hhh",
"...hhg.",
"..hhg..",
".hhg...",
"hhg....",
"hg.....",
]
SKULL = [
".wwwww.",
"wwwwwwh",
"wkkwkkh",
"wkkwkkh",
"wwwkwwh",
".whhhh.",
".h.h.h.",
]
DROP = [
"..r..",
".rr..",
".rrr.",
"rwrrr",
"rwrrR",
"rrrRR",
".RRR.",
]
HOURGLASS = [
"YYYYY",
".yyy.",
"..y..",
".y.y.",
"yyyyy",
"YYYYY",
]
SPARK = [
".w.",
"wyw",
".w.",
]
NOTE = [
"..yy",
"..yY",
"..y.",
"..y.",
"yyy.",
"yyY.",
]
NOTE2 = [
".yyyyy",
".y...y",
".y...y",
".y...y",
"yy..yy",
"yY..yY",
]

# --- blessings tied to a fetter --------------------------------------------------
# Vanguard: swords, in red and steel.
S["bless1"] = icon('b', (SWORD, 2, 3), (NOTE, 9, 2))                      # Battle Rhythm
S["bless72"] = icon('b', (SWORD, 2, 3), (NOTE2, 7, 2), (["yy", "yY"], 3, 2))   # Battle Symphony
S["bless12"] = icon('b', ([                                               # Momentum
"...y........",
"...ywwwwwww.",
"nnnyhhhhhhhh",
"...ygggggg..",
"...y........",
], 2, 6), (["hhh", "....", ".hhh", "....", "hhh."], 2, 3, False), (["hhh.", "....", ".hhh"], 5, 12, False))
S["bless34"] = icon('b', (flip(SWORD), 3, 3), (SWORD, 3, 3))              # Brotherhood
S["bless71"] = icon('b', (SWORD, 4, 2), (HEART, 3, 7))                    # Vanguard's Legacy
S["bless46"] = icon('b', ([                                               # Quartermaster
"..w..",
".whh.",
".whh.",
".whh.",
".whh.",
".whh.",
".whh.",
"YyyyY",
"..n..",
"..n..",
"..y..",
], 5, 2), (SPARK, 10, 3, False), (SPARK, 3, 9, False))

# Frost: ice and snow.
S["bless2"] = icon('b', ([                                                # Permafrost
"cccccccccc",
"cwwcccccwc",
"cwhhhhhhcc",
"cchwwhhgcc",
"cchwhhhgcb",
"cchhhhggcb",
"ccchhhggcb",
"cccchggccb",
"ccccbgcccb",
"cbbbbbbbbb",
], 3, 3))
S["bless74"] = icon('b', (SNOW, 2, 3), ([                                 # Absolute Zero
".w.",
"www",
"whw",
"whw",
"wbw",
"bbb",
"bBb",
".b.",
], 10, 3))
S["bless35"] = icon('b', ([".c.", "cwc", "cwc", "ccb", "cbb", ".b."], 6, 2),   # Trinity of Frost
                   ([".c.", "cwc", "cwc", "ccb", "cbb", ".b."], 3, 7),
                   ([".c.", "cwc", "cwc", "ccb", "cbb", ".b."], 9, 7))
S["bless73"] = icon('b', (recolor(HEART, {'r': 'c', 'R': 'b'}), 3, 4), (["w.w", ".w.", "w.w"], 10, 3, False),
                   (["..w", ".w.", "w.."], 5, 6, False))                  # Glacial Heart

# Hunter: arrows, paws and eyes.
S["bless3"] = icon('b', (ARROW, 3, 3), (["r", "."], 11, 6, False))        # Barbed Arrows
S["bless76"] = icon('b', (ARROW, 2, 4), (ARROW, 4, 2), (["r", "r"], 11, 9, False))  # Serrated Arrows
S["bless36"] = icon('b', (["ss", "ss"], 4, 4), (["ss", "ss"], 7, 3), (["ss", "ss"], 10, 4),   # Pack Tactics
                   ([".ssss.", "ssssss", "ssssss", ".s..s."], 5, 8))
S["bless75"] = icon('b', ([                                                # Eagle Eye
"...wwwww...",
".wwwyyywwh.",
"wwwyykkyhhh",
"wwyykwkyyhh",
".hhyykkyhh.",
"...hhhhh...",
], 2, 5))
S["bless30"] = icon('b', ([                                               # Sharpshooter
"...rrrrr...",
"..r.....r..",
".r...r...r.",
"r....r....r",
"r.........r",
"r.rrr.rrr.r",
"r.........r",
"r....r....r",
".r...r...r.",
"..r.....r..",
"...rrrrr...",
], 3, 3), (["y"], 8, 8, False))

# --- blessings for every hero -----------------------------------------------------
S["bless52"] = icon('b', ([                                                # Hunter's Focus
"..rrrr..",
".rwwwwr.",
"rwwrrwwr",
"rwrrrrwr",
"rwrrrrwr",
"rwwrrwwr",
".rwwwwr.",
"..rrrr..",
], 2, 5), ([".....s.ww", "....s..wh", "...s..wh.", "..s......", ".s.......", "s........"], 5, 3))

# Bulwark: shields.
S["bless4"] = icon('b', (SHIELD, 4, 4), (PLUS, 9, 9))                     # Rallying Guard
S["bless78"] = icon('b', ([                                                # Rallying Cry
"........yy",
".......yYy",
"......yyyy",
"s...yyyyyy",
"ss.yyyyyYy",
"sswyyyyYYy",
".s......yy",
], 2, 4), (["l.", ".l", "l."], 13, 4, False), (PLUS, 3, 10))
S["bless15"] = icon('b', (SHIELD, 5, 5), ([                                # Spiked Guard
"....w....",
".w.....w.",
"w.......w",
".........",
"w.......w",
".........",
".w.....w.",
"....w....",
], 4, 3, False))
S["bless77"] = icon('b', ([                                                # Iron Will
"..hhhhh.",
".hwhwhwh",
".hhhhhhg",
"hwhhhhhg",
"hhhhhhgg",
".hhhhgg.",
"..hggg..",
"..gggg..",
], 4, 4), (SHIELD_SB, 9, 2))

# Ember: fire.
S["bless5"] = icon('b', (FLAME_S, 6, 3), (["snnnnnns", "ns....sn"], 4, 9), (["sssnnnns"], 4, 8))   # Kindling
S["bless80"] = icon('b', ([                                                # Inferno
"r....r.....",
"rr...rr..r.",
".rr.rorr.r.",
".rorroorrr.",
"rroroyoorrr",
"roooyyyoorr",
"royyyywyoor",
"royywwwyyor",
"roywwwwwyor",
".royywyyor.",
"..rrrrrrr..",
], 3, 2))
S["bless14"] = icon('b', ([                                                # Burning Aura
"...r..r...",
"..roorror.",
".ro....or.",
"ro......or",
"ro......o.",
".o......or",
"ro......or",
".ro....or.",
".roroorr..",
"...r..r...",
], 3, 3), (["ww", "ww", "hh"], 7, 7))
S["bless79"] = icon('b', (FLAME_S, 2, 7), ([".r.", "ror", "ryr", ".r."], 7, 9), (FLAME, 6, 1))  # Wildfire

# Storm: lightning.
S["bless6"] = icon('b', (BOLT, 5, 4), (["cc", "cw"], 11, 2), (["cc", "cw"], 2, 11), (["y..", ".y.", "..y"], 3, 6, False),
                   (["cc", "cw"], 2, 4))                                  # Conductor
S["bless82"] = icon('b', ([                                                # Lightning Rod
"..h..",
"..h..",
"..h..",
".hhh.",
"..h..",
"..h..",
"..h..",
"..g..",
"ggggg",
], 3, 4), (BOLT, 7, 2))
S["bless81"] = icon('b', ([                                                # Overcharge
"...hh...",
"hhhhhhhh",
"heeeeeeg",
"heeeeeeg",
"hlllllgg",
"hllllleg",
"hlllllEg",
"hlllllEg",
"hhgggggg",
], 3, 4), (["..yy", ".yy.", "yyyy", ".yy.", "yy.."], 5, 6, False))

# Shadow: hexes.
S["bless7"] = icon('b', ([                                                 # Deep Hex
"..xxx...",
".xkxkX..",
".xxxxX..",
"..xXX...",
"xxxxxxX.",
"..xxxX..",
"..xxxX..",
".xx.xX..",
".xX..X..",
], 4, 4), (["p....", ".p...", "..k.."], 10, 2, False), (["q..", ".q.", "..k"], 3, 2, False),
                   (["p..", ".p.", "..k"], 9, 7, False))
S["bless83"] = icon('b', ([                                               # Karma
"..pppp...",
".pu...p..",
"pu.....p.",
"p.....ppp",
"p......p.",
], 2, 2), ([
".p......p",
"ppp.....p",
".p.....up",
"..p...up.",
"...pppp..",
], 5, 9), ([".x.", "xxx", ".x.", "x.x"], 7, 6))
# Wanderer: roads and chance.
S["bless8"] = icon('b', ([                                                 # Well-Travelled
"..sss....",
"..sss....",
"..sss....",
"..ssn....",
".sssss...",
"sssssss..",
"ssssssss.",
"nnnnnnnn.",
], 2, 5), (UP, 9, 3))
S["bless13"] = icon('b', ([                                                # Wanderlust
"...xxxx...",
"..x....x..",
".x...r..x.",
"x...rr...X",
"x...rw...X",
"x...hw...X",
"x...h....X",
".x......X.",
"..XXXXXX..",
], 3, 3))
DIE = [
"wwwwwh",
"wwwwwh",
"wwwwwh",
"wwwwwh",
"wwwwwh",
"hhhhhh",
]
S["bless29"] = icon('b', (recolor(DIE, {}), 5, 5), (["k"], 7, 7, False))  # Wild Talent
S["bless84"] = icon('b', (DIE, 3, 3), ([".k.", "...", "..."], 3, 3, False), (["k....", ".....", "....k"], 3, 3, False),
                   (DIE, 8, 8), (["k....", ".....", "....k"], 8, 8, False))  # Grand Tour
S["bless54"] = icon('b', ([                                               # Jack of All Trades
"........w.",
".......wc.",
"......wc..",
"...nsswc..",
"...sssss..",
"...rrrrr..",
"ssssssssss",
".nnnnnnnn.",
], 2, 3))
# Hermit: calm.
S["bless9"] = icon('b', ([                                                 # Inner Peace
"....q....",
"...qwq...",
".q.qwq.q.",
"qwqqwqqwq",
".qwqwqwq.",
"..qqqqq..",
"eeeeeeeee",
".EEEEEEE.",
], 3, 4))
S["bless85"] = icon('b', (SHIELD, 5, 4), ([                               # Stillness
"..........w.",
"wwwwwwwwwwhw",
"hhhhhhhhhhh.",
], 2, 7), (["y", "y", "y", "y"], 3, 6))
S["bless51"] = icon('b', ([                                               # Hermit's Path
"nsssss...",
"s....s...",
"s...ggg..",
"s..gyyyg.",
"s..gywyg.",
"s..gyyyg.",
"s...ggg..",
"s........",
"s........",
"s........",
"s........",
], 4, 2), (["y.y", "...", "y.y"], 10, 6, False))
S["bless56"] = icon('b', ([                                                # Solitary Spark
"..y..",
".yoy.",
".ywy.",
"..n..",
".xxx.",
".xxX.",
".xxX.",
".xxX.",
"XXXXX",
], 5, 3))

# Dawn: the sun.
S["bless10"] = icon('b', ([                                                # Sunrise Oath
"....y.....",
".y..y..y..",
"..y...y...",
"....yy....",
"y..yywy..y",
"..yyyyyo..",
"eeeeeeeeee",
"EEEEEEEEEE",
], 3, 3), (SHIELD_SB, 7, 9))
S["bless86"] = icon('b', ([                                                # Dawnbringer
"w.........w",
"ww..yyy..ww",
"www.yyyy.ww",
".wwyywyyww.",
"..wyyyyyw..",
"....yyo....",
], 2, 5), (["y.y.y", ".....", "....."], 5, 2, False), (PLUS, 7, 10))

# Clockwork: gears.
S["bless11"] = icon('b', (GEAR, 2, 2), (WRENCH, 7, 7))                   # Assembly Line
S["bless41"] = icon('b', (GEAR, 2, 2), (GEAR_S, 8, 8), ([".l.", "lll", ".l."], 11, 2))   # Self-Repair Protocol
S["bless63"] = icon('b', ([                                                # Clockwork Mind
"...q....",
"..qhq...",
".hhhhhhh",
"hhhhhhhg",
"hcchcchg",
"hcwhcwhg",
"hhhhhhhg",
"hhkkkkhg",
".hhhhhg.",
], 4, 4))
S["bless87"] = icon('b', (recolor(GEAR, {'h': 'o', 'g': 'r', 'd': 'y'}), 4, 4), (["ww", "ww"], 7, 7, False),
                   (SPARK, 2, 2, False), (SPARK, 11, 11, False))          # Overclocked Core
S["bless16"] = icon('b', (["yyyyyy", "y....y", ".yyyy."], 5, 2), ([            # Undying Oath
".rr..rr.",
"rwrrkrrr",
"rrrrkrrR",
"rrrk.rRR",
".rrrkRR.",
"..rkRR..",
"...RR...",
], 4, 6))
S["bless17"] = icon('b', ([                                               # Rising Fury
"....y....",
"...yoy...",
"..yo.oy..",
".yo...oy.",
"....r....",
"...rrr...",
"..rr.rr..",
".rr...rr.",
"rr.....rr",
], 3, 3), (["....R....", "...RRR...", "..RR.RR..", ".RR...RR."], 3, 10))
S["bless18"] = icon('b', ([                                               # Lifeblood
"...rr...",
"...rr...",
"..rrrr..",
".rrrrrr.",
".rwrrrr.",
"rrwrrrrR",
"rrrrrrRR",
".rrrRRR.",
"..RRRR..",
], 3, 3), (PLUS, 10, 10))
S["bless19"] = icon('b', ([                                               # Opportunist
".....y.....",
"..y..y..y..",
"...y.y.y...",
"....yyy....",
"yyyyywyyyyy",
"....yyy....",
"...y.y.y...",
"..y..y..y..",
".....y.....",
], 2, 2, False), (SHIELD_SB, 8, 8))
S["bless20"] = icon('b', ([                                               # Channel
"..cccc..",
".cwwccc.",
"ccwccccb",
"cccccccb",
"ccccccbb",
".ccccbb.",
"..bbbb..",
], 4, 3), (["pppppp", ".pppp.", "pPPPPp"], 5, 10), (SPARK, 2, 2, False), (SPARK, 11, 4, False))
S["bless21"] = icon('b', (SKULL, 2, 3), (potion('l', 'e'), 8, 6))         # Scavenger
S["bless22"] = icon('b', ([".yyyyyy.", "y......y", ".yyyyyy."], 4, 2), ([   # Warding Halo
"...ww...",
"..wwwh..",
"..wwwh..",
"...hh...",
".wwwwhh.",
"wwwwwhhh",
"wwwwwhhh",
], 4, 6))
S["bless23"] = icon('b', ([                                               # Light Pack
".........w",
"......wwwc",
".....wwwcc",
"....wkwcc.",
"...wwwkc..",
"..wkwwcc..",
"..wwwcc...",
".wwcc.....",
".h........",
"h.........",
], 4, 2), (["hh..", "....", "hhh.", "....", ".hh."], 2, 4, False))
S["bless24"] = icon('b', (["rrrr", "rwrr", "rrrR", "rrRR"], 3, 3), (["bbbb", "bcbb", "bbbB", "bbBB"], 9, 3),
                   (["yyyy", "ywyy", "yyyY", "yyYY"], 3, 9), (["eeee", "eled", "eeeE", "eeEE"], 9, 9))  # Full Kit
S["bless25"] = icon('b', ([                                               # Field Medic
"...nnnn...",
"...n..n...",
"wwwwwwwwwh",
"wwwwrrwwwh",
"wwwwrrwwwh",
"wwrrrrrrwh",
"wwrrrrrrwh",
"wwwwrrwwwh",
"wwwwrrwwwh",
"hhhhhhhhhh",
], 3, 3))
S["bless26"] = icon('b', ([                                               # Focused Mind
"...qqqq...",
".qqwqqqqq.",
"qqwqqkqqqq",
"qqqkqqkqqq",
"qqqqkqqqqR",
".qqqqqkqR.",
"..RRqRRR..",
"....RR....",
], 3, 5), (SPARK, 6, 2, False), (["y"], 7, 2, False))
S["bless27"] = icon('b', ([                                               # Humble Gear
"........ss",
".......sxs",
"......sxs.",
".....sxs..",
"....sxs...",
".n.sxs....",
"..nxs.....",
"..ns......",
".n..n.....",
"n.........",
], 2, 4), (UP, 9, 3))
S["bless28"] = icon('b', ([                                               # Legend's Weight
"...kkkk...",
"..k....k..",
"..khhhhk..",
".hhwhhhhg.",
".hwhhhhhg.",
"hhhhhhhggg",
"hhhhhhgggg",
"gggggggggg",
], 3, 4), ([".o.", "ooo", ".o."], 7, 8))
S["bless31"] = icon('b', ([                                               # Brawler
"..rrrrr..",
".rwrrrrrr",
"rwrrrrrrR",
"rrrrrrrrR",
"rrkkrrrRR",
"rrrrkrrRR",
".rrrrrRR.",
"..wwwwh..",
"..hhhhh..",
], 2, 5), ([".r.", "rrr", "rwr", "rrR", ".R."], 11, 2))
S["bless32"] = icon('b', ([                                               # Swift Start
"...hh...",
"...gg...",
".wwwwww.",
"ww..k.ww",
"w...k..w",
"w...kkkw",
"w......w",
"ww....ww",
".wwwwww.",
], 4, 4), (["..y", ".y.", "yyy", ".y.", "y.."], 11, 3), (["hh", "..", "h."], 2, 8, False))
S["bless33"] = icon('b', ([                                               # Desperation
".hh..gg.",
"hwgggggg",
"hggggggg",
".gggggg.",
"..rrrr..",
"...rR...",
], 3, 5), (["yy", "yy", "yy", "yy", "..", "yy"], 11, 3))
S["bless37"] = icon('b', ([                                               # Guardian Spirit
"..cccc..",
".cwwwcc.",
"cwkwkwcc",
"cwwwwwcc",
"cwwwwwcc",
"cwwwwccc",
"cwcwcwc.",
"c.c.c.c.",
], 2, 3), (SHIELD_G, 8, 6))
S["bless38"] = icon('b', ([                                               # Frailty Hex
"ppppkppp",
"puppkppP",
"pupkppPP",
"ppppkpPP",
"pppkpPPP",
".ppkpPP.",
"..pkPP..",
"...PP...",
], 3, 3), (DOWN_S, 10, 10))
S["bless39"] = icon('b', ([                                               # Loyal Constructs
"...cccc...",
".cc....cc.",
"c........c",
"c..........",
"c.........c",
"c.........c",
"c.........c",
".c.......c.",
"..ccccccc..",
], 3, 3, False), (["c"], 12, 6, False), ([                                 # (the bubble), the little golem inside
".hhh.",
"hyhyh",
"hhhhg",
"ghhgg",
".g.g.",
], 6, 6))
S["bless40"] = icon('b', ([                                               # Warsong
"wwwwwwwww",
"hhhhhhhhh",
"rwrrrrrrR",
"ryrrryrrR",
"rryryrryR",
"rrryrrryR",
"rrrrrrrrR",
"hhhhhhhhh",
], 3, 6), (["n.....", ".n....", "..n...", "...y.."], 2, 2, False), (["......n", ".....n.", "....n..", "...y..."], 7, 2, False))
S["bless42"] = icon('b', ([                                               # Call of the Void
"..pppppp..",
".pPPPPPPp.",
"pPPpppPPPp",
"pPpPkkpPPp",
"pPpkqqkpPp",
"pPPkqwkpPp",
"pPPpkkpPPp",
".pPPPPPPp.",
"..pppppp..",
], 3, 3), (["u"], 3, 3, False))
S["bless43"] = icon('b', ([                                               # Legacy
"..hhhh..",
".hhhhhh.",
"hhgggghg",
"hhhhhhgg",
"hhggghgg",
"hhhhhhgg",
"hhhhhhgg",
"eeeeeeee",
], 2, 4), (COIN, 9, 8))
S["bless44"] = icon('b', (HEART, 2, 4), (["k", "k", ".", "."], 5, 5, False), (["k"], 6, 6, False), (COIN, 9, 8))   # Close Call
S["bless45"] = icon('b', (flip(SWORD), 3, 2), (["yyyy.", "yyyyY", "YYYYY"], 3, 10), (["yyyy", "yyyY", "YYYY"], 4, 8), (COIN, 8, 9))  # Spoils of War
S["bless47"] = icon('b', ([                                               # Golden Touch
"...y.y.y.y",
"...y.y.y.y",
"...y.y.y.y",
"..yyyyyyyy",
"y.ywyyyyyY",
"yyyyyyyyyY",
".yyyyyyyyY",
"..yyyyyyY.",
"...yyyyY..",
"...YYYY...",
], 2, 3), (SPARK, 2, 2, False), (SPARK, 11, 11, False))

# --- curses: the frame is purple and thorned ---------------------------------------
S["bless48"] = icon('b', ([                                               # Shopkeeper's Favour
"....xxxxxx",
"...xxxxxxX",
"..xxxxxxxX",
".xx.xxxxxX",
"..xxxxxxxX",
"...xxxxxxX",
"....XXXXXX",
], 3, 5), (["l.l", ".l.", "l.l"], 9, 7, False), (["s", ".s", "..s", "...s"], 2, 3, False))
S["bless49"] = icon('b', ([".c.", "cwc", "cbc", ".b."], 5, 4), ([        # Collector
".hhhh.",
"h....h",
"h....h",
"h....h",
"h....h",
".hhhh.",
], 3, 3), (["ss", "sn", "n."], 9, 9), (["n"], 11, 11))
S["bless50"] = icon('b', ([                                               # Tempered Armour
"..hhhh..",
".hwhhhh.",
"hwhhhhhg",
"hhhhhhhg",
"hkkkkkkg",
"hhhkkhgg",
"hh.hh.gg",
], 2, 3), ([".gg.", "gggg", ".sg.", ".s..", ".s..", ".s.."], 9, 8), (["o.o", ".o."], 3, 11, False))
S["bless53"] = icon('b', (SHIELD, 3, 3), (COIN, 9, 9))                    # Shield Dividend
S["bless55"] = icon('b', (SHIELD_B, 3, 3), (HOURGLASS, 9, 8))             # Lasting Ward
S["bless57"] = icon('b', ([                                               # Bottomless Flask
"...ss...",
"...hh...",
"..hhhh..",
".hbbbbh.",
"hbwbbbbh",
"hbbbbbbh",
"hbbbbbBh",
".hBBBBh.",
], 2, 4), (["..l.", "llll", "..l.", "...."], 10, 3), (["l..", "lll", "l.."], 10, 10))
S["bless58"] = icon('b', (["l.", "..", ".l"], 6, 2, False), (["l"], 9, 3, False), ([   # Quick Brew
".ll.ll..l.",
"gggggggggg",
".geleleeg.",
"ggggggggdd",
"gggggggddd",
".ggggddd..",
".d.....d..",
], 3, 6), (["ooroor", ".oyo."], 4, 13, False))
S["bless59"] = icon('b', ([                                               # Strategist
"..hh.....",
".hwhhh...",
"hhkhhhh..",
"hhhhhhhh.",
"....hhhhg",
"...hhhhgg",
"..hhhhhgg",
"...hhggg.",
"..hhhgggg",
".gggggggg",
], 4, 3))
S["bless60"] = icon('b', (potion('q', 'r'), 3, 5), (HEART_S, 9, 3))     # Soothing Draught
S["bless61"] = icon('b', (potion('p', 'P'), 3, 5), ([                     # Refill Charm
".ll.",
"llll",
".ll.",
"..e.",
], 9, 2), (["l.l", "...", "l.l"], 9, 2))
S["bless62"] = icon('b', ([                                               # Dark Bargain
".rr.pp.",
"rwrrppp",
"rrrrppP",
".rrrpP.",
"..rpP..",
"...P...",
], 3, 4), (["pp", "p."], 11, 2), (COIN, 9, 9))
S["bless9001"] = icon('b', ([                                             # Life Insurance
"...rrrrr...",
".rrwrrrrrr.",
"rrwrrrrrrrR",
"rrrrrrrrrRR",
"k.k.kh.k.k.",
".....h.....",
".....h.....",
"...h.h.....",
"....h......",
], 2, 2), (HEART_S, 9, 9))
S["bless9002"] = icon('b', (["hhh.", "h..h", "hhhh"], 2, 4), (["hhhh", "h..h", ".hhh"], 8, 4),   # Debt Relief
                   (["y.", ".y", "y."], 7, 3, False), (COIN, 5, 9))
S["bless9003"] = icon('b', ([                                             # Homecoming Fund
"....r....",
"...rrr...",
"..rrrrr..",
".rrrrrrr.",
"rrrrrrrrR",
".xxxxxxX.",
".xkkxnnX.",
".xkkxnnX.",
".xxxxnnX.",
], 2, 2), (COIN, 9, 9))
S["bless9004"] = icon('b', ([                                             # Safety Net
"h.h.h.h.h.",
".h.h.h.h..",
"h.h.h.h.h.",
".h.h.h.h..",
"h.h.h.h.h.",
"s........s",
], 3, 2, False), (COIN, 6, 8))
S["evilEnergy0"] = icon('c', ([                                           # Brittle Bones
"..xx......",
".xwxx.....",
".xxwxx....",
"..xxwxx...",
"...xkkX...",
"....kkXX..",
"....xkXXX.",
".....XXxXX",
"......XXX.",
"......XX..",
], 3, 3), (["h"], 2, 12, False), (["h"], 12, 2, False))
S["evilEnergy1"] = icon('c', ([                                           # Bloodthirsty Foes
"RRRRRRRRRR",
"RrrrrrrrrR",
"wwhRRRRwwh",
".wh....wh.",
".wh....wh.",
"..w.....w.",
"........r.",
"........r.",
"........R.",
], 3, 3), (["r", "r", "R"], 4, 10))
S["evilEnergy2"] = icon('c', ([                                           # Ambush
"...eee....",
".eeleeeee.",
"eeleeeeeeE",
"eeeeeeeeEE",
"errekrrekE",
"eeeeeeeeEE",
".EEEEEEEE.",
"..E..E..E.",
], 3, 4))
S["evilEnergy-2"] = icon('c', (["P.P.P", "PPPPP", "PrPrP", "PPPPP"], 2, 3), (["P.P.P", "PPPPP", "PrPrP", "PPPPP"], 9, 3),
                   ([".p.p.p.", "ppppppp", "prpppr.", "ppppppp", "ppppppp", ".p.p.p."][:5] + ["p.p.p.p"], 5, 7))   # Horde
S["evilEnergy3"] = icon('c', ([                                           # Rusted Forge
"nsssssssss",
"ssossoosss",
".sssssssn.",
"..ssksnn..",
"...sknn...",
"...onkn...",
"..ssonnn..",
".nnnnnnnn.",
], 3, 4), (["o", ".", "o"], 12, 3, False), (["o"], 2, 12, False))
S["evilEnergy4"] = icon('c', ([                                           # Forgetfulness
"pppppppP.",
"pwwwwwwPk",
"pwkkkwwPk",
"pwwwkwwPk",
"pwwkkwwPk",
"pwwwwwwPk",
"pwwkwwwPk",
"pppppppPk",
".PPPPPPPk",
], 3, 3), (["u.", ".u", "u."], 12, 4, False))
S["evilEnergy5"] = icon('c', ([                                           # Fading Spells
"YYYYYYY",
".uuuuu.",
"..uuu..",
"...u...",
"..p.p..",
".pppp..",
"YYYYYYY",
], 3, 4), (["u", ".", ".", "u"], 11, 3, False), (["p", ".", "u"], 12, 8, False), (["u"], 10, 11, False))
S["evilEnergy6"] = icon('c', ([                                           # Unstable Rift
".....p....",
"....pu....",
"....uw....",
"...pwu....",
"..puwp....",
"...uwwp...",
"....pwup..",
"....uwp...",
"...pwu....",
"...uwp....",
"....p.....",
], 3, 2), (["u."], 2, 4, False), ([".u", "..", "u."], 11, 8, False), (["p"], 11, 4, False))
S["evilEnergy7"] = icon('c', ([".rrr.", "rwwwr", "rwrwr", "rwwwr", ".rrr."], 9, 2),   # Crooked Sight
                   (ARROW[:5], 1, 4), (ARROW[5:], 3, 9))
S["evilEnergy8"] = icon('c', (["h..", ".h.", "..h", ".h.", "h.."], 3, 2, False), ([   # Overburdened
"...ggg...",
".gghggg..",
".ghwggdd.",
"gghgggddd",
"gggggdddd",
"ggggddddd",
".gdddddd.",
"..dddddd.",
"...ddd...",
], 5, 5))
S["evilEnergy9"] = icon('c', ([                                           # Hexed Start
"....pp....",
"...pPPp...",
"...p..p...",
"..p.ww.p..",
"..pwrkwp..",
".p..ww..p.",
".p......p.",
"pPPPPPPPPp",
"pppppppppp",
], 2, 3), (["u"], 6, 4, False))
S["evilEnergy-1"] = icon('c', ([                                          # Sunder
"sssksss",
"sxsksns",
"sskssns",
"ssskssn",
"sskssnn",
".ssksn.",
"..skn..",
"...n...",
], 2, 6), ([
".......n",
"..w...ns",
".wwh.ns.",
"wwhhns..",
"whhhs...",
"whhgh...",
".hgg....",
"..g.....",
], 5, 2))
S["evilEnergy-3"] = icon('c', ([                                          # Mirror Curse
"..YYYY..",
".YuuuuY.",
"YuwkuppY",
"YuupkppY",
"YuuppkpY",
"YupkpppY",
".YppppY.",
"..YYYY..",
"...ss...",
"...ss...",
], 4, 2))
