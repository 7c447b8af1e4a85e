#!/usr/bin/env bash
# The architecture check on a small tree under three pages: the true one passes, a page with a
# wrong link, folder and order, a missing, an extra, a doubled and a broken row fails and names
# each of them, and a page without the table fails on that alone.
# architecturecheck_test.sh CHECK FIXTURE
set -uo pipefail
check=$1
fixture=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -R "$fixture/tree/." "$root"
mkdir -p "$root/docs"
failed=0

expect() { # expect PAGE STATUS OUTPUT: the check on the tree with PAGE as its page
    local page=$1 status=$2 expected=$3 output actual
    cp "$fixture/$page" "$root/docs/architecture.md"
    output=$(bash "$check" "$root")
    actual=$?
    if [[ $actual -ne $status || $output != "$expected" ]]; then
        echo "$page: status $actual, output:"
        echo "$output"
        failed=1
    fi
}

expect clean.md 0 ""
expect faulty.md 1 "docs/architecture.md names model/gone.h, which does not exist
docs/architecture.md names Join in model/cut.cpp, which does not define it
docs/architecture.md puts kelvo_chartlayout in files/; chart/CMakeLists.txt defines it
docs/architecture.md lists kelvo_tables before kelvo_fileformats, which it links
docs/architecture.md has a row for kelvo_throughput, which no layer folder's CMakeLists.txt defines
docs/architecture.md has two rows for kelvo_files
docs/architecture.md has a row that is not | \`target\` | \`folder/\` | \`link\`, ... |: | kelvo_ui | ui/ | kelvo_files |
docs/architecture.md says kelvo_cli links Qt6::Svg; cli/CMakeLists.txt does not link it
docs/architecture.md does not say kelvo_cli links kelvo_tables; cli/CMakeLists.txt links it
docs/architecture.md has no row for kelvo_ui, which ui/CMakeLists.txt defines
docs/architecture.md has no row for kelvo-cli, which cli/CMakeLists.txt defines"
expect untabled.md 1 'docs/architecture.md has no table | target | folder | links | under "## The libraries"'
exit "$failed"
