#!/usr/bin/env bash
# Builds one commit twice, each time from a clean checkout of its own in folders of different
# paths, and fails unless both give the same packages byte for byte: the first build is
# tools/build-package.sh's, the second dpkg-buildpackage -us -uc -b run in the checkout as a
# distribution runs it, under another umask, time zone and locale. dpkg-buildpackage alone
# would take SOURCE_DATE_EPOCH from the changelog, so the second build is given the commit's
# date that tools/build-package.sh takes.
#   tools/check-reproducible.sh [COMMIT]      (HEAD unless given)
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $# -le 1 ]] || { echo "usage: $0 [COMMIT]" >&2; exit 2; }
commit=$(git -C "$source" rev-parse --verify "${1:-HEAD}^{commit}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for checkout in "$work/one/kelvo" "$work/a-second-folder/kelvo"; do
    git clone --quiet --shared --no-checkout "$source" "$checkout"
    git -C "$checkout" checkout --quiet --detach "$commit"
done
[[ ${DEB_BUILD_OPTIONS:-} == *parallel=* ]] ||
    export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"

echo "== tools/build-package.sh in $work/one"
(unset SOURCE_DATE_EPOCH && "$work/one/kelvo/tools/build-package.sh" "$work/one/output") \
    >"$work/one.log" 2>&1 || { cat "$work/one.log"; exit 1; }

echo "== dpkg-buildpackage -us -uc -b in $work/a-second-folder/kelvo"
(cd "$work/a-second-folder/kelvo" && umask 0027 &&
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
        dpkg-buildpackage -us -uc -b) >"$work/second.log" 2>&1 ||
    { cat "$work/second.log"; exit 1; }

failed=0
for deb in "$work"/one/output/*.deb; do
    name=$(basename "$deb")
    if cmp "$deb" "$work/a-second-folder/$name"; then
        echo "$name: the same $(stat -c %s "$deb") bytes"
    else
        failed=1
    fi
done
ls "$work"/one/output/*.deb >/dev/null || failed=1
exit $failed
