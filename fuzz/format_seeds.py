# The seeds of fuzz/corpus/ for the formats and newPage, encoded as
# canvas_fuzz.cpp reads its input: python3 fuzz/format_seeds.py fuzz/corpus
import struct, sys, os
FORMATS = {'pdf': 0, 'svg': 1, 'ps': 2, 'eps': 3, 'png': 4}
def num(v):            # number(): kind 12, a 16-bit value in 64ths
    i = int(round(v * 64)); assert -32768 <= i < 32768
    return bytes([12]) + struct.pack('>h', i)
def integer_byte(v):   # integer(): kind 5, one byte
    assert 0 <= v < 256
    return bytes([5, v])
def integer_u32(v):    # integer(): kind 4, four bytes
    return bytes([4]) + struct.pack('>I', v & 0xffffffff)
def size(v):
    if 1 <= v <= 256: return bytes([1, v - 1])        # byte%4 != 0: 1 + byte
    return bytes([0]) + integer_u32(v)                 # byte%4 == 0: integer()
def begin(fmt, w=200, h=150, name=0):
    return bytes([0, name | FORMATS[fmt] << 2]) + size(w) + size(h) + integer_byte(0)
END = bytes([1]); NEWPAGE = bytes([38]); PUSH = bytes([13]); POP = bytes([14]); NOFILL = bytes([8]); FILL = bytes([9])
def colour(r, g, b, a): return bytes([12]) + integer_byte(r) + integer_byte(g) + integer_byte(b) + integer_byte(a)
def rect(x, y, w, h): return bytes([23]) + num(x) + num(y) + num(w) + num(h)
def circle(x, y, r): return bytes([24]) + num(x) + num(y) + num(r)
def arc(x, y, r, a1, a2): return bytes([25]) + num(x) + num(y) + num(r) + num(a1) + num(a2)
def line(x1, y1, x2, y2): return bytes([26]) + num(x1) + num(y1) + num(x2) + num(y2)
def text(s, x, y, size): return bytes([22, len(s)]) + s + num(x) + num(y) + num(size)
def width(w): return bytes([4]) + num(w)
def pushes(n4): return bytes([37, n4])                 # 4 * n4 pushes
def curve_shape(): return bytes([30, 33, 3]) + num(10) + num(10) + num(60) + num(90) + num(120) + num(20) + num(160) + num(100) + bytes([31, 0])

def drawing():
    return (colour(255, 0, 0, 255) + rect(10, 10, 40, 30) + colour(0, 0, 255, 128) + circle(100, 70, 40)
            + NOFILL + width(3) + colour(0, 160, 0, 255) + arc(100, 70, 50, 0, 4) + line(0, 0, 200, 150)
            + curve_shape() + FILL + text(b'Ag \xe9', 20, 120, 24))

seeds = {}
for fmt in FORMATS:
    seeds['format_' + fmt] = begin(fmt) + drawing() + PUSH + rect(60, 60, 30, 30) + POP + rect(5, 5, 5, 5) + END
for fmt in FORMATS:
    # Pages of their own in PDF and PostScript; one page, and a line saying so, in the others.
    seeds['new_page_' + fmt] = (begin(fmt) + drawing() + NEWPAGE + colour(255, 255, 0, 255) + rect(20, 20, 50, 50)
                                + NEWPAGE + NEWPAGE + drawing() + END)
for fmt in ('pdf', 'ps', 'svg'):
    # Groups open at newPage, nested past the limit, and drawing with the popped group as the colour.
    seeds['groups_open_at_new_page_' + fmt] = (begin(fmt) + PUSH + PUSH + PUSH + colour(0, 0, 255, 200) + rect(30, 30, 60, 60)
                                               + NEWPAGE + rect(40, 40, 20, 20) + pushes(20) + rect(50, 50, 20, 20)
                                               + NEWPAGE + colour(255, 0, 0, 255) + circle(50, 50, 20) + END)
# newPage with no recording, then in a recording that could not open its file.
seeds['new_page_idle_and_unsaved'] = NEWPAGE + begin('pdf', name=2) + rect(1, 1, 5, 5) + NEWPAGE + rect(2, 2, 5, 5) + END + NEWPAGE
# A PNG too large to hold, refused; one past cairo's 32,767; then one that is kept.
seeds['png_pages_too_large'] = (begin('png', 30000, 30000) + rect(0, 0, 100, 100) + END
                                + begin('png', 32768, 1) + END + begin('png', 1448, 1448) + drawing() + END)
# Alpha on large PostScript pages: images made at a lower resolution.
seeds['postscript_alpha_large_pages'] = (begin('ps', 5000, 5000) + colour(0, 0, 255, 128) + rect(0, 0, 500, 500)
                                         + NEWPAGE + rect(0, 0, 100, 100) + END
                                         + begin('eps', 100000, 100) + colour(0, 0, 255, 128) + rect(0, 0, 500, 50) + END)
# One recording after another, each format replacing the last of its name.
seeds['formats_in_turn'] = b''.join(begin(f, name=1) + drawing() for f in FORMATS) + END

# Points past cairo's fixed point (2^23): each kind of path cut to the page.
def big(exponent, negative=False):  # number(): kind 7, +-2^(20 + byte % 100)
    return bytes([7 | (16 if negative else 0), exponent - 20])
def far_paths():
    return (bytes([26]) + num(20) + num(120) + big(24) + num(120)                        # line
            + bytes([23]) + big(24, True) + num(60) + big(25) + num(100)                 # rect
            + bytes([29]) + num(20) + num(20) + big(25) + num(120) + num(20) + num(220)  # triangle
            + bytes([27]) + num(20) + num(150) + big(25) + num(150) + big(25) + big(25) + big(25) + big(25)
            + bytes([28]) + big(27, True) + big(25) + num(20) + num(150) + big(25) + big(25) + num(20) + num(150)
            + bytes([30, 32, 4]) + num(100) + num(40) + big(26, True) + big(26, True)
            + big(26, True) + big(26) + num(100) + num(200) + bytes([31, 1]))
for fmt in FORMATS:
    seeds['far_paths_' + fmt] = begin(fmt) + far_paths() + NOFILL + width(6) + far_paths() + END
# Lines and tabs, in the file as on screen.
seeds['lines_and_tabs'] = (begin('pdf') + text(b'a\tb\n\tc\n\nHello\tx', 10, 20, 12)
                           + begin('svg', name=1) + text(b'\n\n\t\t\xff\n', 10, 20, 30) + END)

# Pages past what a reader's raster or page device takes: an SVG past
# rsvg-convert's 32,767 pixels, a PostScript page past Ghostscript's 2^19
# points (refused), an EPS of the same size.
seeds['pages_past_the_readers'] = (begin('svg', 100, 1076224) + rect(10, 10, 50, 50) + END
                                   + begin('ps', 5000, 1076224) + rect(10, 10, 50, 50) + END
                                   + begin('eps', 5000, 1076224) + rect(10, 10, 50, 50) + END)

out = sys.argv[1]
for name, data in seeds.items():
    assert len(data) <= 4096
    open(os.path.join(out, name), 'wb').write(data)
print(len(seeds), 'seeds')
