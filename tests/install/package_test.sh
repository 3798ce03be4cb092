#!/usr/bin/env bash
# `cpack -G DEB` builds a Debian package of flipline: named flipline, in the
# games section, with the libraries it needs among its dependencies and its
# long description in lines under 80 columns; unpacked with `dpkg -x` into a
# scratch folder its game in usr/games runs, its man page is there
# compressed, and so are the copyright file in Debian's machine-readable
# format and the changelog of this version; lintian finds no error in it
# (where lintian is installed).
#   package_test.sh FLIPLINE SOURCE_DIR BUILD_DIR
set -euo pipefail
BIN=$1 SOURCE=$2 BUILD=$3
if ! command -v dpkg-deb >/dev/null 2>&1 || ! command -v cpack >/dev/null 2>&1; then
  echo "SKIP: no dpkg-deb or cpack: no Debian package can be built here"
  exit 77
fi
WORK=$(mktemp -d /tmp/flipline-package.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out" > "$WORK/log" 2>&1 ||
  { cat "$WORK/log"; fail "cpack -G DEB"; }
debs=("$WORK"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: $(ls "$WORK/out")"
deb=${debs[0]}
version=$("$BIN" --version | sed -n 's/^flipline //p')
[ "$(basename "$deb")" = "flipline_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package's file name: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = flipline ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
for lib in libc6 libstdc++6; do
  field Depends | tr ',' '\n' | sed 's/^ *//; s/[ |].*//' | grep -qxF "$lib" ||
    fail "Depends lacks $lib: $(field Depends)"
done

dpkg -x "$deb" "$WORK/root"
got=$(cd "$WORK" && ./root/usr/games/flipline --version) || fail "the packaged flipline --version failed"
[ "$got" = "flipline $version" ] || fail "the packaged flipline says '$got'"
long=$(field Description | awk 'NR > 1 && length($0) >= 80')
[ -z "$long" ] || fail "lines of the long description of 80 columns or more:
$long"

contents=$(dpkg-deb --contents "$deb")
doc=$WORK/root/usr/share/doc/flipline
gzip -dc "$WORK/root/usr/share/man/man6/flipline.6.gz" 2>/dev/null | cmp -s "$SOURCE/docs/flipline.6" - ||
  fail "the package's usr/share/man/man6/flipline.6.gz is not docs/flipline.6 compressed: $contents"
[ "$(head -n 1 "$doc/copyright" 2>/dev/null)" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "usr/share/doc/flipline/copyright is missing or not in the machine-readable format: $contents"
first=$(gzip -dc "$doc/changelog.gz" 2>/dev/null | head -n 1) || true
[[ $first == "flipline ($version) "* ]] ||
  fail "usr/share/doc/flipline/changelog.gz does not open with flipline ($version): '$first'"
echo "ok: $(basename "$deb") ($(field Depends)) unpacks to a flipline that says '$got', with its man page, copyright and changelog"

if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" > "$WORK/lintian" 2>&1 || { cat "$WORK/lintian"; fail "lintian finds errors"; }
  echo "ok: lintian finds no error$( [ -s "$WORK/lintian" ] && printf ' (%s other tags)' "$(wc -l < "$WORK/lintian")")"
else
  echo "lintian not found (bash scripts/setup.sh --test-tools installs it): the package is not checked by it"
fi
