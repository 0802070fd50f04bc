# Drives the real program in an X server of the test's own, as a person
# would: windows found by their exact titles, clicks at client-area
# coordinates, typed keys, screenshots read pixel by pixel, exit codes.
#
# Sourced by every tests/e2e/test_*.sh. ctest gives SORTIVA_BIN (the program),
# SORTIVA_PICTURE_DIR (the canister pictures) and SORTIVA_ARTIFACTS (where the
# screenshots go, one folder per test).

set -euo pipefail
shopt -s inherit_errexit

: "${SORTIVA_BIN:?the program to test; run this through ctest}"
: "${SORTIVA_PICTURE_DIR:?the folder of the canister pictures; run this through ctest}"
: "${SORTIVA_ARTIFACTS:?the folder for screenshots; run this through ctest}"

source "$(dirname "${BASH_SOURCE[0]}")/screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

E2E_TEST=${E2E_TEST_NAME:-$(basename "$0" .sh)}
E2E_STARTED_MS=$(date +%s%3N)
E2E_SHOTS="$SORTIVA_ARTIFACTS/$E2E_TEST"
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/sortiva-e2e.XXXXXX")
chmod 700 "$E2E_TMP"
rm -rf "$E2E_SHOTS"
mkdir -p "$E2E_SHOTS"

# The display's size: the canister screen places its picture by it. And the
# density the program lays its screens out for: the design's own, unless a
# caller such as tools/screenshots looks at other displays.
readonly SCREEN_WIDTH=${E2E_SCREEN_WIDTH:-1024} SCREEN_HEIGHT=${E2E_SCREEN_HEIGHT:-768}
readonly FONT_DPI=${E2E_FONT_DPI:-120}
# How long a person waits for a window before calling it lost (seconds).
# A start takes two splash screens of 3.1 s each.
readonly START_TIMEOUT=40 WINDOW_TIMEOUT=10

# The Qt platform the program is started on; empty leaves the choice to the
# program, as a desktop session does.
PROGRAM_PLATFORM=xcb
# A library loaded into the program ahead of the others, or nothing.
PROGRAM_PRELOAD=""

XVFB_PID="" WINDOW_MANAGER_PID="" WINDOW_MANAGER_LOG="" E2E_SESSION_BUS="" PROGRAM_PID="" MAIN_WINDOW="" PROGRAM_DIR="" PROGRAM_LOG="" PROGRAM_STARTED_MS=0
E2E_BACKGROUND_PIDS=()
E2E_RUN_COUNT=0

log() { printf '[%s %6.1f s] %s\n' "$E2E_TEST" "$(( $(now_ms) - E2E_STARTED_MS ))e-3" "$*" >&2; }

# Ends the test as failed, with a screenshot of what the display showed.
fail()
{
    log "FAIL: $*"
    if [ -n "${DISPLAY:-}" ]; then
        log "visible windows, bottom to top:"
        visible_titles | sed 's/^/    "/; s/$/"/' >&2 || true
        local active
        active=$(active_window)
        log "the active window: ${active:-none}${active:+ \"$(xdotool getwindowname "$active" 2>/dev/null)\"}"
        log "the keyboard focus: $(xdotool getwindowfocus -f 2>/dev/null || echo none)"
        screenshot failure >/dev/null 2>&1 || true
    fi
    exit 1
}

