#!/usr/bin/env bash
# Start-up leaves the main screen alone on the display, its lamps blinking in
# their pattern, its subtitle fading on the display itself (also once a
# screen has covered it) and the focus on OUI; the quit button ends the
# program with exit code 1, by click or by its letter, and closing the main
# window ends it with exit code 0. Started as a desktop starts it, nothing
# changes its environment while fontconfig reads it on another thread.
source "$(dirname "$0")/lib.sh"
: "${SORTIVA_ENVIRONMENT_GUARD:?the environment guard; run this through ctest}"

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

# The colour of the letters of the main screen's subtitle in a grab of the
# window, RRGGBB: the darkest of its area, where a letter covers a pixel.
caption_colour()
{
    convert "xwd:$1" -crop "$MAIN_CAPTION_AREA" +repage -depth 8 txt:- | awk '
        NR > 1 {
            split($2, rgb, /[(),]/)
            sum = rgb[2] + rgb[3] + rgb[4]
            if (darkest == "" || sum < darkest) { darkest = sum; colour = sprintf("%02X%02X%02X", rgb[2], rgb[3], rgb[4]) }
        }
        END { print colour }'
}

# The colours of the subtitle's letters at its fade steps 1 to the last, one
# RRGGBB a line: each channel goes from the background's to the full
# colour's in equal steps, rounded to the nearest.
fade_colours()
{
    awk -v background="$1" -v full="$MAIN_CAPTION_COLOUR" -v steps="$MAIN_CAPTION_STEPS" '
        function channel(hex, at) { return index("0123456789ABCDEF", substr(hex, at, 1)) * 16 + index("0123456789ABCDEF", substr(hex, at + 1, 1)) - 17 }
        function mix(from, to, step,   change) {
            change = step * (to - from) / steps
            return from + (change < 0 ? -int(-change + 0.5) : int(change + 0.5))
        }
        BEGIN {
            for (step = 1; step <= steps; step++)
                printf "%02X%02X%02X\n", mix(channel(background, 1), channel(full, 1), step),
                    mix(channel(background, 3), channel(full, 3), step), mix(channel(background, 5), channel(full, 5), step)
        }'
}

# The subtitle fades on the display itself: grabs of the window show its
# letters in the colours of several different steps, and in no other colour.
expect_caption_fading()
{
    local steps dump colour seen=" " count=0 shots=0
    park_pointer
    steps=$(fade_colours "$(dump_pixels "$(grab --window "$MAIN_WINDOW" background)" "2 2")")
    until [ "$count" -ge 4 ]; do
        [ "$shots" -lt 40 ] ||
            fail "the subtitle showed only $count fade colours ($seen) in $shots grabs (last: $(keep "$dump"))"
        sleep "0.0$(( RANDOM % 90 + 10 ))"
        dump=$(grab --window "$MAIN_WINDOW" subtitle)
        shots=$(( shots + 1 ))
        colour=$(caption_colour "$dump")
        grep -qx "$colour" <<<"$steps" ||
            fail "the subtitle's letters are $colour, the colour of none of its fade steps (its grab: $(keep "$dump"))"
        if [[ $seen != *" $colour "* ]]; then
            seen+="$colour "
            count=$(( count + 1 ))
        fi
    done
    keep "$dump" >/dev/null
    log "the subtitle fades through the colours of its steps:$seen"
}

start_display

log "run 1: the main screen alone, its lamps, Enter on OUI, the quit button"
start_to_main_screen
expect_lamps_blinking
expect_caption_fading
toxic=$(open_by_keys "$MAIN_WINDOW" "$TOXIC_TITLE" Return)
expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE"
click_control "$toxic" "$TOXIC_ANNULER"
wait_gone "$TOXIC_TITLE"
expect_only_visible "$MAIN_TITLE"
# Uncovered, the subtitle goes on fading where it was covered.
expect_caption_fading
click_control "$MAIN_WINDOW" "$MAIN_QUIT"
expect_exit_code 1

log "run 2: started as a desktop's menu starts it, its environment left alone while fontconfig reads it; the main window's close box"
PROGRAM_PLATFORM="" PROGRAM_PRELOAD=$SORTIVA_ENVIRONMENT_GUARD DESKTOP_STARTUP_ID="sortiva-$$_TIME0" start_to_main_screen
close_window "$MAIN_WINDOW"
expect_exit_code 0

log "run 3: the quit button's letter Q"
start_to_main_screen
press "$MAIN_WINDOW" q
expect_exit_code 1
