#!/usr/bin/env bash
# Fails when docs/architecture.md names a file that does not exist, or a function as
# "file:Function" that the file does not define: checkarchitecture.sh ROOT
set -euo pipefail
root=${1:?usage: checkarchitecture.sh ROOT}
cd "$root"
page=docs/architecture.md
found=0

# Every path of a source, script or page inside the tree.
while IFS= read -r file; do
    if [[ ! -e $file ]]; then
        echo "$page names $file, which does not exist"
        found=1
    fi
done < <(grep -oE '\b[a-z]+/[A-Za-z0-9_./-]+\.(h|cpp|sh|md|txt|json)\b' "$page" | sort -u)

# Every "file:Function": the function is defined at the file's outer level (a line that starts
# with its return type), or inside a class body there (an indented line that opens its body).
while IFS= read -r trace; do
    file=${trace%%:*}
    name=${trace#*:}
    [[ -e $file ]] || continue # told above
    short=${name##*::}
    if ! grep -qE "^[^[:space:]#/].*[[:space:]*&]${name}\(" "$file" &&
        ! grep -qE "^[[:space:]]+[^[:space:]].*[[:space:]*&]${short}\(.*\{$" "$file"; then
        echo "$page names $name in $file, which does not define it"
        found=1
    fi
done < <(grep -oE '\b[a-z]+/[A-Za-z0-9_./-]+\.(h|cpp):[A-Za-z_][A-Za-z0-9_:]*' "$page" | sort -u)
exit "$found"
