#!/usr/bin/env bash
# scripts/check-layers on a tiny CMake project of its own: it passes a clean
# tree (a library of headers only and a folder of headers only included),
# fails a header of a library that is not linked, a forward declaration of
# a class of such a library, a layer table or an aspect-file row that
# disagrees with CMake, and a model method defined in the player library;
# the allow-list lets a violation pass.
# Usage: check-layers-test.sh CHECK_LAYERS CXX [CMAKE [GENERATOR]]
set -euo pipefail
check="$1" cxx="$2" cmake="${3:-cmake}" generator="${4:-Unix Makefiles}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp"/src/{core,units,model/ports,player} "$tmp/app" "$tmp/docs"
cd "$tmp"
# The project's own kv_library, so the tiny tree's libraries are made as the
# real ones are (a library of headers only is an INTERFACE library).
library="$(sed -n '/^function(kv_library /,/^endfunction()/p' "$(dirname "$check")/../CMakeLists.txt")"
[[ -n "$library" ]] || { echo "no kv_library in CMakeLists.txt" >&2; exit 1; }
cat >CMakeLists.txt <<EOF
cmake_minimum_required(VERSION 3.25)
project(tiny LANGUAGES CXX)
$library
EOF
cat >>CMakeLists.txt <<'EOF'
kv_library(kv_core DIRS src/core)
kv_library(kv_units DIRS src/units DEPS kv_core)
kv_library(kv_model DIRS src/model src/model/ports DEPS kv_units)
kv_library(kv_player DIRS src/player DEPS kv_model)
EOF
echo 'int pathLength();' >src/core/Path.h
printf '#include "core/Path.h"\nint pathLength() { return 0; }\n' >src/core/Path.cpp
printf '#include "core/Path.h"\ninline int units() { return pathLength(); }\n' >src/units/Units.h
echo 'struct PagePort { virtual ~PagePort() = default; };' >src/model/ports/PagePort.h
echo 'class CPage { public: void Draw(); void Run(); };' >src/model/Page.h
printf '#include "Page.h"\n#include "units/Units.h"\nvoid CPage::Run() { units(); }\n' >src/model/Page.cpp
printf '#include "Page.h"\nvoid CPage::Draw() {}\n' >src/model/PageDraw.cpp
printf '#include "model/Page.h"\n#include "model/ports/PagePort.h"\nvoid play(CPage& p) { p.Run(); }\n' \
  >src/player/Player.cpp
echo 'void play();' >src/player/Player.h
printf '#include "player/Player.h"\n#include "core/Path.h"\n' >app/main.cpp
cat >docs/ARCHITECTURE.md <<'EOF'
## 1. Layers

| layer | folder | library | stands directly on |
|---|---|---|---|
| core | `src/core/` | `kv_core` | — |
| units | `src/units/` | `kv_units` | core |
| model | `src/model/`, `ports/` | `kv_model` | units |
| player | `src/player/` | `kv_player` | model |
| app | `app/` | the programs | everything |

## 3. Aspect files

| class | header | aspect files |
|---|---|---|
| `CPage` | `model/Page.h` | `Page.cpp` (record), `PageDraw.cpp` |
EOF
build() {
  "$cmake" -S . -B build -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  "$cmake" --build build >/dev/null
}
expect() { # status, text the output must hold, arguments...
  local want="$1" text="$2" out status=0
  shift 2
  out="$("$check" --root "$tmp" "$@")" || status=$?
  if [[ "$status" != "$want" || "$out" != *"$text"* ]]; then
    echo "check-layers $* gave status $status, wanted $want with '$text':" >&2
    echo "$out" >&2
    exit 1
  fi
}
build
expect 0 "check-layers: 0 violation(s), 0 allowed"

# The player's header from the model, which does not link the player.
echo '#include "player/Player.h"' >>src/model/PageDraw.cpp
expect 1 "include src/model/PageDraw.cpp -> src/player/Player.h (model may not use player: kv_model does not link kv_player)" \
  --includes-only
echo 'include src/model/PageDraw.cpp -> src/player/Player.h*' >allow.txt
expect 0 "allowed: include src/model/PageDraw.cpp" --includes-only --allowlist allow.txt
printf '#include "Page.h"\nvoid CPage::Draw() {}\n' >src/model/PageDraw.cpp

# A forward declaration of the player's class in the model: no include shows
# the crossing. Declaring a class of its own or a lower library, or one that
# no library defines, is no crossing.
printf 'namespace player {\nclass Screen {\npublic:\n    int side;\n};\n}\n' >src/player/Screen.h
printf 'class QWidget;\nclass CPage;\nnamespace player {\nclass Screen;\n}\n' >src/player/Show.h
printf 'class QWidget;\nclass CPage;\nnamespace player {\nstruct Other;\n}\n' >src/model/Show.h
expect 0 "0 violation(s)" --includes-only
printf 'namespace player {\nclass Screen;\n}\nvoid show(player::Screen* screen);\n' >src/model/Show.h
expect 1 "forward declaration src/model/Show.h -> player::Screen of src/player/Screen.h (model may not use player: kv_model does not link kv_player)" \
  --includes-only
rm src/player/Screen.h src/player/Show.h src/model/Show.h

# The layer table disagrees with CMake: a missing link, a missing row.
sed -i 's/| `kv_player` | model |/| `kv_player` | units |/' docs/ARCHITECTURE.md
expect 1 "doc violation: docs/ARCHITECTURE.md layer table: the row of kv_player says it stands directly on units, CMakeLists.txt on model"
sed -i 's/| `kv_player` | units |/| `kv_player` | model |/' docs/ARCHITECTURE.md
echo 'kv_library(kv_tools DIRS src/core/tools DEPS kv_core)' >>CMakeLists.txt
expect 1 "layer table: no row for kv_tools (layer core/tools, folders src/core/tools, stands directly on core)"
sed -i '/kv_tools/d' CMakeLists.txt

# A source that defines members of CPage but is not in its row.
printf '#include "Page.h"\nstatic int loaded;\nint load() { return loaded; }\n' >src/model/PageLoad.cpp
build
expect 0 "0 violation(s)"
printf '#include "Page.h"\nvoid CPage::Draw() {}\n' >src/model/PageLoad.cpp
printf '#include "Page.h"\n' >src/model/PageDraw.cpp
build
expect 1 "aspect table: src/model/PageLoad.cpp defines members of CPage but is missing from its row"
expect 1 "aspect table: the row of CPage lists src/model/PageDraw.cpp, which defines no member of CPage"
sed -i 's/`PageDraw.cpp`/`PageLoad.cpp`/' docs/ARCHITECTURE.md
expect 0 "0 violation(s)"

# A model method defined in the player library, then left undefined.
printf 'void CPage::Run() {}\n' >>src/player/Player.cpp
printf '#include "Page.h"\n#include "units/Units.h"\n' >src/model/Page.cpp
build
expect 1 "defined kv_player: CPage::Run() (declared in src/model/Page.h, library kv_model)"
printf '#include "Page.h"\nvoid CPage::Draw() { Run(); }\n' >src/model/PageLoad.cpp
build
expect 1 "undefined kv_model: CPage::Run() (declared in src/model/Page.h)"
