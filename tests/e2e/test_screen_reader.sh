#!/usr/bin/env bash
# What a screen reader reads of the program through AT-SPI: each screen is a
# window named by its title without its leading spaces, heard as it opens;
# the program holds the windows that show and nothing of the hidden screens;
# the clock is read as its time, and the lamps, which only decorate, are not
# read at all.
source "$(dirname "$0")/lib.sh"

trimmed() { sed 's/^ *//' <<<"$1"; }

# Checks that the program's windows, as a screen reader reads them, are
# exactly the windows on the display, in any order, and keeps the tree in
# the test's artifacts; TREE is then the tree.
# usage: expect_windows_read NAME TITLE...
expect_windows_read()
{
    local name=$1 expected read title
    shift
    expected=$(for title in "$@"; do echo "frame|$(trimmed "$title")"; done | sort)
    local deadline=$(( $(now_ms) + WINDOW_TIMEOUT * 1000 ))
    while :; do
        TREE=$(read_screen)
        read=$(grep -v '^ ' <<<"$TREE" | sort)
        [ "$read" = "$expected" ] && break
        [ "$(now_ms)" -lt "$deadline" ] ||
            fail "a screen reader reads these windows: $(tr '\n' ';' <<<"$read"), expected $(tr '\n' ';' <<<"$expected")"
        sleep 0.2
    done
    printf '%s\n' "$TREE" >"$E2E_SHOTS/$name.txt"
}

# usage: expect_read LINE... (each "role|name", at any depth)
expect_read()
{
    local line
    for line in "$@"; do
        sed 's/^ *//' <<<"$TREE" | grep -Fxq -- "$line" || fail "a screen reader does not read \"$line\""
    done
}

# usage: expect_not_read TEXT... (anywhere in a name)
expect_not_read()
{
    local text
    for text in "$@"; do
        ! grep -Fq -- "$text" <<<"$TREE" || fail "a screen reader reads \"$text\": $(grep -F -- "$text" <<<"$TREE")"
    done
}

# usage: expect_heard_activated TITLE
expect_heard_activated()
{
    wait_for "$WINDOW_TIMEOUT" "a screen reader to hear \"$(trimmed "$1")\" activated" \
        grep -Fxq "window:activate|$(trimmed "$1")" "$EVENTS"
}

# What the hidden screens show, none of which may be read while they are.
HIDDEN_TEXTS=("l'un des oxydants de cette liste :" "Veuillez cocher le ou les oxydants contenus dans le déchet :"
    "Veuillez sélectionner l'espèce toxique contenue dans le déchet :" "Le pH du déchet est-il :"
    "l'un des ions métalliques de cette liste :" "  ions cérium (IV)" "Le déchet peut être rejeté")

start_display
start_accessibility_bus
# Kept with the screenshots, to show what was heard when a check fails.
EVENTS="$E2E_SHOTS/window-events.txt"
record_window_events "$EVENTS"
start_to_main_screen
expect_heard_activated "$MAIN_TITLE"

log "the oxidant screens, opened and left: hidden again"
press "$MAIN_WINDOW" alt+n
oxidant=$(find_window "$OXIDANT_QUESTION_TITLE")
expect_heard_activated "$OXIDANT_QUESTION_TITLE"
press "$oxidant" alt+o
selection=$(find_window "$OXIDANT_SELECTION_TITLE")
expect_heard_activated "$OXIDANT_SELECTION_TITLE"
press "$selection" alt+a
wait_gone "$OXIDANT_SELECTION_TITLE"
expect_only_visible "$MAIN_TITLE"

log "the main screen alone"
expect_windows_read main "$MAIN_TITLE"
expect_read "push button|OUI" "push button|NON" "push button|Quitter le programme" \
    "label|Le déchet à collecter contient-il :" "label|au moins une des espèces toxiques de cette liste :" \
    "label|  des ions de l'argent" "label|  des composés de l'arsenic"
# The clock: a text whose name is the time, hours, minutes and seconds.
grep -Eq '^ +label\|[0-9]{2}[^0-9]+[0-9]{2}[^0-9]+[0-9]{2}$' <<<"$TREE" ||
    fail "a screen reader does not read the clock's time: $(grep -i 'clock\|[0-9][0-9]' <<<"$TREE" || true)"
expect_not_read "voyant" "${HIDDEN_TEXTS[@]}"
! grep -Eq '^ +(image|unknown|filler)\|' <<<"$TREE" ||
    fail "a screen reader meets objects that say nothing: $(grep -E '^ +(image|unknown|filler)\|' <<<"$TREE")"

log "the canister screen over the main screen"
press "$MAIN_WINDOW" alt+o
toxic=$(find_window "$TOXIC_TITLE")
click_mark "$toxic" "${TOXIC_SPECIES[0]}"
press "$toxic" Return
canister=$(find_window "$CANISTER_TITLE")
expect_heard_activated "$CANISTER_TITLE"
expect_canister_picture "$canister" Ag
mapfile -t shown < <(visible_titles)
expect_windows_read canister "${shown[@]}"
# The canister screen's own part of the tree.
TREE=$(awk -v window="frame|$(trimmed "$CANISTER_TITLE")" '/^[^ ]/ { inside = ($0 == window) } inside' <<<"$TREE")
expect_read "label|Le déchet est à collecter dans le bidon :" "push button|AUTRE  RECHERCHE" \
    "push button|QUITTER LE PROGRAMME"
expect_not_read "${HIDDEN_TEXTS[@]}"

press "$canister" alt+a
wait_gone "$CANISTER_TITLE"
close_window "$MAIN_WINDOW"
expect_exit_code 0
