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
# With a density, the screens are laid out for it, as on a desktop of that
# density: the frame's place then follows from other sizes.
# usage: window_manager.sh MANAGER [PIXELS_PER_INCH]
manager=${1:?usage: window_manager.sh MANAGER [PIXELS_PER_INCH]}
E2E_TEST_NAME="window_manager_$manager${2:+_$2}"
[ -z "${2:-}" ] || export E2E_FONT_DPI=$2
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

# Clicks the middle of a control given in design pixels, on a screen laid
# out at any density: its positions scale with its width, 848 at the
# design's density.
# usage: click_scaled WINDOW RECT
click_scaled()
{
    local rect=($2) width
    width=$(xwininfo -id "$1" | awk '/^ *Width:/ {print $NF}')
    click "$1" $(( (rect[0] + rect[2] / 2) * width / 848 )) $(( (rect[1] + rect[3] / 2) * width / 848 ))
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

# Whether the window manager has every window of the chain minimised.
chain_iconic()
{
    local window
    for window in "$MAIN_WINDOW" "$oxidant" "$metal" "$ph" "$canister"; do
        is_iconic "$window" || return 1
    done
}

# Whether the chain is minimised as a whole, or its top is back up: the
# manager has restored the window it was asked to minimise alone.
chain_minimised_or_kept_up()
{
    is_iconic "$MAIN_WINDOW" || { [ "$(window_state "$canister")" = Normal ] && window_viewable "$canister"; }
}

# Where the manager draws a window's title in its title bar, as "first last"
# columns of the display: the columns of the title bar that change when the
# title is taken away for a moment.
title_columns()
{
    local window=$1 rect frame title with without
    rect=($(outer_rect "$window"))
    frame=($(frame_extents "$window"))
    title=$(xdotool getwindowname "$window")
    with=$(grab titled)
    xprop -id "$window" -f _NET_WM_NAME 8u -set _NET_WM_NAME " "
    xprop -id "$window" -f WM_NAME 8s -set WM_NAME " "
    sleep 0.5
    without=$(grab untitled)
    xprop -id "$window" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$title"
    xprop -id "$window" -f WM_NAME 8s -set WM_NAME "$title"
    convert "xwd:$with" "xwd:$without" -compose difference -composite \
        -crop "${rect[2]}x${frame[2]}+${rect[0]}+${rect[1]}" +repage -colorspace gray -scale "${rect[2]}x1!" \
        -depth 8 txt:- | awk -F'[,:]' -v left="${rect[0]}" \
        '/^[0-9]/ && !/#000000/ { if (first == "") first = $1; last = $1 } END { print first + left, last + left }'
}

# Checks that the manager draws the main window's title where the spaces
# that begin it put it on left-aligned title bars: about the middle of the
# title bar (a manager centres it among the bar's icon and boxes, which
# need not be the window's middle), and under marco, whose theme sets
# every title at the left, there.
expect_title_placed()
{
    local window=$1 rect columns middle
    rect=($(outer_rect "$window"))
    columns=($(title_columns "$window"))
    [ ${#columns[@]} -eq 2 ] && [ "${columns[1]}" -gt "${columns[0]}" ] ||
        fail "no title found in the title bar of \"$(xdotool getwindowname "$window")\""
    middle=$(( (columns[0] + columns[1]) / 2 - rect[0] ))
    if [ "$manager" = marco ]; then
        (( columns[0] - rect[0] < rect[2] / 10 )) ||
            fail "marco draws the title from column $(( columns[0] - rect[0] )) of its ${rect[2]}-pixel frame"
        log "marco draws the title at the left of its title bar, columns $(( columns[0] - rect[0] ))-$(( columns[1] - rect[0] )) of ${rect[2]}"
    else
        (( 6 * (2 * middle - rect[2]) <= rect[2] && 6 * (rect[2] - 2 * middle) <= rect[2] )) ||
            fail "the title lies at columns $(( columns[0] - rect[0] ))-$(( columns[1] - rect[0] )) of the ${rect[2]}-pixel frame, off its middle"
        log "the title is centred in its title bar: columns $(( columns[0] - rect[0] ))-$(( columns[1] - rect[0] )) of ${rect[2]}"
    fi
}

# Checks that a window lies to the pixel where the rule puts its frame:
# (display - outer size) / 2 on each axis, truncated, never less than 0.
expect_exactly_centred()
{
    local rect left top
    rect=($(outer_rect "$1"))
    left=$(( (SCREEN_WIDTH - rect[2]) / 2 )) top=$(( (SCREEN_HEIGHT - rect[3]) / 2 ))
    (( left >= 0 )) || left=0
    (( top >= 0 )) || top=0
    [ "${rect[0]} ${rect[1]}" = "$left $top" ] ||
        fail "window \"$(xdotool getwindowname "$1" | sed 's/^ *//')\" has its frame at (${rect[0]}, ${rect[1]}), its outer size ${rect[2]}x${rect[3]}; centred it lies at ($left, $top)"
}

log "the credits screen, the first one shown"
credits=$(expect_credits_centred)
expect_exactly_centred "$credits"
shot credits

MAIN_WINDOW=$(find_window "$MAIN_TITLE" "$START_TIMEOUT")
expect_shown_centred "$MAIN_WINDOW" active >/dev/null
expect_exactly_centred "$MAIN_WINDOW"
expect_unowned "$MAIN_WINDOW"
# The X server of a Wayland compositor cannot show the frames it draws, nor
# Xvfb those that kwin draws once it composites (a grab shows them black).
case $manager in
    mutter-wayland | kwin-x11) log "the title's place in the title bar is not read under $manager" ;;
    *) park_pointer; expect_title_placed "$MAIN_WINDOW" ;;
esac

log "a four-deep chain: each screen owned by its opener and centred"
press "$MAIN_WINDOW" n
oxidant=$(find_window "$OXIDANT_QUESTION_TITLE")
expect_owned_by "$oxidant" "$MAIN_WINDOW"
oxidant_place=$(expect_shown_centred "$oxidant" active)
expect_exactly_centred "$oxidant"
press "$oxidant" n
metal=$(find_window "$METAL_QUESTION_TITLE")
expect_owned_by "$metal" "$oxidant"
expect_shown_centred "$metal" active >/dev/null
expect_exactly_centred "$metal"
press "$metal" n
ph=$(find_window "$PH_TITLE")
expect_owned_by "$ph" "$metal"
expect_shown_centred "$ph" active >/dev/null
expect_exactly_centred "$ph"
click_mark "$ph" "$PH_OUTSIDE"
click_scaled "$ph" "$PH_VALIDER"
canister=$(find_window "$CANISTER_TITLE")
expect_owned_by "$canister" "$ph"
expect_shown_centred "$canister" active >/dev/null
expect_exactly_centred "$canister"
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" "$PH_TITLE" "$CANISTER_TITLE"

log "one taskbar button: the main window's, named after the program"
[ "$(taskbar_windows)" = "$(( MAIN_WINDOW ))" ] ||
    fail "the taskbar lists other windows than the main window ($(( MAIN_WINDOW ))): $(taskbar_windows | tr '\n' ' ')"
icon_name=$(xprop -id "$MAIN_WINDOW" -notype _NET_WM_ICON_NAME | sed -n 's/^_NET_WM_ICON_NAME = "\(.*\)"$/\1/p')
[ "$icon_name" = Sortiva ] || fail "the main window's name for taskbars (_NET_WM_ICON_NAME) is \"$icon_name\", not \"Sortiva\""
[ "$(xdotool getwindowname "$MAIN_WINDOW")" = "$(sed 's/^ *//' <<<"$MAIN_TITLE")" ] ||
    fail "the main window's title for the manager is \"$(xdotool getwindowname "$MAIN_WINDOW")\", not its title without the spaces it begins with"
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
# A taskbar activates the main window with _NET_ACTIVE_WINDOW from a pager
# (source 2), as xdotool sends it. Asked so while the top of the chain is
# active, as a taskbar that knows only the main window asks when the active
# program's button is clicked, the program goes away, chain and all.
if ! is_iconic "$MAIN_WINDOW" && is_active "$canister"; then
    xdotool windowactivate "$MAIN_WINDOW" 2>/dev/null || true
    wait_until "$WINDOW_TIMEOUT" chain_iconic ||
        fail "the main window activated from a taskbar while the chain's top was active, and the chain stayed: $(chain_states)"
    log "the main window activated from a taskbar with the chain's top active: the chain is minimised"
fi
shot chain-minimised
xdotool windowactivate "$MAIN_WINDOW" 2>/dev/null || true
wait_for "$WINDOW_TIMEOUT" "the canister screen to show again" window_viewable "$canister"
wait_active "$canister"
# The manager maps the chain's windows back one by one.
wait_until "$WINDOW_TIMEOUT" eval '[ "$(( $(top_window) ))" = "$canister" ]' ||
    fail "the top of the chain is not in front: window $(top_window) is"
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
    click_scaled "$oxidant" "$OXIDANT_ANNULER"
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
    click_scaled "$MAIN_WINDOW" "$MAIN_QUIT"
    expect_exit_code 1
else
    close_window "$MAIN_WINDOW"
    expect_exit_code 0
fi
