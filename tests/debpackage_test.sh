#!/usr/bin/env bash
# Builds the Debian package with tools/build-package.sh and checks it as a distribution's
# packager would: lintian, desktop-file-validate and appstreamcli must report no error and no
# warning (and lintian no note beyond the accepted ones below); the package holds the
# programs, their man pages, the desktop data, the icons, the documentation and every
# parameter set; it depends on the chart's font and on what dpkg-shlibdeps found; and the
# package, kelvo-cli --version, the man pages, the changelog and the AppStream release carry
# one version. Exits 77 (skipped) where a checker is missing.
#   debpackage_test.sh <source folder> <package build folder>
set -euo pipefail
source=$1 build=$2

for tool in dpkg-deb dpkg-parsechangelog lintian desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (tools/install-deps.sh installs it): the package is not checked"
        exit 77
    fi
done

# Informational lintian tags this package accepts; README.md ("Package") says why.
accepted_notes=()

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$source/tools/build-package.sh" "$work" "$build" >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    exit 1
fi
debs=("$work"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "no single .deb was made"; ls "$work"; exit 1; }
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

failed=0
fail() {
    echo "$*"
    failed=1
}

# What the package holds.
metainfo=usr/share/metainfo/example.kelvo.kelvo.metainfo.xml
expected=(usr/bin/kelvo usr/bin/kelvo-cli usr/libexec/kelvo/kelvo-cli-draw
          usr/share/man/man1/kelvo.1.gz usr/share/man/man1/kelvo-cli.1.gz
          usr/share/applications/kelvo.desktop "$metainfo"
          usr/share/icons/hicolor/32x32/apps/kelvo.png
          usr/share/icons/hicolor/scalable/apps/kelvo.svg
          usr/share/doc/kelvo/copyright usr/share/doc/kelvo/changelog.gz
          usr/share/doc/kelvo/parameters/README.md)
for file in "$source"/data/parameters/*.klv; do
    expected+=("usr/share/kelvo/parameters/$(basename "$file")")
done
for file in "${expected[@]}"; do
    [[ -f $root/$file ]] || fail "missing from the package: /$file"
done

# Its fields: the font of the charts and the libraries dpkg-shlibdeps found.
section=$(dpkg-deb -f "$deb" Section)
[[ $section == science ]] || fail "Section: $section"
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-liberation2 libc6 libqt6widgets6; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

# One version: the package's is the program's, and the man pages, the changelog's newest
# entry and the AppStream data's newest release say the same.
version=$(dpkg-deb -f "$deb" Version)
cli_version=$("$root/usr/bin/kelvo-cli" --version) || fail "kelvo-cli --version failed"
[[ $cli_version == "kelvo-cli $version" ]] || fail "package $version, kelvo-cli says: $cli_version"
for page in kelvo kelvo-cli; do
    heading=$(zcat "$root/usr/share/man/man1/$page.1.gz" | grep -m1 '^\.TH')
    [[ $heading == *"\"kelvo $version\""* ]] || fail "package $version, $page.1: $heading"
done
changelog_version=$(zcat "$root/usr/share/doc/kelvo/changelog.gz" |
    dpkg-parsechangelog -l- -S Version)
[[ $changelog_version == "$version" ]] || fail "package $version, changelog: $changelog_version"
release=$(grep -m1 -o '<release version="[^"]*"' "$root/$metainfo" | cut -d'"' -f2)
[[ $release == "$version" ]] || fail "package $version, AppStream release: $release"

# No run path in the programs (they link system libraries only).
for program in usr/bin/kelvo usr/bin/kelvo-cli usr/libexec/kelvo/kelvo-cli-draw; do
    if readelf -dW "$root/$program" | grep -qE '\((RUNPATH|RPATH)\)'; then
        fail "/$program has a run path: $(readelf -dW "$root/$program" | grep PATH)"
    fi
done

# kelvo-cli finds its drawing program where the package puts it.
printf '>p\nAKGR\n' >"$work/p.fasta"
"$root/usr/bin/kelvo-cli" chart --output "$work/p.png" "$work/p.fasta" ||
    fail "kelvo-cli chart of the package failed"
[[ -s $work/p.png ]] || fail "kelvo-cli chart of the package wrote no file"

# The checkers: any error or warning fails, and so does a lintian note not accepted above
# (the hardening and stripping notes among them).
echo "== lintian"
lintian --display-info --fail-on none "$deb" >"$work/lintian.out" 2>&1 || fail "lintian failed"
grep -v '^running with root privileges' "$work/lintian.out" >"$work/lintian.log" || true
cat "$work/lintian.log"
while read -r kind _ tag _; do
    case $kind in
    E: | W:) fail "lintian: $kind $tag" ;;
    I: | P: | X:)
        [[ " ${accepted_notes[*]} " == *" $tag "* ]] || fail "lintian note not accepted: $tag"
        ;;
    esac
done <"$work/lintian.log"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/kelvo.desktop" >"$work/desktop.log" 2>&1 ||
    fail "desktop-file-validate failed"
cat "$work/desktop.log"
[[ -s $work/desktop.log ]] && fail "desktop-file-validate reported the lines above"

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net --no-color "$root/$metainfo" 2>&1 | tee "$work/appstream.log" ||
    fail "appstreamcli validate failed"
echo "== appstreamcli validate-tree --no-net"
appstreamcli validate-tree --no-net --no-color "$root" 2>&1 | tee -a "$work/appstream.log" ||
    fail "appstreamcli validate-tree failed"
if grep -qE '^ *[EW]: ' "$work/appstream.log"; then
    fail "appstreamcli reported errors or warnings"
fi

if [[ $failed -ne 0 ]]; then
    echo "== the package lists"
    dpkg-deb -c "$deb"
fi
exit $failed
