#!/usr/bin/python3
"""Writes a palette XPM as a Windows icon of one image, in a palette of 16 or 256 colours:
xpm-to-ico.py IN.xpm OUT.ico BITS (4 or 8). The bytes depend on the pixels alone, so the
committed icons can be made again to the byte."""
import re
import struct
import sys

# The X11 colour names ImageMagick writes for colours that have one.
NAMED = {'black': (0, 0, 0), 'white': (255, 255, 255), 'yellow': (255, 255, 0),
         'navy': (0, 0, 128), 'gray50': (127, 127, 127), 'red': (255, 0, 0),
         'blue': (0, 0, 255), 'lime': (0, 255, 0), 'green': (0, 128, 0)}

def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', open(path, encoding='ascii').read())
    width, height, colours, per_pixel = (int(v) for v in rows[0].split()[:4])
    palette = {}
    for line in rows[1:1 + colours]:
        key, words = line[:per_pixel], line[per_pixel:].split()
        value = words[words.index('c') + 1]
        if value.lower() == 'none':
            palette[key] = None
            continue
        if not value.startswith('#'):
            palette[key] = NAMED[value.lower()]
            continue
        digits = value.lstrip('#')
        step = len(digits) // 3
        palette[key] = tuple(int(digits[i * step:i * step + 2], 16) for i in range(3))
    pixels = [[row[i:i + per_pixel] for i in range(0, width * per_pixel, per_pixel)]
              for row in rows[1 + colours:1 + colours + height]]
    return width, height, palette, pixels


def padded(data):
    return data + b'\0' * (-len(data) % 4)


def write_ico(path, width, height, palette, pixels, bits):
    colours = sorted({c for c in palette.values() if c is not None})
    size = 1 << bits
    if len(colours) > size:
        sys.exit(f'{len(colours)} colours do not fit in {bits} bits')
    index = {c: i for i, c in enumerate(colours)}
    table = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in colours)
    table += b'\0' * (4 * size - len(table))
    image = b''
    mask = b''
    for row in reversed(pixels):  # bottom-up, as bitmaps are stored
        values = [index.get(palette[p], 0) for p in row]
        if bits == 4:
            values += [0] * (len(values) % 2)
            line = bytes(values[i] << 4 | values[i + 1] for i in range(0, len(values), 2))
        else:
            line = bytes(values)
        image += padded(line)
        transparent = [palette[p] is None for p in row]
        transparent += [False] * (-len(transparent) % 8)
        mask += padded(bytes(sum(t << (7 - j) for j, t in enumerate(transparent[i:i + 8]))
                             for i in range(0, len(transparent), 8)))
    header = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, bits, 0,
                         len(image) + len(mask), 0, 0, size, 0)
    body = header + table + image + mask
    entry = struct.pack('<BBBBHHII', width % 256, height % 256, size % 256, 0, 1, bits,
                        len(body), 6 + 16)
    with open(path, 'wb') as out:
        out.write(struct.pack('<HHH', 0, 1, 1) + entry + body)


if __name__ == '__main__':
    source, target, depth = sys.argv[1], sys.argv[2], int(sys.argv[3])
    write_ico(target, *read_xpm(source), depth)
