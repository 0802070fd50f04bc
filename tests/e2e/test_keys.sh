#!/usr/bin/env bash
# A search by keys alone: the arrow keys choose an answer as a click on it
# would, running its handler once; on the species screen the focus then
# stands on VALIDER and Enter validates.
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

close_window "$MAIN_WINDOW"
expect_exit_code 0
