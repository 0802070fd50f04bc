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
log "OUI, then ANNULER, by Alt+Shift and the letter"
toxic=$(open_by_keys "$MAIN_WINDOW" "$TOXIC_TITLE" alt+shift+o)
press "$toxic" alt+shift+a
back_to_main_screen "$TOXIC_TITLE"

log "OUI, a species, VALIDER, AUTRE RECHERCHE, by Alt+Shift and the letter"
toxic=$(open_by_keys "$MAIN_WINDOW" "$TOXIC_TITLE" alt+shift+o)
mark_species Ba >/dev/null
canister=$(open_by_keys "$toxic" "$CANISTER_TITLE" alt+shift+v)
expect_canister_picture "$canister" Ba
press "$canister" alt+shift+a
back_to_main_screen "$CANISTER_TITLE"

log "the oxidant question's ANNULER and OUI, its selection's ANNULER, by Alt+Shift"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
press "$oxidant" alt+shift+a
back_to_main_screen "$OXIDANT_QUESTION_TITLE"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
selection=$(open_by_keys "$oxidant" "$OXIDANT_SELECTION_TITLE" alt+shift+o)
press "$selection" alt+shift+a
back_to_main_screen "$OXIDANT_SELECTION_TITLE"

log "an oxidant validated by Alt+Shift+V"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
selection=$(open_by_keys "$oxidant" "$OXIDANT_SELECTION_TITLE" alt+shift+o)
click_mark "$selection" "$OXIDANT_PERMANGANATE"
canister=$(open_by_keys "$selection" "$CANISTER_TITLE" alt+shift+v)
expect_canister_picture "$canister" Ox
press "$canister" alt+shift+a
back_to_main_screen "$CANISTER_TITLE"

log "the metal-cation question's ANNULER, its selection's ANNULER and VALIDER, by Alt+Shift"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" alt+shift+n)
press "$metal" alt+shift+a
back_to_main_screen "$METAL_QUESTION_TITLE"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" alt+shift+n)
selection=$(open_by_keys "$metal" "$METAL_SELECTION_TITLE" alt+shift+o)
press "$selection" alt+shift+a
back_to_main_screen "$METAL_SELECTION_TITLE"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" alt+shift+n)
selection=$(open_by_keys "$metal" "$METAL_SELECTION_TITLE" alt+shift+o)
click_mark "$selection" "$METAL_ZINC"
canister=$(open_by_keys "$selection" "$CANISTER_TITLE" alt+shift+v)
expect_canister_picture "$canister" Me
press "$canister" alt+shift+a
back_to_main_screen "$CANISTER_TITLE"

log "the pH screen's ANNULER and VALIDER, the sewer's AUTRE RECHERCHE, by Alt+Shift"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" alt+shift+n)
ph=$(open_by_keys "$metal" "$PH_TITLE" alt+shift+n)
press "$ph" alt+shift+a
back_to_main_screen "$PH_TITLE"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+shift+n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" alt+shift+n)
ph=$(open_by_keys "$metal" "$PH_TITLE" alt+shift+n)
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
