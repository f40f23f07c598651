from common import *
S = {}
# Projectiles point up: the flight code turns them by (flight angle - 90 degrees).
S["arrow"] = [
"...k...",
"..kwk..",
"..kwk..",
".kwwhk.",
".kwhgk.",
"kwhhhgk",
"kkkXkkk",
"..kXk..",
"..ksk..",
"..ksk..",
"..ksk..",
"..ksk..",
".kwsrk.",
"kwwsrrk",
"kwkskrk",
"kk.k.kk",
]
S["magicBolt"] = [
"...kkk...",
"..kqwqk..",
".kqwwwqk.",
".kqwwwqk.",
".kpqwqpk.",
"..kpqpk..",
"..kpqpk..",
"...kpk...",
"...kpk...",
"....k....",
"..q......",
"......q..",
"....p....",
]
S["frostShard"] = [
"...k...",
"..kwk..",
"..kwck.",
".kwwck.",
".kwcbk.",
".kwcbk.",
"kwwcbBk",
"kwccbBk",
"kcwcbBk",
".kccBk.",
".kcbBk.",
"..kBk..",
"..kBk..",
"...k...",
]
S["fireball"] = [
"...kkkk...",
"..kywwyk..",
".kywwwwyk.",
".kywwwyyk.",
"kooyyyyook",
"kroyyyyork",
"kRrooooroRk"[:10],
".kRrroorRk",
".kkRrrrRk.",
"..kRrkRk..",
"..krk.krk.",
"...Rk..k..",
"..k.......",
]
S["cog"] = [
"....kkkk....",
"..kkkyykkk..",
".kyk.yY.kYk.",
".kyyyyyyYYk.",
"kkyyykkyYYkk",
"kyyyk..kYYYk",
"kyyyk..kYYYk",
"kkyyykkYYYkk",
".kyyyYYYYYk.",
".kYk.YY.kYk.",
"..kkkYYkkk..",
"....kkkk....",
]
S["spit"] = [
"..kkk..",
".klwlk.",
"klwllek",
"klllllk",
"kellleE"[:7],
".keeEk.",
"..kEk..",
"...k...",
".......",
"..l....",
"....e..",
]
S["voidOrb"] = [
"....pppp....",
"..ppqqqqpp..",
".pqqPPPPqqp.",
".pqPkkPPPqp.",
"pqPkkPPkkPqp",
"pqPkPkkkkPqp",
"pqPkPkwkkPqp",
"pqPkkPkkPPqp",
".pqPkkPPkqp.",
".pqqPPPPqqp.",
"..ppqqqqpp..",
"....pppp....",
]
S["halo"] = [
"....kkkk....",
"..kkyyyykk..",
".kywwyyyyYk.",
".kwyk..kyYk.",
"kywk....kyYk",
"kyyk....kYYk",
"kyyk....kYYk",
"kyYk....kYYk",
".kyYk..kYYk.",
".kYyYYYYYYk.",
"..kkYYYYkk..",
"....kkkk....",
]

# The beam: the node sits at the caster and is stretched along the flight by the distance, so
# the upper half of the sprite (40 rows) spans caster to target; the lower half stays clear.
beam = ["..vpqpv..", ".vPqwqPv.", "vPpqwqpPv"]
body = ["vPpqwqpPv", "vPpqwqpPv", "vPpwwwpPv", "vPpqwqpPv", "vPpqwqpPv", "vPqqwqqPv", "vPpqwqpPv", "vPpqwqpPv"]
for i in range(34): beam.append(body[i % len(body)])
beam += ["PpqwwwqpP", "pqwwwwwqp", "vpqwwwqpv"]
assert len(beam) == 40
S["voidBeam"] = beam + ["." * 9] * 40

def ember_aura():
    W, H = 52, 24
    g = G(W, H); cx, cy = 25.5, 13; rx, ry = 23, 6.5
    for i in range(400):
        t = 2 * math.pi * i / 400
        x = cx + rx * math.cos(t); y = cy + ry * math.sin(t)
        if math.sin(t) > -0.1: g.set(x, y, 'm'); g.set(x, y + 1, 'm')
        else: g.set(x, y, 'm')
    n = 36
    for i in range(n):
        t = 2 * math.pi * (i + 0.5) / n
        x = cx + rx * math.cos(t); y = cy + ry * math.sin(t)
        front = math.sin(t) > -0.1
        hgt = [4, 2, 3, 5, 2, 3][i % 6]
        if front:
            g.set(x, y + 1, 'R'); g.set(x, y, 'r')
            for k in range(1, hgt): g.set(x, y - k, 'o' if k < hgt - 1 else 'y')
            g.set(x, y - hgt, 'w' if i % 4 == 0 else 'y')
        else:
            g.set(x, y, 'r')
            for k in range(1, hgt - 1): g.set(x, y - k, 'M')
    for (x, y, c) in [(6, 3, 'y'), (45, 1, 'o'), (14, 0, 'o'), (38, 3, 'y'), (26, 1, 'o'), (3, 9, 'o'), (48, 7, 'y'), (20, 2, 'y'), (32, 0, 'y')]:
        g.set(x, y, c)
    return g.rows()
S["emberAura"] = ember_aura()
EXTRA = {"v": "#8e5bc980", "m": "#c9413e90", "M": "#d9822b80"}
