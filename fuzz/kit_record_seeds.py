# The seeds of fuzz/kit_record_corpus/, encoded as kit_record_fuzz.cpp
# reads its input: python3 fuzz/kit_record_seeds.py fuzz/kit_record_corpus
import os, struct, sys

FORMATS = {'pdf': 0, 'svg': 1, 'ps': 2, 'eps': 3, 'png': 4}

def num(v):           # number(): kind 12, a 16-bit value in 64ths
    i = int(round(v * 64)); assert -32768 <= i < 32768
    return bytes([12]) + struct.pack('>h', i)
def nan(): return bytes([2])
def inf(): return bytes([3])
def flt_max(): return bytes([5])
def big(exponent): return bytes([7, exponent - 20])   # 2^exponent
def integer(v):       # integer(): kind 5, one byte
    assert 0 <= v < 256
    return bytes([5, v])
def side(v):          # sideOf(): 1 + byte, or integer()'s four bytes
    if 1 <= v <= 256: return bytes([1, v - 1])
    return bytes([0, 4]) + struct.pack('>I', v & 0xffffffff)

# name: 0 the recorder's own, 1 in a missing folder, 2 empty, 3 holding NUL
def begin(fmt, which=0, name=0, page=None, per_frame=False, upper=False):
    pick = name << 1 | FORMATS[fmt] << 3
    how = (1 if page is not None else 0) | (64 if upper else 0) | (128 if per_frame else 0)
    return bytes([0, which, pick, how]) + (page or b'')
def points(w, h): return bytes([0]) + side(w) + side(h)
def fitted(w, h, margin, fw, fh): return bytes([2]) + side(w) + side(h) + num(margin) + num(fw) + num(fh)
def at_dpi(w, h, dpi): return bytes([3]) + side(w) + side(h) + num(dpi)
PAPERS = ['A4', 'a0', 'A6', 'B5', 'Letter', 'legal', 'TABLOID', 'A7', '']
def paper(name, landscape=False, fit=None, dpi=None):
    kind = 4 | (16 if landscape else 0) | (32 if fit else 0) | (64 if dpi else 0)
    out = bytes([kind, PAPERS.index(name)])
    if fit: out += num(fit[0]) + num(fit[1]) + num(fit[2])
    if dpi: out += num(dpi)
    return out
