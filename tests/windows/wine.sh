# Drives the installed Windows program under Wine, as a person at a Windows
# desktop would: in an X server and a Wine prefix of the test's own, Wine's
# desktop with its taskbar, the program installed from the MSI; windows
# found by their exact titles, clicks at client-area coordinates, typed
# keys, screenshots read pixel by pixel, exit codes.
#
# Sourced by every tests/windows/test_*.sh. ctest gives SORTIVA_MSI (the
# installer), SORTIVA_VERSION (the program's version), SORTIVA_WINE_RUN (the
# build's script that runs a program of the build under Wine),
# SORTIVA_WINDOW_LIST (window_list.exe), SORTIVA_PICTURE_DIR (the pictures
# the installer carries) and SORTIVA_ARTIFACTS (where the screenshots go, one
# folder per test).

set -euo pipefail
shopt -s inherit_errexit

: "${SORTIVA_MSI:?the installer to test; run this through ctest}"
: "${SORTIVA_VERSION:?the version of the program; run this through ctest}"
: "${SORTIVA_WINE_RUN:?the wine-run of the build; run this through ctest}"
: "${SORTIVA_WINDOW_LIST:?window_list.exe; run this through ctest}"
: "${SORTIVA_PICTURE_DIR:?the folder of the canister pictures; run this through ctest}"
: "${SORTIVA_ARTIFACTS:?the folder for screenshots; run this through ctest}"

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/common.sh"

WINE_TEST=$(basename "$0" .sh)
WINE_STARTED_MS=$(date +%s%3N)
WINE_SHOTS="$SORTIVA_ARTIFACTS/$WINE_TEST"
WINE_TMP=$(mktemp -d "${TMPDIR:-/tmp}/sortiva-wine.XXXXXX")
chmod 700 "$WINE_TMP"
rm -rf "$WINE_SHOTS"
mkdir -p "$WINE_SHOTS" "$WINE_TMP/shots"

readonly DESKTOP_WIDTH=1024 DESKTOP_HEIGHT=768
# How long a person waits (seconds): a start shows two splash screens of
# 3.1 s each, and Wine loads Qt's libraries slowly the first time.
readonly START_TIMEOUT=60 WINDOW_TIMEOUT=15

readonly WINE=/usr/lib/wine/wine64 WINE_SERVER=/usr/lib/wine/wineserver64
# Wine in a prefix of the test's own, quiet; it makes no menu entries on the
# host for the Start menu's shortcuts and installs no .NET or browser engine.
export WINEPREFIX="$WINE_TMP/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# Wine links the prefix's personal folders to the home folder's.
export HOME="$WINE_TMP/home" XDG_CONFIG_HOME="$WINE_TMP/home/.config" XDG_DATA_HOME="$WINE_TMP/home/.local/share"
export XDG_CACHE_HOME="$WINE_TMP/home/.cache"
mkdir -p "$HOME"
# The installed program finds its libraries beside it, not in the build's.
unset WINEPATH WINELOADER
readonly INSTALL_DIR="$WINEPREFIX/drive_c/Program Files/Sortiva"
readonly PICTURES="$INSTALL_DIR/pictures"
readonly PROGRAM='C:\Program Files\Sortiva\sortiva.exe'

XVFB_PID="" DESKTOP_PID="" PROGRAM_PID="" PROGRAM_LOG="" RUN_COUNT=0

log() { printf '[%s %6.1f s] %s\n' "$WINE_TEST" "$(( $(now_ms) - WINE_STARTED_MS ))e-3" "$*" >&2; }

# Ends the test as failed, with a screenshot and what Windows shows.
fail()
{
    log "FAIL: $*"
    if [ -n "${DISPLAY:-}" ] && [ -n "$DESKTOP_PID" ]; then
        log "visible windows (handle, owner, frame, client area, close box, minimise box, title):"
        windows_now 2>/dev/null | sed 's/^/    /' >&2 || true
        screenshot failure >/dev/null 2>&1 || true
    fi
    exit 1
}

wine_cleanup()
{
    local status=$? pid
    for pid in "$PROGRAM_PID" "$DESKTOP_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    # The prefix's own processes, which Wine started for it (its services,
    # a program started through a shortcut), end with its server.
    [ -d "$WINEPREFIX" ] && "$WINE_SERVER" -k 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    for pid in "$PROGRAM_PID" "$DESKTOP_PID" "$XVFB_PID"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && [ -n "$PROGRAM_LOG" ] && [ -s "$PROGRAM_LOG" ]; then
        log "the program's output:"
        sed 's/^/    /' "$PROGRAM_LOG" >&2
    fi
    rm -rf "$WINE_TMP"
    [ "$status" -eq 0 ] && log "PASS" || log "screenshots in $WINE_SHOTS"
    exit "$status"
}
trap wine_cleanup EXIT
trap 'exit 130' INT TERM

