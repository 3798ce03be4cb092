#!/usr/bin/env bash
# `cmake --install` into a scratch prefix installs exactly the game, its man
# page compressed, the copyright file and the changelog, and the game
# installed there runs.
#   install_test.sh FLIPLINE SOURCE_DIR BUILD_DIR
set -euo pipefail
BIN=$1 SOURCE=$2 BUILD=$3
WORK=$(mktemp -d /tmp/flipline-install.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/log" 2>&1 || { cat "$WORK/log"; fail "cmake --install"; }
(cd "$WORK/prefix" && find . -type f | sort) > "$WORK/files"
printf '%s\n' ./bin/flipline ./share/doc/flipline/changelog.gz ./share/doc/flipline/copyright \
  ./share/man/man6/flipline.6.gz | diff - "$WORK/files" ||
  fail "installed files differ from bin/flipline, share/man/man6/flipline.6.gz and share/doc/flipline/"
[ -x "$WORK/prefix/bin/flipline" ] || fail "bin/flipline is not executable"
want=$("$BIN" --version)
got=$(cd "$WORK" && ./prefix/bin/flipline --version) || fail "the installed flipline --version failed"
[ "$got" = "$want" ] || fail "the installed flipline says '$got', not '$want'"
gzip -dc "$WORK/prefix/share/man/man6/flipline.6.gz" | cmp -s "$SOURCE/docs/flipline.6" - ||
  fail "the installed man page is not docs/flipline.6 compressed"
cmp -s "$SOURCE/packaging/copyright" "$WORK/prefix/share/doc/flipline/copyright" ||
  fail "the installed copyright file is not packaging/copyright"
echo "ok: cmake --install puts $want in bin/, its man page in share/man/man6/, its copyright and changelog in share/doc/flipline/"
