#!/usr/bin/env bash
# The toxic path: OUI, a species, VALIDER, and the canister screen shows that
# species' picture read from its file; AUTRE RECHERCHE leads back to the main
# screen alone. A missing picture file is reported in the error box, after
# which the canister screen still works.
source "$(dirname "$0")/lib.sh"

# The canister screen on top of the screens that led there.
expect_canister_chain() { expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE"; }

start_display
start_to_main_screen

log "silver, by mouse"
search_species Ag
expect_canister_chain
expect_canister_picture "$CANISTER" Ag
another_search

log "arsenic, then mercury instead, with the buttons' letters"
press "$MAIN_WINDOW" alt+o
mark_species As >/dev/null
choose_species Hg
expect_canister_chain
expect_canister_picture "$CANISTER" Hg
press "$CANISTER" a
back_to_main_screen "$CANISTER_TITLE"

log "cyanide, then back with Enter: the focus is on AUTRE RECHERCHE"
press "$MAIN_WINDOW" o
choose_species CN
expect_canister_chain
expect_canister_picture "$CANISTER" CN
press "$CANISTER" Return
back_to_main_screen "$CANISTER_TITLE"

log "silver again, its picture file gone"
rm "$PROGRAM_DIR/Bidon_Ag.BMP"
search_species Ag
error_box=$(find_window "$ERROR_BOX_TITLE")
expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE" "$ERROR_BOX_TITLE"
wait_for "$WINDOW_TIMEOUT" "the error box to be drawn" window_drawn "$error_box"
screenshot error-box >/dev/null
keep "$(grab --window "$error_box" error-box-alone)" >/dev/null
press "$error_box" Return
wait_gone "$ERROR_BOX_TITLE"
expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE"
CANISTER=$(find_window "$CANISTER_TITLE")
wait_active "$CANISTER"
expect_no_canister_picture "$CANISTER"
another_search

log "the same search once more: the file is read at each opening"
cp "$SORTIVA_PICTURE_DIR/Bidon_Ag.BMP" "$PROGRAM_DIR/"
search_species Ag
expect_canister_chain
expect_canister_picture "$CANISTER" Ag
another_search

close_window "$MAIN_WINDOW"
expect_exit_code 0
