"""Shared helpers for the art preview scripts (standard library only).

Images are 8-bit RGB, held either as a flat bytearray (W*H*3, row by row) or as a list of
rows of (r, g, b) tuples; to_rows / from_rows convert between the two.

- PNG: write_png, read_png (RGB or RGBA, every filter type; alpha is dropped).
- Colours and atlases: hexc, rgb_palette, load_atlas.
- Drawing atlas sprites: Canvas (alpha blending), sheet (every sprite of an atlas),
  grid (layered tiles on a checkerboard), stamp (block-scaled sprite into a row image).
- Windows of an image: window (cut and enlarge), contact (the same window from several images).

The scripts one folder below import it after
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # tools/art, for pixels.py
"""
import json, struct, zlib


# --- PNG -------------------------------------------------------------------

def write_png(path, w, h, px):
    """Writes a flat RGB bytearray (w*h*3) as an 8-bit RGB PNG."""
    raw = b''.join(b'\x00' + bytes(px[y*w*3:(y+1)*w*3]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

def read_png(path):
    """Reads an 8-bit RGB or RGBA PNG; returns (w, h, flat RGB bytearray)."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', (path, 'not a PNG')
    pos = 8; idat = b''; w = h = ct = 0
    while pos < len(data):
        ln, = struct.unpack('>I', data[pos:pos+4]); typ = data[pos+4:pos+8]; body = data[pos+8:pos+8+ln]; pos += 12 + ln
        if typ == b'IHDR': w, h, bd, ct = struct.unpack('>IIBB', body[:10])
        elif typ == b'IDAT': idat += body
    bpp = {2: 3, 6: 4}[ct]; raw = zlib.decompress(idat); stride = w * bpp
    out = bytearray(); prev = bytearray(stride); i = 0
    for y in range(h):
        f = raw[i]; line = bytearray(raw[i+1:i+1+stride]); i += 1 + stride
        for x in range(stride):
            a = line[x-bpp] if x >= bpp else 0; b = prev[x]; c = prev[x-bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        out += line; prev = line
    if bpp == 3: return w, h, out
    rgb = bytearray(w * h * 3)
    for k in range(3): rgb[k::3] = out[k::4]
    return w, h, rgb

def to_rows(w, h, px):
    """Flat RGB bytearray -> list of rows of (r, g, b)."""
    return [[tuple(px[(y*w + x)*3:(y*w + x)*3 + 3]) for x in range(w)] for y in range(h)]

def from_rows(rows):
    """List of rows of (r, g, b) -> flat RGB bytearray."""
    return bytearray(v for r in rows for p in r for v in p)


# --- colours and atlases -----------------------------------------------------

def hexc(s):
    """'#rrggbb', '#rrggbbaa' or 'none' -> (r, g, b, a)."""
    if s == 'none': return (0, 0, 0, 0)
    s = s.lstrip('#'); a = int(s[6:8], 16) if len(s) > 6 else 255
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)

def rgb_palette(pal):
    """Atlas palette -> {char: (r, g, b) or None for transparent}; alpha is ignored."""
    return {k: (None if v == 'none' else hexc(v)[:3]) for k, v in pal.items()}

def load_atlas(path):
    """Reads an atlas file; returns (sprites, palette)."""
    d = json.load(open(path))
    return d['sprites'], d['palette']


# --- drawing atlas sprites -----------------------------------------------------

class Canvas:
    """Flat RGB image with alpha blending."""
    def __init__(s, W, H, bg=(30, 28, 42)):
        s.W, s.H = W, H; s.px = bytearray(bytes(bg) * W * H)
    def blend(s, x, y, c):
        if 0 <= x < s.W and 0 <= y < s.H and c[3] > 0:
            i = (y*s.W + x)*3; a = c[3]/255
            for k in range(3): s.px[i+k] = int(s.px[i+k]*(1 - a) + c[k]*a)
    def sprite(s, rows, pal, x0, y0, sc, checker=False):
        """Draws sprite rows at (x0, y0), sc screen pixels per art pixel; checker shows a
        checkerboard under pixels that are not opaque."""
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                c = hexc(pal[ch])
                for dy in range(sc):
                    for dx in range(sc):
                        if checker and c[3] < 255:
                            s.blend(x0 + x*sc + dx, y0 + y*sc + dy, (50, 48, 64, 255) if ((x + y) & 1) else (40, 38, 54, 255))
                        s.blend(x0 + x*sc + dx, y0 + y*sc + dy, c)
    def rect(s, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w): s.blend(xx, yy, c)
    def save(s, path): write_png(path, s.W, s.H, s.px)

def sheet(sprites, pal, path, sc=6, pad=8, maxw=1400):
    """Every sprite of an atlas on a checkerboard, in atlas order, rows wrapped at maxw."""
    names = list(sprites)
    place = []; x = pad; y = pad; rowh = 0
    for n in names:
        w = len(sprites[n][0]) * sc; h = len(sprites[n]) * sc
        if x + w > maxw and x > pad: x = pad; y += rowh + pad; rowh = 0
        place.append((n, x, y)); x += w + pad; rowh = max(rowh, h)
    W = max(p[1] + len(sprites[p[0]][0]) * sc for p in place) + pad; H = y + rowh + pad
    c = Canvas(W, H)
    for n, x, y in place: c.sprite(sprites[n], pal, x, y, sc, checker=True)
    c.save(path)
    print(path, names)

def grid(path, tiles, cols, scale=6, pad=4):
    """Tiles in a grid of `cols` columns; a tile is a list of layers (rows, palette) drawn in
    order over a checkerboard, `scale` screen pixels per art pixel."""
    cw = max(len(l[0][0]) for t in tiles for l in t); ch = max(len(l[0]) for t in tiles for l in t)
    rows_n = (len(tiles) + cols - 1) // cols
    W = cols * (cw*scale + pad) + pad; H = rows_n * (ch*scale + pad) + pad
    px = bytearray(bytes((20, 20, 28)) * W * H)
    for ti, t in enumerate(tiles):
        ox = pad + (ti % cols) * (cw*scale + pad); oy = pad + (ti // cols) * (ch*scale + pad)
        for y in range(ch):
            for x in range(cw):
                col = [60, 58, 74] if ((x//2 + y//2) % 2) else [72, 70, 86]
                for rows, pal in t:
                    if y < len(rows) and x < len(rows[y]):
                        v = hexc(pal[rows[y][x]])
                        if v[3]:
                            a = v[3]/255
                            col = [int(col[k]*(1 - a) + v[k]*a) for k in range(3)]
                for sy in range(scale):
                    base = ((oy + y*scale + sy) * W + ox + x*scale) * 3
                    px[base:base + scale*3] = bytes(col) * scale
    write_png(path, W, H, px)

def stamp(img, rows, pal, left, top, px, py, flip=False):
    """Draws sprite rows into a row image (list of lists of (r, g, b)), each art pixel a px*py
    block, top-left at (left, top), clipped; pal comes from rgb_palette (None = transparent)."""
    H = len(img); W = len(img[0]) if H else 0
    for r, row in enumerate(rows):
        if flip: row = row[::-1]
        y0 = max(0, top + r*py); y1 = min(H, top + (r + 1)*py)
        for ci, ch in enumerate(row):
            col = pal[ch]
            if col is None: continue
            x0 = max(0, left + ci*px); x1 = min(W, left + (ci + 1)*px)
            if x0 >= x1: continue
            for yy in range(y0, y1): img[yy][x0:x1] = [col] * (x1 - x0)


# --- windows of an image ---------------------------------------------------------

def window(px, fw, x0, y0, w, h, scale=1):
    """Cuts the w*h window at (x0, y0) out of a flat RGB image fw pixels wide and enlarges it
    `scale` times (nearest neighbour); pixels outside the image are black.
    Returns a flat RGB bytearray (w*scale) x (h*scale)."""
    fh = len(px) // (fw*3); out = bytearray()
    for y in range(y0, y0 + h):
        line = bytearray()
        for x in range(x0, x0 + w):
            inside = 0 <= x < fw and 0 <= y < fh
            line += (bytes(px[(y*fw + x)*3:(y*fw + x)*3 + 3]) if inside else b'\0\0\0') * scale
        out += bytes(line) * scale
    return out

def contact(images, x0, y0, w, h, cols=2, gap=4):
    """The same window from several images (w, h, flat RGB) side by side, `cols` per row,
    `gap` black pixels right of and below each; returns (W, H, flat RGB bytearray)."""
    rows = (len(images) + cols - 1) // cols
    W = cols * (w + gap); H = rows * (h + gap); out = bytearray(W * H * 3)
    for n, (fw, fh, px) in enumerate(images):
        cx = (n % cols) * (w + gap); cy = (n // cols) * (h + gap); cut = window(px, fw, x0, y0, w, h)
        for y in range(h):
            d = ((cy + y)*W + cx)*3; out[d:d + w*3] = cut[y*w*3:(y + 1)*w*3]
    return W, H, out
