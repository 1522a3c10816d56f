#!/usr/bin/env python3
# Draws the application logo: the header's orange gradient on a rounded square with a white Z.
# Run from the logo/ folder to regenerate logo/zanfo-app-icon-128.png and -512.png.
import zlib, struct, sys

def inside_poly(x, y, pts):
    # convex polygon, points counter-clockwise or clockwise: same-sign cross products
    sign = 0
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]; x2, y2 = pts[(i + 1) % n]
        c = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)
        if c != 0:
            s = 1 if c > 0 else -1
            if sign == 0: sign = s
            elif s != sign: return False
    return True

def render(size):
    S = 4
    r = 0.22  # corner radius as a fraction
    # The mark: a bold Z of three convex pieces, in unit coordinates.
    top = [(0.26, 0.25), (0.74, 0.25), (0.74, 0.37), (0.26, 0.37)]
    bottom = [(0.26, 0.63), (0.74, 0.63), (0.74, 0.75), (0.26, 0.75)]
    diag = [(0.60, 0.37), (0.74, 0.37), (0.40, 0.63), (0.26, 0.63)]
    dot = (0.74, 0.25)
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            cover = 0; white = 0
            for sy in range(S):
                for sx in range(S):
                    x = (px + (sx + 0.5) / S) / size
                    y = (py + (sy + 0.5) / S) / size
                    m = 0.04
                    cx = min(max(x, m + r), 1 - m - r); cy = min(max(y, m + r), 1 - m - r)
                    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and m <= x <= 1 - m and m <= y <= 1 - m:
                        cover += 1
                        if inside_poly(x, y, top) or inside_poly(x, y, bottom) or inside_poly(x, y, diag):
                            white += 1
            a = cover / (S * S)
            w = white / cover if cover else 0
            t = px / max(1, size - 1)
            # horizontal gradient, the header's orange to its lighter end
            R, G, B = 1.0, 0.624 + (0.749 - 0.624) * t, 0.11 + (0.412 - 0.11) * t
            R = R * (1 - w) + w; G = G * (1 - w) + w; B = B * (1 - w) + w
            row += bytes([round(R * 255), round(G * 255), round(B * 255), round(a * 255)])
        rows.append(bytes(row))
    raw = b"".join(rows)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

for size in (128, 512):
    open(f"zanfo-app-icon-{size}.png", "wb").write(render(size))
