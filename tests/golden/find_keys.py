#!/usr/bin/env python3
"""Finds key scripts that play one whole monster wave of each pattern.

Usage (from the top of the repository, after a build):

    python3 tests/golden/find_keys.py [--bin build/flipline] [--patterns 1,2,3,4]
                                      [--out-dir tests/golden] [--max-hits 3]
                                      [--budget 3000]

For each pattern asked for it takes the smallest seed whose wave 0 draws that
pattern, searches for keys with which the figure lives through the wave's
1400 ticks, taking at least one hit and at most --max-hits of them (one
more each time --budget plays find nothing), and writes them as
<out-dir>/pattern<N>.keys: a `# seed N` line, a comment, the hold events and
`1400 end`. Then run `bash scripts/golden.sh` to regenerate the expected
outputs. It prints one line of figures per pattern (seed, events, hits,
final hit points, evaluations, seconds).

The search: start from a sparse script of jumps, flips under the line and
nudges; play it headless with `--trace T,D,Blo` and find the tick where the
hit points first run out (one hit more than allowed counts the same). Then
change the keys a little before that tick or before one of the hits that led
to it (drop the moves in a window there and put up to three new ones in) and
play again from the start; keep the change when the figure lives at least as
long. A window that keeps failing grows, so the search backtracks further
from the death. A whole search of the four patterns takes about a minute. The game is deterministic given the seed and the keys, and so
is this tool: its random choices come from a generator with a fixed seed.
Only the Python standard library is used.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

WAVE_TICKS = 1400
PATTERN_NAMES = {1: "chargers", 2: "spinners", 3: "turrets and their beams", 4: "floaters"}


def pattern_of_seed(binary, seed):
    out = subprocess.run([binary, "--headless", "--seed", str(seed), "--ticks", "1", "--print", "state"],
                         check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("L="):
            return int(line[2:])
    raise RuntimeError("no L= in the state of seed %d" % seed)


def seed_for_pattern(binary, pattern, first=1, last=10000):
    for seed in range(first, last + 1):
        if pattern_of_seed(binary, seed) == pattern:
            return seed
    raise RuntimeError("no seed up to %d draws pattern %d" % (last, pattern))


# A move is (start tick, list of (offset, keys)); its last hold releases
# every arrow, and moves never overlap, so the holds never fight.
def move_span(move):
    start, holds = move
    return start, start + holds[-1][0]


def random_move(rng, start):
    r = rng.random()
    if r < 0.35:  # one jump stage
        return (start, [(0, "U"), (rng.randint(1, 3), "-")])
    if r < 0.55:  # two stages: a second press in the air
        k = rng.randint(3, 10)
        return (start, [(0, "U"), (1, "-"), (k, "U"), (k + 1, "-")])
    if r < 0.85:  # under the line and back on top
        m = rng.randint(6, 70)
        return (start, [(0, "D"), (1, "-"), (m, "U"), (m + 1, "-")])
    side = rng.choice("LR")
    k = rng.randint(3, 40)  # a nudge left or right, short or held
    if rng.random() < 0.6:
        return (start, [(0, side), (k, "-")])
    j = rng.randint(1, k - 2)  # a jump while the arrow is held
    return (start, [(0, side), (j, side + "U"), (j + 1, side), (k, "-")])


def fits(moves, move):
    a, b = move_span(move)
    if b >= WAVE_TICKS:
        return False
    for other in moves:
        c, d = move_span(other)
        if a <= d + 1 and c <= b + 1:
            return False
    return True


def compile_events(moves):
    events = []
    for start, holds in sorted(moves):
        for offset, keys in holds:
            events.append((start + offset, keys))
    return events


def script_text(seed, pattern, events):
    lines = ["# seed %d" % seed,
             "# Golden replay: wave 0 of seed %d draws monster pattern %d (%s); the"
             % (seed, pattern, PATTERN_NAMES[pattern]),
             "# figure jumps, flips under the line and back and nudges through all of",
             "# it, takes a few hits and is still alive at the wave's last tick.",
             "# Found by tests/golden/find_keys.py; expected output: pattern%d.out" % pattern,
             "# (regenerate with scripts/golden.sh)."]
    lines += ["%d hold %s" % e for e in events]
    lines.append("%d end" % WAVE_TICKS)
    return "\n".join(lines) + "\n"


class Outcome:
    def __init__(self, fail, hits, blo):
        self.fail = fail  # first tick whose hit points ran out; None when the wave was survived
        self.hits = hits  # ticks at which the hit points dropped
        self.blo = blo    # hit points at the last tick played

    def key(self):
        end = self.fail if self.fail is not None else WAVE_TICKS + 1
        return (end, -len([t for t in self.hits if t <= end]))

    def good(self):
        return self.fail is None and len(self.hits) >= 1


def play(binary, seed, events, path, max_hits):
    with open(path, "w") as f:
        f.write("# seed %d\n" % seed)
        for e in events:
            f.write("%d hold %s\n" % e)
        f.write("%d end\n" % WAVE_TICKS)
    out = subprocess.run([binary, "--headless", "--keys", path, "--trace", "T,D,Blo"],
                         check=True, capture_output=True, text=True).stdout
    fail, hits, prev, blo = None, [], None, None
    for line in out.splitlines():
        if not line.startswith("tick="):
            continue
        f = dict(w.split("=", 1) for w in line.split())
        tick, d, blo = int(f["tick"]), int(f["D"]), float(f["Blo"])
        if d > 0 or blo <= 0:
            fail = tick
            break
        if prev is not None and blo < prev - 1.5:  # more than the poison's point
            hits.append(tick)
            if len(hits) > max_hits:  # one hit too many counts as a death
                fail = tick
                break
        prev = blo
    if fail is None and (int(f["T"]) != WAVE_TICKS or int(f["tick"]) != WAVE_TICKS):
        fail = int(f["tick"])
    return Outcome(fail, hits, blo)


def initial_moves(rng):
    moves, t = [], rng.randint(20, 60)
    while t < WAVE_TICKS - 100:
        move = random_move(rng, t)
        if fits(moves, move):
            moves.append(move)
        t = move_span(move)[1] + rng.randint(25, 110)
    return moves


def mutate(rng, moves, target, depth):
    """Drops the moves in a window before `target` and puts up to three new ones there."""
    lo = max(1, target - depth)
    t0 = rng.randint(lo, max(lo, target - 1))
    kept = [m for m in moves if not (move_span(m)[1] >= t0 and move_span(m)[0] <= target)]
    for _ in range(rng.choice((0, 1, 1, 1, 2, 2, 3))):
        move = random_move(rng, rng.randint(t0, max(t0, target - 1)))
        if fits(kept, move):
            kept.append(move)
    return kept


def search(binary, seed, pattern, budget, max_hits, work):
    """Backtracks from each death until the figure lives through the wave.

    A death (or one hit more than max_hits) at tick td is answered by
    changing the keys shortly before td, or before one of the hits that led
    to it. The longer no change gets the figure past td, the wider the
    window. When `budget` plays are not enough, one more hit is allowed and
    the search goes on from where it stands, up to five times.
    """
    rng = random.Random(7919 * pattern + seed)
    path = os.path.join(work, "try%d.keys" % pattern)
    moves = initial_moves(rng)
    best = play(binary, seed, compile_events(moves), path, max_hits)
    evaluations, misses = 1, 0
    for allowed in range(max_hits, max_hits + 6):
        if allowed != max_hits:
            best = play(binary, seed, compile_events(moves), path, allowed)
            evaluations += 1
        spent = 0
        while not best.good() and spent < budget:
            spent += 1
            depth = min(int(30 * 1.5 ** (misses // 25)), 600)  # back further from the death
            if best.fail is None:
                # Alive but never touched: change a stretch anywhere.
                target = rng.randint(100, WAVE_TICKS - 1)
            elif best.hits and rng.random() < 0.5:
                target = rng.choice(best.hits)
            else:
                target = best.fail
            candidate = mutate(rng, moves, target, depth)
            result = play(binary, seed, compile_events(candidate), path, allowed)
            evaluations += 1
            if result.good() or (best.fail is not None and result.key() >= best.key()):
                misses = 0 if result.key()[0] > best.key()[0] else misses + 1
                moves, best = candidate, result
            else:
                misses += 1
        if best.good():
            break
    return moves, best, evaluations


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description="Search key scripts that live through a wave of each pattern.")
    ap.add_argument("--bin", default=os.path.join(root, "build", "flipline"))
    ap.add_argument("--patterns", default="1,2,3,4")
    ap.add_argument("--out-dir", default=here)
    ap.add_argument("--budget", type=int, default=3000,
                    help="most plays before one more hit is allowed")
    ap.add_argument("--max-hits", type=int, default=3, help="most hits the figure may take")
    args = ap.parse_args()

    os.makedirs(args.out_dir, exist_ok=True)
    failed = False
    with tempfile.TemporaryDirectory(prefix="flipline-keys.") as work:
        for pattern in [int(p) for p in args.patterns.split(",")]:
            started = time.monotonic()
            seed = seed_for_pattern(args.bin, pattern)
            moves, best, evaluations = search(args.bin, seed, pattern, args.budget, args.max_hits, work)
            seconds = time.monotonic() - started
            events = compile_events(moves)
            print("pattern %d: seed %d, %d events, %d hits, Blo %.2f, %d plays, %.1f s%s"
                  % (pattern, seed, len(events), len(best.hits), best.blo or 0, evaluations, seconds,
                     "" if best.good() else ", NOT FOUND (dies at tick %s)" % best.fail))
            if not best.good():
                failed = True
                continue
            with open(os.path.join(args.out_dir, "pattern%d.keys" % pattern), "w") as f:
                f.write(script_text(seed, pattern, events))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
