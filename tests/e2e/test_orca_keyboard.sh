#!/usr/bin/env bash
# A blind laboratory assistant with Debian's Orca and the keyboard alone:
# each screen says its question as it opens, each answer chosen is heard
# although the focus has moved on to VALIDER, the boxes are reached with Tab
# and ticked with Space, and each of the five ways ends on a result that is
# spoken; the error box is read; the main screen, left alone, says nothing.
# Orca reads through its debug log what it would have spoken.
source "$(dirname "$0")/lib.sh"

MAIN_QUESTION="Le déchet à collecter contient-il : au moins une des espèces toxiques de cette liste : des ions de l'argent. du diiode ou des ions iodure."
QUIT_KEY="Touche Alt+Q : Quitter le programme."

# Types keys on a screen and waits until Orca has said each text.
# usage: say_keys WINDOW "KEY..." TEXT...
say_keys()
{
    local window=$1 keys=$2
    shift 2
    mark_spoken
    press "$window" $keys
    expect_spoken "$@"
}

# Opens a screen by keys typed on another and waits until Orca has read its
# question; prints the screen's id.
# usage: open_heard WINDOW KEY TITLE TEXT...
open_heard()
{
    local window=$1 key=$2 title=$3
    shift 3
    mark_spoken
    press "$window" "$key"
    find_window "$title"
    # Orca's log, as read, keeps one space between words.
    expect_spoken "$(sed 's/^ *//; s/  */ /g' <<<"$title") frame." "$@"
}

# Leaves an outcome screen with AUTRE RECHERCHE and waits until Orca has read
# the main screen's question again.
back_heard()
{
    mark_spoken
    press "$1" alt+a
    back_to_main_screen "$2"
    expect_spoken "$MAIN_QUESTION"
}

start_display
start_accessibility_bus
start_orca
announce_screen_reader
mark_spoken
start_to_main_screen
expect_spoken "$MAIN_QUESTION" "des composés de l'arsenic. $QUIT_KEY" "OUI push button."

log "the main screen left alone says nothing"
mark_spoken
sleep 8
[ -z "$(spoken)" ] || fail_spoken "Orca spoke on the idle main screen: $(spoken | tr '\n' '|')"

log "toxic species, chosen with the arrows"
toxic=$(open_heard "$MAIN_WINDOW" alt+o "$TOXIC_TITLE" \
    "Veuillez sélectionner l'espèce toxique contenue dans le déchet :")
say_keys "$toxic" Down "Choix : des ions de l'argent."
say_keys "$toxic" Down "Choix : du diiode ou des ions iodure."
say_keys "$toxic" Up "Choix : des ions de l'argent."
CANISTER=$(open_heard "$toxic" Return "$CANISTER_TITLE" \
    "Le déchet est à collecter dans le bidon : Bidon Ag : ions de l'argent. Touche Alt+Q : QUITTER LE PROGRAMME.")
back_heard "$CANISTER" "$CANISTER_TITLE"

log "oxidant, boxes ticked and unticked with Tab and Space"
oxidant=$(open_heard "$MAIN_WINDOW" alt+n "$OXIDANT_QUESTION_TITLE" \
    "Le déchet à collecter contient-il : l'un des oxydants de cette liste : ions permanganate.")
# With a screen reader the boxes are tab stops: the first one has the focus.
selection=$(open_heard "$oxidant" alt+o "$OXIDANT_SELECTION_TITLE" \
    "Veuillez cocher le ou les oxydants contenus dans le déchet :" "Ion permanganate check box not checked.")
say_keys "$selection" space "Ion permanganate coché. Cochés : Ion permanganate."
say_keys "$selection" "Tab Tab" "Ion dichromate check box"
say_keys "$selection" space "Ion dichromate coché. Cochés : Ion permanganate, Ion dichromate."
say_keys "$selection" Tab "Ion permanganate check box checked."
say_keys "$selection" space "Ion permanganate décoché. Cochés : Ion dichromate."
CANISTER=$(open_heard "$selection" Return "$CANISTER_TITLE" "Bidon Ox : oxydants.")
back_heard "$CANISTER" "$CANISTER_TITLE"

log "metal cation, a box ticked"
oxidant=$(open_heard "$MAIN_WINDOW" alt+n "$OXIDANT_QUESTION_TITLE" "l'un des oxydants de cette liste :")
metal=$(open_heard "$oxidant" alt+n "$METAL_QUESTION_TITLE" \
    "Le déchet à collecter contient-il : l'un des ions métalliques de cette liste : ion fer (II) ou (III).")
selection=$(open_heard "$metal" alt+o "$METAL_SELECTION_TITLE" \
    "Veuillez cocher le ou les ions métalliques contenus dans le déchet :" "Ion fer (II) ou (III) check box")
say_keys "$selection" "Tab Tab" "Ion zinc check box"
say_keys "$selection" space "Ion zinc coché. Cochés : Ion zinc."
CANISTER=$(open_heard "$selection" Return "$CANISTER_TITLE" "Bidon Me : ions métalliques.")
back_heard "$CANISTER" "$CANISTER_TITLE"

# The pH screen: from the main screen by NON three times.
ph_screen_heard()
{
    local oxidant metal
    oxidant=$(open_heard "$MAIN_WINDOW" alt+n "$OXIDANT_QUESTION_TITLE" "l'un des oxydants de cette liste :")
    metal=$(open_heard "$oxidant" alt+n "$METAL_QUESTION_TITLE" "l'un des ions métalliques de cette liste :")
    open_heard "$metal" alt+n "$PH_TITLE" "Le pH du déchet est-il :"
}

log "pH outside, the answer chosen with the arrows"
ph=$(ph_screen_heard)
say_keys "$ph" Down "compris entre 5,5 et 8,5"
say_keys "$ph" Down "en dehors de cette zone"
say_keys "$ph" Tab "VALIDER push button." "Choix : en dehors de cette zone."
CANISTER=$(open_heard "$ph" Return "$CANISTER_TITLE" "Bidon ab : pH en dehors de 5,5 – 8,5.")
back_heard "$CANISTER" "$CANISTER_TITLE"

log "sewer"
ph=$(ph_screen_heard)
say_keys "$ph" Down "compris entre 5,5 et 8,5"
sewer=$(open_heard "$ph" alt+v "$SEWER_TITLE" \
    "Le déchet peut être rejeté à l'égoût. Touche Alt+Q : QUITTER LE PROGRAMME.")
back_heard "$sewer" "$SEWER_TITLE"

log "the error box"
rm "$PROGRAM_DIR/Bidon_Hg.BMP"
toxic=$(open_heard "$MAIN_WINDOW" alt+o "$TOXIC_TITLE" "Veuillez sélectionner l'espèce toxique")
say_keys "$toxic" "Down Down Down" "Choix : des ions du mercure."
say_keys "$toxic" Return "Ne peut ouvrir le fichier Bidon_Hg.BMP." "OK push button."
box=$(find_window "$ERROR_BOX_TITLE")
CANISTER=$(visible_window "$CANISTER_TITLE")
mark_spoken
press "$box" Return
wait_gone "$ERROR_BOX_TITLE"
expect_spoken "AUTRE RECHERCHE push button."
back_heard "$CANISTER" "$CANISTER_TITLE"

close_window "$MAIN_WINDOW"
expect_exit_code 0
# All that was heard, kept with the test's artifacts.
SPOKEN_MARK=0
spoken >"$E2E_SHOTS/spoken.txt"
