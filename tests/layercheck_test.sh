#!/usr/bin/env bash
# The layer check on a tree of upward includes: it fails and names each of them, and nothing
# else. layercheck_test.sh CHECK FIXTURE
set -uo pipefail
check=$1
fixture=$2
output=$(bash "$check" "$fixture")
status=$?
expected="chart/upward.cpp:3: includes files/fileactions.h (chart may include: model calibration chartlayout fileformats chart)
chart/upward.cpp:5: includes ui/panel.h (chart may include: model calibration chartlayout fileformats chart)
cli/recipe.cpp:2: includes chart/imagecanvas.h (cli may include: model calibration chartlayout tables fileformats cli)
files/formats.cpp:2: includes files/filedialogs.h (fileformats may include: model calibration fileformats)
model/upward.h:4: includes cli/commandline.h (model may include: model)
model/upward.h:7: includes QString (model includes no Qt)
tables/writer.cpp:4: includes QString (tables includes no Qt)"
if [[ $status -ne 1 || $output != "$expected" ]]; then
    echo "status $status, output:"
    echo "$output"
    exit 1
fi
