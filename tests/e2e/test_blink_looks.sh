#!/usr/bin/env bash
# The animations as the X server shows them, read every few milliseconds.
#
# Each screen with a fading caption, and the canister screen, from the moment
# it opens, before its first paint, for 1.5 s, five times over (the oxidant
# question twice a time, from the main screen; the main screen once, from its
# showing at start-up): the caption takes every one of its 16-ms steps, none
# lasting longer than 1.5 steps, and the screen's lamps and blinking caption
# keep their time. A screen that opens starts stepping while the steps of the
# screens beneath it are already waiting in the server.
#
# Then for 20 s each: the main screen's lamps, the pH screen's and the sewer
# screen's blinking captions, from the moment each of those screens opens. No
# look lasts longer than 1.5 times its period, whatever the phase of the
# animations against the half-second spans in which their steps are handed
# to the server: the phase differs from one run to the next with the moment
# each screen is made at start-up. Only what the probe measured while it was
# itself held up does not count.
#
# About 2 minutes in all.
source "$(dirname "$0")/lib.sh"

: "${SORTIVA_X_PROBE:?the X probe; run this through ctest}"

readonly SECONDS_EACH=20 OPENING_SECONDS=1.5 OPENINGS=5
# A fading caption's colours and the shortest time between two of its steps.
readonly FADE_COLOURS=16 FADE_STEP=16
# Where each screen's animations lie, as "left top width height" in design
# pixels, and the full colour of its fading caption.
readonly OXIDANT_QUESTION_FADE="200 104 455 36" OXIDANT_QUESTION_LAMP="264 201 15 15"
readonly OXIDANT_QUESTION_BLINK="160 24 80 33"
readonly METAL_QUESTION_FADE="168 48 460 29" METAL_QUESTION_LAMP="200 99 15 15" METAL_QUESTION_BLINK="56 8 80 33"
readonly QUESTION_FADE_COLOUR=800000
readonly TOXIC_FADE="24 32 618 25" OXIDANT_SELECTION_FADE="104 32 700 29" METAL_SELECTION_FADE="32 24 651 25"
readonly SELECTION_FADE_COLOUR=ff0000
readonly CANISTER_BLINK="104 40 80 33"
# The periods of the lamps and of the blinking captions but the main screen's.
readonly LAMP_PERIOD=200 BLINK_PERIOD=250

OPENING_PROBES=()

# Starts the probe on an animation of the screen with this title, which is to
# open; it reads for OPENING_SECONDS from the moment the screen shows.
# usage: watch_opening NAME TITLE MODE RECT SECONDS PERIOD [FULL COLOURS]
watch_opening()
{
    local name=$1 title=$2 mode=$3 rect=$4 seconds=$5 report
    shift 5
    report="$E2E_TMP/probe${#OPENING_PROBES[@]}"
    park_pointer
    "$SORTIVA_X_PROBE" "$mode" "$title" $rect "$seconds" "$@" >"$report" &
    OPENING_PROBES+=("$!|$name|$report|$1")
    wait_for "$WINDOW_TIMEOUT" "the probe on $name" grep -q '^ready$' "$report"
}

# usage: watch_fade_opening NAME TITLE RECT FULL
watch_fade_opening()
{
    watch_opening "$1" "$2" fade "$3" "$OPENING_SECONDS" "$FADE_STEP" "$4" "$FADE_COLOURS"
}

# Waits for the probes started since the last call; each must have found
# every step and look in its time.
expect_kept_time()
{
    local probe pid name report period status
    for probe in "${OPENING_PROBES[@]}"; do
        IFS='|' read -r pid name report period <<<"$probe"
        status=0
        wait "$pid" || status=$?
        log "$name: $(grep -v '^ready$' "$report" | tr '\n' ';')"
        [ "$status" -eq 0 ] || fail "$name: a step lost, or a look longer than 1.5 times its $period ms"
    done
    OPENING_PROBES=()
}

