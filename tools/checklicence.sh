#!/usr/bin/env bash
# Fails when the licence statements disagree: LICENSE is not the Apache License 2.0 as Debian
# ships it; the AppStream data names another project or metadata licence than debian/copyright
# gives the whole tree and the AppStream file; a paper or data set cited in data/ (by its DOI or
# PMID) is not cited in debian/copyright; or "reuse lint" finds a file without a copyright and
# licence, or a licence without its text in LICENSES/. Exits 77 (skipped) where reuse is missing.
#   checklicence.sh ROOT
set -euo pipefail
root=${1:?usage: checklicence.sh ROOT}
cd "$root"
copyright=debian/copyright
metainfo=packaging/kelvo.metainfo.xml.in
found=0
fail() {
    echo "$*"
    found=1
}

if ! command -v reuse >/dev/null; then
    echo "reuse is missing (tools/install-deps.sh installs it): the licences are not checked"
    exit 77
fi

common=/usr/share/common-licenses/Apache-2.0
if [[ -f $common ]] && ! cmp -s "$common" LICENSE; then
    fail "LICENSE is not the text of $common"
fi

# The License field of the paragraph of debian/copyright whose Files field is $1.
LicenceOf() {
    awk -v RS= -v files="$1" '
        { found = 0; licence = "" }
        { n = split($0, lines, "\n")
          for (i = 1; i <= n; ++i) {
              if (lines[i] == "Files: " files) found = 1
              if (lines[i] ~ /^License: /) licence = substr(lines[i], 10)
          } }
        found { print licence; exit }' "$copyright"
}
# The text of the AppStream element $1.
ElementOf() {
    sed -n "s|.*<$1>\\(.*\\)</$1>.*|\\1|p" "$metainfo"
}
project=$(LicenceOf '*')
[[ -n $project ]] || fail "$copyright has no paragraph \"Files: *\" with a License"
[[ $(ElementOf project_license) == "$project" ]] ||
    fail "$metainfo: project_license $(ElementOf project_license), $copyright: $project"
metadata=$(LicenceOf "$metainfo")
[[ $(ElementOf metadata_license) == "$metadata" ]] ||
    fail "$metainfo: metadata_license $(ElementOf metadata_license), $copyright: $metadata"

# Every DOI and PMID that data/ cites. A DOI may hold brackets, so only an unmatched closing
# one (and a full stop) after it is punctuation.
while IFS= read -r citation; do
    citation=${citation%.}
    opened=${citation//[^(]/} closed=${citation//[^)]/}
    [[ ${#closed} -gt ${#opened} ]] && citation=${citation%)}
    grep -qF -- "$citation" "$copyright" || fail "data/ cites $citation, $copyright does not"
done < <(grep -rhoE 'doi:10\.[0-9]+/[^[:space:],;]+|PMID [0-9]+' data | sort -u)

if ! report=$(reuse --root "$root" lint 2>&1); then
    echo "$report"
    fail "reuse lint failed"
fi
exit $found
