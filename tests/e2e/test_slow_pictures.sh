#!/usr/bin/env bash
# What a picture file that is slow, or no file at all, does to the program:
# a pipe in the picture's place is refused at once, fed or not; the largest
# picture the program reads, from a slow share, keeps it answering the window
# manager while it loads, under the busy pointer, and what the user types
# meanwhile is not acted on; a working folder deleted and put back at the
# same place serves its pictures again. Started without a display, or with
# one whose server does not answer, the program says so and ends with exit
# code 1.
source "$(dirname "$0")/lib.sh"

: "${SORTIVA_WATCH_WINDOW:?the window watcher; build it with xcb-xfixes (tools/setup test)}"
: "${SORTIVA_SLOW_SHARE:?the slow share; run this through ctest}"

# The longest the program may leave the window manager's ping unanswered.
readonly LONGEST_SILENCE_MS=500

WATCH_PID="" WATCH_OUT="" POINTER_MS=0

# Starts pinging the main window, and looking at the pointer.
start_watching()
{
    WATCH_OUT="$E2E_TMP/watch-$(now_ms)"
    "$SORTIVA_WATCH_WINDOW" "$MAIN_WINDOW" >"$WATCH_OUT" 2>&1 &
    WATCH_PID=$!
    E2E_BACKGROUND_PIDS+=("$WATCH_PID")
    wait_for "$WINDOW_TIMEOUT" "the watcher to begin" grep -q '^watching' "$WATCH_OUT"
}

# Stops the watcher; fails if the program once left a ping unanswered for
# longer than LONGEST_SILENCE_MS. POINTER_MS is then how long the pointer
# showed another image than at the start.
stop_watching()
{
    kill -TERM "$WATCH_PID"
    wait "$WATCH_PID" || fail "the watcher failed: $(cat "$WATCH_OUT")"
    local longest
    longest=$(sed -n 's/^longest_unanswered_ms=//p' "$WATCH_OUT")
    POINTER_MS=$(sed -n 's/^other_pointer_ms=//p' "$WATCH_OUT")
    log "the program answered every ping within $longest ms ($(grep '^pings' "$WATCH_OUT"))"
    [ "$longest" -le "$LONGEST_SILENCE_MS" ] ||
        fail "the program left a ping of the window manager unanswered for $longest ms"
}

# Waits for the error box that says the picture could not be opened, at
# most 2 s after the canister screen came, and closes it.
expect_open_failure()
{
    local box
    box=$(find_window "$ERROR_BOX_TITLE" 2)
    log "the error box came up"
    press "$box" Return
    wait_gone "$ERROR_BOX_TITLE"
    expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE"
}

# Writes the largest picture the program reads: 8192 x 8192 pixels of 24
# bits, all of one colour (RRGGBB).
# usage: write_largest_picture FILE COLOUR
write_largest_picture()
{
    python3 - "$1" "$2" <<'PYTHON'
import struct, sys
path, colour = sys.argv[1], bytes.fromhex(sys.argv[2])
side = 8192
row = bytes(reversed(colour)) * side
header = b"BM" + struct.pack("<IHHI", 54 + len(row) * side, 0, 0, 54)
header += struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, len(row) * side, 4724, 4724, 0, 0)
with open(path, "wb") as picture:
    picture.write(header)
    for _ in range(side):
        picture.write(row)
PYTHON
}

# Whether the canister screen shows this colour where its picture begins.
canister_shows()
{
    local dump
    dump=$(grab --window "$CANISTER" canister)
    [ "$(dump_pixels "$dump" "$(( CANISTER_PICTURE_LEFT + 20 )) $(( CANISTER_PICTURE_TOP + 20 ))")" = "$1" ]
}

# The program refuses to start, with one line and exit code 1, where it has
# no display to show on. usage: expect_refused CASE PATTERN ENVIRONMENT...
expect_refused()
{
    local case=$1 pattern=$2 code=0
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$SORTIVA_BIN" >"$E2E_TMP/refused.out" 2>&1 || code=$?
    [ "$code" -eq 1 ] || fail "$case, the program ended with exit code $code: $(cat "$E2E_TMP/refused.out")"
    [ "$(wc -l <"$E2E_TMP/refused.out")" -eq 1 ] && grep -q "$pattern" "$E2E_TMP/refused.out" ||
        fail "$case, the program said: $(cat "$E2E_TMP/refused.out")"
    log "$case: $(cat "$E2E_TMP/refused.out")"
}

