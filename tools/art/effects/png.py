"""PNG writer (zlib + struct) and a small canvas with alpha blending, for the previews."""
import zlib, struct, json, sys
def hexc(s):
    if s=='none': return (0,0,0,0)
    s=s.lstrip('#'); r,g,b=int(s[0:2],16),int(s[2:4],16),int(s[4:6],16); a=int(s[6:8],16) if len(s)>6 else 255
    return (r,g,b,a)
def write_png(path,W,H,px):
    raw=b''.join(b'\x00'+bytes(px[y*W*3:(y+1)*W*3]) for y in range(H))
    def ch(t,d): c=struct.pack('>I',len(d))+t+d; return c+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)
    open(path,'wb').write(b'\x89PNG\r\n\x1a\n'+ch(b'IHDR',struct.pack('>IIBBBBB',W,H,8,2,0,0,0))+ch(b'IDAT',zlib.compress(raw,9))+ch(b'IEND',b''))
class Canvas:
    def __init__(s,W,H,bg=(30,28,42)):
        s.W,s.H=W,H; s.px=bytearray(bytes(bg)*W*H)
    def blend(s,x,y,c):
        if 0<=x<s.W and 0<=y<s.H and c[3]>0:
            i=(y*s.W+x)*3; a=c[3]/255
            for k in range(3): s.px[i+k]=int(s.px[i+k]*(1-a)+c[k]*a)
    def sprite(s,rows,pal,x0,y0,sc,checker=False):
        for y,row in enumerate(rows):
            for x,ch in enumerate(row):
                c=hexc(pal[ch])
                for dy in range(sc):
                    for dx in range(sc):
                        if checker and c[3]<255:
                            s.blend(x0+x*sc+dx,y0+y*sc+dy,(50,48,64,255) if ((x+y)&1) else (40,38,54,255))
                        s.blend(x0+x*sc+dx,y0+y*sc+dy,c)
    def rect(s,x,y,w,h,c):
        for yy in range(y,y+h):
            for xx in range(x,x+w): s.blend(xx,yy,c)
    def save(s,p): write_png(p,s.W,s.H,s.px)
