#!/usr/bin/env bash
# What `cmake --install` and `cpack -G DEB` put on a user's machine: both programs, the desktop
# entry claiming only the network file type, and a MIME type that recognises network files by
# their keyword lines and leaves other text alone.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$scratch/root" cmake --install "$build_dir" --prefix /usr >/dev/null
root="$scratch/root/usr"
for file in bin/vizerad-cli share/applications/vizerad.desktop \
  share/mime/packages/vizerad-network.xml share/icons/hicolor/scalable/apps/vizerad.svg; do
  [ -e "$root/$file" ] || fail "not installed: $file"
done
grep -qx 'MimeType=application/x-vizerad-network;' "$root/share/applications/vizerad.desktop" ||
  fail "the desktop entry claims other types than network files"

if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
  update-mime-database "$root/share/mime" >/dev/null 2>&1
  # Without a file-name suffix the content decides.
  cp "$source_dir/examples/amplifier.txt" "$scratch/amplifier"
  cp "$source_dir/fuzz/corpus/example-rc-lowpass.txt" "$scratch/lowpass"
  printf 'Shopping list\nmilk\n/not a keyword\n' >"$scratch/notes"
  type_of() {
    XDG_DATA_DIRS="$root/share:/usr/share" XDG_DATA_HOME="$scratch/none" \
      gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'
  }
  [ "$(type_of "$scratch/amplifier")" = application/x-vizerad-network ] ||
    fail "amplifier example not recognised: $(type_of "$scratch/amplifier")"
  [ "$(type_of "$scratch/lowpass")" = application/x-vizerad-network ] ||
    fail "low-pass example not recognised: $(type_of "$scratch/lowpass")"
  [ "$(type_of "$scratch/notes")" = text/plain ] || fail "plain text claimed: $(type_of "$scratch/notes")"
else
  echo "SKIP: shared-mime-info or gio missing, MIME detection not checked"
fi

if command -v dpkg-deb >/dev/null; then
  (cd "$build_dir" && cpack -G DEB -B "$scratch/deb" >/dev/null)
  deb=$(ls "$scratch"/deb/vizerad_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  for package in libwxgtk3.2-1 libcairo2 fonts-liberation2 shared-mime-info; do
    [[ ", $depends," == *", $package,"* ]] || fail "the package does not depend on $package"
  done
  listing=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/vizerad-cli ./usr/share/mime/packages/vizerad-network.xml \
    ./usr/share/applications/vizerad.desktop; do
    grep -q " $file\$" <<<"$listing" || fail "not in the package: $file"
  done
fi
echo "install and package contents as expected"
