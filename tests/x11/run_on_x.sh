#!/usr/bin/env bash
# Runs an in-process test program on an X server of its own, with its window
# manager: the tests of what only a real X server does.
# usage: run_on_x.sh TEST_PROGRAM [ARGUMENTS...]
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
start_display
QT_QPA_PLATFORM=xcb QT_FONT_DPI=$FONT_DPI "$@"