e2e_cleanup()
{
    local status=$?
    local pid code=0
    if [ -n "$PROGRAM_PID" ] && program_ended; then
        wait "$PROGRAM_PID" || code=$?
        log "the program had ended with exit code $code"
        PROGRAM_PID=""
    fi
    for pid in "$PROGRAM_PID" "$WINDOW_MANAGER_PID" "${E2E_BACKGROUND_PIDS[@]}" "$XVFB_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    for pid in "$PROGRAM_PID" "$WINDOW_MANAGER_PID" "${E2E_BACKGROUND_PIDS[@]}" "$XVFB_PID"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && [ -n "$PROGRAM_LOG" ] && [ -s "$PROGRAM_LOG" ]; then
        log "the program's output:"
        sed 's/^/    /' "$PROGRAM_LOG" >&2
    fi
    if [ "$status" -ne 0 ] && [ -n "${WINDOW_MANAGER_LOG:-}" ] && [ -s "$WINDOW_MANAGER_LOG" ]; then
        log "the last 40 lines of the window manager's output:"
        tail -n 40 "$WINDOW_MANAGER_LOG" | sed 's/^/    /' >&2
    fi
    rm -rf "$E2E_TMP"
    [ "$status" -eq 0 ] && log "PASS" || log "screenshots in $E2E_SHOTS"
    exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# --- The X server and the window manager ------------------------------------

# The window manager start_display runs: one of the names that
# start_window_manager knows. The desktops' own managers need a D-Bus session,
# which start_display then gives them.
WINDOW_MANAGER=${E2E_WINDOW_MANAGER:-openbox}

# Starts an X server of its own (start_xvfb) and WINDOW_MANAGER on it. The
# server must not reset when its last client leaves: openbox, started while
# xprop polls, then found no display.
start_display()
{
    start_xvfb "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "$E2E_TMP"
    use_own_settings
    start_window_manager "$WINDOW_MANAGER"
    log "display $DISPLAY ready, managed by $WINDOW_MANAGER"
}

# The managers' own defaults (close on Alt+F4, click to focus), not a
# user's: settings, caches and the home folder that some managers write to
# are the test's own.
use_own_settings()
{
    export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_DATA_HOME="$E2E_TMP/data"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$E2E_TMP/home"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# Starts a window manager on DISPLAY and waits until it manages the display;
# one that cannot start ends the test with its reason.
# usage: start_window_manager NAME
start_window_manager()
{
    local command
    case $1 in
        # Its focus decisions go to its log, which a failing test shows.
        openbox) command=(openbox --debug-focus) ;;
        xfwm4) command=(xfwm4 --compositor=off) ;;
        mutter-x11) command=(mutter --x11 --replace) ;;
        kwin-x11) command=(kwin_x11 --replace) ;;
        metacity) command=(metacity --replace) ;;
        marco) command=(marco --replace) ;;
        icewm) command=(icewm) ;;
        # Openbox's moments after it names itself the manager, made lasting:
        # the first frame request it is sent gets no answer.
        forgetful) command=("${SORTIVA_FORGETFUL_MANAGER:?the forgetful manager; run this through ctest}" 4 4 30 6) ;;
        fluxbox)
            command=(fluxbox)
            # The Debian style sets a wallpaper with fbsetbg, which fails
            # here and says so in a window of its own: the desktop keeps its
            # plain background.
            mkdir -p "$E2E_TMP/home/.fluxbox"
            echo 'background: none' >"$E2E_TMP/home/.fluxbox/overlay" ;;
        *) fail "no window manager named \"$1\"" ;;
    esac
    command -v "${command[0]}" >/dev/null || fail "window manager \"$1\": ${command[0]} is not installed (tools/setup test)"
    case $1 in openbox | forgetful) ;; *) start_session_bus ;; esac
    WINDOW_MANAGER_LOG="$E2E_TMP/$1.log"
    HOME="$E2E_TMP/home" "${command[@]}" >"$WINDOW_MANAGER_LOG" 2>&1 &
    WINDOW_MANAGER_PID=$!
    wait_for 30 "$1 to manage the display" window_manager_running
    # Kwin names itself the display's manager before it has set up its
    # workspace, and a window it frames meanwhile first shows at the
    # display's corner; it takes its D-Bus name once the workspace is up.
    [ "$1" != kwin-x11 ] || wait_for 30 "kwin to set up its workspace" has_bus_name org.kde.KWin
}

# usage: has_bus_name NAME
has_bus_name()
{
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# Starts a D-Bus session bus of the test's own, once, as a desktop session
# has one.
start_session_bus()
{
    [ -z "${E2E_SESSION_BUS:-}" ] || return 0
    local address="$E2E_TMP/session-bus"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" >"$E2E_TMP/dbus.log" 2>&1 &
    E2E_BACKGROUND_PIDS+=($!)
    wait_for 20 "the session bus to start" grep -q . "$address"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$address")
    E2E_SESSION_BUS=$DBUS_SESSION_BUS_ADDRESS
}

# Starts a Wayland compositor of the test's own: weston with its X server
# (Xwayland) for X clients; DISPLAY and WAYLAND_DISPLAY then name both, as in
# a Wayland desktop session. Weston runs on its X11 backend, in a display of
# its own: its headless backend has no seat, and Xwayland 22 dies on the
# first pointer event sent to it without one.
start_wayland()
{
    start_display
    local socket="sortiva-$$" log="$E2E_TMP/weston.log"
    weston --backend=x11-backend.so --xwayland --socket="$socket" --idle-time=0 \
        --width="$SCREEN_WIDTH" --height="$SCREEN_HEIGHT" --log="$log" >"$E2E_TMP/weston.out" 2>&1 &
    E2E_BACKGROUND_PIDS+=($!)
    wait_for 20 "weston's X server" grep -q 'xserver listening on display' "$log"
    export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n1)
    export DISPLAY
    log "weston on $WAYLAND_DISPLAY, its X server on $DISPLAY"
}

