#!/usr/bin/env bash
# kelvo-cli loads no graphics library for the subcommands that draw nothing; only its drawing
# program does: clilibraries_test.sh KELVO_CLI KELVO_CLI_DRAW
set -uo pipefail
cli=$1
draw=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "$*"
    status=1
}
graphics='libQt6(Gui|Widgets|Svg|DBus|OpenGL|XcbQpa)|libfontconfig|libfreetype|libharfbuzz|libX11|libxcb|libxkbcommon|libEGL|libGL|libpng|libjpeg'

needed() { readelf -dW "$1" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'; }

# What the programs name themselves.
if found=$(needed "$cli" | grep -E "$graphics"); then
    fail "kelvo-cli needs $(tr '\n' ' ' <<<"$found")"
fi
needed "$draw" | grep -q libQt6Gui || fail "kelvo-cli-draw does not need Qt Gui: the check reads nothing"

# What a run loads, the libraries of the libraries too.
printf '>p\nAKGRKDE\n' >"$work/p.fasta"
printf 'peptide\trt\n' >"$work/m.tsv"
for i in $(seq 1 30); do printf 'AK%sGR\t%s\n' "$(printf 'L%.0s' $(seq 1 "$i"))" "$i"; done >>"$work/m.tsv"
runs=("digest $work/p.fasta" "predict $work/p.fasta" "evaluate $work/m.tsv"
      "fit --output $work/f.klv $work/m.tsv")
for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # the run is words
    LD_DEBUG=libs "$cli" $run >"$work/out" 2>"$work/libs" || fail "kelvo-cli $run failed: $(grep -v '^ *[0-9]*:' "$work/libs")"
    if found=$(grep -E 'calling init: ' "$work/libs" | grep -oE "[^/]*($graphics)[^ ]*" | sort -u); then
        fail "kelvo-cli ${run%% *} loads $(tr '\n' ' ' <<<"$found")"
    fi
done

# Without its drawing program beside it, kelvo-cli says so for a chart, and fails.
mkdir "$work/bin"
cp "$cli" "$work/bin/kelvo-cli"
"$work/bin/kelvo-cli" chart --output "$work/c.png" "$work/p.fasta" 2>"$work/err"
code=$?
[[ $code == 1 ]] || fail "a chart without the drawing program: status $code"
grep -q '^kelvo-cli chart: cannot start the drawing program .*kelvo-cli-draw: No such file' "$work/err" ||
    fail "a chart without the drawing program: $(cat "$work/err")"
[[ ! -e $work/c.png ]] || fail "a chart without the drawing program wrote a file"
exit "$status"
