from common import *
from othergfx import beside
S = {}
EXTRA = {"m": "#c9413e90", "M": "#d9822b90", "j": "#fff3b0", "Z": "#f2efe3c0", "H": "#f2efe370", "I": "#b9b5cc60"}
# Burning: flames licking up a unit (drawn over it, looping while the burn lasts).
S["Fire_09"] = lift([
".........r............",
"........rr.......r....",
"...r....ror.....rr....",
"...rr...roR....ror....",
"..ror..rooR....roor...",
"..rooR.royR...Rroor...",
"..royR.ryoR...Ryor..r.",
"r.royrRryyor..ryyor.rr",
"rrryyorryyorR.ryyorror",
"roryyoryywyoRRryyoroor",
"royywyoywwyyorrywyoroy",
"Ryywwyyywwyyoryywwyoyo",
"Royywwywwwwyyoywwwyyyo",
".Roywwwwwwwwyyywwwwyor",
".Rooywwwwjwwwwwwwwyyor",
"..Rooyywwjjwwwwwyyyor.",
"...RRooyyyyyyyyyyooR..",
"....RRRooooooooooRR...",
"......mmmmmmmmmmmm....",
], 18)

# Lost courage: a little flame gone out to smoke, by the head of a Lone Wolf with company.
S["Fire_25"] = beside([
"...I.I....",
"..I...I...",
"...I.I..I.",
"....I..I..",
"...I..I...",
"....I.....",
"....kk....",
"...kgk....",
"..kghk....",
"..kghhk...",
".kghhhgk..",
".kghwhgk..",
"kghwwhggk.",
"kghwwhhgk.",
".kghhhgk..",
"..kkkkk...",
], 27, 17)

def fetter_aura():
    # A white flame ring (tinted by the fetter's colour), turned differently for every fetter.
    W = H = 17; g = G(W, H); c = 8
    for i in range(360):
        t = 2 * math.pi * i / 360
        g.set(c + 5 * math.cos(t), c + 5 * math.sin(t), 'H')
    for j in range(8):
        base = 2 * math.pi * j / 8
        for k in range(7):
            t = base + k * 0.09
            r = 5 + k * 0.45
            ch = 'w' if k < 2 else ('Z' if k < 5 else 'H')
            g.set(c + r * math.cos(t), c + r * math.sin(t), ch)
    return g.rows()
S["Fire_26"] = fetter_aura()
