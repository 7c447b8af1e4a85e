#!/usr/bin/env bash
# Builds kelvo's Debian package as a Debian package build would: only the programs and the
# files they install (no tests, benchmarks or tools), with the distribution's build flags from
# dpkg-buildflags and every hardening feature on, in a build folder of its own.
#   tools/build-package.sh OUTPUT_FOLDER [BUILD_FOLDER]
# writes OUTPUT_FOLDER/kelvo_<version>_<architecture>.deb; BUILD_FOLDER is build/package unless
# given, and a second run rebuilds only what changed.
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 OUTPUT_FOLDER [BUILD_FOLDER]" >&2; exit 2; }
output=$1
build=${2:-$source/build/package}

# dpkg-buildflags maps the folder it runs in to "." in the debug information.
cd "$source"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    "-DCMAKE_CXX_FLAGS=$cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
cmake --build "$build" --target kelvo_package_contents
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$output"
