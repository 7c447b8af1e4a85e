#!/usr/bin/env bash
# Checks that the man page of kelvo-cli tells every subcommand and every option that
# "kelvo-cli --help" and "kelvo-cli SUBCOMMAND --help" tell. Exits 77 (skipped) where groff
# is missing.
#   manpage_test.sh <kelvo-cli> <kelvo-cli.1>
set -euo pipefail
cli=$1 page=$2

if ! command -v groff >/dev/null; then
    echo "groff is missing (package groff-base): the man page cannot be read"
    exit 77
fi
# The page as man shows it, without bold or underlining, and with no line cut inside a word.
text=$(groff -man -Tascii -P-cbou -rLL=200n "$page")
subcommand_text=$(awk '/^SUBCOMMANDS/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside' \
    <<<"$text")

help=$("$cli" --help)
# The subcommands are the lines "  name  what it does" of the overview.
mapfile -t subcommands < <(sed -nE 's/^  ([a-z][a-z-]*)  .*/\1/p' <<<"$help")
[[ ${#subcommands[@]} -gt 0 ]] || { echo "no subcommand found in kelvo-cli --help"; exit 1; }
for subcommand in "${subcommands[@]}"; do
    help+=$'\n'$("$cli" "$subcommand" --help)
done
mapfile -t options < <(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u)

failed=0
for subcommand in "${subcommands[@]}"; do
    if ! grep -qw -- "$subcommand" <<<"$subcommand_text"; then
        echo "the man page's SUBCOMMANDS section lacks $subcommand"
        failed=1
    fi
done
for option in "${options[@]}"; do
    if ! grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" <<<"$text"; then
        echo "the man page lacks $option"
        failed=1
    fi
done
echo "${#subcommands[@]} subcommands and ${#options[@]} options checked"
exit $failed
