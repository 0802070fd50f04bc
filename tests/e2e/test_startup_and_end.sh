#!/usr/bin/env bash
# Start-up leaves the main screen alone on the display, its lamps blinking in
# their pattern and the focus on OUI; the quit button ends the program with
# exit code 1, by click or by its letter, and closing the main window ends
# it with exit code 0.
source "$(dirname "$0")/lib.sh"

# The colour of each lamp's fill in a dump: 1 for red, 0 for green, ? for
# anything else. A point below and right of the centre, clear of the glint.
lamp_states()
{
    local dump=$1 origin top points=() colour states=""
    origin=($(client_origin "$MAIN_WINDOW"))
    for top in $MAIN_LED_TOPS; do
        points+=("$(( origin[0] + MAIN_LED_LEFT + 10 )) $(( origin[1] + top + 10 ))")
    done
    for colour in $(dump_pixels "$dump" "${points[@]}"); do
        case $colour in
            FF0000) states+="1 " ;;
            008000) states+="0 " ;;
            *) states+="? " ;;
        esac
    done
    echo "${states% }"
}

# The lamps blink all together: screenshots show the starting pattern and
# its inverse, each lamp swapping with the others. A random pause between two
# screenshots keeps them from falling in step with the blinking.
expect_lamps_blinking()
{
    local pattern=$MAIN_LEDS_LIT_AT_START inverse dump states seen="" shots=0
    inverse=$(echo "$pattern" | tr 01 10)
    park_pointer
    until [[ $seen == *P* && $seen == *I* ]]; do
        [ "$shots" -lt 16 ] ||
            fail "the lamps did not show both \"$pattern\" and \"$inverse\" (red = 1) in $shots screenshots; last: \"$states\""
        sleep "0.$(( RANDOM % 400 + 100 ))"
        dump=$(grab lamps)
        shots=$(( shots + 1 ))
        states=$(lamp_states "$dump")
        if [ "$states" = "$pattern" ] && [[ $seen != *P* ]]; then
            seen+=P
            keep "$dump" >/dev/null
        elif [ "$states" = "$inverse" ] && [[ $seen != *I* ]]; then
            seen+=I
            keep "$dump" >/dev/null
        fi
    done
    log "the lamps blink red, green, green, red, green, red, green and back"
}

start_display

log "run 1: the main screen alone, its lamps, Enter on OUI, the quit button"
start_to_main_screen
expect_lamps_blinking
press "$MAIN_WINDOW" Return
toxic=$(find_window "$TOXIC_TITLE")
expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE"
click_control "$toxic" "$TOXIC_ANNULER"
wait_gone "$TOXIC_TITLE"
expect_only_visible "$MAIN_TITLE"
click_control "$MAIN_WINDOW" "$MAIN_QUIT"
expect_exit_code 1

log "run 2: the main window's close box"
start_to_main_screen
close_window "$MAIN_WINDOW"
expect_exit_code 0

log "run 3: the quit button's letter Q"
start_to_main_screen
press "$MAIN_WINDOW" q
expect_exit_code 1
