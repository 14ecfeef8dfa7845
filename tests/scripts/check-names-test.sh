#!/bin/sh
# The naming rule of check-format on a small tree: PascalCase methods under
# src/platform/ fail unless listed, free functions, constructors, macros,
# comments and other folders do not count; the editor's, the model's and the
# distribution's declarations lie in their layer's namespace.
set -eu
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/src/platform/framework" "$tree/src/model" "$tree/src/distribution" "$tree/src/editor"
cp "$script" "$tree/scripts/check-format"
printf 'DoModal  # kept\n' >"$tree/scripts/framework-names.txt"
cat >"$tree/src/platform/framework/Dialog.h" <<'H'
namespace app {
int FreeFunction();
class Dialog {
public:
    Dialog();
    virtual int DoModal();
    // void CommentedOut();
    const char* text() const { return "Quoted()"; }
    Q_OBJECT_LIKE(x)
    enum class Kind { First, Second };
    static bool IsOpen(int id) { return id > 0; }
};
} // namespace app
H
cat >"$tree/src/model/Page.h" <<'H'
#pragma once
#include <QString>

namespace core {
class Archive;
}
class QPainter;
template <class T>
class QList;

namespace model {

class CPage {
public:
    void Draw();
    void Serialize(core::Archive& ar);
};
enum ObjectKind { KIND_TEXT };

} // namespace model

template <>
struct std::hash<model::CPage*> {
};
H
cat >"$tree/src/distribution/ProjectCheck.cpp" <<'C'
#include "distribution/ProjectCheck.h"

using namespace model;

namespace distribution {
namespace {
bool fixed(const char* path) { return path[0] == '/'; }
} // namespace

bool IsFixedPath(const char* path) { return fixed(path); }

} // namespace distribution
C
cat >"$tree/src/editor/Resources.cpp" <<'C'
// Qt's initialiser is called outside any namespace.
static void initArtwork() { Q_INIT_RESOURCE(korvantis); }

namespace editor {
void init() { initArtwork(); }
} // namespace editor
C

if "$tree/scripts/check-format" >"$tree/out" 2>&1; then
    echo "check-format passed a PascalCase method"; exit 1
fi
grep -q 'Dialog.h:11: Dialog::IsOpen is PascalCase' "$tree/out" || { cat "$tree/out"; exit 1; }
[ "$(grep -c 'is PascalCase' "$tree/out")" = 1 ] || { cat "$tree/out"; exit 1; }
[ "$("$tree/scripts/check-format" --names | cut -f3 | tr '\n' ' ')" = "DoModal IsOpen " ] || exit 1

sed -i 's/IsOpen/isOpen/' "$tree/src/platform/framework/Dialog.h"
"$tree/scripts/check-format" >"$tree/out" 2>&1 || { cat "$tree/out"; exit 1; }

# Each of these, added to the tree, is a declaration outside its layer's
# namespace: file, its text, the line the check names.
while IFS='|' read -r file text line; do
    mkdir -p "$(dirname "$tree/$file")"
    printf '%b' "$text" >"$tree/$file"
    if "$tree/scripts/check-format" >"$tree/out" 2>&1; then
        echo "check-format passed $file: $text"; exit 1
    fi
    grep -q "^$file:$line: .* is outside namespace" "$tree/out" || { cat "$tree/out"; exit 1; }
    [ "$(grep -c 'is outside namespace' "$tree/out")" = 1 ] || { cat "$tree/out"; exit 1; }
    rm "$tree/$file"
done <<'CASES'
src/model/Kinds.h|#pragma once\nenum ObjectKind { KIND_TEXT };\n|2
src/model/Fields.h|namespace model {\nclass ObjectFields;\n}\nusing Fields = unsigned;\n|4
src/model/runtime/RunCalls.h|namespace runtime {\nvoid repaint();\n}\n|1
src/distribution/PathReplace.cpp|namespace distribution {\n}\nint ReplaceAllPaths() { return 0; }\n|3
src/distribution/dialogs/LogEdit.h|class CLogEdit : public QWidget {\n};\n|1
src/editor/Ids.h|namespace editor {\nconstexpr int ID_A = 1;\n}\nconstexpr int ID_B = 2;\n|4
src/model/Anonymous.cpp|namespace {\nint count;\n}\nnamespace model {\n}\n|1
CASES
