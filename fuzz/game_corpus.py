#!/usr/bin/env python3
"""Writes the seed corpus of game_fuzz (fuzz/corpus/game_fuzz/) in the byte
form game_fuzz.cpp reads: seed, fields set by name, then the keys of every
tick. The field numbers follow the scalar list of src/state/fields.cpp, so
run this again after a field is added or moved there:

    python3 fuzz/game_corpus.py
"""
import math
import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIELDS = (ROOT / "src/state/fields.cpp").read_text()
SCALARS = re.findall(r'\{"(\w+)", (?:&Game::|nullptr)', FIELDS.split("Scalars()")[1].split("};")[0])
ARRAYS = ["Ll", "Gd", "Bl", "Bgo1", "Bgo2", "Bgo3", "I", "Bway"]  # as kArrays in game_fuzz.cpp
INNER = {"I": 2, "Bway": 2}
FLOATS = {"X", "Y", "Vx", "Vy", "Ding", "Blo", "Hui", "Bway"} | {
    f"B{a}{n}" for a in ("x", "y", "vx", "vy") for n in (1, 2, 3)}
CHOICES = len(SCALARS) + len(ARRAYS)


def field(name, value):
    """One field set: its choice byte(s), then an exact value."""
    base, *index = re.split(r"[\[\]]+", name.rstrip("]"))
    if base in SCALARS:
        out = bytes([SCALARS.index(base)])
    else:
        out = bytes([len(SCALARS) + ARRAYS.index(base)]) + struct.pack("<H", int(index[0]))
        if base in INNER:
            out += bytes([int(index[1])])
    if base in FLOATS:
        if isinstance(value, str):  # the named odd values
            return out + bytes([{"nan": 2, "inf": 3, "-inf": 4, "max": 8}[value]])
        return out + bytes([1]) + struct.pack("<f", value)  # the float's bits
    if isinstance(value, str):  # "min", "max": the ends of the int range
        return out + bytes([{"min": 3, "max": 4}[value]])
    return out + bytes([2]) + struct.pack("<i", value)  # the whole int


L, U, R, D = 1, 2, 4, 8
PRESS = 16
KEYS = [" ", "y", "n"]  # the first entries of kKeys in game_fuzz.cpp


def ticks(arrows, count=1):
    """Arrows held for count ticks (in runs of at most 8)."""
    out = b""
    while count > 0:
        run = min(count, 8)
        out += bytes([arrows | (run - 1) << 5])
        count -= run
    return out


def press(key, arrows=0):
    return bytes([arrows | PRESS, KEYS.index(key)])


def game(seed, fields, keys):
    return struct.pack("<I", seed) + bytes([len(fields)]) + b"".join(field(*f) for f in fields) + keys


def dance(n):
    """Jumps, flips and nudges for about n ticks."""
    out = b""
    steps = [(U, 2), (0, 10), (U, 1), (0, 1), (U, 1), (0, 12), (D, 1), (0, 15), (U, 1), (0, 8),
             (R, 6), (0, 4), (L, 5), (0, 20)]
    while n > 0:
        for arrows, count in steps:
            out += ticks(arrows, count)
            n -= count
    return out


CORPUS = {
    # Wave 0 with jumps and flips, a pause and its resume.
    "wave0": game(20261216, [], dance(300) + press(" ") + press("n") + dance(200)),
    # A boss wave for each boss: the other two count as fought.
    "boss1": game(3, [("Win", 1), ("Bl[1]", 2), ("Bl[2]", 3), ("Blomax", 100000), ("Fire", 2000), ("Fir", 3)],
                  dance(1200)),
    "boss2": game(5, [("Win", 3), ("Bl[0]", 1), ("Bl[2]", 3), ("Blomax", 100000), ("Biao", 1000000)],
                  dance(1200)),
    "boss3": game(7, [("Win", 5), ("Bl[0]", 1), ("Bl[1]", 2), ("Blomax", 100000), ("Biao", 1000000)],
                  dance(600)),
    # Every power-up at once, with the drop machine about to drop.
    "powerups": game(11, [("Fire", 300), ("Fir", 3), ("Water", 200), ("Wind", 70), ("Thun", 200),
                          ("Magne", 300), ("Biao", 50), ("Gd[1]", 3)], dance(400)),
    # The talent offer before wave 2: taken, then a pause.
    "talent": game(13, [("Win", 2), ("Ren", 4)], press("y") + dance(100) + press(" ") + press("y") + dance(100)),
    # Odd values: NaN and infinities in the figure and the trail, the tick
    # counter about to wrap, a wave past the last, a full trail queue.
    "odd": game(17, [("X", "nan"), ("Y", "inf"), ("Vx", "-inf"), ("T", "max"), ("Win", 11),
                     ("Bway[5][1]", "nan"), ("Bbl", 1008), ("Ding", "max")], dance(200)),
    "odd_boss": game(19, [("Win", -7), ("D", 1), ("Boss", 2), ("Bblo", "max"), ("Bx2", "nan"),
                          ("By2", -1e30), ("Bvx2", "inf"), ("Bbl", 600)], dance(300)),
}


def main():
    out = ROOT / "fuzz/corpus/game_fuzz"
    out.mkdir(parents=True, exist_ok=True)
    for name, data in CORPUS.items():
        (out / name).write_bytes(data)
        print(f"wrote {out / name} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
