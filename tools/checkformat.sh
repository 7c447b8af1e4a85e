#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as .clang-format says, by clang-format 14
# (Debian's clang-format-14), whose layout the committed files follow: checkformat.sh ROOT
set -euo pipefail
root=${1:?usage: checkformat.sh ROOT}
cd "$root"
format=$(command -v clang-format-14 || true)
if [[ -z $format ]]; then
    echo "clang-format-14 is missing (Debian package clang-format-14)" >&2
    exit 1
fi
if [[ $("$format" --version) != *" version 14."* ]]; then
    echo "$format is not clang-format 14: $("$format" --version)" >&2
    exit 1
fi
find app bench calibration chart cli files model tables tests tools ui -type f \
    \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 "$format" --dry-run --Werror
