#!/usr/bin/env bash
# A Wayland desktop: weston with its X server, the program started as a
# desktop starts it, with no platform chosen for it. It goes through the X
# server, where the screens are windows that X clients see; one search ends
# on its canister picture, and both ways of ending give their exit codes.
source "$(dirname "$0")/lib.sh"

PROGRAM_PLATFORM=""
start_wayland

# Runs a toxic search for silver by the mouse and comes back to the main
# screen.
search_silver()
{
    click_control "$MAIN_WINDOW" "$MAIN_OUI"
    local toxic canister
    toxic=$(find_window "$TOXIC_TITLE")
    expect_owned_by "$toxic" "$MAIN_WINDOW"
    click_mark "$toxic" "${TOXIC_SPECIES[0]}"
    press "$toxic" Return
    canister=$(find_window "$CANISTER_TITLE")
    expect_owned_by "$canister" "$toxic"
    expect_canister_picture "$canister" Ag
    click_control "$canister" "$CANISTER_AUTRE"
    wait_gone "$CANISTER_TITLE"
    wait_active "$MAIN_WINDOW"
}

# Closes a window with the close box of the frame that weston draws round
# it, at the right end of its title bar (weston has no key for it).
close_with_weston_box()
{
    local frame width origin
    frame=$(xwininfo -id "$1" -tree | awk '/Parent window id/ {print $4}')
    width=$(xwininfo -id "$frame" | awk '/^ *Width:/ {print $NF}')
    origin=($(client_origin "$frame"))
    # The frame's shadow, 32 pixels, then the box, 20 pixels square.
    xdotool mousemove $(( origin[0] + width - 32 - 20 )) $(( origin[1] + 32 + 13 )) click 1
}

log "run 1: a search, then the main window closed"
start_program
MAIN_WINDOW=$(find_window "$MAIN_TITLE" "$START_TIMEOUT")
wait_active "$MAIN_WINDOW"
keep "$(grab --window "$MAIN_WINDOW" main)" >/dev/null
search_silver
close_with_weston_box "$MAIN_WINDOW"
expect_exit_code 0

log "run 2: the quit button"
start_program
MAIN_WINDOW=$(find_window "$MAIN_TITLE" "$START_TIMEOUT")
click_control "$MAIN_WINDOW" "$MAIN_QUIT"
expect_exit_code 1