# Starts mutter as a headless Wayland compositor, as GNOME runs it, with the
# X server it starts for X clients (Xwayland) once the first one connects;
# DISPLAY, XAUTHORITY and WAYLAND_DISPLAY then name them.
start_mutter_wayland()
{
    use_own_settings
    start_session_bus
    local socket="sortiva-$$"
    WINDOW_MANAGER_LOG="$E2E_TMP/mutter-wayland.log"
    HOME="$E2E_TMP/home" mutter --wayland --headless --wayland-display="$socket" \
        --virtual-monitor "${SCREEN_WIDTH}x${SCREEN_HEIGHT}" >"$WINDOW_MANAGER_LOG" 2>&1 &
    WINDOW_MANAGER_PID=$!
    wait_for 30 "mutter's X server" mutter_x_server_named
    export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$WINDOW_MANAGER_LOG" | head -n1)
    XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n1)
    export DISPLAY XAUTHORITY
    wait_for 30 "mutter to manage its X server" window_manager_running
    log "mutter on $WAYLAND_DISPLAY, its X server on $DISPLAY"
}

mutter_x_server_named()
{
    grep -q 'Using public X11 display' "$WINDOW_MANAGER_LOG" && return 0
    kill -0 "$WINDOW_MANAGER_PID" 2>/dev/null || fail "mutter ended: $(cat "$WINDOW_MANAGER_LOG")"
    return 1
}

# True once the window manager manages the display; ends the test with its
# own words if it has ended before that.
window_manager_running()
{
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WINDOW_MANAGER_PID" 2>/dev/null || fail "the window manager ended: $(cat "$WINDOW_MANAGER_LOG")"
    return 1
}

# --- The program -------------------------------------------------------------

# Starts the program in a fresh working folder that holds copies of the
# canister pictures, or with E2E_START_FOLDER set in that folder as it is,
# at FONT_DPI: at the design's density every screen has the design's pixel
# layout.
start_program()
{
    E2E_RUN_COUNT=$(( E2E_RUN_COUNT + 1 ))
    PROGRAM_LOG="$E2E_TMP/run$E2E_RUN_COUNT.log"
    if [ -n "${E2E_START_FOLDER:-}" ]; then
        PROGRAM_DIR=$E2E_START_FOLDER
    else
        PROGRAM_DIR="$E2E_TMP/run$E2E_RUN_COUNT"
        mkdir -p "$PROGRAM_DIR"
        cp "$SORTIVA_PICTURE_DIR"/Bidon_*.BMP "$PROGRAM_DIR"/
    fi
    park_pointer
    PROGRAM_STARTED_MS=$(now_ms)
    ( cd "$PROGRAM_DIR" &&
      exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_QPA_PLATFORM \
          ${PROGRAM_PLATFORM:+QT_QPA_PLATFORM=$PROGRAM_PLATFORM} ${PROGRAM_PRELOAD:+LD_PRELOAD=$PROGRAM_PRELOAD} \
          QT_FONT_DPI="$FONT_DPI" "$SORTIVA_BIN" ) >"$PROGRAM_LOG" 2>&1 &
    PROGRAM_PID=$!
    log "run $E2E_RUN_COUNT: started the program (pid $PROGRAM_PID)"
}

# Milliseconds since the program was started.
since_start_ms() { echo $(( $(now_ms) - PROGRAM_STARTED_MS )); }

# Starts the program and waits for its main window, alone on the display
# and active; MAIN_WINDOW is then its id.
start_to_main_screen()
{
    start_program
    MAIN_WINDOW=$(find_window "$MAIN_TITLE" "$START_TIMEOUT")
    log "the main window showed $(since_start_ms) ms after the start"
    expect_only_visible "$MAIN_TITLE"
    wait_active "$MAIN_WINDOW"
}

