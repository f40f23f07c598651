from common import *
S = {}
EXTRA = {"u": "#f7c94840", "U": "#fff3b070", "Z": "#f2efe3b0", "a": "#a8dd6a60", "v": "#8e5bc980",
         "V": "#553677b0", "m": "#c9413e90", "C": "#7fd1e890", "j": "#fff3b0"}

def slash():
    # Faces left (the effect is mirrored for a caster facing right); the bright edge leads.
    W, H = 26, 36; g = G(W, H)
    for y in range(H):
        for x in range(W):
            px, py = x + 0.5, y + 0.5
            d1 = math.hypot(px - 20, (py - 18) * 0.95); d2 = math.hypot(px - 25.5, (py - 18) * 0.9)
            if d1 < 18.5 and d2 > 17.5:
                depth = 18.5 - d1; band = d2 - 17.5
                if band < 1.2 and abs(py - 18) > 11: c = 'C'
                elif depth < 1.5: c = 'w'
                elif depth < 3.2: c = 'j' if abs(py - 18) < 10 else 'c'
                else: c = 'c' if depth < 5 else 'C'
                g.set(x, y, c)
    return g.rows()
S["slash"] = slash()

def slam():
    W, H = 44, 26; g = G(W, H); cx, cy = 22, 15
    # dust ring on the ground
    for i in range(300):
        t = 2 * math.pi * i / 300
        for rr, c in ((1.0, 'g'), (0.9, 'X')):
            x = cx + 19 * rr * math.cos(t); y = cy + 5 * rr * math.sin(t)
            g.set(x, y, c)
    puffs = [(4, 14, 3), (9, 11, 3), (16, 10, 2), (28, 10, 2), (35, 11, 3), (40, 14, 3), (8, 18, 3), (36, 18, 3), (22, 20, 3), (14, 19, 2), (30, 19, 2)]
    for (px, py, r) in puffs:
        for y in range(py - r, py + r + 1):
            for x in range(px - r - 1, px + r + 2):
                dd = ((x - px) / (r + 1)) ** 2 + ((y - py) / r) ** 2
                if dd <= 1: g.set(x, y, 'x' if (y - py) < 0 and dd < 0.45 else ('g' if dd > 0.7 else 'X'))
    # cracks from the centre
    for (dx, dy) in [(-1, 0.25), (1, 0.2), (-0.6, 0.5), (0.7, 0.45), (0.05, 1)]:
        x, y = cx, cy
        for k in range(9):
            x += dx * 1.3; y += dy * 0.9 + (0.3 if k % 3 == 1 else 0)
            g.set(x, y, 'k')
    # impact flash
    g.paste(["...w...", ".wjwjw.", "wjjwjjw", ".wjwjw.", "...w..."], cx - 3, cy - 3)
    # flying stones
    for (x, y) in [(10, 3), (33, 2), (19, 1), (27, 5), (6, 7), (39, 6)]:
        g.paste(["kg", "gd"], x, y)
    return g.rows()
S["slam"] = lift(slam(), 15)

def holy():
    W, H = 22, 44; g = G(W, H); cx = 11
    for y in range(0, 41):
        half = 5 + y * 2 // 40
        for x in range(cx - half, cx + half):
            g.set(x, y, 'U' if abs(x + 0.5 - cx) < half * 0.4 else 'u')
    for i in range(200):
        t = 2 * math.pi * i / 200
        g.set(cx - 0.5 + 9.5 * math.cos(t), 40 + 2.5 * math.sin(t), 'y')
    for y in range(39, 43):
        for x in range(cx - 8, cx + 8):
            if ((x + 0.5 - cx) / 8) ** 2 + ((y - 40.5) / 1.6) ** 2 < 1: g.set(x, y, 'j')
    spark = ["..w..", ".wjw.", "wjyjw", ".wjw.", "..w.."]
    small = [".w.", "wyw", ".w."]
    g.paste(spark, 2, 8); g.paste(spark, 15, 20); g.paste(small, 5, 28); g.paste(small, 16, 5); g.paste(small, 9, 1)
    # a cross of light in the middle
    return g.rows()
S["holyLight"] = lift(holy(), 40)

S["darkHeal"] = lift([
"..........V...........",
".....P...VpV..........",
"....PpP...V....V......",
".....P........VpV.....",
"..V......kk....V......",
".VpV....klk...........",
".......kklkk......P...",
"......klllllk....PpP..",
"..P....kklkk......P...",
".PpP....klk...........",
"..P......kk.......V...",
"........V........VpV..",
"..V.....p.........V...",
"..pV...Vp..V.....p....",
"...pV..p..Vp....Vp....",
"...Vp..pV.p....Vp.....",
"....pV.Vp.pV..Vp......",
"....Vp..p..p..p.......",
".....p..pV.pV.pV......",
".....pV.Vp..p..p......",
"......p..p..pV.pV.....",
"......pV.pV.Vp..p.....",
"......Vp..p..p..pV....",
".......p..pV.pV.Vp....",
".......pVVVpVVpVVp....",
"......VVPPPPPPPPPVV...",
".....VPPvvvvvvvvvPPV..",
"......VVPPPPPPPPPVV...",
], 26)

