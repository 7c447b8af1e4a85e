#!/usr/bin/env bash
# Builds kelvo's Debian package from its source package (debian/) as a distribution does:
# dpkg-buildpackage -us -uc -b, in a copy of the working tree, so that the package is the one a
# clean checkout of the same files builds and the checkout gets no file of the build.
#   tools/build-package.sh OUTPUT_FOLDER [BUILD_FOLDER]
# writes to OUTPUT_FOLDER the package kelvo_<version>_<architecture>.deb, its debug symbols
# kelvo-dbgsym_<version>_<architecture>.deb, the build's .buildinfo and .changes files, and the
# source package of the same files (kelvo_<version>.dsc and .tar.xz).
# BUILD_FOLDER (build/package unless given) keeps the copy and its compiled tree, so a second
# run rebuilds only what changed.
#
# SOURCE_DATE_EPOCH, the time stamp of every file in the package, is the date of the last
# commit unless it is set, so that two builds of one commit are equal byte for byte; outside a
# git checkout dpkg-buildpackage takes the date of the changelog's newest entry. The build runs
# as many jobs as there are processors unless DEB_BUILD_OPTIONS holds parallel=N.
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 OUTPUT_FOLDER [BUILD_FOLDER]" >&2; exit 2; }
output=$(realpath -m "$1")
build=$(realpath -m "${2:-$source/build/package}")
tree=$build/source

# The files of the working tree as they are now: in a git checkout those git tracks or would
# track (none it ignores, so no build folder), elsewhere all but build/.
files=$build/files
git=false
git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 && git=true
case $build/ in
"$source"/*)
    relative=${build#"$source"/}
    if $git && ! git -C "$source" check-ignore -q -- "$relative" ||
        ! $git && [[ $relative != build && $relative != build/* ]]; then
        echo "$0: the build folder $build lies in the source and would be copied" >&2
        exit 2
    fi
    ;;
esac
mkdir -p "$output" "$tree"
if $git; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            # a file deleted but not yet committed is listed too
            if [[ -e $source/$file || -L $source/$file ]]; then printf '%s\0' "$file"; fi
        done >"$files"
    if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
        SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
        export SOURCE_DATE_EPOCH
    fi
else
    (cd "$source" && find . \( -path ./build -o -path './obj-*' \) -prune -o ! -type d -printf '%P\0') >"$files"
fi

# The copy: every file again with its time stamp (so the compiled tree obj-*/ sees what
# changed), and nothing else, an earlier build's debhelper files among them.
LC_ALL=C sort -z "$files" -o "$files"
(cd "$tree" && find . -path './obj-*' -prune -o ! -type d -printf '%P\0') | LC_ALL=C sort -z |
    LC_ALL=C comm -z -13 "$files" - | (cd "$tree" && xargs -0 --no-run-if-empty rm -f --)
find "$tree" -depth -mindepth 1 -type d -empty ! -path "$tree/obj-*" -delete
tar -C "$source" --null --files-from="$files" -cf - | tar -C "$tree" --no-same-owner -xf -

# The source package and the build, whose files dpkg-source and dpkg-buildpackage write beside
# the copy; -nc keeps the compiled tree.
find "$build" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.buildinfo' -o -name '*.changes' \
    -o -name '*.dsc' -o -name '*.tar.*' \) -delete
(cd "$build" && dpkg-source -b "$tree")
[[ ${DEB_BUILD_OPTIONS:-} == *parallel=* ]] ||
    export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"
(cd "$tree" && dpkg-buildpackage -us -uc -b -nc)

# The source package, the .changes file and the files it names.
changes=("$build"/*.changes)
[[ ${#changes[@]} -eq 1 && -f ${changes[0]} ]] || { echo "$0: no single .changes file" >&2; exit 1; }
cp "$build"/*.dsc "$build"/*.tar.* "${changes[0]}" "$output"
awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 } files { print $5 }' "${changes[0]}" |
    while read -r file; do
        cp "$build/$file" "$output"
    done
