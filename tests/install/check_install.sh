#!/bin/sh
# An install into a temporary prefix under DESTDIR: every file where it belongs and nothing else,
# the desktop entry and the AppStream metadata accepted by their validators (offline), the manual
# page rendering without warnings, the icons at their sizes, the installed program answering.
# Usage: check_install.sh BUILD-DIR WEB-PAGE   (WEB-PAGE: the page installed when it exists)
build=$1 page=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "$*"; fail=1; }

prefix=/opt/curvana-test
DESTDIR="$work/dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
root="$work/dest$prefix"
[ -d "$root" ] || { echo "DESTDIR was not honoured: nothing under $root"; exit 1; }

grep -v '^#' "$here/expected-files" >"$work/expected"
[ -f "$page" ] && echo share/curvana/curvana.html >>"$work/expected"
sort -o "$work/expected" "$work/expected"
(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
if ! cmp -s "$work/expected" "$work/installed"; then
  problem "installed files differ from the expected ones (< expected, > installed):"
  diff "$work/expected" "$work/installed" | grep '^[<>]'
fi

out=$(desktop-file-validate "$root/share/applications/org.curvana.curvana.desktop" 2>&1) ||
  problem "desktop-file-validate: $out"
[ -z "$out" ] || problem "desktop-file-validate: $out"
grep -qx 'Categories=Education;Math;' "$root/share/applications/org.curvana.curvana.desktop" ||
  problem "the desktop entry is not in Education;Math;"
grep -qx 'Terminal=false' "$root/share/applications/org.curvana.curvana.desktop" ||
  problem "the desktop entry asks for a terminal"

out=$(appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.curvana.curvana.metainfo.xml" 2>&1) ||
  problem "appstreamcli validate: $out"
case "$out" in *"E: "* | *"W: "* | *"I: "* | *"P: "*) problem "appstreamcli validate: $out" ;; esac

man_page="$root/share/man/man1/curvana.1.gz"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>"$work/man.err") ||
  problem "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || problem "man -l warnings: $(cat "$work/man.err")"
for word in NOME SINOPSE --escala-inteira --fala --som --help --version F12 CURVANA_FALA 130; do
  case "$text" in *"$word"*) ;; *) problem "the manual page does not show $word" ;; esac
done
[ "$(gzip -dc "$man_page" | head -c 4)" = '.\" ' ] || problem "the manual page is not compressed troff"

for size in 16 22 24 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/curvana.png"
  case "$(file -b "$icon")" in
    "PNG image data, $size x $size,"*) ;;
    *) problem "icon ${size}x${size}: $(file -b "$icon")" ;;
  esac
done

version=$("$root/bin/curvana" --version </dev/null) || problem "the installed program: --version failed"
case "$version" in "curvana "[0-9]*) ;; *) problem "the installed program says: $version" ;; esac

# Without the page there is no share/curvana folder at all, not an empty one.
[ -f "$page" ] || [ ! -e "$root/share/curvana" ] || problem "share/curvana exists without the page"

# make uninstall's script takes every file away again, and the program's own folders; a file of
# someone else's in a shared folder stays.
mkdir -p "$root/share/applications" && : >"$root/share/applications/other.desktop"
DESTDIR="$work/dest" cmake -DMANIFEST="$build/install_manifest.txt" \
  -P "$here/../../data/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
  problem "uninstall failed: $(cat "$work/uninstall.log")"
left=$(cd "$root" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$left" = "share/applications/other.desktop " ] || problem "left after uninstall: $left"
for folder in share/curvana share/doc/curvana; do
  [ ! -e "$root/$folder" ] || problem "uninstall left $folder"
done
exit $fail
