#!/usr/bin/env bash
# Installs the Debian package on this machine, checks the installed program
# and its menu entry, then removes it again. Needs root (apt). Not part of the
# tests: it changes the system. Usage: check-package.sh [PACKAGE.deb]
# (without an argument it builds build/tiravel4_<version>_amd64.deb first).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-}
if [[ -z "$deb" ]]; then
  (cd build && cpack -G DEB >/dev/null)
  deb=$(ls -t build/tiravel4_*_amd64.deb | head -1)
fi
deb=$(realpath "$deb")
echo "package: $deb ($(stat -c %s "$deb") bytes)"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
echo "installed: $(dpkg-query -W -f='${Package} ${Version} ${Installed-Size} KiB' tiravel4)"
for f in /usr/bin/tiravel4 /usr/bin/tiravel4-analyze /usr/share/applications/example.tiravel.Tiravel4.desktop \
         /usr/share/metainfo/example.tiravel.Tiravel4.metainfo.xml /usr/share/tiravel4/div_tiravel/tiravel4.ini \
         /usr/share/icons/hicolor/256x256/apps/example.tiravel.Tiravel4.png /usr/share/man/man1/tiravel4.1; do
  [[ -e "$f" ]] || { echo "missing after install: $f"; exit 1; }
done
tiravel4 --version
tiravel4-analyze --version
# The menu entry as the desktop starts it: from the home folder, no data folder there.
home=$(mktemp -d)
(cd "$home" && HOME="$home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen timeout -s TERM 8 tiravel4 || true)
[[ -f "$home/.local/share/tiravel4/div_tiravel/tiravel4.ini" ]] || { echo "no user copy in ~/.local/share/tiravel4"; exit 1; }
echo "user copy: $(find "$home/.local/share/tiravel4/div_tiravel" -type f | wc -l) files in ~/.local/share/tiravel4/div_tiravel"
if command -v xdg-mime >/dev/null; then
  echo "WAV files can open with: $(grep -l 'audio/x-wav' /usr/share/applications/*.desktop | xargs -n1 basename | tr '\n' ' ')"
fi
apt-get remove -y -qq tiravel4 >/dev/null
[[ ! -e /usr/bin/tiravel4 && ! -e /usr/share/tiravel4 && ! -e /usr/share/applications/example.tiravel.Tiravel4.desktop ]] \
  || { echo "files left after removal"; exit 1; }
[[ -f "$home/.local/share/tiravel4/div_tiravel/tiravel4.ini" ]] || { echo "removal touched the user's data"; exit 1; }
rm -rf "$home"
echo "removed cleanly; the user's data stays"
