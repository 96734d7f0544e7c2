#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root, checks that the unpacked program starts no other
# program and carries nothing of the monkey, starts it offscreen and checks it found its own
# assets; then runs the desktop-entry, AppStream and Debian checkers on the unpacked files where
# they are installed.   check_deb.sh BUILD_DIR CPACK hardened|unhardened
set -euo pipefail
build=$1
cpack=$2
hardened=${3:-hardened}
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: skipped"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/spadetricks-deb-XXXXXX")
# What the checkers leave in the temporary folder (lintian's databases) goes with the scratch folder.
export TMPDIR=$work
trap 'rm -rf "$work"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $6}'
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
if command -v dpkg-shlibdeps >/dev/null; then
  dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0 || { echo "FAIL: no library dependencies worked out"; exit 1; }
fi

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/spadetricks usr/share/spadetricks/sounds/tap.wav \
         usr/share/applications/spadetricks.desktop usr/share/metainfo/spadetricks.metainfo.xml \
         usr/share/doc/spadetricks/copyright usr/share/man/man6/spadetricks.6.gz \
         usr/share/icons/hicolor/16x16/apps/spadetricks.png usr/share/icons/hicolor/256x256/apps/spadetricks.png; do
  [ -e "$root/$f" ] || { echo "FAIL: the package has no $f"; exit 1; }
done

"$(dirname "$0")/check_game_binary.sh" "$root/usr/bin/spadetricks"

dpkg-deb -f "$deb" Depends | grep -qw fonts-dejavu-core || { echo "FAIL: no dependency on the fonts"; exit 1; }
if dpkg-deb -c "$deb" | grep -q '\.ttf$'; then echo "FAIL: the package ships a font"; exit 1; fi

# Run from elsewhere, so only its own place can lead it to its assets.
log=$(cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$root/usr/bin/spadetricks" --log --quit-after 0.5 --prefs "$work/prefs.sqlite" 2>&1) ||
  { echo "$log"; echo "FAIL: the installed program did not end cleanly"; exit 1; }
want="assets from $(realpath "$root/usr/share/spadetricks")/"
grep -qxF "$want" <<<"$log" || { echo "$log" | head -20; echo "FAIL: expected the line: $want"; exit 1; }
"$root/usr/bin/spadetricks" --version | grep -qx "spadetricks [0-9.]*" || { echo "FAIL: --version"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/spadetricks.desktop"
  echo "desktop-file-validate: passed"
fi
if command -v appstreamcli >/dev/null; then
  # The game has no web domain to take a reverse-DNS name from; its id is the desktop file's.
  appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
    "$root/usr/share/metainfo/spadetricks.metainfo.xml"
fi
if command -v lintian >/dev/null; then
  # Errors and warnings fail the check, and so do the hardening and stripping notes among the
  # informational tags (of a build meant to be hardened); the others are shown.
  report=$(lintian --fail-on warning --display-info --tag-display-limit 0 "$deb" 2>&1) ||
    { echo "$report"; echo "FAIL: lintian found warnings or errors"; exit 1; }
  echo "$report"
  if [ "$hardened" = hardened ] && grep -E 'hardening-|binary-has-unneeded-section' <<<"$report"; then
    echo "FAIL: the program is built without the hardening flags or carries sections it does not need"
    exit 1
  fi
  echo "lintian: no warnings"
fi
