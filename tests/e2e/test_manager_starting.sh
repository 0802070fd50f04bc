#!/usr/bin/env bash
# A window manager that drops the frame requests that come in its first
# moments on the display, as openbox does just after it has named itself the
# manager: the program asks again while it waits, and its first screen shows
# centred by its outer size, frame included, and in its place at once.
source "$(dirname "$0")/lib.sh"

WINDOW_MANAGER=forgetful
start_display
start_program
credits=$(expect_credits_centred)
grep -q '^dropped' "$WINDOW_MANAGER_LOG" || fail "the manager dropped no request: nothing tested"
grep -q "^answered $(printf '0x%x' "$credits")\$" "$WINDOW_MANAGER_LOG" ||
    fail "the credits screen's frame was not asked again; the manager's log: $(tr '\n' ' ' <"$WINDOW_MANAGER_LOG")"
