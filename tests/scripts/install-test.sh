#!/bin/sh
# The installation: `cmake --install` into a temporary DESTDIR with the
# prefix /usr leaves only korvantis in the bin folder, the player files in
# the library folder and the object libraries in the data folder; the
# installed program starts, and the lookups it makes from its own folder
# (run by the check program from a folder beside bin) find them, open the
# print module and make a distribution whose player plays.
#
# install-test.sh CMAKE BUILD_DIR CHECK_PROGRAM BINDIR PLAYER_DIR OBJECTS_DIR PRINT_MODULE
# (the folders relative to the prefix, as the build installs them)
set -eu
cmake=$1 build=$2 check=$3 bindir=$4 playerdir=$5 objectsdir=$6 printmodule=$7
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install-test: $*"; exit 1; }

DESTDIR=$tmp/root "$cmake" --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; fail "cmake --install failed"; }
root=$tmp/root/usr

[ "$(ls -A "$root/$bindir")" = korvantis ] || fail "$bindir holds more than korvantis: $(ls -A "$root/$bindir")"
for name in player.exe playerds.exe autorun.exe player.bin; do
    [ -x "$root/$playerdir/$name" ] || fail "$playerdir/$name is missing or not executable"
done
[ -f "$root/$playerdir/autorun.inf" ] || fail "$playerdir/autorun.inf is missing"
for name in clipart.kvj video.kvj close.kvj buttons.kvj; do
    [ -f "$root/$objectsdir/$name" ] || fail "$objectsdir/$name is missing"
done
[ -f "$root/$printmodule" ] || fail "$printmodule is missing"
[ -f "$root/share/korvantis/tips.txt" ] || fail "share/korvantis/tips.txt is missing"

"$root/$bindir/korvantis" --version | grep -q '^korvantis ' || fail "the installed korvantis does not start"

# A folder at the depth of bin sees the installation as the program does.
mkdir "$root/$bindir-check"
cp "$check" "$root/$bindir-check/"
KV_EXPECT_PLAYER_DIR=$root/$playerdir KV_EXPECT_OBJECTS_DIR=$root/$objectsdir KV_DISTRIBUTION_DIR=$tmp/show \
    "$root/$bindir-check/$(basename "$check")" || fail "the lookups from the installed layout failed"

shown=$(cd "$tmp" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy KORVANTIS_PLAYER_EXIT_AFTER_MS=300 \
    KORVANTIS_PLAYER_SCREENSHOT=$tmp/shot.png "$tmp/show/autorun.exe") || fail "the distributed player failed"
[ "$shown" = 'shown: page "Installed"' ] || fail "the distributed player showed: $shown"
echo "install-test: passed"
