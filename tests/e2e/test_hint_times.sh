#!/usr/bin/env bash
# A hint's times as the X server shows them: the pointer comes to rest on a
# button and its hint window maps 500 ms later and unmaps 2500 ms after
# that; moved straight on to another button, the first hint goes at once and
# the next one shows 50 ms later. Each within 10 ms, read from the server's
# own word of the pointer's moves and of the hint window's mapping.
source "$(dirname "$0")/lib.sh"

: "${SORTIVA_WATCH_WINDOW:?the hint watcher; run this through ctest}"
readonly TOLERANCE_MS=10

start_display
start_to_main_screen

origin=($(client_origin "$MAIN_WINDOW"))
# The middle of a control given in design pixels, on the display.
# usage: middle RECT
middle()
{
    local rect=($1)
    echo "$(( origin[0] + rect[0] + rect[2] / 2 )),$(( origin[1] + rect[1] + rect[3] / 2 ))"
}

log "the pointer at rest on OUI, moved on to NON, then off and back on NON"
watched="$E2E_TMP/hints.txt"
"$SORTIVA_WATCH_WINDOW" hints 9 "300:$(middle "$MAIN_OUI")" "1300:$(middle "$MAIN_NON")" \
    "4600:0,0" "5000:$(middle "$MAIN_NON")" >"$watched"
sed 's/^/    /' "$watched" >&2
mapfile -t rests < <(awk '$1 == "rest" {print $2}' "$watched")
mapfile -t maps < <(awk '$1 == "map" {print $2}' "$watched")
mapfile -t unmaps < <(awk '$1 == "unmap" {print $2}' "$watched")
[ ${#rests[@]} = 4 ] && [ ${#maps[@]} = 3 ] && [ ${#unmaps[@]} = 3 ] ||
    fail "expected 3 hints shown and gone over 4 moves, the server showed ${#maps[@]} shown and ${#unmaps[@]} gone"

# usage: expect_after WHAT FROM TO MS
expect_after()
{
    local lasted
    lasted=$(awk -v from="$2" -v to="$3" 'BEGIN {printf "%.1f", to - from}')
    awk -v lasted="$lasted" -v ms="$4" -v tolerance="$TOLERANCE_MS" \
        'BEGIN {exit !(lasted >= ms - tolerance && lasted <= ms + tolerance)}' ||
        fail "$1 after $lasted ms, not $4 ms"
    log "$1 after $lasted ms"
}

expect_after "OUI's hint shown" "${rests[0]}" "${maps[0]}" 500
expect_after "OUI's hint gone as the pointer left for NON" "${rests[1]}" "${unmaps[0]}" 0
expect_after "NON's hint shown, a hint having shown the moment before," "${rests[1]}" "${maps[1]}" 50
expect_after "NON's hint gone" "${maps[1]}" "${unmaps[1]}" 2500
expect_after "NON's hint shown once more" "${rests[3]}" "${maps[2]}" 500
expect_after "NON's hint gone once more" "${maps[2]}" "${unmaps[2]}" 2500

park_pointer
close_window "$MAIN_WINDOW"
expect_exit_code 0