# --- The desktop ---------------------------------------------------------------

# Starts an X server on a display number of its own choosing, makes the Wine
# prefix and starts Wine's desktop on it: a virtual desktop, whose explorer
# draws the title bars and a taskbar, with no X window manager. The desktop
# named "shell" is the one with the taskbar; the prefix makes it every
# program's, so that a program started by wine64 itself shows there.
start_desktop()
{
    start_xvfb "$DESKTOP_WIDTH" "$DESKTOP_HEIGHT" "$WINE_TMP"
    "$WINE" wineboot --init >"$WINE_TMP/wineboot.log" 2>&1 || fail "wineboot: $(cat "$WINE_TMP/wineboot.log")"
    # Debian's Wine does not find its own fonts, which its title bars draw
    # their boxes with.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    set_display_density 120
    "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null
    "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "${DESKTOP_WIDTH}x${DESKTOP_HEIGHT}" /f >/dev/null
    "$WINE" 'C:\windows\explorer.exe' "/desktop=shell,${DESKTOP_WIDTH}x${DESKTOP_HEIGHT}" >"$WINE_TMP/desktop.log" 2>&1 &
    DESKTOP_PID=$!
    wait_for 30 "Wine's desktop and its taskbar" taskbar_up
    log "Wine's desktop on display $DISPLAY, prefix made"
}

# The id of the visible X window with exactly this title, or nothing. The
# program's application window, which stands for it on the taskbar, bears
# the application's title as the error box does; of no size, it is no
# window to look at.
visible_window()
{
    local window
    for window in $(xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null); do
        if xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -qE '^(WIDTH|HEIGHT)=[01]$'; then
            continue
        fi
        echo "$window"
        return
    done
}

# Sets the desktop's density in pixels per inch, as Windows' display
# settings do (120 is 125 %), for the programs started from then on; the
# tests run at the design's, as the Linux ones do.
set_display_density()
{
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
}

# Checks the client area of the window with this title.
# usage: expect_client_size TITLE WIDTH HEIGHT
expect_client_size()
{
    local size
    size=$(window_record "$1" | cut -f9,10 | tr '\t' x)
    [ "$size" = "${2}x$3" ] || fail "the window \"${1#"${1%%[! ]*}"}\" has a client area of $size, not ${2}x$3"
    log "the window \"${1#"${1%%[! ]*}"}\" has a client area of ${2}x$3"
}

# Runs window_list.exe, a program of the build, on the desktop.
window_list() { WINEDEBUG=-all sh "$SORTIVA_WINE_RUN" "$SORTIVA_WINDOW_LIST" "$@"; }

# The visible top-level windows, one a line, fields separated by tabs:
# handle, owner, frame (left, top, width, height), client area (likewise),
# the middle of the close box (x, y) and of the minimise box (x, y), title.
windows_now() { window_list windows; }

# The taskbar's buttons: the handle and title of the window each stands for.
taskbar_buttons() { window_list taskbar; }

taskbar_up() { taskbar_buttons >/dev/null 2>&1; }

# The line of windows_now for the window with exactly this title, or
# nothing.
window_record()
{
    windows_now | awk -F '\t' -v title="$1" '$15 == title { print; exit }'
}

