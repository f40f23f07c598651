"""PNG writer (zlib + struct) and tile grid used by the equipment previews."""
import json, zlib, struct, sys
def hexc(s):
    if s == 'none': return None
    s = s.lstrip('#')
    r,g,b = int(s[0:2],16), int(s[2:4],16), int(s[4:6],16)
    a = int(s[6:8],16) if len(s) == 8 else 255
    return (r,g,b,a)
def write_png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y*w*3:(y+1)*w*3]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
def grid(path, tiles, cols, scale=6, pad=4, bg=(46,44,60)):
    # tiles: list of list-of-layers; each layer = (rows, palette)
    cw = max(len(l[0][0]) for t in tiles for l in t); ch = max(len(l[0]) for t in tiles for l in t)
    rows_n = (len(tiles) + cols - 1) // cols
    W = cols * (cw * scale + pad) + pad; H = rows_n * (ch * scale + pad) + pad
    px = bytearray(W * H * 3)
    for i in range(W*H): px[i*3:i*3+3] = bytes((20,20,28))
    for ti, t in enumerate(tiles):
        ox = pad + (ti % cols) * (cw * scale + pad); oy = pad + (ti // cols) * (ch * scale + pad)
        for y in range(ch):
            for x in range(cw):
                c = (60,58,74) if ((x//2 + y//2) % 2) else (72,70,86)
                col = list(c)
                for rows, pal in t:
                    if y < len(rows) and x < len(rows[y]):
                        v = hexc(pal[rows[y][x]])
                        if v:
                            a = v[3]/255
                            col = [int(col[k]*(1-a) + v[k]*a) for k in range(3)]
                for sy in range(scale):
                    base = ((oy + y*scale + sy) * W + ox + x*scale) * 3
                    px[base:base+scale*3] = bytes(col) * scale
    write_png(path, W, H, px)
