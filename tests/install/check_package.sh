#!/bin/sh
# make package's Debian package, built by cpack from the build directory: dpkg-deb lists every
# file under /usr, the dependencies are the ones dpkg-shlibdeps found in the program, and lintian
# finds neither errors nor warnings.
# Usage: check_package.sh BUILD-DIR WEB-PAGE
build=$1 page=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "$*"; fail=1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
set -- "$work"/curvana_*.deb
[ -f "$1" ] || { echo "no package in $work:"; ls "$work"; exit 1; }
deb=$1

grep -v '^#' "$here/expected-files" | sed 's|^|usr/|' >"$work/expected"
[ -f "$page" ] && echo usr/share/curvana/curvana.html >>"$work/expected"
sort -o "$work/expected" "$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$work/listed"
if ! cmp -s "$work/expected" "$work/listed"; then
  problem "the package's files differ from the expected ones (< expected, > packaged):"
  diff "$work/expected" "$work/listed" | grep '^[<>]'
fi
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "not owned by root: " $0 }' | grep . && fail=1

info=$(dpkg-deb -f "$deb" Package Version Architecture Depends Section)
echo "$info"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libspeechd2 libstdc++6; do
  case "$depends" in *"$library ("*) ;; *) problem "Depends does not name $library: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  problem "architecture $(dpkg-deb -f "$deb" Architecture)"

lintian --no-cfg "$deb" >"$work/lintian.log" 2>&1
status=$?
grep -v '^running with root privileges' "$work/lintian.log"
[ "$status" = 0 ] || problem "lintian ended with status $status"
grep -q '^[EW]: ' "$work/lintian.log" && problem "lintian reports errors or warnings"
exit $fail
