#!/usr/bin/env bash
# Fails on an include that points up the layers: checklayers.sh ROOT
#
# The layers, lowest first: model, chart, throughput, files (its file formats below its dialogs
# and file actions), ui and cli, app. A file may include headers of its own layer and of the
# layers below it; model includes no Qt header at all. Lists every upward include as
# "file:line: includes header (layer may include: ...)" and exits 1 when there is one.
set -euo pipefail
root=${1:?usage: checklayers.sh ROOT}
cd "$root"

# The folders each layer's files may include from.
declare -A allowed=(
    [model]="model"
    [chart]="model chart"
    [throughput]="model chart fileformats throughput"
    [fileformats]="model fileformats"
    [files]="model chart fileformats files"
    [ui]="model chart fileformats files ui"
    [cli]="model chart throughput fileformats files cli"
    [app]="model chart fileformats files ui"
)
# The widget-level part of files/; the rest of it is the file formats.
widgets="files/fileactions.h files/fileactions.cpp files/filedialogs.h files/filedialogs.cpp"

layer_of() { # layer_of FILE: the layer of a source file, or of an included header
    local file=$1 folder=${1%%/*}
    if [[ $folder == files ]]; then
        [[ " $widgets " == *" $file "* ]] && echo files || echo fileformats
    else
        echo "$folder"
    fi
}

found=0
while IFS= read -r file; do
    layer=$(layer_of "$file")
    while IFS=: read -r line text; do
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/' <<<"$text")
        if [[ $layer == model && $header == Q* ]]; then
            echo "$file:$line: includes $header (model includes no Qt)"
            found=1
            continue
        fi
        [[ $header == */* ]] || continue
        target=$(layer_of "$header")
        [[ -n ${allowed[$target]+x} ]] || continue # a system header
        if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
            echo "$file:$line: includes $header ($layer may include: ${allowed[$layer]})"
            found=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find model chart throughput files ui cli app -type f \( -name '*.h' -o -name '*.cpp' \) \
    2>/dev/null | sort)
exit "$found"
