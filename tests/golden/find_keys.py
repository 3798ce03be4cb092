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

A whole game (the built-in demo, tests/golden/demo_game.keys):

    python3 tests/golden/find_keys.py --whole-game [--seed 1] [--name demo_game]
                                      [--out-dir tests/golden] [--chunk 60]
                                      [--lookahead 60] [--candidates 8]
                                      [--fails 60] [--jobs 2]

searches a game of that seed won from the first tick with no --set: all
seven waves, the bosses brought down by the items the figure picks up, the
talent offers answered by keys. It searches wave by wave from the start,
keeping what is settled and playing every candidate from tick 1 (see
WholeGame for how). It prints a line a wave (its first and last tick, the
deaths, the hit points at its end, the talent answer before it, the plays
and seconds it took) and one for the game (seed, ticks, deaths, events,
plays, seconds), replays the script to check the "YOU WIN !" and writes
<out-dir>/<name>.keys with `# trace: none`, so that its golden output holds
the final state, screen and colours only. Seed 1 took 1552 plays and no
death, two minutes on two busy cores; a seed whose search dies often is
worth trading for another.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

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


def fits(moves, move, last=WAVE_TICKS - 1):
    a, b = move_span(move)
    if b > last:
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


# The whole game, wave by wave. The script grows from the first tick: what
# is settled stays, and only the keys from the current attempt's first tick
# on are searched. Each play runs the game from tick 1 to the end of the
# window being looked at (the game keeps no snapshot), tracing these values.
GAME_TRACE = "T,Win,D,Blo,Bblo,Lv,Exp,Biao"


class Tick:
    __slots__ = ("tick", "T", "Win", "D", "Blo", "Bblo", "Lv", "Exp", "Biao")

    def __init__(self, line):
        for word in line.split():
            name, value = word.split("=", 1)
            setattr(self, name, float(value) if name == "Blo" else int(value))


def game_text(seed, events):
    lines = ["# seed %d" % seed]
    lines += ["%d %s %s" % e for e in sorted(events, key=lambda e: e[0])]
    return "\n".join(lines) + "\n"


