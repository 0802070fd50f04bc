#!/usr/bin/env bash
# The window rules under one of the window managers that desktops run
# (tests/CMakeLists.txt lists them), the program started once and driven
# through one scenario: the credits and main screens and every screen of a
# four-deep chain centred by their outer size, each screen of the chain
# owned by its opener; a screen shown again at the place of its first
# showing; one taskbar button for the program, named after it; the top of the
# chain minimised alone and the program brought back from the taskbar, the
# top of the chain then in front with the keys; the error box owned by the
# screen it reports on.
# usage: window_manager.sh MANAGER
manager=${1:?usage: window_manager.sh MANAGER}
E2E_TEST_NAME="window_manager_$manager"
source "$(dirname "$0")/lib.sh"

case $manager in
    mutter-wayland)
        # Started as a Wayland desktop starts it: the program chooses its
        # platform itself.
        PROGRAM_PLATFORM=""
        start_mutter_wayland ;;
    *)
        WINDOW_MANAGER=$manager
        start_display ;;
esac
start_program

# Keeps a picture of the display, or where the X server cannot give the
# whole display (Xwayland), of the window on top.
shot()
{
    if [ "$manager" = mutter-wayland ]; then
        keep "$(grab --window "$(top_window)" "$1")" >/dev/null
    else
        screenshot "$1" >/dev/null
    fi
}

# Each window of the chain, bottom to top, with the state the window manager
# gives it (WM_STATE) and whether it shows.
chain_states()
{
    local window state
    for window in "$MAIN_WINDOW" "$oxidant" "$metal" "$ph" "$canister"; do
        state=$(window_state "$window")
        printf '"%s" %s%s; ' "$(xdotool getwindowname "$window" | sed 's/^ *//; s/  */ /g')" \
            "${state:-withdrawn}" "$(window_viewable "$window" && echo ', showing')"
    done
}

# Whether the chain is minimised as a whole, or its top is back up: the
# manager has restored the window it was asked to minimise alone.
chain_minimised_or_kept_up()
{
    is_iconic "$MAIN_WINDOW" || { [ "$(window_state "$canister")" = Normal ] && window_viewable "$canister"; }
}

log "the credits screen, the first one shown"
expect_credits_centred >/dev/null
shot credits

MAIN_WINDOW=$(find_window "$MAIN_TITLE" "$START_TIMEOUT")
expect_shown_centred "$MAIN_WINDOW" active >/dev/null
expect_unowned "$MAIN_WINDOW"

log "a four-deep chain: each screen owned by its opener and centred"
press "$MAIN_WINDOW" n
oxidant=$(find_window "$OXIDANT_QUESTION_TITLE")
expect_owned_by "$oxidant" "$MAIN_WINDOW"
oxidant_place=$(expect_shown_centred "$oxidant" active)
press "$oxidant" n
metal=$(find_window "$METAL_QUESTION_TITLE")
expect_owned_by "$metal" "$oxidant"
expect_shown_centred "$metal" active >/dev/null
press "$metal" n
ph=$(find_window "$PH_TITLE")
expect_owned_by "$ph" "$metal"
expect_shown_centred "$ph" active >/dev/null
click_mark "$ph" "$PH_OUTSIDE"
click_control "$ph" "$PH_VALIDER"
canister=$(find_window "$CANISTER_TITLE")
expect_owned_by "$canister" "$ph"
expect_shown_centred "$canister" active >/dev/null
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" "$PH_TITLE" "$CANISTER_TITLE"

log "one taskbar button: the main window's, named after the program"
[ "$(taskbar_windows)" = "$(( MAIN_WINDOW ))" ] ||
    fail "the taskbar lists other windows than the main window ($(( MAIN_WINDOW ))): $(taskbar_windows | tr '\n' ' ')"
icon_name=$(xprop -id "$MAIN_WINDOW" -notype _NET_WM_ICON_NAME | sed -n 's/^_NET_WM_ICON_NAME = "\(.*\)"$/\1/p')
[ "$icon_name" = Sortiva ] || fail "the main window's name for taskbars (_NET_WM_ICON_NAME) is \"$icon_name\", not \"Sortiva\""
[ "$(xdotool getwindowname "$MAIN_WINDOW")" = "$MAIN_TITLE" ] || fail "the main window's title changed"
shot chain

log "the top of the chain minimised alone, then the program brought back from the taskbar"
xdotool windowminimize "$canister"
# Some managers keep a modal dialog up: they minimise it only with its owner.
# xfwm4 does so on a busy machine after marking it minimised for a moment.
if wait_until 2 is_iconic "$canister"; then
    wait_until "$WINDOW_TIMEOUT" chain_minimised_or_kept_up ||
        fail "waited $WINDOW_TIMEOUT s for the chain to be minimised as a whole; its windows' states: $(chain_states)"
    if is_iconic "$MAIN_WINDOW"; then
        [ -z "$(visible_windows)" ] || fail "windows of the chain still show: $(visible_titles | tr '\n' '|')"
    else
        log "$manager keeps the top of the chain up: it marked it minimised, then restored it"
    fi
else
    log "$manager keeps the top of the chain up: it does not minimise a modal dialog alone"
fi
shot chain-minimised
# A taskbar activates the main window with _NET_ACTIVE_WINDOW from a pager
# (source 2), as xdotool sends it.
xdotool windowactivate "$MAIN_WINDOW" 2>/dev/null || true
wait_for "$WINDOW_TIMEOUT" "the canister screen to show again" window_viewable "$canister"
wait_active "$canister"
[ "$(( $(top_window) ))" = "$canister" ] || fail "the top of the chain is not in front: window $(top_window) is"
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" "$PH_TITLE" "$CANISTER_TITLE"
shot chain-restored
# Enter reaches the canister screen: AUTRE RECHERCHE has the focus, and the
# chain unwinds.
press "$canister" Return
back_to_main_screen "$CANISTER_TITLE"

log "the oxidant question shown twice more, each time at its first place"
for showing in 2 3; do
    press "$MAIN_WINDOW" n
    oxidant=$(find_window "$OXIDANT_QUESTION_TITLE")
    place=$(frame_origin "$oxidant")
    wait_active "$oxidant"
    [ "$place" = "$oxidant_place" ] && [ "$(frame_origin "$oxidant")" = "$oxidant_place" ] ||
        fail "showing $showing of the oxidant question: its frame at ($place), then ($(frame_origin "$oxidant")); first at ($oxidant_place)"
    click_control "$oxidant" "$OXIDANT_ANNULER"
    back_to_main_screen "$OXIDANT_QUESTION_TITLE"
done

log "the error box owned by the screen it reports on"
open_error_box
[ "$(taskbar_windows)" = "$(( MAIN_WINDOW ))" ] ||
    fail "with the error box up, the taskbar lists other windows than the main window: $(taskbar_windows | tr '\n' ' ')"
close_error_box

if [ "$manager" = mutter-wayland ]; then
    # Mutter takes its window keys from its own seat, not from the test
    # input that its X server is given: the quit button ends the program.
    click_control "$MAIN_WINDOW" "$MAIN_QUIT"
    expect_exit_code 1
else
    close_window "$MAIN_WINDOW"
    expect_exit_code 0
fi
