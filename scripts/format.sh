#!/usr/bin/env bash
# Keeps flipline's C++ in the house style of .clang-format.
#
#   bash scripts/format.sh              formats every C++ file in place
#   bash scripts/format.sh --check      changes nothing: names each file that
#                                       is not formatted, status 1 if one is
#   bash scripts/format.sh [--check] FILE...
#                                       the same for these files alone
#
# Every C++ file is the tracked and the new (not ignored) *.cpp, *.h and
# *.cpp.in of the checkout. The style is .clang-format at the top of the
# tree whatever the file's folder, read by clang-format 14 (Debian 12's):
# another version may format some lines otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

check=0
files=()
for arg in "$@"; do
  case $arg in
    --check) check=1 ;;
    -*) echo "usage: bash scripts/format.sh [--check] [FILE...]" >&2; exit 2 ;;
    *) files+=("$arg") ;;
  esac
done

tool=
for name in clang-format-14 clang-format; do
  if command -v "$name" >/dev/null 2>&1; then tool=$name; break; fi
done
if [ -z "$tool" ]; then
  echo "format.sh: clang-format not found (Debian 12: apt-get install clang-format," \
    "or bash scripts/setup.sh --test-tools)" >&2
  exit 2
fi

if [ ${#files[@]} = 0 ]; then
  cd "$root"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.cpp.in' |
      while IFS= read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done)
  else
    mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cpp.in' \) | sort)
  fi
fi

for f in "${files[@]}"; do
  [ -f "$f" ] && [ -r "$f" ] || { echo "format.sh: cannot read $f" >&2; exit 2; }
done

style=(--style="file:$root/.clang-format")
if [ "$check" = 0 ]; then
  "$tool" "${style[@]}" -i -- "${files[@]}"
  exit 0
fi

# One run for every file; it names each file out of style in a line
# "FILE:LINE:COLUMN: error: ...".
status=0
report=$("$tool" "${style[@]}" --dry-run -Werror --ferror-limit=1 -- "${files[@]}" 2>&1) || status=$?
mapfile -t bad < <(sed -nE 's/^(.*):[0-9]+:[0-9]+: (error|warning): .*/\1/p' <<< "$report" | sort -u)
if [ "$status" != 0 ] && [ ${#bad[@]} = 0 ]; then
  printf '%s\n' "$report" >&2
  echo "format.sh: clang-format failed (status $status)" >&2
  exit 2
fi
if [ ${#bad[@]} -gt 0 ]; then
  printf 'format.sh: not formatted: %s\n' "${bad[@]}" >&2
  echo "format.sh: ${#bad[@]} of ${#files[@]} files are not formatted; bash scripts/format.sh formats them" >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} files are formatted"
