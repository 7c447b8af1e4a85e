#!/usr/bin/env bash
# Builds the Debian package of a build folder into a temporary folder and checks that it holds
# the program, the desktop entry, the icon and every parameter set, with the dependencies that
# dpkg-shlibdeps found from the binaries. Exits 77 (skipped) where dpkg-deb is missing.
#   debpackage_test.sh <cpack> <build folder> <parameter folder> [<command-line program>]
set -euo pipefail
cpack=$1 build=$2 parameters=$3 cli=${4:-}

if ! command -v dpkg-deb >/dev/null; then
    echo "dpkg-deb is missing: no Debian package can be built here"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
debs=("$work"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "cpack made no single .deb"; ls "$work"; exit 1; }
deb=${debs[0]}

expected=(./usr/bin/kelvo
          ./usr/share/applications/kelvo.desktop
          ./usr/share/icons/hicolor/32x32/apps/kelvo.png
          ./usr/share/kelvo/parameters/README.md)
[[ -n $cli ]] && expected+=("./usr/bin/$cli")
for file in "$parameters"/*.klv; do
    expected+=("./usr/share/kelvo/parameters/$(basename "$file")")
done

dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/contents"
failed=0
for file in "${expected[@]}"; do
    if ! grep -qxF -- "$file" "$work/contents"; then
        echo "missing from the package: $file"
        failed=1
    fi
done

section=$(dpkg-deb -f "$deb" Section)
depends=$(dpkg-deb -f "$deb" Depends)
[[ $section == science ]] || { echo "Section: $section"; failed=1; }
for library in libc6 libqt6widgets6; do
    [[ $depends == *"$library"* ]] || { echo "Depends lacks $library: $depends"; failed=1; }
done

if [[ $failed -ne 0 ]]; then
    echo "The package lists:"
    cat "$work/contents"
fi
exit $failed