S["mark"] = lift([
".......kkkkk.......",
".....kkrrrrrkk.....",
"....krr..r..rrk....",
"...kr....r....rk...",
"..kr.....r.....rk..",
".kr.............rk.",
".kr......k......rk.",
"kr......krk......rk",
"kr.....kr.rk.....rk",
"krrrr..r.w.r..rrrrk",
"kr.....kr.rk.....rk",
"kr......krk......rk",
".kr......k......rk.",
".kr.............rk.",
"..kr.....r.....rk..",
"...kr....r....rk...",
"....krr..r..rrk....",
".....kkrrrrrkk.....",
".......kkkkk.......",
], 22)

S["spores"] = lift([
"..........a.............",
".....a...ala.....y......",
"....ala...a.....a.......",
".....a.........ala...a..",
".........y......a...ala.",
"..y...aaaa...........a..",
"....aaallaaa....l.......",
"...aalleellaa..lel......",
"...aaleyyelaa...l...y...",
"a...aalleelaa...........",
"la...aaallaa.....aaa....",
"a......aaaa....aallaa...",
"...l........a.aaleelaa..",
"..lel......ala.aleyelaa.",
"...l........a..aaleelaa.",
".......y........aallaa..",
"..aaa.......l....aaa....",
".aalaa.....lel......a...",
".aleyla.....l......ala..",
".aalaa..............a...",
"..aaa.....y.......y.....",
"......a.......a.........",
".....ala.....ala........",
"......a.......a.........",
], 24)

def voidhit():
    W, H = 29, 29; g = G(W, H); c = 14
    for i in range(12):
        t = 2 * math.pi * i / 12 + 0.2
        ln = 13.5 if i % 2 == 0 else 9
        for k in range(3, int(ln) + 1):
            ch = 'q' if k < ln * 0.55 else ('p' if k < ln * 0.85 else 'P')
            g.set(c + k * math.cos(t), c + k * math.sin(t), ch)
    for i in range(200):
        t = 2 * math.pi * i / 200
        g.set(c + 6 * math.cos(t), c + 6 * math.sin(t), 'v')
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - c, y - c)
            if d < 3.6: g.set(x, y, 'k' if d < 2.4 else 'P')
    g.set(c - 1, c - 1, 'q')
    return g.rows()
S["voidHit"] = lift(voidhit(), 28)

# Courage: red battle-spirit flaring up around a hero that fights alone, stolen life rising.
S["yong"] = lift([
"..r..........................r..",
".rw...........................r.",
".r..r.......................r..r",
"mr.rw......................wr..r",
"mr.r...r..................r.r.rm",
"m.rr..rwr................rwr..rm",
".mrm..rrr................rrr.mrm",
"mrr....R..................R...rm",
"mr...........................rrm",
"mrm...........................rm",
".mr..r....................r..mrm",
"mrm.rwr..................rwr..rm",
"mr..rrr..................rrr..rm",
".mr..R....................R..rm.",
"mrm..........................mrm",
".mr..........................rm.",
".mrm........................mrm.",
"..mr........................rm..",
"..mrm......................mrm..",
"...mm......................mm...",
], 20)

# Cracked armour, over the unit's left shoulder.
def beside(rows, feet_up, x_off):
    # place a small icon with its bottom `feet_up` art pixels above the feet, its centre x_off from the middle
    w, h = len(rows[0]), len(rows)
    W = 2 * (abs(x_off) + (w + 1) // 2) + 2
    g = G(W, feet_up + h)
    g.paste(rows, W // 2 + x_off - w // 2, 0)
    return lift(g.rows(), feet_up + h)
S["armorBreak"] = beside([
"kkkkkk.kkkkk",
"khwhhhk.khgk",
"kwhhhkr.kkgk",
"khhhhkr.khgk",
"khhhhhkr.kgk",
"khhhhkr.kggk",
".kghhkr.kgk.",
".kghhhkr.kk.",
"..kghkr.kk..",
"...kgkr.k...",
"....kk......",
], 12, -15)

# A taunted unit: its weapon snapped in two, an anger mark above.
S["disarm"] = beside([
"....rrrrr....",
"..rrR...Rrr..",
".rR.....kkRr.",
".rr....kwhrr.",
"rR....kwhrRr.",
"r....kwhrk.r.",
"r..k.whrk..r.",
"r.kykhrk...r.",
"r..kyrk....r.",
".rrYrYk...rr.",
".rrrkYk..Rr..",
"..rrR...Rrr..",
"....rrrrr....",
], 13, 15)
