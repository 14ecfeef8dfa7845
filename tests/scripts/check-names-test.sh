#!/bin/sh
# The naming rule of check-format on a small tree: PascalCase methods under
# src/platform/ fail unless listed, free functions, constructors, macros,
# comments and other folders do not count.
set -eu
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/src/platform/framework" "$tree/src/model"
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
printf 'class CPage {\npublic:\n    void Draw();\n};\n' >"$tree/src/model/Page.h"

if "$tree/scripts/check-format" >"$tree/out" 2>&1; then
    echo "check-format passed a PascalCase method"; exit 1
fi
grep -q 'Dialog.h:11: Dialog::IsOpen is PascalCase' "$tree/out" || { cat "$tree/out"; exit 1; }
[ "$(grep -c 'is PascalCase' "$tree/out")" = 1 ] || { cat "$tree/out"; exit 1; }
[ "$("$tree/scripts/check-format" --names | cut -f3 | tr '\n' ' ')" = "DoModal IsOpen " ] || exit 1

sed -i 's/IsOpen/isOpen/' "$tree/src/platform/framework/Dialog.h"
"$tree/scripts/check-format" >"$tree/out" 2>&1 || { cat "$tree/out"; exit 1; }
