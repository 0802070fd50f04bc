#!/usr/bin/env bash
# The quit buttons of both outcome screens, pressed at the end of the
# longest chains of screens, end the program at once with exit code 1: none
# of the screens beneath becomes active again on the way out.
source "$(dirname "$0")/lib.sh"

# Records every change of the active window into a file, naming first the
# windows to watch for. usage: watch_active_window FILE WINDOW...
watch_active_window()
{
    local recording=$1 window
    shift
    for window in "$@"; do
        printf 'watching 0x%x "%s"\n' "$window" "$(xdotool getwindowname "$window")"
    done >"$recording"
    xprop -spy -root _NET_ACTIVE_WINDOW >>"$recording" 2>/dev/null &
    WATCH_PID=$!
    E2E_BACKGROUND_PIDS+=("$WATCH_PID")
    wait_for "$WINDOW_TIMEOUT" "xprop to watch the active window" grep -q _NET_ACTIVE_WINDOW "$recording"
}

no_managed_window() { ! xprop -root _NET_CLIENT_LIST | grep -q '0x'; }

# Once the window manager has seen every window go, checks that none of the
# watched windows became active in the recording. usage: expect_never_active FILE
expect_never_active()
{
    local recording=$1 id title
    wait_for "$WINDOW_TIMEOUT" "the window manager to see the windows go" no_managed_window
    kill "$WATCH_PID"
    while read -r _ id title; do
        if grep -q "^_NET_ACTIVE_WINDOW.*window id # $id\$" "$recording"; then
            fail "$title became active again while the program was ending (see $recording)"
        fi
    done < <(grep '^watching ' "$recording")
}

start_display

log "run 1: the canister screen's quit button at the end of the metal path"
start_to_main_screen
oxidant=$(open_by_click "$MAIN_WINDOW" "$MAIN_NON" "$OXIDANT_QUESTION_TITLE")
metal=$(open_by_click "$oxidant" "$OXIDANT_NON" "$METAL_QUESTION_TITLE")
selection=$(open_by_click "$metal" "$METAL_OUI" "$METAL_SELECTION_TITLE")
click_mark "$selection" "$METAL_ZINC"
canister=$(open_by_click "$selection" "$METAL_VALIDER" "$CANISTER_TITLE")
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" \
    "$METAL_SELECTION_TITLE" "$CANISTER_TITLE"
wait_active "$canister"
watch_active_window "$E2E_SHOTS/active-windows-run1.txt" "$MAIN_WINDOW" "$oxidant" "$metal" "$selection"
click_control "$canister" "$CANISTER_QUIT"
expect_exit_code 1
expect_never_active "$E2E_SHOTS/active-windows-run1.txt"

log "run 2: the sewer screen's quit button, by its letter"
start_to_main_screen
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" n)
ph=$(open_by_keys "$metal" "$PH_TITLE" n)
click_mark "$ph" "$PH_INSIDE"
sewer=$(open_by_keys "$ph" "$SEWER_TITLE" v)
wait_active "$sewer"
watch_active_window "$E2E_SHOTS/active-windows-run2.txt" "$MAIN_WINDOW" "$oxidant" "$metal" "$ph"
press "$sewer" q
expect_exit_code 1
expect_never_active "$E2E_SHOTS/active-windows-run2.txt"
