#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in the sanitizer build (build-asan/,
# the presets asan and fuzz) and runs each one for a while: every
# build-asan/fuzz/*_fuzz, from its seed corpus
# fuzz/corpus/<target>/ (copied to a scratch directory, so the checked-in
# corpus does not grow) and with fuzz/<target>.dict when there is one.
#
#   bash scripts/fuzz.sh [SECONDS]     SECONDS per target, default 20
#
# Runs as many targets at once as there are processors. Prints, per
# target, the executions reached. Exit status 0 when every target
# ran clean, 1 when one crashed, hung, leaked or hit a sanitizer (the input and
# the log are kept under /tmp and named), 2 when it cannot build or run them.
# Installs nothing: it needs clang++ with libFuzzer, CMake and Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number of at least 1: $seconds" >&2
  exit 2
fi

die() {
  echo "fuzz.sh: $*" >&2
  exit 2
}

command -v clang++ >/dev/null 2>&1 ||
  die "clang++ not found; the fuzz targets need clang with libFuzzer (Debian 12: apt-get install clang)"
command -v cmake >/dev/null 2>&1 || die "cmake not found (Debian 12: apt-get install cmake)"
command -v ninja >/dev/null 2>&1 || die "ninja not found (Debian 12: apt-get install ninja-build)"

scratch=$(mktemp -d /tmp/flipline-fuzz.XXXXXX)
keep_scratch=0
cleanup() { [ "$keep_scratch" = 1 ] || rm -rf "$scratch"; }
trap cleanup EXIT

# libFuzzer comes with clang's runtime libraries; a clang without them
# compiles but cannot link a fuzz target.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  > "$scratch/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$scratch/probe.cpp" -o "$scratch/probe" \
     > "$scratch/probe.log" 2>&1; then
  sed 's/^/  /' "$scratch/probe.log" >&2
  die "clang++ cannot link with -fsanitize=fuzzer,address,undefined: libFuzzer or the sanitizer runtimes are missing (Debian 12: apt-get install libclang-rt-14-dev)"
fi

# The fuzz targets are built in the sanitizer build (the preset asan); an
# earlier build-asan/ made with another compiler would keep it.
if [ -f build-asan/CMakeCache.txt ]; then
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-asan/CMakeCache.txt)
  case $(basename "$cached") in
    clang++*) ;;
    *) die "build-asan/ was configured with '$cached', not clang++: delete build-asan/ and run again" ;;
  esac
fi

echo "fuzz.sh: building the fuzz targets in build-asan/ (cmake --workflow --preset fuzz)"
if ! cmake --workflow --preset fuzz > "$scratch/build.log" 2>&1; then
  tail -n 60 "$scratch/build.log" >&2
  die "building the fuzz targets failed"
fi

shopt -s nullglob
targets=()
for bin in build-asan/fuzz/*_fuzz; do
  [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$bin")
done
[ ${#targets[@]} -gt 0 ] || die "no *_fuzz target in build-asan/fuzz/"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target's run, in the background: its log and its status in its own
# folder of the scratch directory.
run_target() {
  local bin=$1 name work args status=0
  name=$(basename "$bin")
  work=$scratch/$name
  args=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$work/")
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  "$bin" "${args[@]}" "$work/corpus" > "$work/log" 2>&1 || status=$?
  echo "$status" > "$work/status"
}

# As many targets at once as there are processors, each for its whole time.
jobs=$(nproc)
running=0
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  work=$scratch/$name
  mkdir -p "$work/corpus"
  if [ -d "fuzz/corpus/$name" ]; then
    cp -R "fuzz/corpus/$name/." "$work/corpus/"
  else
    echo "fuzz.sh: warning: $name has no seed corpus (fuzz/corpus/$name/); it starts from nothing" >&2
  fi
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz.sh: $name for ${seconds}s"
  run_target "$bin" &
  running=$((running + 1))
done
wait

failed=()
summary=()
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  work=$scratch/$name
  status=$(cat "$work/status" 2>/dev/null || echo "none")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -n 1)
  if [ "$status" != 0 ] || [ -z "$execs" ]; then
    keep_scratch=1
    failed+=("$name")
    summary+=("$(printf '%-20s FAILED (status %s)' "$name" "$status")")
    echo "fuzz.sh: $name FAILED with status $status; the end of its log:" >&2
    grep -v -E '^(#[0-9]+|INFO:|MS:|\s*$)' "$work/log" | tail -n 40 | sed 's/^/  /' >&2
    for artifact in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-* "$work"/slow-unit-*; do
      [ -e "$artifact" ] && echo "fuzz.sh: input kept: $artifact (replay: $bin $artifact)" >&2
    done
    echo "fuzz.sh: whole log: $work/log" >&2
  else
    summary+=("$(printf '%-20s %12s executions  %6s exec/s' "$name" "$execs" "${rate:-?}")")
  fi
done

echo "fuzz.sh: ${seconds}s per target"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]} (inputs and logs in $scratch)" >&2
  exit 1
fi
