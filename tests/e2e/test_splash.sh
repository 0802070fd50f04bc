#!/usr/bin/env bash
# The splash sequence: the credits screen alone first, then the intro screen
# in front of it, and the main window only once both are gone, at least
# 2 x 3.1 s after the start. Closing the splash screens early with their
# close boxes neither shortens the sequence nor changes the main window.
source "$(dirname "$0")/lib.sh"

# The letter for a window title: C credits, I intro, M main window, X other.
window_letter()
{
    if [[ $1 =~ $CREDITS_TITLE_PATTERN ]]; then echo C
    elif [[ $1 =~ $(title_pattern "$INTRO_TITLE") ]]; then echo I
    elif [[ $1 =~ $(title_pattern "$MAIN_TITLE") ]]; then echo M
    else echo X
    fi
}

# Watches the display from the start until the main window shows, and checks
# every look of it against the sequence; each look goes to the test's
# artifacts. With "close", closes each splash screen as soon as it shows.
# usage: watch_start [close]
watch_start()
{
    local mode=${1:-} timeline="$E2E_SHOTS/timeline-run$E2E_RUN_COUNT.txt"
    local seen="" closed="" previous="" since letters window windows top title
    while :; do
        since=$(since_start_ms)
        [ "$since" -lt $(( START_TIMEOUT * 1000 )) ] || fail "no main window after $START_TIMEOUT s"
        program_running || fail "the program ended during start-up"
        letters="" top=""
        mapfile -t windows < <(visible_windows)
        for window in "${windows[@]}"; do
            # A window that went between the listing and this look is gone.
            title=$(xdotool getwindowname "$window" 2>/dev/null) || continue
            letters+=$(window_letter "$title")
            top=$window
        done
        echo "$since ms: \"$letters\" (bottom to top: C credits, I intro, M main, X other)" >>"$timeline"

        case $letters in
            "" | M) ;;
            C | CI) ;;
            # The window manager maps a window that does not take the focus
            # beneath the focused one; the program's raise follows at once.
            IC) [ "$previous" != IC ] || fail "the intro screen stayed behind the credits screen, at $since ms" ;;
            I) [[ $seen == *CI* || $closed == *C* ]] || fail "the intro screen showed without the credits screen behind it, at $since ms" ;;
            *) fail "the display shows \"$letters\" during start-up, at $since ms (C credits, I intro, M main, X other)" ;;
        esac
        previous=$letters
        [ -n "$letters" ] || continue
        [ -n "$seen" ] || [ "$letters" = C ] || fail "the start did not begin with the credits screen alone, but \"$letters\""
        if [[ $letters == *I* && $seen != *I* ]]; then
            [ "$since" -ge 3100 ] || fail "the intro screen showed $since ms after the start, before the credits screen's 3.1 s"
            log "the intro screen showed $since ms after the start"
        fi
        [ "$letters" = M ] && break
        [[ " $seen " == *" $letters "* ]] || seen+=" $letters"

        if [ "$mode" = close ] && [[ $closed != *${letters: -1}* ]]; then
            closed+=${letters: -1}
            log "closing the splash screen \"$(xdotool getwindowname "$top")\" with its close box"
            close_window "$top"
        fi
    done
    [ "$since" -ge 6200 ] || fail "the main window showed $since ms after the start, before the splash screens' 6.2 s"
    if [ "$mode" = close ]; then
        [ "$closed" = CI ] || fail "the start did not show the credits screen and then the intro screen"
    else
        [[ $seen == *CI* ]] || fail "the intro screen never stood in front of the credits screen"
    fi
    log "the main window showed $since ms after the start"
}

start_display

log "run 1: the sequence left alone"
start_program
watch_start
MAIN_WINDOW=$(find_window "$MAIN_TITLE")
expect_only_visible "$MAIN_TITLE"
press "$MAIN_WINDOW" alt+q
expect_exit_code 1

log "run 2: each splash screen closed as soon as it shows"
start_program
watch_start close
MAIN_WINDOW=$(find_window "$MAIN_TITLE")
expect_only_visible "$MAIN_TITLE"
# Still the main window: closing it ends the program normally.
close_window "$MAIN_WINDOW"
expect_exit_code 0
