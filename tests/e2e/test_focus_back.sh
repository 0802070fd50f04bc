#!/usr/bin/env bash
# Back on the main screen, the keys go to it, under a window manager that
# gives the focus to no window when the active one goes, and comes to that
# late: the program asks the manager to activate the main screen, a request
# the manager handles after the screen's going. Focus the program set itself
# would be undone by the manager.
source "$(dirname "$0")/lib.sh"

WINDOW_MANAGER=forgetful
start_display
start_to_main_screen

log "ANNULER on the toxic-species screen"
toxic=$(open_by_keys "$MAIN_WINDOW" "$TOXIC_TITLE" alt+o)
click_control "$toxic" "$TOXIC_ANNULER"
back_to_main_screen "$TOXIC_TITLE"
grep -q "^focus to none after $(printf '0x%x' "$toxic")\$" "$WINDOW_MANAGER_LOG" ||
    fail "the manager did not give the focus to none when the toxic-species screen went: nothing tested"

log "the keys go to the main screen"
open_by_keys "$MAIN_WINDOW" "$TOXIC_TITLE" alt+o >/dev/null
