#!/usr/bin/env bash
# Searches in the installed program: the oxidant way (NON, an oxidant, the
# canister for oxidants), on whose third screen the taskbar's one button
# and the screen's minimise box each put the program away as one and the
# button brings it back; and a search whose picture file is missing from
# the installed pictures folder: the error box, owned by the canister screen,
# says which file it could not open; after OK the search goes on, with no
# picture, back to the main screen.
source "$(dirname "$0")/wine.sh"

start_desktop
install_program
start_program
find_window "$MAIN_TITLE" "$START_TIMEOUT"

log "the oxidant way: NON, OUI, the permanganate, VALIDER"
press "$MAIN_TITLE" n
find_window "$OXIDANT_QUESTION_TITLE"
click_control "$OXIDANT_QUESTION_TITLE" "$OXIDANT_OUI"
find_window "$OXIDANT_SELECTION_TITLE"
wait_active "$OXIDANT_SELECTION_TITLE"
log "the taskbar's one button, three screens deep"
expect_one_taskbar_button "three screens open"
expect_minimised_as_one taskbar "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$OXIDANT_SELECTION_TITLE"
expect_minimised_as_one minimise-box "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$OXIDANT_SELECTION_TITLE"
click_mark "$OXIDANT_SELECTION_TITLE" "$OXIDANT_PERMANGANATE"
press "$OXIDANT_SELECTION_TITLE" Return
find_window "$CANISTER_TITLE"
expect_canister_picture Ox
press "$CANISTER_TITLE" alt+a
wait_gone "$CANISTER_TITLE"
wait_gone "$OXIDANT_SELECTION_TITLE"
wait_gone "$OXIDANT_QUESTION_TITLE"

log "mercury, whose picture is missing"
rm "$PICTURES/Bidon_Hg.BMP"
press "$MAIN_TITLE" o
mark_species Hg
press "$TOXIC_TITLE" Return
find_window "$CANISTER_TITLE"
wait_for "$WINDOW_TIMEOUT" "the error box over the canister screen" error_box_shown
keep "$(grab --window "$ERROR_BOX_TITLE" error-box)" >/dev/null
# The box's words, as it copies them for the clipboard (Ctrl+C).
press "$ERROR_BOX_TITLE" ctrl+c
wait_for "$WINDOW_TIMEOUT" "the error box's words on the clipboard" clipboard_has "Ne peut ouvrir le fichier Bidon_Hg.BMP."
log "the error box says \"Ne peut ouvrir le fichier Bidon_Hg.BMP.\""
press "$ERROR_BOX_TITLE" Return
wait_gone "$ERROR_BOX_TITLE"
wait_active "$CANISTER_TITLE"
expect_no_canister_picture
click_control "$CANISTER_TITLE" "$CANISTER_AUTRE"
wait_gone "$CANISTER_TITLE"
wait_gone "$TOXIC_TITLE"
wait_active "$MAIN_TITLE"
log "the search went on back to the main screen"
