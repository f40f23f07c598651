"""PNG reader (8-bit RGB / RGBA, all filter types), for the crop and contact-sheet helpers."""
import zlib, struct
def read_png(path):
    d = open(path, 'rb').read(); p = 8; idat = b''; W = H = 0
    while p < len(d):
        ln, = struct.unpack('>I', d[p:p+4]); t = d[p+4:p+8]; body = d[p+8:p+8+ln]; p += 12 + ln
        if t == b'IHDR': W, H, bd, ct = struct.unpack('>IIBB', body[:10])
        elif t == b'IDAT': idat += body
    bpp = {2: 3, 6: 4}[ct]; raw = zlib.decompress(idat); stride = W * bpp
    out = bytearray(); prev = bytearray(stride); i = 0
    for y in range(H):
        f = raw[i]; line = bytearray(raw[i+1:i+1+stride]); i += 1 + stride
        for x in range(stride):
            a = line[x-bpp] if x >= bpp else 0; b = prev[x]; c = prev[x-bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                pp = a + b - c; pa, pb, pc = abs(pp-a), abs(pp-b), abs(pp-c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        out += line; prev = line
    rgb = bytearray()
    for k in range(0, len(out), bpp): rgb += out[k:k+3]
    return W, H, rgb
