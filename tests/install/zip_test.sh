#!/usr/bin/env bash
# `cpack -G ZIP` of a Windows build makes one folder holding flipline.exe,
# README.txt, the man page as text and the copyright. README.txt is
# packaging/README-windows.txt byte for byte, written for Windows players:
# every line ends in CRLF (Notepad of Windows 10 before 1809 shows a file
# of bare LFs as one line), it is plain ASCII (`type README.txt` shows it
# in any code page), and it holds nothing of the Markdown README (no
# headings, no fences) nor the Linux commands (bash scripts/...).
#   zip_test.sh FLIPLINE SOURCE_DIR BUILD_DIR
set -euo pipefail
SOURCE=$2 BUILD=$3
WORK=$(mktemp -d /tmp/flipline-zip.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cpack --config "$BUILD/CPackConfig.cmake" -G ZIP -B "$WORK/out" > "$WORK/log" 2>&1 ||
  { cat "$WORK/log"; fail "cpack -G ZIP"; }
zips=("$WORK"/out/*.zip)
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || fail "cpack made no single .zip: $(ls "$WORK/out")"
mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && cmake -E tar xf "${zips[0]}") || fail "$(basename "${zips[0]}") does not unpack"
folder=$WORK/unpacked/$(basename "${zips[0]}" .zip)
(cd "$folder" 2>/dev/null && find . -type f | sort) > "$WORK/files" || true
printf '%s\n' ./README.txt ./copyright.txt ./flipline.exe ./flipline.txt | diff - "$WORK/files" ||
  fail "the ZIP's folder $(basename "$folder") does not hold exactly flipline.exe, README.txt, flipline.txt, copyright.txt"

readme=$folder/README.txt
cmp -s "$SOURCE/packaging/README-windows.txt" "$readme" || fail "README.txt is not packaging/README-windows.txt"
lines=$(wc -l < "$readme")
crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && [ -z "$(tail -c 1 "$readme")" ] ||
  fail "README.txt: $crlf of its $lines lines end in CRLF, or its last line has no end"
! LC_ALL=C grep -n $'[^\t\r -~]' "$readme" || fail "README.txt has bytes that are not printable ASCII (above)"
! grep -nE '^(#|```|~~~|[=-]{3,}'$'\r''?$)' "$readme" || fail "README.txt has Markdown headings or fences (above)"
! grep -n 'bash scripts/' "$readme" || fail "README.txt names the Linux scripts (above)"
echo "ok: $(basename "${zips[0]}") holds $(tr '\n' ' ' < "$WORK/files")with README.txt as packaging/README-windows.txt: $lines lines in CRLF, plain text"
