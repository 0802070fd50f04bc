#!/usr/bin/env bash
# The toxic path: OUI, a species, VALIDER, and the canister screen shows that
# species' picture read from its file; AUTRE RECHERCHE leads back to the main
# screen alone. A missing picture file is reported in the error box, after
# which the canister screen still works.
source "$(dirname "$0")/lib.sh"

species=($TOXIC_CODES)

# Runs a search for the species with this code, chosen with the mouse, and
# waits for the canister screen; CANISTER is then its id.
# usage: choose_species CODE
choose_species()
{
    local code=$1 index
    for index in "${!species[@]}"; do
        [ "${species[$index]}" = "$code" ] && break
    done
    local toxic
    toxic=$(find_window "$TOXIC_TITLE")
    click_mark "$toxic" "${TOXIC_SPECIES[$index]}"
    # Choosing a species moves the focus to VALIDER: Enter validates.
    press "$toxic" Return
    CANISTER=$(find_window "$CANISTER_TITLE")
    expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE"
}

back_to_main_screen()
{
    wait_gone "$CANISTER_TITLE"
    expect_only_visible "$MAIN_TITLE"
    wait_active "$MAIN_WINDOW"
}

start_display
start_to_main_screen

log "silver, by mouse"
click_control "$MAIN_WINDOW" "$MAIN_OUI"
choose_species Ag
expect_canister_picture "$CANISTER" Ag
click_control "$CANISTER" "$CANISTER_AUTRE"
back_to_main_screen

log "arsenic, then mercury instead, with the buttons' letters"
press "$MAIN_WINDOW" alt+o
toxic=$(find_window "$TOXIC_TITLE")
click_mark "$toxic" "${TOXIC_SPECIES[6]}"
choose_species Hg
expect_canister_picture "$CANISTER" Hg
press "$CANISTER" a
back_to_main_screen

log "cyanide, then back with Enter: the focus is on AUTRE RECHERCHE"
press "$MAIN_WINDOW" o
choose_species CN
expect_canister_picture "$CANISTER" CN
press "$CANISTER" Return
back_to_main_screen

log "silver again, its picture file gone"
rm "$PROGRAM_DIR/Bidon_Ag.BMP"
click_control "$MAIN_WINDOW" "$MAIN_OUI"
toxic=$(find_window "$TOXIC_TITLE")
click_mark "$toxic" "${TOXIC_SPECIES[0]}"
press "$toxic" Return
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
click_control "$CANISTER" "$CANISTER_AUTRE"
back_to_main_screen

log "the same search once more: the file is read at each opening"
cp "$SORTIVA_PICTURE_DIR/Bidon_Ag.BMP" "$PROGRAM_DIR/"
click_control "$MAIN_WINDOW" "$MAIN_OUI"
choose_species Ag
expect_canister_picture "$CANISTER" Ag
click_control "$CANISTER" "$CANISTER_AUTRE"
back_to_main_screen

close_window "$MAIN_WINDOW"
expect_exit_code 0