# The oxidant question opened from the main screen; OXIDANT is then its id.
oxidant_question_watched()
{
    watch_fade_opening "the oxidant question's fading caption" "$OXIDANT_QUESTION_TITLE" \
        "$OXIDANT_QUESTION_FADE" "$QUESTION_FADE_COLOUR"
    watch_opening "the oxidant question's lamp" "$OXIDANT_QUESTION_TITLE" looks "$OXIDANT_QUESTION_LAMP" \
        "$OPENING_SECONDS" "$LAMP_PERIOD"
    watch_opening "the oxidant question's blinking caption" "$OXIDANT_QUESTION_TITLE" looks \
        "$OXIDANT_QUESTION_BLINK" "$OPENING_SECONDS" "$BLINK_PERIOD"
    OXIDANT=$(open_by_click "$MAIN_WINDOW" "$MAIN_NON" "$OXIDANT_QUESTION_TITLE")
    expect_kept_time
}

start_display
read -r width height left top < <(tr 'x+' '  ' <<<"$MAIN_CAPTION_AREA")
watch_fade_opening "the main screen's fading caption" "$MAIN_TITLE" "$left $top $width $height" \
    "$MAIN_CAPTION_COLOUR"
start_to_main_screen
expect_kept_time

for opening in $(seq "$OPENINGS"); do
    log "openings $opening of $OPENINGS"
    oxidant_question_watched
    watch_fade_opening "the metal-cation question's fading caption" "$METAL_QUESTION_TITLE" \
        "$METAL_QUESTION_FADE" "$QUESTION_FADE_COLOUR"
    watch_opening "the metal-cation question's lamp" "$METAL_QUESTION_TITLE" looks "$METAL_QUESTION_LAMP" \
        "$OPENING_SECONDS" "$LAMP_PERIOD"
    watch_opening "the metal-cation question's blinking caption" "$METAL_QUESTION_TITLE" looks \
        "$METAL_QUESTION_BLINK" "$OPENING_SECONDS" "$BLINK_PERIOD"
    metal=$(open_by_click "$OXIDANT" "$OXIDANT_NON" "$METAL_QUESTION_TITLE")
    expect_kept_time
    watch_fade_opening "the metal-ion selection's fading caption" "$METAL_SELECTION_TITLE" \
        "$METAL_SELECTION_FADE" "$SELECTION_FADE_COLOUR"
    selection=$(open_by_click "$metal" "$METAL_OUI" "$METAL_SELECTION_TITLE")
    expect_kept_time
    click_control "$selection" "$METAL_SELECTION_ANNULER"
    back_to_main_screen "$METAL_SELECTION_TITLE"

    oxidant_question_watched
    watch_fade_opening "the oxidant selection's fading caption" "$OXIDANT_SELECTION_TITLE" \
        "$OXIDANT_SELECTION_FADE" "$SELECTION_FADE_COLOUR"
    selection=$(open_by_click "$OXIDANT" "$OXIDANT_OUI" "$OXIDANT_SELECTION_TITLE")
    expect_kept_time
    click_control "$selection" "$OXIDANT_SELECTION_ANNULER"
    back_to_main_screen "$OXIDANT_SELECTION_TITLE"

    watch_fade_opening "the toxic-species selection's fading caption" "$TOXIC_TITLE" "$TOXIC_FADE" \
        "$SELECTION_FADE_COLOUR"
    click_control "$MAIN_WINDOW" "$MAIN_OUI"
    expect_kept_time
    watch_opening "the canister screen's blinking caption" "$CANISTER_TITLE" looks "$CANISTER_BLINK" \
        "$OPENING_SECONDS" "$BLINK_PERIOD"
    choose_species "${TOXIC_CODES[0]}"
    expect_kept_time
    another_search
done

watch_opening "the main screen's lamps" "$MAIN_WINDOW" looks "$MAIN_LED_LEFT 124 15 343" "$SECONDS_EACH" 200
expect_kept_time

# The first letters of "Le pH du déchet est-il :".
watch_opening "the pH screen's caption" "$PH_TITLE" looks "112 32 80 33" "$SECONDS_EACH" "$BLINK_PERIOD"
ph=$(ph_screen_by_mouse)
expect_kept_time

click_mark "$ph" "$PH_INSIDE"
# The first letters of "Le déchet peut être rejeté à l'égoût".
watch_opening "the sewer screen's caption" "$SEWER_TITLE" looks "128 240 80 57" "$SECONDS_EACH" "$BLINK_PERIOD"
open_by_click "$ph" "$PH_VALIDER" "$SEWER_TITLE" >/dev/null
expect_kept_time
