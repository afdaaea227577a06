# The seeds of fuzz/image_record_corpus/: in the bytes image_record_fuzz
# reads, a recording in each format of a few images drawn whole, in part,
# tinted, turned and scaled, across pages where the format has them, and
# one of values cairo cannot take.
#   python3 fuzz/image_record_seeds.py fuzz/image_record_corpus
import os, struct, sys

FORMATS = ['pdf', 'svg', 'ps', 'eps', 'png']
IMAGE, TRANSLATE, ROTATE, SCALE, NEWPAGE = 0, 4, 5, 6, 7

def number(v):
    """An ordinary value, as Input::number reads its default kind: a 16-bit
    integer in 64ths."""
    n = int(round(v * 64)) & 0xffff
    return bytes([12, n >> 8, n & 0xff])

def special(kind):
    """0, -0, NaN, infinity, -infinity, FLT_MAX: Input::number's kinds 0-6."""
    return bytes([kind])

def image(w, h, smooth, colour):
    out = bytes([w - 1, h - 1])
    for y in range(h):
        for x in range(w):
            r, g, b, a = colour(x, y)
            out += bytes([r, g, b, a])
    return out + bytes([0 if smooth else 1])

def draw(which, tint, blending, values):
    # A tint byte that is a multiple of 8 would be read as a number instead.
    assert all(t % 8 for t in tint)
    out = bytes([IMAGE, which]) + bytes(tint) + bytes([1 if blending else 0])
    for v in values:
        out += v if isinstance(v, bytes) else number(v)
    return out

def recording(fmt, w, h, transparent, images, steps):
    out = bytes([FORMATS.index(fmt), w - 1, h - 1, 0 if transparent else 1, len(images) - 1])
    for img in images:
        out += img
    for s in steps:
        out += s
    return out

def checker(x, y):
    return (230, 60, 60, 255) if (x + y) % 2 else (60, 90, 240, 255)

def fading(x, y):
    return (40 + 20 * x, 200, 120, 255 - 30 * x)

def main(folder):
    os.makedirs(folder, exist_ok=True)
    art = image(8, 8, False, checker)
    glow = image(8, 4, True, fading)
    white = [255, 255, 255, 255]
    seeds = {}
    for fmt in FORMATS:
        steps = [
            draw(0, white, True, [10, 10, 80, 80, 0, 0, 8, 8]),
            draw(1, [255, 127, 1, 201], True, [100, 20, 64, 32, 0, 0, 8, 4]),
            bytes([TRANSLATE]) + number(150) + number(100),
            bytes([ROTATE]) + number(30),
            bytes([SCALE]) + number(1.5) + number(0.5),
            draw(0, white, False, [0, 0, 40, 40, 2, 2, 4, 4]),
        ]
        if fmt in ('pdf', 'ps'):
            steps += [bytes([NEWPAGE]), draw(0, white, True, [-20, 5, -60, 60, 0, 0, 8, 8])]
        seeds['images-' + fmt] = recording(fmt, 240, 160, fmt == 'png', [art, glow], steps)
    # What cairo cannot take, among ordinary draws.
    bad = [
        draw(0, white, True, [special(2), 0, 50, 50, 0, 0, 8, 8]),
        draw(0, white, True, [0, 0, special(3), 50, 0, 0, 8, 8]),
        draw(0, white, True, [0, 0, 0, 50, 0, 0, 8, 8]),
        draw(0, white, True, [0, 0, 50, 50, 0, 0, 0, 8]),
        draw(0, white, True, [0, 0, special(5), special(5), 0, 0, 8, 8]),
        bytes([SCALE]) + number(500) + number(500),
        draw(0, white, True, [0, 0, 50, 50, 0, 0, 8, 8]),
        draw(0, [1, 255, 255, 255], True, [10, 10, 50, 50, 0, 0, 8, 8]),
    ]
    for fmt in ('pdf', 'svg'):
        seeds['bad-values-' + fmt] = recording(fmt, 200, 200, False, [art], bad)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)

if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'fuzz/image_record_corpus')