# Windows' name for a file of the host: on drive C: if it lies in the
# prefix's, else through the drive that shows the whole host.
dos_path()
{
    local path=$1 drive=Z:
    if [[ $path == "$WINEPREFIX/drive_c/"* ]]; then
        path=/${path#"$WINEPREFIX/drive_c/"}
        drive=C:
    fi
    printf '%s%s' "$drive" "${path//\//\\}"
}

# --- The installer -------------------------------------------------------------

# Runs msiexec silently on the installer; fails unless it succeeds.
# usage: msiexec_quiet /i|/x MSI
msiexec_quiet()
{
    local code=0
    "$WINE" msiexec "$1" "$(dos_path "$2")" /qn >"$WINE_TMP/msiexec.log" 2>&1 || code=$?
    [ "$code" -eq 0 ] || fail "msiexec $1 $(basename "$2") /qn ended with exit code $code: $(cat "$WINE_TMP/msiexec.log")"
}

install_program()
{
    msiexec_quiet /i "$SORTIVA_MSI"
    log "installed $(basename "$SORTIVA_MSI")"
}

# The programs in the list of installed programs: one "name|version|publisher"
# line each, from their uninstall entries.
uninstall_entries()
{
    "$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' | awk '
        /^HKEY_/ { if (name != "") print name "|" version "|" publisher; name = version = publisher = "" }
        $1 == "DisplayName" { sub(/^ *DisplayName +REG_SZ +/, ""); name = $0 }
        $1 == "DisplayVersion" { sub(/^ *DisplayVersion +REG_SZ +/, ""); version = $0 }
        $1 == "Publisher" { sub(/^ *Publisher +REG_SZ +/, ""); publisher = $0 }
        END { if (name != "") print name "|" version "|" publisher }'
}

# The Start menu's shortcut to the program: in the menu of all users, where
# a per-machine install puts it on Windows, or in the user's, where Wine's
# installer puts it. Prints its host path, or nothing.
shortcut_file()
{
    find "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/users" \
        -path '*/Start Menu/Programs/Sortiva.lnk' 2>/dev/null | head -n1
}

# --- The program -------------------------------------------------------------

# Starts the installed program by wine64 itself, in a folder (by default the
# installed pictures folder, as the shortcut does): the program is then
# wine64's process, whose exit status is the program's exit code.
# usage: start_program [FOLDER]
start_program()
{
    local folder=${1:-$PICTURES}
    RUN_COUNT=$(( RUN_COUNT + 1 ))
    PROGRAM_LOG="$WINE_TMP/run$RUN_COUNT.log"
    park_pointer
    ( cd "$folder" && exec "$WINE" "$PROGRAM" ) >"$PROGRAM_LOG" 2>&1 &
    PROGRAM_PID=$!
    log "run $RUN_COUNT: started the installed program in ${folder#"$WINEPREFIX/drive_c/"} (pid $PROGRAM_PID)"
}

# Starts the installed program through its Start-menu shortcut, as a person
# does: Windows starts it in the shortcut's working folder. The program is
# then no child of the test; PROGRAM_PID is its process, found among the
# prefix's own.
start_from_shortcut()
{
    local shortcut
    shortcut=$(shortcut_file)
    [ -n "$shortcut" ] || fail "no Start-menu shortcut to start the program from"
    RUN_COUNT=$(( RUN_COUNT + 1 ))
    PROGRAM_LOG="$WINE_TMP/run$RUN_COUNT.log"
    park_pointer
    ( cd "$WINE_TMP" && "$WINE" start "$(dos_path "$shortcut")" ) >"$PROGRAM_LOG" 2>&1 ||
        fail "wine64 start could not open the shortcut"
    wait_for "$WINDOW_TIMEOUT" "the program to start from its shortcut" program_of_prefix_running
    PROGRAM_PID=$(program_of_prefix)
    log "run $RUN_COUNT: started the installed program through its shortcut (pid $PROGRAM_PID)"
}

# The process id of the installed program running in the test's prefix.
program_of_prefix()
{
    local process
    for process in /proc/[0-9]*; do
        tr '\0' '\n' <"$process/cmdline" 2>/dev/null | head -n1 | grep -qiF 'Sortiva\sortiva.exe' || continue
        tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        echo "${process#/proc/}"
        return 0
    done
    return 1
}

program_of_prefix_running() { program_of_prefix >/dev/null; }

# --- Windows -----------------------------------------------------------------

# Waits for the visible window with exactly this title.
# usage: find_window TITLE [SECONDS]
find_window()
{
    local title=$1 seconds=${2:-$WINDOW_TIMEOUT}
    local deadline=$(( $(now_ms) + seconds * 1000 ))
    until [ -n "$(visible_window "$title")" ]; do
        program_running || fail "the program ended before the window \"$title\" showed"
        [ "$(now_ms)" -lt "$deadline" ] || fail "no window \"$title\" after ${seconds} s"
        sleep 0.05
    done
}

# The titles of the visible windows, one a line.
visible_titles()
{
    local window
    for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$window" 2>/dev/null || true
    done
}

# Whether the error box shows, owned by the canister screen as every screen
# by the one it opened from.
error_box_shown()
{
    local windows canister
    windows=$(windows_now)
    canister=$(awk -F '\t' -v title="$CANISTER_TITLE" '$15 == title { print $1 }' <<<"$windows")
    [ -n "$canister" ] && awk -F '\t' -v title="$ERROR_BOX_TITLE" -v owner="$canister" \
        '$15 == title && $2 == owner { found = 1 } END { exit !found }' <<<"$windows"
}

# Whether a line of the clipboard's text is exactly this one.
clipboard_has() { window_list clipboard | tr -d '\r' | grep -qxF "$1"; }

# Whether the window with this title is Windows' foreground window and has
# the keyboard: the X input focus is on its X window, to which X sends the
# typed keys.
is_active()
{
    [ "$(window_list active | cut -f2)" = "$1" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(visible_window "$1")" ]
}

# Waits until the window with this title is active, then gives it the moment
# a person takes before acting on a window that has just come up.
wait_active()
{
    wait_for "$WINDOW_TIMEOUT" "the window \"$1\" to become active" is_active "$1"
    sleep 0.2
}

# The top-left corner of a window's client area on the desktop.
client_origin()
{
    local record
    record=$(window_record "$1")
    [ -n "$record" ] || fail "no window \"$1\" to find the client area of"
    cut -f7,8 <<<"$record" | tr '\t' ' '
}

# Where the client area of the window with this title lies in the window
# with its frame: "left top".
client_offset()
{
    local record
    record=($(window_record "$1" | cut -f3,4,7,8))
    [ ${#record[@]} -eq 4 ] || fail "no window \"$1\" to look at"
    echo $(( record[2] - record[0] )) $(( record[3] - record[1] ))
}

# --- Input -------------------------------------------------------------------

# Clicks at client-area coordinates of the window with this title.
# usage: click TITLE X Y
click()
{
    local origin
    wait_active "$1"
    origin=($(client_origin "$1"))
    xdotool mousemove $(( origin[0] + $2 )) $(( origin[1] + $3 )) click 1
}

# Clicks the mark of a radio button or check box given as its rectangle.
# usage: click_mark TITLE RECT
click_mark()
{
    local rect=($2)
    click "$1" $(( rect[0] + 8 )) $(( rect[1] + rect[3] / 2 ))
}

# Types keys on the window with this title, once it is active.
# usage: press TITLE KEY...
press()
{
    local title=$1
    shift
    wait_active "$title"
    xdotool key "$@"
}

# Marks the toxic species with this code on the toxic-species screen.
mark_species()
{
    local index
    for index in "${!TOXIC_CODES[@]}"; do
        [ "${TOXIC_CODES[$index]}" = "$1" ] && break
    done
    [ "${TOXIC_CODES[$index]}" = "$1" ] || fail "no toxic species has the code $1"
    find_window "$TOXIC_TITLE"
    click_mark "$TOXIC_TITLE" "${TOXIC_SPECIES[$index]}"
}

# --- Screenshots and pixels ----------------------------------------------------

# Grabs the whole desktop, or with --window the window with this title,
# frame included, as an X window dump; prints its path. Under Xvfb a window
# shown exactly over another one can read back black from the desktop as a
# whole, though the window holds its drawing.
# usage: grab NAME / grab --window TITLE NAME
grab()
{
    local source=(-root) dump
    if [ "$1" = --window ]; then
        source=(-id "$(visible_window "$2")")
        shift 2
    fi
    dump="$WINE_TMP/shots/$(printf '%02d' $(( $(ls "$WINE_TMP/shots" | wc -l) + 1 )))-$1.xwd"
    xwd "${source[@]}" -silent >"$dump" || fail "xwd could not grab ${source[*]}"
    echo "$dump"
}

# Keeps a grab in the test's artifacts as PNG; prints the PNG's path.
keep()
{
    local png
    png="$WINE_SHOTS/$(basename "$1" .xwd).png"
    convert "xwd:$1" "$png"
    echo "$png"
}

# Checks that the canister screen shows the picture of this code, pixel for
# pixel, with its top-left corner where the design puts it in the client
# area; waits for the screen to draw it.
# usage: expect_canister_picture CODE
expect_canister_picture()
{
    local client
    client=($(client_offset "$CANISTER_TITLE"))
    await_canister_picture "$CANISTER_TITLE" "$SORTIVA_PICTURE_DIR/Bidon_$1.BMP" \
        $(( client[0] + CANISTER_PICTURE_LEFT )) $(( client[1] + CANISTER_PICTURE_TOP ))
    log "the canister screen shows Bidon_$1.BMP at its place"
}

# Checks that the canister screen, once drawn, shows no picture: where it
# would lie, the window shows its plain background, the colour at the top
# left of its client area.
expect_no_canister_picture()
{
    local client dump colours background
    park_pointer
    client=($(client_offset "$CANISTER_TITLE"))
    dump=$(grab --window "$CANISTER_TITLE" canister-without-picture)
    keep "$dump" >/dev/null
    background=$(convert "xwd:$dump" -crop "1x1+$(( client[0] + 2 ))+$(( client[1] + 2 ))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    colours=$(convert "xwd:$dump" -crop "100x100+$(( client[0] + CANISTER_PICTURE_LEFT ))+$(( client[1] + CANISTER_PICTURE_TOP ))" \
        +repage -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u)
    [ "$colours" = "$background" ] || fail "the canister screen shows something where its picture would lie"
    log "the canister screen shows no picture"
}

# --- What the install leaves ---------------------------------------------------

# The prefix's files and folders, one path a line.
prefix_files() { (cd "$WINEPREFIX/drive_c" && find . | sort); }

# The registry as text: HKLM and HKCU exported.
registry_text()
{
    local hive
    for hive in HKLM HKCU; do
        "$WINE" reg export "$hive" "$WINE_TMP/hive.reg" /y >/dev/null
        iconv -f UTF-16 -t UTF-8 "$WINE_TMP/hive.reg" | tr -d '\r'
    done
}

# Keeps what the prefix holds before the install, for note_what_install_made.
note_prefix_before_install()
{
    prefix_files >"$WINE_TMP/files-before"
    registry_text | grep '^\[' | sort >"$WINE_TMP/keys-before"
}

# Keeps what the install made, for expect_nothing_left: the files, folders
# and registry keys there now that were not there before the install.
note_what_install_made()
{
    comm -13 "$WINE_TMP/files-before" <(prefix_files) >"$WINE_TMP/files-made"
    comm -13 "$WINE_TMP/keys-before" <(registry_text | grep '^\[' | sort) >"$WINE_TMP/keys-made"
    grep -q 'Sortiva' "$WINE_TMP/files-made" && grep -qi 'Uninstall' "$WINE_TMP/keys-made" ||
        fail "the install made neither the program's files nor its uninstall entry"
}

# Windows Installer's own stores, which it makes at its first install, empty
# again once the last product has gone.
readonly INSTALLER_STORES='\\Installer(\\(Features|Products|UpgradeCodes|UserData(\\S-1-5-18(\\(Components|Products))?)?))?\]$'

# Checks that the uninstall took away everything the install made (but
# Windows Installer's own empty stores and folder of cached packages): the
# program's folder, its shortcut, its entry in the list of installed
# programs, every file, folder and registry key; and that no file and
# nothing in the registry speaks of Sortiva, whatever made it.
expect_nothing_left()
{
    [ ! -e "$INSTALL_DIR" ] || fail "the uninstall left C:\\Program Files\\Sortiva: $(cd "$INSTALL_DIR" && find . -mindepth 1 | head)"
    [ -z "$(shortcut_file)" ] || fail "the uninstall left the Start menu's shortcut $(shortcut_file)"
    ! uninstall_entries | grep -q '^Sortiva|' || fail "the uninstall left the entry $(uninstall_entries | grep '^Sortiva|')"
    local files registry keys
    files=$( (comm -12 "$WINE_TMP/files-made" <(prefix_files); cd "$WINEPREFIX/drive_c" && find . -iname '*sortiva*') |
        grep -vx './windows/Installer' || true)
    [ -z "$files" ] || fail "the uninstall left files and folders in C:\\: $(echo $files)"
    [ -z "$(ls -A "$WINEPREFIX/drive_c/windows/Installer" 2>/dev/null)" ] ||
        fail "the uninstall left cached packages: $(ls "$WINEPREFIX/drive_c/windows/Installer")"
    registry=$(registry_text)
    keys=$(comm -12 "$WINE_TMP/keys-made" <(grep '^\[' <<<"$registry" | sort) | grep -Ev "$INSTALLER_STORES" || true)
    [ -z "$keys" ] || fail "the uninstall left registry keys: $keys"
    ! grep -i sortiva <<<"$registry" >&2 || fail "the registry still speaks of Sortiva (above)"
    log "the uninstall left no file, folder or registry key"
}

# --- Where windows lie, and the taskbar ---------------------------------------

# Checks that the window with this title lies exactly where Qt centres a
# window on Windows. Qt 6 takes a frame's sizing borders at the left, right
# and bottom for invisible, as Windows 10 and later (the only Windows it runs
# on) draw them, whatever version Wine reports: it knows the frame, before
# the window shows as after, as the client area with the title bar above it,
# and centres that. Wine draws those borders (4 px each): the outer frame
# lies as far left of the centre as right of it, and half a bottom border
# (2 px) low. The offset by the outer size is logged.
expect_centred()
{
    local record left top width height client_left client_top client_width client_height
    record=$(window_record "$1")
    [ -n "$record" ] || fail "no window \"$1\" to measure"
    IFS=$'\t' read -r _ _ left top width height client_left client_top client_width client_height _ <<<"$record"
    local known_height=$(( client_top - top + client_height ))
    [ "$client_left" -eq $(( (DESKTOP_WIDTH - client_width) / 2 )) ] &&
        [ "$top" -eq $(( (DESKTOP_HEIGHT - known_height) / 2 )) ] ||
        fail "the window \"$1\" lies at ($left, $top), ${width}x$height with its client area ${client_width}x$client_height at ($client_left, $client_top): not centred by the frame Qt knows, ${client_width}x$known_height"
    log "the window \"${1#"${1%%[! ]*}"}\" is centred by the frame Qt knows, ${client_width}x$known_height at ($client_left, $top); by its outer size, ${width}x$height at ($left, $top), it lies $(( left - (DESKTOP_WIDTH - width) / 2 )) px right of the centre and $(( top - (DESKTOP_HEIGHT - height) / 2 )) px below"
}

# Checks that the taskbar has one button while the program runs, captioned
# with a title that this extended regular expression matches whole
# ("Sortiva" by default); keeps its picture. (Wine's taskbar
# draws no icons, and Wine hands no icon to another process: the button's
# torch is tst_programbutton's to check.)
# usage: expect_one_taskbar_button WHEN [TITLE_PATTERN]
expect_one_taskbar_button()
{
    local when=$1 title=${2:-Sortiva} buttons
    buttons=$(taskbar_buttons)
    keep "$(grab "taskbar-with-${when// /-}")" >/dev/null
    [ -n "$buttons" ] && [ "$(wc -l <<<"$buttons")" -eq 1 ] ||
        fail "with $when, the taskbar has $(grep -c . <<<"$buttons") buttons, for: $(cut -f4 <<<"$buttons" | sed 's/^ */"/; s/$/"/' | tr '\n' ' ')"
    [[ $(cut -f4 <<<"$buttons") =~ ^($title)$ ]] ||
        fail "with $when, the taskbar's button reads \"$(cut -f4 <<<"$buttons")\", not \"$title\""
    log "with $when, the taskbar has one button, \"$(cut -f4 <<<"$buttons")\""
}

# Clicks the program's one taskbar button.
click_taskbar_button()
{
    local button
    button=($(taskbar_buttons | cut -f2,3))
    [ ${#button[@]} -eq 2 ] || fail "the taskbar has no one button to click"
    xdotool mousemove "${button[@]}" click 1
}

# How many of these windows show, of one look at the desktop.
windows_showing()
{
    windows_now | awk -F '\t' 'BEGIN { for (i = 1; i < ARGC; ++i) wanted[ARGV[i]] = 1; ARGC = 1 }
        ($15 in wanted) && !seen[$15]++ { ++count } END { print count + 0 }' "$@"
}

none_shows() { [ "$(windows_showing "$@")" -eq 0 ]; }
all_show() { [ "$(windows_showing "$@")" -eq $# ]; }

# Checks that the program goes away as one with these screens (the top one
# last), by a click on its taskbar button or on the top screen's minimise
# box, and comes back with a click on the button: minimised, its button
# stays; restored, every screen shows again and the top one has the keys.
# usage: expect_minimised_as_one taskbar|minimise-box SCREEN_TITLE...
expect_minimised_as_one()
{
    local how=$1 box
    shift
    local top=${!#}
    if [ "$how" = taskbar ]; then
        click_taskbar_button
    else
        box=($(window_record "$top" | cut -f13,14))
        [ ${#box[@]} -eq 2 ] && [ "${box[0]}" -ge 0 ] || fail "the window \"$top\" has no minimise box"
        xdotool mousemove "${box[@]}" click 1
    fi
    wait_for "$WINDOW_TIMEOUT" "the program's screens to go with a click on its $how" none_shows "$@"
    expect_one_taskbar_button "the program minimised by its $how"
    click_taskbar_button
    wait_for "$WINDOW_TIMEOUT" "the program's screens to come back with a click on its taskbar button" all_show "$@"
    wait_active "$top"
    log "the $how minimised the $# screens as one, and the taskbar's button brought them back, the top one active"
}
