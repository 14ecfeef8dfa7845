#!/usr/bin/env bash
# scripts/check-layers on a tiny tree: it passes a clean tree, fails an
# upward include and a model method defined in the player library, and
# lets both pass only through the allow-list.
# Usage: check-layers-test.sh CHECK_LAYERS CXX
set -euo pipefail
check="$1" cxx="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp"/src/{core,model,player} "$tmp/build"
cd "$tmp"
echo 'class CPage { public: void Draw(); void Run(); };' >src/model/Page.h
printf '#include "Page.h"\n#include "core/Path.h"\nvoid CPage::Draw() {}\n' >src/model/Page.cpp
echo 'int pathLength();' >src/core/Path.h
printf '#include "core/Path.h"\nint pathLength() { return 0; }\n' >src/core/Path.cpp
printf '#include "model/Page.h"\nvoid play(CPage& p) { p.Run(); }\n' >src/player/Player.cpp
archive() { # library, sources...
  local lib="$1" objs=()
  shift
  for src in "$@"; do
    "$cxx" -c -Isrc "$src" -o "build/$(basename "$src").o"
    objs+=("build/$(basename "$src").o")
  done
  rm -f "build/lib$lib.a"
  ar rcs "build/lib$lib.a" "${objs[@]}"
}
expect() { # status, text the output must hold ("" for none), arguments...
  local want="$1" text="$2" out status=0
  shift 2
  out="$("$check" --root "$tmp" "$@")" || status=$?
  if [[ "$status" != "$want" ]] || [[ -n "$text" && "$out" != *"$text"* ]]; then
    echo "check-layers $* gave status $status, wanted $want with '$text':" >&2
    echo "$out" >&2
    exit 1
  fi
}
archive kv_core src/core/Path.cpp
archive kv_model src/model/Page.cpp
archive kv_player src/player/Player.cpp
expect 0 "0 violation(s)"

echo '#include "player/Player.h"' >>src/model/Page.cpp
echo 'void play();' >src/player/Player.h
expect 1 "include src/model/Page.cpp -> src/player/Player.h (model may not use player)" --includes-only
echo 'include src/model/Page.cpp -> src/player/Player.h*' >allow.txt
expect 0 "allowed: include src/model/Page.cpp" --includes-only --allowlist allow.txt

printf 'void CPage::Run() {}\n' >>src/player/Player.cpp
archive kv_player src/player/Player.cpp
expect 1 "defined kv_player: CPage::Run() (declared in src/model/Page.h, library kv_model)" --allowlist allow.txt
printf '#include "Page.h"\nvoid CPage::Draw() { Run(); }\n' >src/model/Page.cpp
archive kv_model src/model/Page.cpp
expect 1 "undefined kv_model: CPage::Run() (declared in src/model/Page.h)"
