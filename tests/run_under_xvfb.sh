#!/usr/bin/env bash
# Runs a test program on the xcb platform against a virtual X server, as a desktop user meets
# the program; skipped (status 77) where Xvfb is not installed.
set -euo pipefail
command -v xvfb-run >/dev/null || exit 77
exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb "$@"
