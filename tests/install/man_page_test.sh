#!/usr/bin/env bash
# The man page, docs/flipline.6: every option that --help and the usage list
# has an entry of its own under OPTIONS and every entry is such an option, the
# page names the version the binary reports, and groff formats it without a
# single warning.
#   man_page_test.sh FLIPLINE SOURCE_DIR BUILD_DIR
set -uo pipefail
BIN=$1
PAGE=$2/docs/flipline.6
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The options: those that begin a line of --help (up to the gap before what
# they do), and those of the usage that comes with a usage error.
help=$("$BIN" --help) || { echo "FAIL: flipline --help"; exit 1; }
usage=$("$BIN" --no-such-option 2>&1 | grep -E '^(usage:| )')
mapfile -t options < <(
  { sed -nE 's/^ +(-[^ ].*)$/\1/p' <<< "$help" | sed -E 's/  .*//'; echo "$usage"; } |
    grep -oE -- '(^|[^a-z-])--?[a-z][a-z-]*' | sed 's/^[^-]*//' | sort -u)
[ ${#options[@]} -ge 2 ] || { echo "FAIL: no options found in --help"; exit 1; }

# The tags of the entries under OPTIONS: the line after each .TP.
tags=$(awk '/^\.SH / { in_options = ($2 == "OPTIONS") } in_options && tag { print; tag = 0 }
            in_options && /^\.TP/ { tag = 1 }' "$PAGE")
for option in "${options[@]}"; do
  roff=${option//-/\\-}
  # The option whole: not the start of a longer one (--trace in --trace-file).
  grep -qP -- "$(printf '%s' "$roff" | sed 's/\\/\\\\/g')(?![a-z]|\\\\-)" <<< "$tags" ||
    fail "$option is in --help but has no entry under OPTIONS in docs/flipline.6 (as $roff)"
done
[ "$failures" = 0 ] && echo "ok: ${#options[@]} options of --help, each with its entry: ${options[*]}"

# And the other way: every option the page has an entry for is one the
# program knows.
mapfile -t documented < <(grep -oE -- '\\-\\-[a-z](\\-|[a-z])*' <<< "$tags" | sed 's/\\-/-/g' | sort -u)
for option in "${documented[@]}"; do
  printf '%s\n' "${options[@]}" | grep -qx -- "$option" ||
    fail "docs/flipline.6 has an entry for $option, which --help does not name"
done

version=$("$BIN" --version | sed -n 's/^flipline //p')
grep -q "^\.TH FLIPLINE 6 [0-9-]* \"flipline $version\"" "$PAGE" ||
  fail "the .TH line does not name flipline $version: $(grep '^\.TH' "$PAGE")"

if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -Tutf8 -ww -z "$PAGE" 2>&1)
  if [ -n "$warnings" ]; then
    fail "groff warns about docs/flipline.6:
$warnings"
  else
    echo "ok: groff formats it without a warning"
  fi
else
  echo "groff not found (bash scripts/setup.sh --test-tools installs it): the formatting is not checked"
fi
[ "$failures" = 0 ] || exit 1
