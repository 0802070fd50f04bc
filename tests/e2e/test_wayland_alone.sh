#!/usr/bin/env bash
# Wayland with no X server at all: weston's headless compositor, the program
# on Qt's Wayland platform. No window manager or X client can see the
# screens there, so the compositor's own screenshots are read: the main
# screen is drawn, and the steps of its animations, which the program copies
# into its window's image rather than repainting, show as they should.
source "$(dirname "$0")/lib.sh"

use_own_settings
socket="sortiva-alone-$$"
# Black round the window, and no panel whose clock would move too.
cat >"$E2E_TMP/weston.ini" <<'INI'
[shell]
background-color=0xff000000
panel-position=none
INI
# The screenshooter protocol comes with --debug; the pixman renderer draws
# what it shoots.
weston --backend=headless-backend.so --use-pixman --debug --config="$E2E_TMP/weston.ini" --socket="$socket" \
    --idle-time=0 --width="$SCREEN_WIDTH" --height="$SCREEN_HEIGHT" --log="$E2E_TMP/weston.log" \
    >"$E2E_TMP/weston.out" 2>&1 &
E2E_BACKGROUND_PIDS+=($!)
wait_for 20 "weston's socket" test -S "$XDG_RUNTIME_DIR/$socket"
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
unset DISPLAY

PROGRAM_DIR="$E2E_TMP/run"
mkdir -p "$PROGRAM_DIR"
cp "$SORTIVA_PICTURE_DIR"/Bidon_*.BMP "$PROGRAM_DIR"/
( cd "$PROGRAM_DIR" &&
  exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
      QT_QPA_PLATFORM=wayland QT_FONT_DPI="$FONT_DPI" "$SORTIVA_BIN" ) >"$E2E_TMP/program.log" 2>&1 &
PROGRAM_PID=$!
E2E_BACKGROUND_PIDS+=("$PROGRAM_PID")
log "started the program on Qt's Wayland platform (pid $PROGRAM_PID)"

shots="$E2E_TMP/wayland-shots"
mkdir -p "$shots"
# Takes one screenshot of the compositor's output; prints its path.
shoot()
{
    local before
    before=$(ls "$shots" | wc -l)
    ( cd "$shots" && weston-screenshooter ) >>"$E2E_TMP/screenshooter.log" 2>&1 ||
        fail "weston-screenshooter failed: $(tail -n 3 "$E2E_TMP/screenshooter.log")"
    [ "$(ls "$shots" | wc -l)" -gt "$before" ] || fail "weston-screenshooter wrote no picture"
    ls -t "$shots"/*.png | head -n1
}

# How many pixels of a shot are of exactly this colour.
pixels_of() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h)]' info:; }

# The main screen is up once its green lamps are drawn: the two splash
# screens of 3.1 s each that come first have none.
main_screen_drawn()
{
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended: $(cat "$E2E_TMP/program.log")"
    local shot
    shot=$(shoot)
    [ "$(pixels_of "$shot" '#008000')" -gt 100 ]
}
wait_for "$START_TIMEOUT" "the main screen drawn on weston" main_screen_drawn
rm -f "$shots"/*.png

# Twelve shots one after the other, each some tens of milliseconds apart:
# the caption steps every 16 ms, the lamps every 200.
for (( shot = 0; shot < 12; shot++ )); do shoot >/dev/null; done
ls -tr "$shots"/*.png >"$E2E_TMP/shot-order"
cp "$(head -n1 "$E2E_TMP/shot-order")" "$E2E_SHOTS/main-on-weston.png"
# The main screen's fading caption fades to maroon.
python3 "$(dirname "$0")/wayland_looks.py" 800000 $(cat "$E2E_TMP/shot-order") >"$E2E_TMP/looks.txt" ||
    fail "$(cat "$E2E_TMP/looks.txt")"
sed 's/^/    /' "$E2E_TMP/looks.txt" >&2

kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
