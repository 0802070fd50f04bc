#!/usr/bin/env bash
# A search by keys alone: the arrow keys choose an answer as a click on it
# would, running its handler once; on the species screen the focus then
# stands on VALIDER and Enter validates. Then every screen's buttons by
# their letters with Alt and Shift held.
source "$(dirname "$0")/lib.sh"

start_display
start_to_main_screen

log "a species by the arrow keys, validated with Enter"
# The focus starts on OUI.
press "$MAIN_WINDOW" Return
toxic=$(find_window "$TOXIC_TITLE")
# Down chooses silver, then iodine, then mercury; Up goes back to iodine.
press "$toxic" Down Down Down Up
press "$toxic" Return
canister=$(find_window "$CANISTER_TITLE")
expect_canister_picture "$canister" I2
press "$canister" Return
wait_gone "$CANISTER_TITLE"
wait_active "$MAIN_WINDOW"

log "a species clicked, the next one by Down, Enter"
press "$MAIN_WINDOW" o
toxic=$(find_window "$TOXIC_TITLE")
click_mark "$toxic" "${TOXIC_SPECIES[4]}"
press "$toxic" Down Return
canister=$(find_window "$CANISTER_TITLE")
expect_canister_picture "$canister" CN
press "$canister" Return
wait_gone "$CANISTER_TITLE"
wait_active "$MAIN_WINDOW"

log "Up from no choice takes the last species"
press "$MAIN_WINDOW" o
toxic=$(find_window "$TOXIC_TITLE")
press "$toxic" Up Return
canister=$(find_window "$CANISTER_TITLE")
expect_canister_picture "$canister" As
press "$canister" Return
wait_gone "$CANISTER_TITLE"
wait_active "$MAIN_WINDOW"

# The pH answers' handlers leave the focus on the answer, where Enter does
# nothing: Tab reaches VALIDER.
log "a pH outside the range by the arrow keys"
press "$MAIN_WINDOW" n
press "$(find_window "$OXIDANT_QUESTION_TITLE")" n
press "$(find_window "$METAL_QUESTION_TITLE")" n
ph=$(find_window "$PH_TITLE")
press "$ph" Down Down Return
sleep 0.3
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" "$PH_TITLE"
press "$ph" Tab Return
canister=$(find_window "$CANISTER_TITLE")
expect_canister_picture "$canister" ab
press "$canister" Return
wait_gone "$CANISTER_TITLE"
wait_active "$MAIN_WINDOW"

log "a pH inside the range by the arrow keys"
press "$MAIN_WINDOW" n
press "$(find_window "$OXIDANT_QUESTION_TITLE")" n
press "$(find_window "$METAL_QUESTION_TITLE")" n
ph=$(find_window "$PH_TITLE")
press "$ph" Down Tab Return
sewer=$(find_window "$SEWER_TITLE")
screenshot sewer >/dev/null
click_control "$sewer" "$SEWER_AUTRE"
wait_gone "$SEWER_TITLE"
wait_active "$MAIN_WINDOW"

# Each screen's buttons by their letters with Alt and Shift held, as with
# Alt alone.

# Opens screens one over another from the main screen, each by its opener's
# button letter with Alt and Shift held; prints the top one's window.
# usage: open_chain LETTER TITLE [LETTER TITLE]...
open_chain()
{
    local window=$MAIN_WINDOW
    while [ $# -gt 0 ]; do
        window=$(open_by_keys "$window" "$2" "alt+shift+$1")
        shift 2
    done
    echo "$window"
}

# Opens the chain and leaves its top screen by Alt+Shift+A, back to the
# main screen.
# usage: cancel_chain LETTER TITLE [LETTER TITLE]...
cancel_chain()
{
    local top=${!#} window
    window=$(open_chain "$@")
    press "$window" alt+shift+a
    back_to_main_screen "$top"
}

# Opens the chain, marks an answer on its top screen, validates it by
# Alt+Shift+V, checks the canister's picture and starts another search by
# Alt+Shift+A.
# usage: validate_chain CODE ANSWER_RECT LETTER TITLE [LETTER TITLE]...
validate_chain()
{
    local code=$1 answer=$2 window canister
    shift 2
    window=$(open_chain "$@")
    click_mark "$window" "$answer"
    canister=$(open_by_keys "$window" "$CANISTER_TITLE" alt+shift+v)
    expect_canister_picture "$canister" "$code"
    press "$canister" alt+shift+a
    back_to_main_screen "$CANISTER_TITLE"
}

log "every screen's ANNULER, OUI and NON, and VALIDER, by Alt+Shift and the letter"
cancel_chain o "$TOXIC_TITLE"
# Barium, the fourth species.
validate_chain Ba "${TOXIC_SPECIES[3]}" o "$TOXIC_TITLE"
cancel_chain n "$OXIDANT_QUESTION_TITLE"
cancel_chain n "$OXIDANT_QUESTION_TITLE" o "$OXIDANT_SELECTION_TITLE"
validate_chain Ox "$OXIDANT_PERMANGANATE" n "$OXIDANT_QUESTION_TITLE" o "$OXIDANT_SELECTION_TITLE"
cancel_chain n "$OXIDANT_QUESTION_TITLE" n "$METAL_QUESTION_TITLE"
cancel_chain n "$OXIDANT_QUESTION_TITLE" n "$METAL_QUESTION_TITLE" o "$METAL_SELECTION_TITLE"
validate_chain Me "$METAL_ZINC" n "$OXIDANT_QUESTION_TITLE" n "$METAL_QUESTION_TITLE" o "$METAL_SELECTION_TITLE"
cancel_chain n "$OXIDANT_QUESTION_TITLE" n "$METAL_QUESTION_TITLE" n "$PH_TITLE"

log "the pH inside the range, the sewer's AUTRE RECHERCHE, by Alt+Shift"
ph=$(open_chain n "$OXIDANT_QUESTION_TITLE" n "$METAL_QUESTION_TITLE" n "$PH_TITLE")
click_mark "$ph" "$PH_INSIDE"
sewer=$(open_by_keys "$ph" "$SEWER_TITLE" alt+shift+v)
press "$sewer" alt+shift+a
back_to_main_screen "$SEWER_TITLE"

close_window "$MAIN_WINDOW"
expect_exit_code 0

log "the quit button by Alt+Shift+Q"
start_to_main_screen
press "$MAIN_WINDOW" alt+shift+q
expect_exit_code 1