class WholeGame:
    """The search of one whole game from the first tick, wave by wave.

    An attempt (a wave's first try, or its retry after a death) is searched
    in chunks of `chunk` ticks: `candidates` random fillings of the chunk and
    of `lookahead` ticks after it are played, and the one still alive at the
    window's end with the best score keeps its moves of the chunk; the
    lookahead only keeps a chunk from leading into a death just after it.
    The score is the hit points, the experience and, against a boss, the
    damage done (darts in stock counted as done). When every candidate dies,
    the search backs off one chunk more each third time in a row, and after
    `budget` such failures in an attempt it takes the death of the candidate
    that lived longest: the retry is searched the same way. A boss wave ends
    with its boss's hit points gone; the talent offer after it is answered
    by a key, both answers are searched and the one whose next wave costs
    fewer deaths, then fewer ticks, then more hit points at its end, is kept.
    """

    def __init__(self, binary, seed, chunk, lookahead, candidates, budget, jobs, work):
        self.binary, self.seed = binary, seed
        self.chunk, self.lookahead, self.candidates, self.budget = chunk, lookahead, candidates, budget
        self.work = work
        self.jobs = max(1, jobs)
        self.rng = random.Random(104729 + seed)
        self.plays = 0

    def play(self, args):
        events, limit, slot = args
        path = os.path.join(self.work, "game%d.keys" % slot)
        with open(path, "w") as f:
            f.write(game_text(self.seed, events))
        return subprocess.run([self.binary, "--headless", "--keys", path, "--ticks", str(limit),
                               "--trace", GAME_TRACE], check=True, capture_output=True, text=True).stdout

    def play_all(self, batches):
        """Plays each (events, limit) and returns their traces, in order."""
        self.plays += len(batches)
        args = [(events, limit, i) for i, (events, limit) in enumerate(batches)]
        if self.jobs == 1:
            return [self.play(a) for a in args]
        with ThreadPoolExecutor(self.jobs) as pool:
            return list(pool.map(self.play, args))

    @staticmethod
    def ticks_from(out, first):
        at = out.find("tick=%d " % first)
        return [] if at < 0 else [Tick(line) for line in out[at:].splitlines() if line.startswith("tick=")]

    def judge(self, out, first, win, deaths, limit):
        """('won', last tick) when the wave ends well, ('dead', tick) at a death,
        ('alive', score) otherwise; the last value seen is returned too."""
        ticks = self.ticks_from(out, first)
        last = None
        for t in ticks:
            if t.Win != win or t.D != deaths:
                if t.Win != win:
                    return "won", t.tick - 1, last
                return "dead", t.tick - 1, last
            last = t
            if t.Blo <= 0:  # even as the boss falls: the wave ends in a death
                return "dead", t.tick, t
            if win % 2 == 1 and t.Bblo <= 0:
                return "won", t.tick, t
            if win % 2 == 0 and t.T == WAVE_TICKS:
                return "won", t.tick, t
        if last is None or last.tick < limit:
            # The run stopped early: a boss fell and the talent offer found no key.
            if last is not None and win % 2 == 1 and last.Bblo <= 0:
                return "won", last.tick, last
            return "dead", last.tick if last else first, last
        score = last.Blo + 0.3 * (300 * last.Lv + last.Exp)
        if win % 2 == 1:
            score += 3 * (10000 - last.Bblo + 10 * last.Biao)
        return "alive", score, last

    def fill(self, first, last, taken):
        """Random moves from `first` to `last`, after the moves already taken."""
        moves, t = [], first + self.rng.randint(0, 15)
        busy_until = max([move_span(m)[1] for m in taken] + [first - 2])
        t = max(t, busy_until + 2)
        while t < last:
            move = game_move(self.rng, t)
            if fits(moves, move, last):
                moves.append(move)
            t = move_span(move)[1] + self.rng.randint(4, 60)
        return moves

    def attempt(self, events, first, win, deaths):
        """Searches one attempt from tick `first`. Returns (outcome, tick, moves,
        hit points): 'won' with the wave's last tick and the hit points then,
        or 'dead' with the attempt's last tick."""
        taken = []          # chunks kept: lists of moves
        # A move of the wave before may still be on: start after its last event.
        starts = [max([first] + [e[0] + 2 for e in events if e[1] == "hold"])]    # the first tick of each chunk kept, and of the next
        fails, in_a_row, worst = 0, 0, None
        while True:
            t = starts[-1]
            limit = t + self.chunk + self.lookahead
            done = [m for c in taken for m in c]
            fills = [self.fill(t, limit, done) for _ in range(self.candidates)]
            outs = self.play_all([(events + compile_holds(done + f), limit) for f in fills])
            judged = [self.judge(o, first, win, deaths, limit) for o in outs]
            won = [(j[1], -j[2].Blo, i) for i, j in enumerate(judged) if j[0] == "won"]
            if won:
                end, _, i = min(won)
                return "won", end, done + [m for m in fills[i] if m[0] <= end], judged[i][2].Blo
            alive = [(j[1], i) for i, j in enumerate(judged) if j[0] == "alive"]
            if alive:
                _, i = max(alive)
                keep = [m for m in fills[i] if m[0] < t + self.chunk]
                taken.append(keep)
                ends = [move_span(m)[1] + 2 for m in keep]
                starts.append(max([t + self.chunk] + ends))
                in_a_row = 0
                continue
            for j, i in ((j, i) for i, j in enumerate(judged)):
                if worst is None or j[1] > worst[0]:
                    worst = (j[1], done + [m for m in fills[i] if m[0] <= j[1]])
            fails += 1
            in_a_row += 1
            if fails > self.budget:
                return "dead", worst[0], worst[1], 0
            for _ in range(min(len(taken), (in_a_row + 2) // 3)):
                taken.pop()
                starts.pop()

    def wave(self, events, first, win):
        """Searches wave `win` from tick `first` to its end, dying as few
        times as the search manages. Returns (events, the wave's last tick,
        deaths, hit points at its end)."""
        deaths = 0
        while True:
            outcome, tick, moves, blo = self.attempt(events, first, win, deaths)
            events = events + compile_holds(moves)
            if outcome == "won":
                return events, tick, deaths, blo
            deaths += 1
            first = tick + 1
            if deaths > 20:
                raise RuntimeError("wave %d: more than 20 deaths" % win)

    def run(self, report):
        events, first, waves = [], 1, []
        answers = []
        win = 0
        while win <= 6:
            started, plays = time.monotonic(), self.plays
            if win % 2 == 0 and win > 0:
                # The talent offer before this wave: search the wave with each
                # answer and keep the one with fewer deaths, then more hit points.
                tries = []
                for key in "yn":
                    state = self.rng.getstate()
                    got = self.wave(events + [(first, "type", key)], first, win)
                    tries.append(((got[2], got[1], -got[3]), key, got, self.rng.getstate()))
                    self.rng.setstate(state)
                _, key, got, rng_state = min(tries, key=lambda t: t[0])
                self.rng.setstate(rng_state)
                answers.append(key)
            else:
                key = None
                got = self.wave(events, first, win)
            events, end, deaths, blo = got
            waves.append((win, first, end, deaths))
            report("wave %d: ticks %d-%d, %d deaths, Blo %.1f%s, %d plays, %.1f s"
                   % (win, first, end, deaths, blo, "" if key is None else ", talent answer " + key,
                      self.plays - plays, time.monotonic() - started))
            first = end + 1
            win += 1
        return events, waves, answers


def game_move(rng, start):
    """random_move, and now and then three presses of up: a talent may give a
    third stage, which reaches the items that drift in high."""
    if rng.random() < 0.12:
        k = rng.randint(3, 8)
        m = k + rng.randint(3, 8)
        return (start, [(0, "U"), (1, "-"), (k, "U"), (k + 1, "-"), (m, "U"), (m + 1, "-")])
    return random_move(rng, start)


def compile_holds(moves):
    return [(t, "hold", k) for t, k in compile_events(moves)]


def whole_game_text(seed, events, waves, answers, name):
    deaths = sum(w[3] for w in waves)
    lines = ["# seed %d" % seed,
             "# A whole game won from the first tick, with nothing set: the figure jumps,",
             "# flips under the line and nudges through all seven waves, picks up the",
             "# darts and power-ups that bring the three bosses down and %s"
             % ("never dies." if deaths == 0 else "dies %d time%s (a death replays its wave)."
                % (deaths, "" if deaths == 1 else "s")),
             "# The talent offers are answered %s. Found by" % ", ".join(answers),
             "# tests/golden/find_keys.py --whole-game --seed %d; expected output:" % seed,
             "# %s.out (regenerate with scripts/golden.sh)." % name,
             "# trace: none"]
    # No `end`: the run ends at the victory, with "YOU WIN !" on the screen.
    lines += ["%d %s %s" % e for e in sorted(events, key=lambda e: e[0])]
    return "\n".join(lines) + "\n"


def whole_game_main(args):
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="flipline-keys.") as work:
        game = WholeGame(args.bin, args.seed, args.chunk, args.lookahead, args.candidates, args.fails,
                         args.jobs, work)
        events, waves, answers = game.run(lambda line: print(line, flush=True))
        text = whole_game_text(args.seed, events, waves, answers, args.name)
        path = os.path.join(work, "check.keys")
        with open(path, "w") as f:
            f.write(text)
        screen = subprocess.run([args.bin, "--headless", "--keys", path, "--print", "screen"],
                                check=True, capture_output=True, text=True).stdout
    won = "YOU WIN !" in screen
    print("game: seed %d, %d ticks, %d deaths, %d events, %d plays, %.1f s%s"
          % (args.seed, waves[-1][2], sum(w[3] for w in waves), len(events), game.plays,
             time.monotonic() - started, "" if won else ", NOT WON when replayed"))
    if not won:
        return 1
    with open(os.path.join(args.out_dir, args.name + ".keys"), "w") as f:
        f.write(text)
    return 0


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
    ap.add_argument("--whole-game", action="store_true", help="search one whole game won instead")
    ap.add_argument("--seed", type=int, default=1, help="whole game: its seed")
    ap.add_argument("--name", default="demo_game", help="whole game: writes <out-dir>/<name>.keys")
    ap.add_argument("--chunk", type=int, default=60, help="whole game: ticks searched at a time")
    ap.add_argument("--lookahead", type=int, default=60, help="whole game: ticks looked at past a chunk")
    ap.add_argument("--candidates", type=int, default=8, help="whole game: fillings tried per chunk")
    ap.add_argument("--fails", type=int, default=60,
                    help="whole game: failed chunks before an attempt takes its death")
    ap.add_argument("--jobs", type=int, default=2, help="whole game: plays at once")
    args = ap.parse_args()

    os.makedirs(args.out_dir, exist_ok=True)
    if args.whole_game:
        return whole_game_main(args)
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
