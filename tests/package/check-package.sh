#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it: name, declared dependencies, files,
# menu entry, and both programs started from the extracted tree.
#   check-package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/out/mirabelta_${version}_amd64.deb"
[[ -f $deb ]] || { ls "$work/out"; fail "mirabelta_${version}_amd64.deb was not made"; }

depends=$(dpkg-deb --field "$deb" Depends)
for dep in libqt6widgets6 libqt6printsupport6 libqt6network6 libqt6gui6 libqt6core6 libfbclient2 fonts-liberation; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
info=$(dpkg-deb --info "$deb")
[[ $info == *$'\n Package: mirabelta\n'* ]] || fail "wrong package name"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./opt/mirabelta/mirabelta ./opt/mirabelta/mirabelta-admin ./opt/mirabelta/installation.json \
         ./opt/mirabelta/brasao.png ./usr/share/applications/mirabelta.desktop ./usr/share/pixmaps/mirabelta.png \
         ./usr/bin/mirabelta ./usr/bin/mirabelta-admin; do
  grep -qxF "$f" <<<"$contents" || fail "$f is not in the package"
done

dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/mirabelta.desktop"
grep -qx 'Exec=mirabelta' "$desktop" || fail "menu entry does not start mirabelta"
grep -qx 'Icon=mirabelta' "$desktop" || fail "menu entry has no icon"
[[ $(readlink "$work/root/usr/bin/mirabelta") == /opt/mirabelta/mirabelta ]] || fail "/usr/bin/mirabelta link"

out=$(QT_QPA_PLATFORM=offscreen "$work/root/opt/mirabelta/mirabelta" --version)
[[ $out == "MIRABELTA $version" ]] || fail "mirabelta --version said: $out"
out=$("$work/root/opt/mirabelta/mirabelta-admin" --version)
[[ $out == "mirabelta-admin $version "* ]] || fail "mirabelta-admin --version said: $out"
echo "package: $(basename "$deb") ok ($(du -k "$deb" | cut -f1) kB)"
