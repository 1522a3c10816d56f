#!/usr/bin/env python3
"""Writes base/cell_width_ranges.cpp: the code points that take no cell or two cells on screen.

Two cells: East Asian Width W and F (which, since Unicode 9, holds every character shown as an
emoji by default), and the unassigned planes 2 and 3 that are reserved for ideographs. No cell:
combining marks (Mn, Me: accents, variation selectors), format characters (Cf: the joiners, the
soft hyphen) and the Hangul vowels and finals that join the syllable before them. Every other
character takes one cell. An unassigned code point between two ranges of one width joins them,
so that the table stays short; elsewhere it takes one cell.

Run with the Python whose Unicode version the table should follow:
    python3 tools/cell_widths/generate.py > base/cell_width_ranges.cpp
"""
import unicodedata

LAST = 0x110000


def width(cp):
    if 0xD800 <= cp <= 0xDFFF:
        return 1
    c = chr(cp)
    category = unicodedata.category(c)
    if category == "Cn":
        if 0x20000 <= cp <= 0x2FFFD or 0x30000 <= cp <= 0x3FFFD:
            return 2
        return None
    if category in ("Mn", "Me", "Cf") or 0x1160 <= cp <= 0x11FF or 0xD7B0 <= cp <= 0xD7FF:
        return 0
    if unicodedata.east_asian_width(c) in ("W", "F"):
        return 2
    return 1


def widths():
    given = [width(cp) for cp in range(LAST)]
    out = [1] * LAST
    cp = 0
    while cp < LAST:
        if given[cp] is not None:
            out[cp] = given[cp]
            cp += 1
            continue
        end = cp
        while end < LAST and given[end] is None:
            end += 1
        before = given[cp - 1] if cp > 0 else 1
        after = given[end] if end < LAST else 1
        fill = before if before == after else 1
        for k in range(cp, end):
            out[k] = fill
        cp = end
    return out


def ranges_of(values, wanted):
    ranges = []
    start = None
    for cp in range(LAST + 1):
        inside = cp < LAST and values[cp] == wanted
        if inside and start is None:
            start = cp
        elif not inside and start is not None:
            ranges.append((start, cp - 1))
            start = None
    return ranges


def table(name, ranges):
    lines = [f"const CodePointRange {name}[] = {{"]
    row = []
    for first, last in ranges:
        row.append(f"{{0x{first:X}, 0x{last:X}}}")
        if len(row) == 4:
            lines.append("    " + ", ".join(row) + ",")
            row = []
    if row:
        lines.append("    " + ", ".join(row) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    values = widths()
    print(f"""// Written by tools/cell_widths/generate.py from Unicode {unicodedata.unidata_version}; do not edit.
// clang-format off
#include "base/cell_width_ranges.h"

namespace zanfo::cell_width_ranges {{

{table("kNoCell", ranges_of(values, 0))}

{table("kTwoCells", ranges_of(values, 2))}

const std::span<const CodePointRange> noCell(kNoCell);
const std::span<const CodePointRange> twoCells(kTwoCells);

}}  // namespace zanfo::cell_width_ranges""")


main()
