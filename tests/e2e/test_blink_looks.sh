#!/usr/bin/env bash
# The blinking looks as the X server shows them, read every few milliseconds
# for 20 s each: the main screen's lamps, the pH screen's and the sewer
# screen's blinking captions. No look lasts longer than 1.5 times its period,
# whatever the phase of the animations against the half-second spans in
# which their steps are handed to the server: the phase differs from one run
# to the next with the moment each screen is made at start-up. Only what the
# probe measured while it was itself held up does not count.
source "$(dirname "$0")/lib.sh"

: "${SORTIVA_X_PROBE:?the X probe; run this through ctest}"

readonly SECONDS_EACH=20

# usage: expect_steady_looks NAME WINDOW X Y WIDTH HEIGHT PERIOD
expect_steady_looks()
{
    local name=$1 window=$2 x=$3 y=$4 width=$5 height=$6 period=$7 report status=0
    park_pointer
    report=$("$SORTIVA_X_PROBE" looks "$window" "$x" "$y" "$width" "$height" "$SECONDS_EACH" "$period") || status=$?
    log "$name: $(tr '\n' ';' <<<"$report")"
    [ "$status" -eq 0 ] || fail "$name: a look lasted longer than 1.5 times its $period ms"
}

start_display
start_to_main_screen
expect_steady_looks "the main screen's lamps" "$MAIN_WINDOW" "$MAIN_LED_LEFT" 124 15 343 200

ph=$(ph_screen_by_mouse)
# The first letters of "Le pH du déchet est-il :".
expect_steady_looks "the pH screen's caption" "$ph" 112 32 80 33 250

click_mark "$ph" "$PH_INSIDE"
sewer=$(open_by_click "$ph" "$PH_VALIDER" "$SEWER_TITLE")
# The first letters of "Le déchet peut être rejeté à l'égoût".
expect_steady_looks "the sewer screen's caption" "$sewer" 128 240 80 57 250