# --- Windows -----------------------------------------------------------------

# Waits for the visible window with exactly this title; prints its id.
# usage: find_window TITLE [SECONDS]
find_window()
{
    local title=$1 seconds=${2:-$WINDOW_TIMEOUT} window=""
    local deadline=$(( $(now_ms) + seconds * 1000 ))
    until window=$(visible_window "$title") && [ -n "$window" ]; do
        program_running || fail "the program ended before the window \"$title\" showed"
        [ "$(now_ms)" -lt "$deadline" ] || fail "no window \"$title\" after ${seconds} s"
        sleep 0.05
    done
    echo "$window"
}

# The managed windows that show on the display, bottom to top.
visible_windows()
{
    local window
    for window in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        window_viewable "$window" && echo "$window"
    done
    return 0
}

window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The titles of the windows that show on the display, bottom to top.
visible_titles()
{
    local window
    for window in $(visible_windows); do
        # A window that went between the listing and this look is gone.
        xdotool getwindowname "$window" 2>/dev/null || true
    done
}

# Checks that the windows showing are exactly these, bottom to top, by their
# titles as the window manager is handed them: without the spaces they begin
# with.
# usage: expect_only_visible TITLE...
expect_only_visible()
{
    local expected actual
    expected=$(printf '%s\n' "$@" | sed 's/^ *//')
    # Let a window that is on its way out finish going.
    local deadline=$(( $(now_ms) + 2000 ))
    until actual=$(visible_titles | sed 's/^ *//') && [ "$actual" = "$expected" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the display shows other windows than: $(printf '"%s" ' "$@")"
        sleep 0.05
    done
}

active_window() { xdotool getactivewindow 2>/dev/null || true; }

# Waits until this window is the active one, then gives the program the
# moment a person takes before acting on a window that has just come up:
# the screen's own opening steps run once it has become active.
wait_active()
{
    wait_for "$WINDOW_TIMEOUT" "window $1 \"$(xdotool getwindowname "$1" 2>/dev/null)\" to become active" \
        is_active "$1"
    sleep 0.2
}

is_active() { [ "$(active_window)" = "$(( $1 ))" ]; }

# The top-left corner of a window's client area on the display.
client_origin()
{
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# The top-left corner of the frame that shows a window: its outermost window
# below the root. While a compositing manager such as kwin takes a window
# into its frame, the window lies off its place inside the frame for a
# moment: the display, drawn by the manager, does not show that moment, and
# the frame is already where the window shows.
frame_origin()
{
    local window=$1 parent root
    while :; do
        read -r parent root < <(xwininfo -children -id "$window" |
            awk '/Root window id:/ {r=$4} /Parent window id:/ {p=$4} END {print p, r}')
        [ -n "$parent" ] && [ "$parent" != "$root" ] || break
        window=$parent
    done
    client_origin "$window"
}

# --- Input -------------------------------------------------------------------

# Clicks at client-area coordinates of a window.
# usage: click WINDOW X Y
click()
{
    local window=$1 x=$2 y=$3 origin
    wait_active "$window"
    origin=($(client_origin "$window"))
    xdotool mousemove $(( origin[0] + x )) $(( origin[1] + y )) click 1
}

# Clicks the mark of a check box or radio button given as its rectangle in
# design pixels, on a screen laid out at any density: its positions scale
# with its width, 848 at the design's density.
# usage: click_mark WINDOW RECT
click_mark()
{
    local window=$1 rect=($2) width
    width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
    click "$window" $(( (rect[0] + 8) * width / 848 )) $(( (rect[1] + rect[3] / 2) * width / 848 ))
}

# Types keys on the active window, which must be this one; xdotool's key
# names, such as Return, q or alt+q.
# usage: press WINDOW KEY...
press()
{
    local window=$1
    shift
    wait_active "$window"
    xdotool key "$@"
}

# Closes a window as its title-bar close box does: the window manager asks
# the program to close it (Alt+F4 is openbox's Close).
close_window()
{
    press "$1" alt+F4
}

# --- Ways through the decision ------------------------------------------------

# Opens the screen with this title by a click on a control; prints its id.
# usage: open_by_click WINDOW RECT TITLE
open_by_click()
{
    click_control "$1" "$2"
    find_window "$3"
}

# Opens the screen with this title by keys typed on a window; prints its id.
# usage: open_by_keys WINDOW TITLE KEY...
open_by_keys()
{
    local window=$1 title=$2
    shift 2
    press "$window" "$@"
    find_window "$title"
}

# Marks the toxic species with this code on the toxic-species screen, with
# the mouse; prints the screen's id.
# usage: mark_species CODE
mark_species()
{
    local code=$1 index toxic
    for index in "${!TOXIC_CODES[@]}"; do
        [ "${TOXIC_CODES[$index]}" = "$code" ] && break
    done
    [ "${TOXIC_CODES[$index]}" = "$code" ] || fail "no toxic species has the code $code"
    toxic=$(find_window "$TOXIC_TITLE")
    click_mark "$toxic" "${TOXIC_SPECIES[$index]}"
    echo "$toxic"
}

# Marks the toxic species with this code and validates with Enter: choosing
# a species moves the focus to VALIDER. CANISTER is then the canister
# screen's id.
# usage: choose_species CODE
choose_species()
{
    local toxic
    toxic=$(mark_species "$1")
    press "$toxic" Return
    CANISTER=$(find_window "$CANISTER_TITLE")
}

# A search for the toxic species with this code from the main screen, by
# OUI and choose_species.
# usage: search_species CODE
search_species()
{
    click_control "$MAIN_WINDOW" "$MAIN_OUI"
    choose_species "$1"
}

# From the main screen by mouse, NON and NON; prints the metal-cation
# question's id.
metal_question_by_mouse()
{
    local oxidant
    oxidant=$(open_by_click "$MAIN_WINDOW" "$MAIN_NON" "$OXIDANT_QUESTION_TITLE")
    open_by_click "$oxidant" "$OXIDANT_NON" "$METAL_QUESTION_TITLE"
}

# From the main screen by mouse, NON, NON and NON; prints the pH screen's id.
ph_screen_by_mouse()
{
    open_by_click "$(metal_question_by_mouse)" "$METAL_NON" "$PH_TITLE"
}

# Waits until the screen with this title has gone and the main screen is
# alone and active again.
# usage: back_to_main_screen TITLE
back_to_main_screen()
{
    wait_gone "$1"
    expect_only_visible "$MAIN_TITLE"
    wait_active "$MAIN_WINDOW"
}

# Ends a search with the AUTRE RECHERCHE button of its outcome screen, by
# default the canister screen CANISTER, and waits for the main screen.
# usage: another_search [WINDOW RECT TITLE]
another_search()
{
    local window=${1:-$CANISTER} rect=${2:-$CANISTER_AUTRE} title=${3:-$CANISTER_TITLE}
    click_control "$window" "$rect"
    back_to_main_screen "$title"
}

# Checks that a window just shown is centred by its outer size and was in its
# place at once: nothing moved its frame once it was up, while the manager
# framed it and, with "active", gave it the keys. Prints its frame's place.
# usage: expect_shown_centred WINDOW [active]
expect_shown_centred()
{
    local first_place name
    first_place=$(frame_origin "$1")
    name=$(xdotool getwindowname "$1" | sed 's/^ *//')
    wait_for "$WINDOW_TIMEOUT" "the frame of \"$name\"" has_frame "$1"
    [ "${2:-}" != active ] || wait_active "$1"
    [ "$(frame_origin "$1")" = "$first_place" ] ||
        fail "the frame of \"$name\" showed at ($first_place) and then moved to ($(frame_origin "$1"))"
    expect_centred "$1"
    echo "$first_place"
}

# Waits for the credits screen, the first window the program shows, and
# checks that it showed centred and in its place at once. Prints its id.
expect_credits_centred()
{
    local credits=""
    local deadline=$(( $(now_ms) + START_TIMEOUT * 1000 ))
    until credits=$(xdotool search --onlyvisible --name "$CREDITS_TITLE_PATTERN" 2>/dev/null | head -n1) && [ -n "$credits" ]; do
        program_running || fail "the program ended before the credits screen showed"
        [ "$(now_ms)" -lt "$deadline" ] || fail "no credits screen after $START_TIMEOUT s"
        sleep 0.02
    done
    expect_shown_centred "$credits" >/dev/null
    echo "$credits"
}

# Opens the canister screen for mercury with its picture gone, from the
# main screen: the error box shows, owned by the canister screen, as the
# canister screen by the species screen and that by the main screen.
# ERROR_BOX and CANISTER are then their ids.
open_error_box()
{
    rm "$PROGRAM_DIR/Bidon_Hg.BMP"
    press "$MAIN_WINDOW" o
    local toxic
    toxic=$(find_window "$TOXIC_TITLE")
    expect_owned_by "$toxic" "$MAIN_WINDOW"
    click_mark "$toxic" "${TOXIC_SPECIES[2]}"
    press "$toxic" Return
    ERROR_BOX=$(find_window "$ERROR_BOX_TITLE")
    CANISTER=$(find_window "$CANISTER_TITLE")
    expect_owned_by "$ERROR_BOX" "$CANISTER"
}

# Closes the error box with Enter, then the canister screen with Enter on
# AUTRE RECHERCHE, and waits for the main screen.
close_error_box()
{
    press "$ERROR_BOX" Return
    wait_gone "$ERROR_BOX_TITLE"
    press "$CANISTER" Return
    back_to_main_screen "$CANISTER_TITLE"
}

# --- Screenshots and pixels ----------------------------------------------------

# Grabs the whole display, or with --window one window's client area, as
# an X window dump, quick to take and to read pixels from; prints its path.
# usage: grab NAME / grab --window WINDOW NAME
grab()
{
    local source=(-root)
    if [ "$1" = --window ]; then
        source=(-id "$2")
        shift 2
    fi
    mkdir -p "$E2E_TMP/shots"
    local number dump
    number=$(( $(ls "$E2E_TMP/shots" | wc -l) + 1 ))
    dump="$E2E_TMP/shots/$(printf '%02d' "$number")-$1.xwd"
    # xwd reads each window of the display in turn: one that goes between
    # its listing and its reading ends the grab with BadWindow, and the
    # display is grabbed again.
    local tries=0
    until xwd "${source[@]}" -silent >"$dump" 2>"$E2E_TMP/xwd.err"; do
        tries=$(( tries + 1 ))
        [ "$tries" -lt 5 ] && grep -q BadWindow "$E2E_TMP/xwd.err" ||
            { log "xwd could not grab ${source[*]}: $(cat "$E2E_TMP/xwd.err")"; return 1; }
    done
    echo "$dump"
}

# Keeps a grab in the test's artifacts, as PNG, and prints the
# PNG's path.
keep()
{
    local png
    png="$E2E_SHOTS/$(basename "$1" .xwd).png"
    convert "xwd:$1" "$png"
    echo "$png"
}

# The colours of pixels of the display in a dump, one RRGGBB a line in
# upper case. usage: dump_pixels DUMP "X Y"...
dump_pixels()
{
    local dump=$1
    shift
    # The header's 32-bit fields, most significant byte first.
    local header
    header=($(od -An -tu4 --endian=big -N80 "$dump"))
    # Xvfb's true-colour screen: 3 or 4 bytes a pixel, least significant
    # byte first, as xwd happens to write it.
    local bytes=$(( header[11] / 8 )) line=${header[12]} start=$(( header[0] + header[19] * 12 ))
    [ "${header[7]}" = 0 ] && [ "$bytes" -ge 3 ] ||
        fail "$dump is not a dump of true-colour pixels, least significant byte first"
    local point bgr
    for point in "$@"; do
        set -- $point
        bgr=($(od -An -tx1 -j $(( start + $2 * line + $1 * bytes )) -N3 "$dump"))
        echo "${bgr[2]}${bgr[1]}${bgr[0]}"
    done | tr a-f A-F
}

# The width of a picture file in pixels, and its height.
picture_size() { identify -format '%w %h' "$1"; }

# The modal screens' own pixels are read from a grab of the window itself:
# under Xvfb a screen shown exactly over another one of the same place can
# read back black from the display as a whole, although the window holds
# its drawing.

# Checks that the canister screen shows the picture of this code, pixel for
# pixel, with its top-left corner where the design puts it; waits for the
# screen to draw it.
# usage: expect_canister_picture WINDOW CODE
expect_canister_picture()
{
    await_canister_picture "$1" "$PROGRAM_DIR/Bidon_$2.BMP" "$CANISTER_PICTURE_LEFT" "$CANISTER_PICTURE_TOP"
    log "the canister screen shows Bidon_$2.BMP"
}

# Checks that the canister screen, once drawn, shows no picture: where it
# would lie, the window shows its plain background, the colour of its
# top-left corner.
expect_no_canister_picture()
{
    local window=$1 dump colours
    park_pointer
    wait_for "$WINDOW_TIMEOUT" "the canister screen to be drawn" window_drawn "$window"
    dump=$(grab --window "$window" canister-without-picture)
    keep "$dump" >/dev/null
    colours=$(convert "xwd:$dump" -crop "100x100+$CANISTER_PICTURE_LEFT+$CANISTER_PICTURE_TOP" \
        +repage -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u)
    [ "$colours" = "#$(dump_pixels "$dump" "2 2")" ] ||
        fail "the canister screen shows something where its picture would lie (its grab: $(keep "$dump"))"
}

# Whether a window has been drawn: X leaves a window that Qt has not drawn
# yet black, a colour that no window of the program has in its corner.
window_drawn()
{
    [ "$(dump_pixels "$(grab --window "$1" drawn)" "2 2")" != 000000 ]
}

# --- Window-manager hints ------------------------------------------------------

# The frame the window manager put round a window: "left right top bottom".
frame_extents()
{
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9]\+' | tr '\n' ' '
}

has_frame() { [ -n "$(frame_extents "$1")" ]; }

# A window's outer rectangle on the display, frame included:
# "left top width height".
outer_rect()
{
    local origin size frame
    origin=($(client_origin "$1"))
    size=($(xwininfo -id "$1" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}'))
    frame=($(frame_extents "$1"))
    [ ${#frame[@]} -eq 4 ] || fail "window $1 has no frame extents"
    echo $(( origin[0] - frame[0] )) $(( origin[1] - frame[2] )) \
        $(( size[0] + frame[0] + frame[1] )) $(( size[1] + frame[2] + frame[3] ))
}

# Checks that a window's centre, by its outer size, is the display's centre
# within a pixel.
expect_centred()
{
    local rect
    rect=($(outer_rect "$1"))
    local dx=$(( 2 * rect[0] + rect[2] - SCREEN_WIDTH )) dy=$(( 2 * rect[1] + rect[3] - SCREEN_HEIGHT ))
    (( dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2 )) ||
        fail "window $1 \"$(xdotool getwindowname "$1")\" lies at ${rect[*]} (frame included), off the centre of the ${SCREEN_WIDTH}x${SCREEN_HEIGHT} display"
    log "window \"$(xdotool getwindowname "$1" | sed 's/^ *//')\" is centred by its outer size ${rect[2]}x${rect[3]}"
}

# The window that this one is transient for (WM_TRANSIENT_FOR), as a decimal
# id, or nothing.
transient_for()
{
    local owner
    owner=$(xprop -id "$1" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]\+' | head -n1)
    [ -z "$owner" ] || echo $(( owner ))
}

# Checks that a window is owned by another: a dialog transient for it, which
# the window manager keeps above it and taskbars list under it.
# usage: expect_owned_by WINDOW OWNER
expect_owned_by()
{
    local owner
    owner=$(transient_for "$1")
    [ "$owner" = "$(( $2 ))" ] ||
        fail "window \"$(xdotool getwindowname "$1")\" is transient for ${owner:-no window}, not for \"$(xdotool getwindowname "$2")\" ($(( $2 )))"
    xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
        fail "window \"$(xdotool getwindowname "$1")\" is no dialog: $(xprop -id "$1" _NET_WM_WINDOW_TYPE)"
}

# Checks that a window stands alone: no owner, an ordinary window with its
# own taskbar entry.
expect_unowned()
{
    [ -z "$(transient_for "$1")" ] || fail "window \"$(xdotool getwindowname "$1")\" is transient for $(transient_for "$1")"
    xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_NORMAL' ||
        fail "window \"$(xdotool getwindowname "$1")\" is no ordinary window: $(xprop -id "$1" _NET_WM_WINDOW_TYPE)"
}

# The state the window manager gives a window (WM_STATE): Normal, Iconic,
# or nothing once it is withdrawn.
window_state()
{
    xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'
}

is_iconic() { [ "$(window_state "$1")" = Iconic ]; }

# The windows a taskbar gives a button of their own, as decimal ids: the
# managed windows (_NET_CLIENT_LIST) not marked to skip the taskbar.
taskbar_windows()
{
    local window
    for window in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR || echo $(( window ))
    done
}

# The topmost window that shows on the display.
top_window() { visible_windows | tail -n1; }

# --- Screen readers ------------------------------------------------------------

# Starts a D-Bus session bus of the test's own with the accessibility bus
# beside it, as a desktop session does for a screen reader; a program started
# afterwards shows its windows there to screen_reader.py.
start_accessibility_bus()
{
    start_session_bus
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/at-spi.log" 2>&1 &
    E2E_BACKGROUND_PIDS+=($!)
    wait_for 20 "the accessibility bus to start" accessibility_bus_ready
    # Qt's accessibility then runs whether or not a screen reader was
    # running when the program started.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    log "accessibility bus ready"
}

accessibility_bus_ready()
{
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}

# The program's tree as a screen reader reads it: one line per object,
# "role|name", indented two spaces a level, its windows at the left margin.
read_screen() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/screen_reader.py" tree "$PROGRAM_PID"; }

# Starts recording the windows that screen readers hear activated, one
# "event|name" line each, into the file given, and returns once the recorder
# listens: a window activated before then would go unheard.
# usage: record_window_events FILE
record_window_events()
{
    /usr/bin/python3 -u "$(dirname "${BASH_SOURCE[0]}")/screen_reader.py" listen >"$1" 2>"$E2E_TMP/listener.log" &
    E2E_BACKGROUND_PIDS+=($!)
    wait_for 30 "the screen reader to listen" grep -Fxq "listening|" "$1"
}

# Says on the accessibility bus that a screen reader runs, as a desktop does
# when it starts one (Orca itself sets only IsEnabled).
announce_screen_reader()
{
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
}

# Starts Debian's Orca on the accessibility bus, with its debug log in
# SPOKEN_LOG, and returns once it speaks. It runs in a PID namespace of its
# own: Orca ends every other Orca of the user that it sees, and so sees none
# but itself, whatever runs beside the test.
start_orca()
{
    SPOKEN_LOG="$E2E_TMP/orca-debug.log"
    mkdir -p "$E2E_TMP/orca-settings"
    : >"$SPOKEN_LOG"
    unshare --pid --fork --mount-proc --kill-child \
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_logged.py" \
        --debug-file "$SPOKEN_LOG" --user-prefs "$E2E_TMP/orca-settings" >"$E2E_TMP/orca.out" 2>&1 &
    E2E_BACKGROUND_PIDS+=($!)
    SPOKEN_MARK=0
    wait_for 40 "Orca to speak" spoken_since_mark "Screen reader on"
    log "Orca runs"
}

# What Orca has spoken since the mark, one utterance a line, each with one
# space between words.
spoken() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/screen_reader.py" spoken "$SPOKEN_LOG" "$SPOKEN_MARK"; }

spoken_since_mark() { spoken | grep -F -- "$1" >/dev/null; }

# Sets the mark after everything Orca has spoken so far, once it has worked
# through every event it was given: as a user waits for Orca to finish
# before the next key.
mark_spoken()
{
    wait_until "$WINDOW_TIMEOUT" orca_caught_up ||
        fail_spoken "Orca was still working through its events after $WINDOW_TIMEOUT s"
    SPOKEN_MARK=$(stat -c %s "$SPOKEN_LOG")
}

# Whether Orca has queued no event since it last worked through its queue
# (orca_logged.py logs each time it has), read from the mark on: Orca had
# worked through its queue when the mark was set.
orca_caught_up()
{
    tail -c +$(( SPOKEN_MARK + 1 )) "$SPOKEN_LOG" |
        awk 'BEGIN { done = 1 } /^TEST: EVENT QUEUE WORKED THROUGH/ { done = 1 } /EVENT MANAGER: Queueing/ { done = 0 } END { exit !done }'
}

# Waits until Orca has spoken each text, in an utterance of its own or within
# one, since the mark; keeps what it spoke in the test's artifacts.
# usage: expect_spoken TEXT...
expect_spoken()
{
    local text
    for text in "$@"; do
        wait_until "$WINDOW_TIMEOUT" spoken_since_mark "$text" ||
            fail_spoken "Orca did not say \"$text\"; it said: $(spoken | tr '\n' '|')"
    done
}

# Fails the test, and keeps Orca's whole log in the test's artifacts.
fail_spoken()
{
    cp "$SPOKEN_LOG" "$E2E_SHOTS/orca-debug.log" || true
    fail "$@"
}

