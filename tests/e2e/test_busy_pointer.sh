#!/usr/bin/env bash
# The hourglass is the pointer over the credits screen from the moment the
# screen comes, at every start: the pointer waits in the middle of the
# display, where the screen comes centred, and the X server's pointer is read
# from then on until well past the first second. Each start ends as soon as
# it is checked.
source "$(dirname "$0")/lib.sh"

: "${SORTIVA_X_PROBE:?the X probe; run this through ctest}"

readonly STARTS=20
# How long the pointer is read from the credits screen's coming (seconds).
readonly WATCHED=1.5

start_display
for (( start = 1; start <= STARTS; start++ )); do
    xdotool mousemove $(( SCREEN_WIDTH / 2 )) $(( SCREEN_HEIGHT / 2 ))
    readings="$E2E_SHOTS/pointer-start$start.txt"
    "$SORTIVA_X_PROBE" pointer "$WATCHED" >"$readings" &
    probe=$!
    # The probe waits for the screen, connected before the program starts.
    wait_for 10 "the probe to connect" grep -q '^ready$' "$readings"
    PROGRAM_STARTED_MS=$(now_ms)
    ( cd "$E2E_TMP" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_FONT_DPI="$FONT_DPI" "$SORTIVA_BIN" ) \
        >"$E2E_TMP/program$start.log" 2>&1 &
    PROGRAM_PID=$!
    wait "$probe" || fail "start $start: the pointer could not be read"
    kill "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=""
    # Every pointer read is the hourglass, whatever the cursor theme names it.
    # The first reading is the hourglass the program set, by its name in the
    # cursor theme, or already one of its frames when the probe was held up
    # on a busy machine: an animated one shows frames that have no name of
    # their own; any other pointer has a name, the root's arrow too.
    shown=$(sed 1d "$readings")
    if ! head -n1 <<<"$shown" | grep -q -E '^[0-9]+ ((wait|watch) |- ([2-9]|[1-9][0-9]+)x)' \
        || grep -v -E '^[0-9]+ (wait|watch|-) [0-9]+x[0-9]+$' <<<"$shown" >/dev/null; then
        fail "start $start: the pointer over the credits screen was not always the hourglass: $(tr '\n' ';' <<<"$shown")"
    fi
    log "start $start: $(tr '\n' ';' <<<"$shown")"
done
