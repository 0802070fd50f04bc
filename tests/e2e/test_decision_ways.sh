#!/usr/bin/env bash
# The ways through the decision that start with NON: oxidant, metal ions,
# complexed metal ions, pH outside the range and the sewer, each ending on
# its outcome with the screens that led there still showing beneath, and
# each leading back to the main screen alone. First with the mouse, then
# with the buttons' letters and Enter (the boxes are ticked with the mouse:
# they have no letter and are no tab stops).
source "$(dirname "$0")/lib.sh"

start_display
start_to_main_screen

log "oxidant, by mouse"
question=$(open_by_click "$MAIN_WINDOW" "$MAIN_NON" "$OXIDANT_QUESTION_TITLE")
selection=$(open_by_click "$question" "$OXIDANT_OUI" "$OXIDANT_SELECTION_TITLE")
click_mark "$selection" "$OXIDANT_PERMANGANATE"
canister=$(open_by_click "$selection" "$OXIDANT_VALIDER" "$CANISTER_TITLE")
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$OXIDANT_SELECTION_TITLE" "$CANISTER_TITLE"
expect_canister_picture "$canister" Ox
another_search "$canister" "$CANISTER_AUTRE" "$CANISTER_TITLE"

# usage: metal_by_mouse BOX CODE
metal_by_mouse()
{
    local box=$1 code=$2 selection canister
    selection=$(open_by_click "$(metal_question_by_mouse)" "$METAL_OUI" "$METAL_SELECTION_TITLE")
    click_mark "$selection" "$box"
    canister=$(open_by_click "$selection" "$METAL_VALIDER" "$CANISTER_TITLE")
    expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" \
        "$METAL_SELECTION_TITLE" "$CANISTER_TITLE"
    expect_canister_picture "$canister" "$code"
    another_search "$canister" "$CANISTER_AUTRE" "$CANISTER_TITLE"
}

log "zinc, by mouse"
metal_by_mouse "$METAL_ZINC" Me
log "a metal ion complexed by EDTA, by mouse"
metal_by_mouse "$METAL_COMPLEXED" ED

log "pH outside the range, by mouse"
ph=$(ph_screen_by_mouse)
click_mark "$ph" "$PH_OUTSIDE"
canister=$(open_by_click "$ph" "$PH_VALIDER" "$CANISTER_TITLE")
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" "$PH_TITLE" "$CANISTER_TITLE"
expect_canister_picture "$canister" ab
another_search "$canister" "$CANISTER_AUTRE" "$CANISTER_TITLE"

log "pH inside the range, by mouse: the sewer"
ph=$(ph_screen_by_mouse)
click_mark "$ph" "$PH_INSIDE"
sewer=$(open_by_click "$ph" "$PH_VALIDER" "$SEWER_TITLE")
expect_only_visible "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" "$METAL_QUESTION_TITLE" "$PH_TITLE" "$SEWER_TITLE"
park_pointer
wait_for "$WINDOW_TIMEOUT" "the sewer screen to be drawn" window_drawn "$sewer"
keep "$(grab --window "$sewer" sewer)" >/dev/null
another_search "$sewer" "$SEWER_AUTRE" "$SEWER_TITLE"

log "oxidant, by keys"
question=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+n)
selection=$(open_by_keys "$question" "$OXIDANT_SELECTION_TITLE" o)
click_mark "$selection" "$OXIDANT_VANADATE"
canister=$(open_by_keys "$selection" "$CANISTER_TITLE" Return)
expect_canister_picture "$canister" Ox
press "$canister" alt+a
back_to_main_screen "$CANISTER_TITLE"

log "zinc, by keys"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" n)
selection=$(open_by_keys "$metal" "$METAL_SELECTION_TITLE" alt+o)
click_mark "$selection" "$METAL_ZINC"
canister=$(open_by_keys "$selection" "$CANISTER_TITLE" v)
expect_canister_picture "$canister" Me
press "$canister" Return
back_to_main_screen "$CANISTER_TITLE"

log "pH inside the range, by keys: the sewer"
oxidant=$(open_by_keys "$MAIN_WINDOW" "$OXIDANT_QUESTION_TITLE" alt+n)
metal=$(open_by_keys "$oxidant" "$METAL_QUESTION_TITLE" alt+n)
ph=$(open_by_keys "$metal" "$PH_TITLE" alt+n)
click_mark "$ph" "$PH_INSIDE"
sewer=$(open_by_keys "$ph" "$SEWER_TITLE" alt+v)
press "$sewer" a
back_to_main_screen "$SEWER_TITLE"

close_window "$MAIN_WINDOW"
expect_exit_code 0
