# The seeds of fuzz/image_corpus/: tiny PNGs of every kind, written here
# sample by sample, and JPEGs of every colour space made by ImageMagick's
# convert from pixels written here, EXIF orientations put in by hand.
#   python3 fuzz/image_seeds.py fuzz/image_corpus
import os, struct, subprocess, sys, zlib

def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]

def packed(samples, depth):
    if depth == 16:
        return b''.join(struct.pack('>H', s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, bits, acc = bytearray(), 0, 0
    for s in samples:
        acc = acc << depth | s
        bits += depth
        if bits == 8:
            out.append(acc); bits, acc = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)

def png(w, h, colour, depth, sample, interlaced=False, plte=None, trns=None):
    n = CHANNELS[colour]
    def rows(x0, y0, dx, dy):
        raw = b''
        for y in range(y0, h, dy):
            xs = range(x0, w, dx)
            if len(xs):
                raw += b'\0' + packed([sample(x, y, c) for x in xs for c in range(n)], depth)
        return raw
    data = b''.join(rows(*p) for p in ADAM7) if interlaced else rows(0, 0, 1, 1)
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, colour, 0, 0, int(interlaced)))
    if plte:
        out += chunk(b'PLTE', bytes(plte))
    if trns is not None:
        out += chunk(b'tRNS', trns)
    return out + chunk(b'IDAT', zlib.compress(data)) + chunk(b'IEND', b'')

def varied(depth):
    top = (1 << depth) - 1
    return lambda x, y, c: (x * 37 + y * 101 + c * 59) % (top + 1)

# Pixels for convert as a PPM or PGM.
def netpbm(w, h, grey):
    head = b'P5' if grey else b'P6'
    body = bytes(((x * 9 + y * 31 + c * 80) % 256) for y in range(h) for x in range(w) for c in range(1 if grey else 3))
    return head + b'\n%d %d\n255\n' % (w, h) + body

def convert(pixels, *options):
    return subprocess.run(['convert', '-', *options, 'jpeg:-'], input=pixels, check=True, capture_output=True).stdout

# An APP1 segment of EXIF holding an orientation alone, after SOI.
def oriented(jpeg, orientation):
    tiff = b'MM\0*' + struct.pack('>I', 8) + struct.pack('>H', 1) + struct.pack('>HHIHH', 0x0112, 3, 1, orientation, 0) + struct.pack('>I', 0)
    body = b'Exif\0\0' + tiff
    return jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(body) + 2) + body + jpeg[2:]

def seeds():
    yield 'png_grey1', png(5, 3, 0, 1, varied(1))
    yield 'png_grey2_interlaced', png(9, 9, 0, 2, varied(2), interlaced=True)
    yield 'png_grey4', png(5, 3, 0, 4, varied(4))
    yield 'png_grey8_trns', png(5, 3, 0, 8, varied(8), trns=struct.pack('>H', 37))
    yield 'png_grey16', png(4, 3, 0, 16, lambda x, y, c: (x * 9000 + y * 20000) % 65536)
    yield 'png_grey_alpha8', png(4, 3, 4, 8, varied(8))
    yield 'png_grey_alpha16', png(4, 3, 4, 16, lambda x, y, c: (x * 9000 + c * 30000) % 65536)
    yield 'png_rgb8_trns', png(4, 3, 2, 8, varied(8), trns=struct.pack('>HHH', 0, 59, 118))
    yield 'png_rgb16', png(4, 3, 2, 16, lambda x, y, c: (x * 9000 + y * 3000 + c * 20000) % 65536)
    yield 'png_rgba8_interlaced', png(9, 9, 6, 8, varied(8), interlaced=True)
    yield 'png_rgba16', png(3, 3, 6, 16, lambda x, y, c: (x * 9000 + c * 17000) % 65536)
    palette = [v for i in range(16) for v in ((i * 16) % 256, (i * 80) % 256, 255 - i * 16)]
    yield 'png_palette1', png(9, 2, 3, 1, lambda x, y, c: (x + y) % 2, plte=palette[:6])
    yield 'png_palette4_trns', png(5, 4, 3, 4, lambda x, y, c: (x + 4 * y) % 16, plte=palette, trns=bytes(range(0, 256, 32)))
    yield 'png_palette8', png(5, 3, 3, 8, lambda x, y, c: (x * 3 + y) % 16, plte=palette)
    yield 'jpeg_rgb', convert(netpbm(16, 8, False), '-quality', '90')
    yield 'jpeg_rgb_progressive', convert(netpbm(24, 16, False), '-interlace', 'Plane', '-quality', '80')
    yield 'jpeg_grey', convert(netpbm(8, 8, True), '-quality', '90')
    yield 'jpeg_cmyk', convert(netpbm(16, 8, False), '-colorspace', 'CMYK', '-quality', '90')
    base = convert(netpbm(16, 8, False), '-sampling-factor', '2x2', '-quality', '75')
    for orientation in (3, 6, 8):
        yield 'jpeg_exif_orientation%d' % orientation, oriented(base, orientation)

if __name__ == '__main__':
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'image_corpus')
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
