#!/usr/bin/env bash
# Building the package leaves install_manifest.txt as a prefix install wrote
# it, so that the README's command still uninstalls that prefix. The
# build's own manifest is put back afterwards, whatever it held.
#   keeps_manifest.sh CMAKE BUILD SOURCE
set -eu
cmake=$1 build=$2 source=$3
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: nothing to check"; exit 77; }
manifest=$build/install_manifest.txt
T=$(mktemp -d)
[ -e "$manifest" ] && cp -p "$manifest" "$T/saved"
restore() {
  if [ -e "$T/saved" ]; then cp -p "$T/saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$T"
}
trap restore EXIT

"$cmake" --install "$build" --prefix "$T/prefix" >/dev/null
cp "$manifest" "$T/want"
# As the package target runs it, into a package of its own.
SOURCE_DATE_EPOCH=0 "$cmake" -DBUILD="$build" -DSOURCE="$source" \
  -DDEB="$T/main.deb" -P "$source/cmake/deb.cmake" >/dev/null
if ! cmp -s "$T/want" "$manifest"; then
  echo "the package's install rewrote the manifest:"
  diff "$T/want" "$manifest"
  exit 1
fi
# The README's uninstall: nothing of the prefix install is left.
xargs -d '\n' rm -- <"$manifest"
left=$(find "$T/prefix" -type f)
if [ -n "$left" ]; then
  echo "left after uninstalling: $left"
  exit 1
fi
