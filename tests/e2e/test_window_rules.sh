#!/usr/bin/env bash
# The window rules on a window manager that follows the freedesktop hints:
# every screen, the first included, is centred on the display by its outer
# size; every screen of a modal chain is owned by the screen that opened it,
# and the error box by the screen it reports on, so that only the main window
# is an ordinary window of its own; activating the main window through the
# window manager from another program's window leaves the top of the chain in
# front, taking the keys; activating it while the top of the chain is active
# minimises the chain, as a taskbar's click on the active program does.
source "$(dirname "$0")/lib.sh"

# True while this window is the top one on the display and has the keys.
chain_top_in_front()
{
    [ "$(( $(top_window) ))" = "$(( $1 ))" ] && is_active "$1"
}

start_display
start_program

log "the credits screen, the first one shown"
expect_credits_centred >/dev/null
screenshot credits >/dev/null

MAIN_WINDOW=$(find_window "$MAIN_TITLE" "$START_TIMEOUT")
wait_active "$MAIN_WINDOW"
expect_centred "$MAIN_WINDOW"
expect_unowned "$MAIN_WINDOW"

log "a four-deep chain: each screen owned by its opener"
press "$MAIN_WINDOW" n
oxidant=$(find_window "$OXIDANT_QUESTION_TITLE")
expect_owned_by "$oxidant" "$MAIN_WINDOW"
expect_centred "$oxidant"
press "$oxidant" n
metal=$(find_window "$METAL_QUESTION_TITLE")
expect_owned_by "$metal" "$oxidant"
press "$metal" n
ph=$(find_window "$PH_TITLE")
expect_owned_by "$ph" "$metal"
click_mark "$ph" "$PH_OUTSIDE"
click_control "$ph" "$PH_VALIDER"
canister=$(find_window "$CANISTER_TITLE")
expect_owned_by "$canister" "$ph"
expect_centred "$canister"
expect_canister_picture "$canister" ab
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" "$PH_TITLE" "$CANISTER_TITLE"

log "the main window activated through the window manager, from another program's window"
# Another program's window in front with the keys, as when the user comes
# back to the program from the taskbar.
xmessage -title "another program" "another program" >/dev/null 2>&1 &
other_pid=$!
E2E_BACKGROUND_PIDS+=("$other_pid")
other=$(find_window "another program")
xdotool windowactivate "$other" 2>/dev/null || true
wait_active "$other"
xdotool windowactivate "$MAIN_WINDOW" 2>/dev/null || true
# The window manager and the program answer in turn; what counts is where
# they settle: the top of the chain in front with the keys, for a whole
# second, however busy the machine.
settled_since="" deadline=$(( $(now_ms) + WINDOW_TIMEOUT * 1000 ))
until chain_top_in_front "$canister" && [ -n "$settled_since" ] && [ $(( $(now_ms) - settled_since )) -ge 1000 ]; do
    if chain_top_in_front "$canister"; then
        settled_since=${settled_since:-$(now_ms)}
    else
        settled_since=""
    fi
    [ "$(now_ms)" -lt "$deadline" ] ||
        fail "the top of the chain did not stay in front with the keys: window $(top_window) is in front, $(active_window) active"
    sleep 0.05
done
screenshot main-window-activated >/dev/null
kill "$other_pid"
wait_gone "another program"
wait_active "$canister"

log "the main window activated through the window manager while the top of the chain is active"
# As a taskbar asks when the button of the active program is clicked: the
# program goes away, chain and all; asked again, it comes back.
xdotool windowactivate "$MAIN_WINDOW" 2>/dev/null || true
wait_for "$WINDOW_TIMEOUT" "the chain to be minimised" is_iconic "$MAIN_WINDOW"
wait_for "$WINDOW_TIMEOUT" "the canister screen to go" eval '! window_viewable "$canister"'
xdotool windowactivate "$MAIN_WINDOW" 2>/dev/null || true
wait_for "$WINDOW_TIMEOUT" "the canister screen to show again" window_viewable "$canister"
wait_active "$canister"
[ "$(( $(top_window) ))" = "$canister" ] || fail "the top of the chain is not in front: window $(top_window) is"
# The keys go to the canister screen: Enter clicks AUTRE RECHERCHE, which has
# the focus, and the chain unwinds.
press "$canister" Return
wait_gone "$CANISTER_TITLE"
expect_only_visible "$MAIN_TITLE"
wait_active "$MAIN_WINDOW"

log "the error box owned by the screen it reports on"
open_error_box
close_error_box

close_window "$MAIN_WINDOW"
expect_exit_code 0