expect_refused "without a display" 'aucun affichage.*DISPLAY.*no display.*DISPLAY'
# An X display whose server has gone: no socket answers to its name.
expect_refused "with a display that does not answer" "l'affichage :999 ne répond pas.*the display :999 does not answer" \
    DISPLAY=:999

# The largest picture comes as from a slow share, 10 ms more for each of its
# reads of a megabyte: its load outlasts the busy pointer's delay on a fast
# machine too, and the keys come within it.
export SORTIVA_SLOW_FILE=Bidon_Ba.BMP SORTIVA_SLOW_READ_MS=10
PROGRAM_PRELOAD=$SORTIVA_SLOW_SHARE
start_display
start_to_main_screen

log "a pipe with no writer in the picture's place"
rm "$PROGRAM_DIR/Bidon_Ag.BMP"
mkfifo "$PROGRAM_DIR/Bidon_Ag.BMP"
start_watching
search_species Ag
expect_open_failure
stop_watching
another_search

log "a pipe fed slowly with the picture"
rm "$PROGRAM_DIR/Bidon_Hg.BMP"
mkfifo "$PROGRAM_DIR/Bidon_Hg.BMP"
( for part in $(seq 0 19); do
      dd if="$SORTIVA_PICTURE_DIR/Bidon_Hg.BMP" bs=8k skip="$part" count=1 status=none
      sleep 0.2
  done >"$PROGRAM_DIR/Bidon_Hg.BMP" ) 2>/dev/null &
E2E_BACKGROUND_PIDS+=($!)
start_watching
search_species Hg
expect_open_failure
stop_watching
another_search

log "the largest picture, with keys and a click given while it loads"
write_largest_picture "$PROGRAM_DIR/Bidon_Ba.BMP" 2080C0
start_watching
loading_since=$(now_ms)
search_species Ba
# The picture loads: Q would end the program, A would end the search, and so
# would a click on QUITTER.
origin=($(client_origin "$CANISTER"))
quit=($CANISTER_QUIT)
xdotool key q a mousemove $(( origin[0] + quit[0] + quit[2] / 2 )) $(( origin[1] + quit[1] + quit[3] / 2 )) click 1
given_ms=$(now_ms)
wait_for "$WINDOW_TIMEOUT" "the largest picture to show" canister_shows 2080C0
grep -q '^pointer other' "$WATCH_OUT" || fail "the busy pointer did not show while the largest picture loaded"
# The keys and the click were given during the load if the busy pointer,
# which shows once a load has taken a moment, still showed after them.
wait_for "$WINDOW_TIMEOUT" "the busy pointer to go" grep -q '^pointer start' "$WATCH_OUT"
busy_until_ms=$(sed -n 's/^pointer start //p' "$WATCH_OUT" | tail -n1)
[ "$busy_until_ms" -ge "$given_ms" ] ||
    fail "the picture had loaded $(( given_ms - busy_until_ms )) ms before the keys and the click were given: nothing tested"
log "keys and a click given while the picture loads, $(( busy_until_ms - given_ms )) ms or more before its end"
log "the largest picture showed $(( $(now_ms) - loading_since )) ms after the search began"
stop_watching
program_running || fail "the keys or the click given during the load reached the canister screen"
expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE"
log "the busy pointer showed for about $POINTER_MS ms"
another_search

log "the working folder deleted and put back at the same place"
rm -rf "$PROGRAM_DIR"
mkdir "$PROGRAM_DIR"
cp "$SORTIVA_PICTURE_DIR"/Bidon_*.BMP "$PROGRAM_DIR"/
search_species Fl
expect_canister_picture "$CANISTER" Fl
another_search

close_window "$MAIN_WINDOW"
expect_exit_code 0
