#!/usr/bin/env bash
# The installed program as a person starts it, from the Start menu's
# shortcut, which starts it in its pictures folder: the credits screen, then
# the intro screen, then the main screen, each centred on the desktop; one
# taskbar button from the first screen on, a hint showing included, captioned by the program's file
# until the program takes its title, "Sortiva", then by that, with the
# main screen and with a search's screens over it;
# a search for silver shows the canister's picture at its place. Started by
# wine64 itself, whose exit status is then the program's, it ends with exit
# code 1 by its Quit button and 0 by the main window's close box. At the
# design's 120 pixels per inch (125 %) the main screen's client area is its
# design size, 848 x 642, and at 96 (100 %) a quarter smaller, 622 x 471. The
# uninstall then leaves nothing, though the program has run.
source "$(dirname "$0")/wine.sh"

# The letter for a window title: C credits, I intro, M main screen, nothing
# for the desktop's own windows.
screen_letter()
{
    if [[ $1 =~ $CREDITS_TITLE_PATTERN ]]; then echo C
    elif [ "$1" = "$INTRO_TITLE" ]; then echo I
    elif [ "$1" = "$MAIN_TITLE" ]; then echo M
    fi
}

# Watches the desktop from the start until the main screen shows; checks
# each screen centred when it first shows, the intro screen no sooner than
# 3.1 s after the credits and the main screen no sooner than 6.2 s, and the screens shown together
# (as letters) in their order: the credits alone, the intro over them or
# alone, the main screen alone.
# A look at the desktop takes a few hundred milliseconds, the first ones
# more, while Wine starts the program: a screen showed at the latest when
# the look that first sees it ends, and the credits at the earliest when
# the look before it began, which saw none, or when the program was
# started. usage: watch_start STARTED_MS
watch_start()
{
    local deadline=$(( $(now_ms) + START_TIMEOUT * 1000 )) states="" seen="" letters letter title since
    local credits="" look_began="" last_look_began=$1
    while :; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "no main screen after $START_TIMEOUT s; the desktop showed:$states"
        program_running || fail "the program ended during start-up"
        look_began=$(now_ms)
        letters=$(visible_titles | while IFS= read -r title; do screen_letter "$title"; done | sort | tr -d '\n')
        if [ -n "$letters" ] && [ "$letters" != "${states##* }" ]; then
            [ -n "$credits" ] || credits=$last_look_began
            since=$(( $(now_ms) - credits ))
            states+=" $letters"
            log "the desktop shows the screens $letters (C credits, I intro, M main), at most $since ms after the credits"
            # Each splash screen stays up 3.1 s before the next one shows.
            if [[ $letters == *I* && $seen != *I* ]]; then
                [ "$since" -ge 3100 ] || fail "the intro screen showed $since ms after the credits at most, before their 3.1 s"
            fi
            if [ "$letters" = M ]; then
                [ "$since" -ge 6200 ] || fail "the main screen showed $since ms after the credits at most, before the splash screens' 6.2 s"
            fi
            if [ "$letters" = M ]; then
                expect_one_taskbar_button "the main screen"
            else
                # The splash screens show before the program takes its title.
                expect_one_taskbar_button "the screens $letters" 'sortiva|Sortiva'
            fi
        fi
        for letter in C I M; do
            [[ $letters == *$letter* && $seen != *$letter* ]] || continue
            seen+=$letter
            case $letter in
                C) expect_centred "$(visible_titles | grep -E "$CREDITS_TITLE_PATTERN" | head -n1)" ;;
                I) expect_centred "$INTRO_TITLE" ;;
                M) expect_centred "$MAIN_TITLE" ;;
            esac
        done
        [ "$letters" != M ] || break
        last_look_began=$look_began
        sleep 0.05
    done
    [[ $states =~ ^\ C(\ CI)*(\ I)*\ M$ && $seen == CIM ]] ||
        fail "the start showed the screens$states, not the credits, the intro, then the main screen"
}

start_desktop
note_prefix_before_install
install_program
note_what_install_made

log "run 1: from the Start menu's shortcut"
launched=$(now_ms)
start_from_shortcut
watch_start "$launched"
wait_active "$MAIN_TITLE"
expect_client_size "$MAIN_TITLE" 848 642

log "the hint over OUI, a window of its own, and still one taskbar button"
main_windows=$(windows_now | wc -l)
origin=($(client_origin "$MAIN_TITLE"))
oui=($MAIN_OUI)
xdotool mousemove $(( origin[0] + oui[0] + oui[2] / 2 )) $(( origin[1] + oui[1] + oui[3] / 2 ))
wait_for "$WINDOW_TIMEOUT" "the hint over OUI" eval '[ "$(windows_now | wc -l)" -gt "$main_windows" ]'
expect_one_taskbar_button "the hint over OUI"
park_pointer

log "a search for silver: O, the silver radio button, VALIDER"
press "$MAIN_TITLE" o
mark_species Ag
click_control "$TOXIC_TITLE" "$TOXIC_VALIDER"
find_window "$CANISTER_TITLE"
expect_canister_picture Ag
expect_one_taskbar_button "the canister screen"
click_control "$CANISTER_TITLE" "$CANISTER_AUTRE"
wait_gone "$CANISTER_TITLE"
wait_gone "$TOXIC_TITLE"
press "$MAIN_TITLE" q
wait_for "$WINDOW_TIMEOUT" "the program to end by the Quit button's letter" program_ended
PROGRAM_PID=""

log "run 2: the Quit button"
start_program
find_window "$MAIN_TITLE" "$START_TIMEOUT"
click_control "$MAIN_TITLE" "$MAIN_QUIT"
expect_exit_code 1

log "run 3: at 96 pixels per inch (100 %), the main window's close box"
set_display_density 96
start_program
find_window "$MAIN_TITLE" "$START_TIMEOUT"
wait_active "$MAIN_TITLE"
expect_client_size "$MAIN_TITLE" 622 471
close_box=($(window_record "$MAIN_TITLE" | cut -f11,12))
[ ${#close_box[@]} -eq 2 ] && [ "${close_box[0]}" -ge 0 ] || fail "the main window has no close box"
xdotool mousemove "${close_box[@]}" click 1
expect_exit_code 0

log "the uninstall, after the program has run"
msiexec_quiet /x "$SORTIVA_MSI"
expect_nothing_left
