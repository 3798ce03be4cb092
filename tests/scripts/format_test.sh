#!/usr/bin/env bash
# scripts/format.sh: --check fails on a file that is not in the house style
# and names it, passes once the script has formatted it, and changes nothing
# itself; a file it cannot read is an error, not a pass.
#   format_test.sh SOURCE_DIR
set -euo pipefail
src=$1
script=$src/scripts/format.sh
command -v clang-format >/dev/null 2>&1 || command -v clang-format-14 >/dev/null 2>&1 || {
  echo "format_test: no clang-format (bash scripts/setup.sh --test-tools)"
  exit 77
}
work=$(mktemp -d /tmp/flipline-format.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "format_test: $*" >&2; exit 1; }

# Well formatted but for one misplaced brace: a one-line mistake is enough.
cat > "$work/good.cpp" <<'CPP'
int Twice(int n) { return 2 * n; }
CPP
printf 'int Twice(int n)\n{ return 2 * n; }\n' > "$work/bad.cpp"
cp "$work/bad.cpp" "$work/bad.before"

bash "$script" --check "$work/good.cpp" > "$work/out" 2>&1 || fail "a formatted file failed: $(cat "$work/out")"
status=0
bash "$script" --check "$work/good.cpp" "$work/bad.cpp" > "$work/out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "--check on an unformatted file: status $status, not 1"
grep -q "not formatted: $work/bad.cpp" "$work/out" || fail "--check did not name the file: $(cat "$work/out")"
grep -q "good.cpp" "$work/out" && fail "--check named a formatted file: $(cat "$work/out")"
grep -q "bash scripts/format.sh" "$work/out" || fail "--check did not say how to format"
cmp -s "$work/bad.cpp" "$work/bad.before" || fail "--check changed the file"

bash "$script" "$work/bad.cpp"
cmp -s "$work/bad.cpp" "$work/good.cpp" || fail "formatting gave $(cat "$work/bad.cpp")"
bash "$script" --check "$work/bad.cpp" > "$work/out" 2>&1 || fail "a file just formatted failed: $(cat "$work/out")"

status=0
bash "$script" --check "$work/missing.cpp" > "$work/out" 2>&1 || status=$?
[ "$status" != 0 ] || fail "a missing file passed the check"
echo "format_test: passed"
