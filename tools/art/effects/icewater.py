from common import *
from othergfx import beside
S = {}
EXTRA = {"z": "#7fd1e860", "Z": "#c6eef8a0", "T": "#c6eef8", "t": "#3e7cc950", "C": "#7fd1e8b0", "Q": "#7fd1e828",
         "a": "#a8dd6a", "v": "#8e5bc9a0", "V": "#553677c0"}
# Frozen: a block of ice around the unit.
S["IceWater_01"] = lift([
"......T.........T.......",
".....TcT...T...TcT......",
"....bTccT.TcT.bTccb.....",
"...bbTTTTbTTcbTTTTbb....",
"...bTwwzzzzzzzzzzzTcb...",
"..bcTwzzzzzzzzzzzzzCcb..",
"..bcwzzzzzzzzzzzzzzzcb..",
"..bcwzzzzzzzZZzzzzzzcb..",
"..bcTzzzzzzZZzzzzzzzcb..",
"..bczzzzzzZZzzzzzzzzcb..",
"..bczzzzzzZzzzzzzzzzcb..",
"..bczzzzzzzzzzzzzzzwcb..",
"..bczzzzzzzzzzzzzzZwcb..",
"..bcwzzzzzzzzzzzzZZzcb..",
"..bcwzzzzzzzzzzzZZzzcb..",
"..bcTzzzzzzzzzzZZzzzcb..",
"..bczzzzzzzzzzzzzzzzcb..",
"..bczzzzzzzzzzzzzzzzcb..",
"..bczzzzzzzzzzzzzzzzcb..",
"..bczzzzzzzzzzzzzzzzcb..",
"..bcZzzzzzzzzzzzzzzzcb..",
"..bcZZzzzzzzzzzzzzzzcb..",
"..bczZZzzzzzzzzzzzzzcb..",
"..bczzzzzzzzzzzzzzzCcb..",
".bbcccccccccccccccccccbb",
"bTTTcTTTcTTTcTTTcTTTcTTb",
".bbBBBBBBBBBBBBBBBBBBBb.",
], 25)

# Sealed in healing ice: a tall crystal with a mending glow inside.
S["IceWater_06"] = lift([
"..........T...........",
".........TwT..........",
"........TwzcT.........",
".......TwzzzcT........",
"......TwzzzzzcT.......",
".....bwzzzzzzzcb......",
"....bwzzzzzzzzzcb.....",
"...bTzzzzzkkzzzzcb....",
"...bwzzzzzkakzzzcb....",
"...bwzzzzkkakkzzcb....",
"...bwzzzkaaaaakzcb....",
"...bTzzzzkkakkzzcb....",
"...bwzzzzzkakzzzcb....",
"...bwzzzzzzkkzzzcb....",
".T.bwzzzzzzzzzzzcb.T..",
"TcTbTzzzzzzzzzzzcbTcT.",
"bcbbwzzzzzzzzzzzcbbcb.",
"bcbbwzzzzzzzzzzZcbbcb.",
"bcbbwzzzzzzzzzZZcbbcb.",
"bcbbTzzzzzzzzZZzcbbcb.",
"bcbbwzzzzzzzzzzzcbbcb.",
"bcbbwzzzzzzzzzzzcbbcb.",
"bcbbwzzzzzzzzzzzcbbcb.",
"bBbbcccccccccccccbbBb.",
"BBBBBBBBBBBBBBBBBBBBB.",
], 24)

def bubble():
    # Reflection: a shining water bubble around the unit.
    W, H = 29, 29; g = G(W, H); c = 14
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - c, y - c)
            if d < 14.5:
                g.set(x, y, 'b' if d > 13.6 else ('C' if d > 12.5 else 't'))
    for i in range(60):
        t = math.pi * (1.05 + 0.35 * i / 60)
        g.set(c + 11 * math.cos(t), c + 11 * math.sin(t), 'w')
        g.set(c + 10.2 * math.cos(t + 0.05), c + 10.2 * math.sin(t + 0.05), 'Z')
    for i in range(30):
        t = math.pi * (0.1 + 0.25 * i / 30)
        g.set(c + 11.5 * math.cos(t), c + 11.5 * math.sin(t), 'Z')
    for k in range(5):
        g.set(18 + k, 8 - k + 6, 'Z')
    g.paste(["w.", ".w"], 6, 18)
    return g.rows()
S["IceWater_17"] = lift(bubble(), 28)

def dome():
    # Shield: a ward of ice standing over the unit, clear but for a few bright facets.
    W, H = 32, 26; g = G(W, H); cx, cy = 16, 26; rx, ry = 15.5, 25.5
    for y in range(H):
        for x in range(W):
            dx = (x + 0.5 - cx) / rx; dy = (y + 0.5 - cy) / ry
            dd = dx * dx + dy * dy
            if dd < 1:
                if dd > 0.88: g.set(x, y, 'c' if dd < 0.94 else 'b')
                elif dd > 0.74: g.set(x, y, 'C')
                else: g.set(x, y, 'z' if dd > 0.6 else 'Q')
    for k in range(7): g.set(5 + k * 0.3, 8 + k, 'w')
    g.paste(["T", "w", "T"], 22, 5)
    for y in range(H - 1, H): 
        for x in range(W):
            if g.get(x, y) != '.': g.set(x, y, 'b')
    return g.rows()
S["IceWater_18"] = lift(dome(), 26)

# Voodoo: a pinned doll hanging by the unit's side.
S["IceWater_20"] = beside([
"..r.......",
"...k......",
"...kkkkk..",
"..kXXXXXk.",
".kXkXXkXXk",
".kXXkXXkXk",
"..kXXXXXk.",
".kkkssskkk",
"kXXksssXXk"[:10],
"kk.kssskkk",
"...ksXsk.q",
"..kXkkXk..",
"..kXk.kXk.",
"..kkk.kkk.",
], 6, -18)
