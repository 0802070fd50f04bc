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
click_control "$MAIN_WINDOW" "$MAIN_NON"
oxidant=$(find_window "$OXIDANT_QUESTION_TITLE")
click_control "$oxidant" "$OXIDANT_NON"
metal=$(find_window "$METAL_QUESTION_TITLE")
click_control "$metal" "$METAL_OUI"
selection=$(find_window "$METAL_SELECTION_TITLE")
click_mark "$selection" "$METAL_ZINC"
click_control "$selection" "$METAL_VALIDER"
canister=$(find_window "$CANISTER_TITLE")
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" \
    "$METAL_SELECTION_TITLE" "$CANISTER_TITLE"
wait_active "$canister"
watch_active_window "$E2E_SHOTS/active-windows-run1.txt" "$MAIN_WINDOW" "$oxidant" "$metal" "$selection"
click_control "$canister" "$CANISTER_QUIT"
expect_exit_code 1
expect_never_active "$E2E_SHOTS/active-windows-run1.txt"

log "run 2: the sewer screen's quit button, by its letter"
start_to_main_screen
press "$MAIN_WINDOW" n
oxidant=$(find_window "$OXIDANT_QUESTION_TITLE")
press "$oxidant" n
metal=$(find_window "$METAL_QUESTION_TITLE")
press "$metal" n
ph=$(find_window "$PH_TITLE")
click_mark "$ph" "$PH_INSIDE"
press "$ph" v
sewer=$(find_window "$SEWER_TITLE")
wait_active "$sewer"
watch_active_window "$E2E_SHOTS/active-windows-run2.txt" "$MAIN_WINDOW" "$oxidant" "$metal" "$ph"
press "$sewer" q
expect_exit_code 1
expect_never_active "$E2E_SHOTS/active-windows-run2.txt"