def millimetres(w, h): return bytes([5 | 8]) + num(w) + num(h)
def end(which=0): return bytes([2, which])
def new_page(which=0, page=None): return bytes([3, which, 1 if page is not None else 0]) + (page or b'')
def frame(cleared=True): return bytes([4, 1 if cleared else 0])
def headless(w, h): return bytes([5]) + integer(w) + integer(h)
def colour(r, g, b, a=255): return bytes([6]) + integer(r) + integer(g) + integer(b) + integer(a)
FILL = bytes([9]); NOFILL = bytes([10])
def width(w): return bytes([11]) + num(w)
def blending(on): return bytes([12, 1 if on else 0])
def resolution(n): return bytes([13, 0, n])
def translate(x, y): return bytes([14]) + num(x) + num(y) + num(0)
def rotate(d): return bytes([15]) + num(d) + bytes([1])
def scale(x, y): return bytes([16]) + num(x) + num(y) + num(1)
def push_matrix(n=1): return bytes([17, n - 1])
POP_MATRIX = bytes([18])
def load_matrix(values): return bytes([19]) + b''.join(values)
def push_style(n=1): return bytes([20, n - 1])
POP_STYLE = bytes([21])
def rect_mode(centre): return bytes([22, 1 if centre else 0])
def circle(x, y, r): return bytes([23]) + num(x) + num(y) + num(r)
def ellipse(x, y, w, h): return bytes([24]) + num(x) + num(y) + num(w) + num(h)
def rect(x, y, w, h): return bytes([25]) + num(x) + num(y) + num(w) + num(h)
def line(x1, y1, x2, y2): return bytes([26]) + num(x1) + num(y1) + num(x2) + num(y2)
def triangle(*p): return bytes([27]) + b''.join(num(v) for v in p)
def bezier(*p): return bytes([28]) + b''.join(num(v) for v in p)
def curve(*p): return bytes([29]) + b''.join(num(v) for v in p)
BEGIN_SHAPE = bytes([30])
def vertices(*p): return bytes([31, len(p) // 2 - 1]) + b''.join(num(v) for v in p)
def curve_vertices(*p): return bytes([32, len(p) // 2 - 1]) + b''.join(num(v) for v in p)
def bezier_vertex(*p): return bytes([33]) + b''.join(num(v) for v in p)
def next_contour(closed): return bytes([34, 1 if closed else 0])
def end_shape(closed): return bytes([35, 1 if closed else 0])
def bitmap(text, x, y): return bytes([36, len(text)]) + text + num(x) + num(y)
def clear(r, g, b, a): return bytes([37]) + num(r) + num(g) + num(b) + num(a)
def background(r, g, b): return bytes([38]) + integer(r) + integer(g) + integer(b)
def background_auto(on): return bytes([40, 1 if on else 0])

def sketch():
    return (colour(255, 0, 0) + rect(10, 10, 40, 30) + blending(True) + colour(0, 0, 255, 128)
            + circle(100, 70, 40) + NOFILL + width(3) + colour(0, 160, 0) + ellipse(100, 70, 80, 40)
            + line(0, 0, 200, 150) + resolution(6) + circle(150, 40, 20) + FILL
            + push_matrix() + translate(60, 20) + rotate(30) + scale(2, 1)
            + triangle(0, 0, 20, 0, 10, 20) + bezier(0, 0, 10, 40, 30, -20, 40, 10)
            + curve(0, 0, 10, 10, 40, 10, 50, 0) + POP_MATRIX
            + push_style() + rect_mode(True) + NOFILL + rect(150, 100, 30, 20) + POP_STYLE
            + BEGIN_SHAPE + vertices(10, 100, 60, 100, 60, 140) + next_contour(True)
            + curve_vertices(20, 110, 30, 130, 50, 110, 40, 105) + bezier_vertex(30, 90, 20, 90, 10, 100)
            + end_shape(True) + bitmap(b'Ag \xe9\n2', 20, 120))

seeds = {}
for fmt in FORMATS:
    seeds['sketch_' + fmt] = headless(200, 150) + begin(fmt) + sketch() + end()
# Frames: each on a page of its own in PDF and PostScript, newPage with a
# page of another size between; one page said so in SVG.
for fmt in ('pdf', 'ps', 'svg'):
    seeds['page_per_frame_' + fmt] = (begin(fmt, page=points(200, 150), per_frame=True) + frame()
                                      + sketch() + frame() + rect(5, 5, 50, 50) + frame(False)
                                      + new_page(page=points(120, 240)) + circle(60, 60, 30) + frame()
                                      + clear(0, 0.5, 0, 1) + end())
# Two recorders at once, one of them left to its destructor.
seeds['two_recorders'] = (begin('pdf', 0) + rect(0, 0, 30, 30) + begin('png', 1, page=at_dpi(100, 80, 144))
                          + sketch() + end(0) + circle(40, 40, 20) + new_page(1))
# Pages on paper, fitted inside a margin, in millimetres, uppercase names.
seeds['pages_of_every_kind'] = (begin('pdf', page=paper('A4', landscape=True, fit=(10, 320, 240)))
                                + sketch() + new_page(page=millimetres(50, 30)) + sketch()
                                + new_page(page=paper('A7')) + end()
                                + begin('eps', page=fitted(300, 200, 5, 320, 240), upper=True) + sketch()
                                + begin('png', page=paper('A6', dpi=30)) + sketch() + end())
# What begin refuses: no name, a NUL, a missing folder, a window of no
# size, a page per frame in one-page formats, a fit of NaN.
seeds['refused'] = (begin('pdf', name=2) + begin('svg', name=3) + begin('ps', name=1) + rect(1, 1, 5, 5)
                    + end() + headless(0, 0) + begin('pdf') + headless(200, 100)
                    + begin('png', per_frame=True) + rect(1, 1, 9, 9)
                    + begin('pdf', page=bytes([1]) + side(100) + side(100) + nan() + num(10)) + end())
# Hostile transforms, widths and colours.
seeds['hostile_values'] = (begin('png', page=points(200, 150)) + load_matrix([nan()] + [num(1)] * 15)
                           + rect(0, 0, 50, 50) + bytes([41]) + scale(1e-3, 1e-3) + scale(1e-3, 1e-3)
                           + bytes([11]) + inf() + NOFILL + circle(10, 10, 5) + bytes([41])
                           + bytes([14]) + flt_max() + flt_max() + num(0) + rect(0, 0, 10, 10) + bytes([41])
                           + bytes([23]) + num(100) + num(70) + big(30) + bytes([11]) + flt_max()
                           + line(0, 0, 200, 150) + push_matrix(40) + push_style(40)
                           + bytes([37]) + nan() + inf() + num(-1) + nan()
                           + bitmap(b'far', 3e2, 1e2) + end())
if __name__ == '__main__':
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'kit_record_corpus')
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
