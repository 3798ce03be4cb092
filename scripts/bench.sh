#!/usr/bin/env bash
# What a tick of the game costs, in one table: builds the benchmarks
# (RelWithDebInfo, -DFLIPLINE_BENCH=ON) in build-bench/, runs the tick
# benchmarks, measures the peak memory of a whole won game, and counts the
# instructions of fixed replays under callgrind (a figure that does not
# depend on the machine's load). Then what a tick costs on the terminal:
# bench/frame_bytes over the recorded whole game (the presenter against
# ncurses, forwarding and the estimate of the least), and the real binary in
# a pseudo-terminal (bench/pty_bytes.py) with its start-up questions
# answered as an xterm-like terminal would, and unanswered.
#
#   bash scripts/bench.sh [REPETITIONS]    REPETITIONS of each benchmark, default 5
#
# The tick figures are the median of the repetitions, on the thread's own
# clock; the machine's load average is printed with them. Installs nothing:
# it needs CMake, a C++ compiler, Google Benchmark (libbenchmark-dev),
# ncursesw (libncurses-dev), valgrind, GNU time (/usr/bin/time, else python3
# measures the peak memory) and python3 (Debian 12: apt-get install
# libbenchmark-dev libncurses-dev valgrind time).
set -euo pipefail
cd "$(dirname "$0")/.."

reps=${1:-5}
if ! [[ $reps =~ ^[1-9][0-9]*$ ]]; then
  echo "bench.sh: REPETITIONS must be a whole number of at least 1: $reps" >&2
  exit 2
fi
die() {
  echo "bench.sh: $*" >&2
  exit 2
}
command -v cmake >/dev/null 2>&1 || die "cmake not found"
command -v python3 >/dev/null 2>&1 || die "python3 not found"
command -v valgrind >/dev/null 2>&1 || die "valgrind not found (Debian 12: apt-get install valgrind)"

scratch=$(mktemp -d /tmp/flipline-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

gen=()
command -v ninja >/dev/null 2>&1 && [ ! -f build-bench/CMakeCache.txt ] && gen=(-G Ninja)
echo "bench.sh: building flipline, tick_bench and frame_bytes in build-bench/" >&2
cmake -S . -B build-bench "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLIPLINE_BENCH=ON \
  > "$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log" >&2; die "configuring build-bench/ failed"; }
cmake --build build-bench --target flipline tick_bench frame_bytes -j "$(nproc)" > "$scratch/build.log" 2>&1 ||
  { tail -n 40 "$scratch/build.log" >&2; die "building failed"; }
flipline=build-bench/flipline

# The command line of a golden recording, as the golden runner plays it.
golden_args() { sed -n 's/^# args: //p' "tests/golden/$1.keys"; }

# 1. The tick benchmarks.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "bench.sh: tick benchmarks, $reps repetitions (load average $load_before)" >&2
build-bench/bench/tick_bench --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_out="$scratch/ticks.json" --benchmark_out_format=json >&2
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# 2. Peak memory of the whole won game.
read -r -a won_args <<< "$(golden_args game_won)"
won=("$flipline" --headless --keys tests/golden/game_won.keys "${won_args[@]}" --print state)
if [ -x /usr/bin/time ]; then
  /usr/bin/time -v "${won[@]}" > "$scratch/won.out" 2> "$scratch/time.log"
  peak_kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$scratch/time.log")
else
  peak_kb=$(python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "${won[@]}")
  "${won[@]}" > "$scratch/won.out"
fi
won_ticks=$(sed -n 's/^ticks=//p' "$scratch/won.out")

# 3. Instructions of fixed replays: the pattern-1 wave and the whole won game.
count_instructions() {  # NAME OUT: Ir of a headless replay of tests/golden/NAME.keys
  local args=()
  read -r -a args <<< "$(golden_args "$1")"
  valgrind --tool=callgrind --callgrind-out-file="$2" \
    "$flipline" --headless --keys "tests/golden/$1.keys" "${args[@]}" --print state \
    > "$2.state" 2> "$2.log" || { cat "$2.log" >&2; die "callgrind failed on $1"; }
  sed -n 's/^summary: //p' "$2"
}
echo "bench.sh: callgrind on the pattern-1 wave and the whole won game" >&2
p1_ir=$(count_instructions pattern1 "$scratch/pattern1.cg")
p1_ticks=$(sed -n 's/^ticks=//p' "$scratch/pattern1.cg.state")
won_ir=$(count_instructions game_won "$scratch/game_won.cg")

python3 - "$scratch/ticks.json" "$reps" "$load_before" "$load_after" "$peak_kb" "$won_ticks" \
  "$p1_ir" "$p1_ticks" "$won_ir" <<'EOF'
import json, sys
path, reps, load_before, load_after, peak_kb, won_ticks, p1_ir, p1_ticks, won_ir = sys.argv[1:]
runs = json.load(open(path))["benchmarks"]
median = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
pause = 0.020  # the shortest pause of a tick

def seconds(r):
    return r["real_time"] * scale[r["time_unit"]]

def duration(s):
    return f"{s * 1e3:.2f} ms" if s >= 1e-3 else f"{s * 1e6:.2f} us"

rows = []
for name, r in median.items():
    if r.get("error_occurred"):
        rows.append((name, "ERROR", r.get("error_message", "")))
        continue
    if name.startswith("BM_BusiestTick/"):
        what = name.split("/")[1]
        rows.append((f"busiest tick, {what}", duration(seconds(r)),
                     f"tick {int(r['tick'])}, {int(r['live'])} live of {int(r['window'])} in the window;"
                     f" {100 * seconds(r) / pause:.3f} % of 20 ms"))
    elif name.startswith("BM_FullTable"):
        what = "full-table tick" if name.startswith("BM_FullTableTick") else "full-table tick, all dying"
        rows.append((what, duration(seconds(r)), f"100001 live records; {100 * seconds(r) / pause:.0f} % of 20 ms"))
    elif name == "BM_WholeGame":
        tps = r["items_per_second"]
        rows.append(("whole won game", f"{tps / 1e3:.0f}k ticks/s",
                     f"{int(r['ticks_per_game'])} ticks a game, {duration(1 / tps)} a tick on average"))
rows.append(("peak memory, whole won game", f"{int(peak_kb) / 1024:.1f} MiB", f"maximum resident size, {won_ticks} ticks"))
rows.append(("instructions, pattern-1 wave", f"{int(p1_ir):,} Ir",
             f"callgrind, {p1_ticks} ticks, {int(p1_ir) // int(p1_ticks):,} a tick with the start"))
rows.append(("instructions, whole won game", f"{int(won_ir):,} Ir",
             f"callgrind, {won_ticks} ticks, {int(won_ir) // int(won_ticks):,} a tick with the start"))

print(f"\nflipline bench: tick times are medians of {reps} repetitions on the thread's clock;"
      f" load average {load_before} before, {load_after} after")
w0 = max(len(r[0]) for r in rows)
w1 = max(len(r[1]) for r in rows)
for a, b, c in rows:
    print(f"  {a:<{w0}}  {b:>{w1}}  {c}")
EOF

# 4. Bytes on the terminal, over the recorded whole game.
echo >&2
echo "bench.sh: bytes on the terminal, bench/data/whole_game.keys" >&2
build-bench/bench/frame_bytes
for answer in narrow wide none; do
  echo
  python3 bench/pty_bytes.py "$flipline" bench/data/whole_game.keys --answer "$answer"
done
