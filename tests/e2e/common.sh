# What the end-to-end tests of the Linux program (lib.sh) and of the
# Windows program under Wine (tests/windows/wine.sh) both do, the same way:
# waiting, the program's process and exit code, windows by their titles,
# screenshots. Each of them gives the rest it calls (log, fail, click, grab,
# keep) in its own way.

# Starts an X server of the given size on a display number of its own
# choosing, so that tests run side by side never collide, and exports its
# DISPLAY; XVFB_PID is its process, its log in FOLDER/xvfb.log. Without
# -noreset the server resets whenever its last client leaves, and drops a
# client that connects meanwhile.
# usage: start_xvfb WIDTH HEIGHT FOLDER
start_xvfb()
{
    local ready="$3/display"
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset 3>"$ready" >"$3/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_for 20 "the X server to start" grep -q '^[0-9]' "$ready"
    export DISPLAY=":$(head -n1 "$ready")"
}

# Clicks the middle of a control given as "left top width height".
# usage: click_control WINDOW RECT
click_control()
{
    local rect=($2)
    click "$1" $(( rect[0] + rect[2] / 2 )) $(( rect[1] + rect[3] / 2 ))
}

# Waits for the program to end and checks its exit code.
# usage: expect_exit_code CODE
expect_exit_code()
{
    local expected=$1 code=0
    wait_for "$WINDOW_TIMEOUT" "the program to end" program_ended
    wait "$PROGRAM_PID" || code=$?
    PROGRAM_PID=""
    [ "$code" -eq "$expected" ] || fail "the program ended with exit code $code, expected $expected"
    log "the program ended with exit code $code"
}

now_ms() { date +%s%3N; }

# Moves the pointer off every window, so that no hint covers what a
# screenshot must show.
park_pointer() { xdotool mousemove 0 0; }

program_ended() { ! program_running; }

program_running()
{
    local state
    [ -n "$PROGRAM_PID" ] && state=$(cut -d' ' -f3 "/proc/$PROGRAM_PID/stat" 2>/dev/null) && [ "$state" != Z ]
}

# Takes a screenshot into the test's artifacts; prints the dump's path, from
# which pixels are read. usage: screenshot NAME
screenshot()
{
    local dump
    dump=$(grab "$1")
    keep "$dump" >/dev/null
    echo "$dump"
}

# A title as an extended regular expression that matches it alone, with or
# without the spaces it begins with: the X11 program hands the window manager
# its titles without them.
title_pattern()
{
    printf '^ *%s$' "$(printf '%s' "$1" | sed 's/^ *//; s/[][\.*^$(){}?+|/]/\\&/g')"
}

# The id of the visible window with exactly this title, or nothing.
visible_window() { xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | head -n1; }

# Whether a command succeeds within the given seconds, polling: for a state
# that the program does not control, such as a window manager's choice.
# usage: wait_until SECONDS COMMAND...
wait_until()
{
    local deadline=$(( $(now_ms) + $1 * 1000 ))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Waits until a command succeeds, polling; fails after the given seconds.
# usage: wait_for SECONDS WHAT COMMAND...
wait_for()
{
    local seconds=$1 what=$2
    shift 2
    wait_until "$seconds" "$@" || fail "waited ${seconds} s for $what"
}

# Waits until no visible window has this title.
wait_gone()
{
    wait_for "$WINDOW_TIMEOUT" "the window \"$1\" to go" window_absent "$1"
}

window_absent() { [ -z "$(visible_window "$1")" ]; }

# Waits until a grab of the window shows the canister picture FILE pixel for
# pixel with its top-left corner at (LEFT, TOP) of the grab, and keeps that
# grab; fails once WINDOW_TIMEOUT has passed, keeping the last one.
# usage: await_canister_picture WINDOW FILE LEFT TOP
await_canister_picture()
{
    local window=$1 file=$2 size dump differing code
    code=${file##*/Bidon_}
    size=$(identify -format '%wx%h' "$file")
    park_pointer
    local deadline=$(( $(now_ms) + WINDOW_TIMEOUT * 1000 ))
    while :; do
        dump=$(grab --window "$window" "canister-${code%.BMP}")
        differing=$(convert "xwd:$dump" -crop "$size+$3+$4" +repage miff:- | compare -metric AE miff:- "$file" null: 2>&1 || true)
        [ "$differing" != 0 ] || break
        [ "$(now_ms)" -lt "$deadline" ] ||
            fail "the canister screen does not show $(basename "$file") at ($CANISTER_PICTURE_LEFT, $CANISTER_PICTURE_TOP): $differing pixels differ (its grab: $(keep "$dump"))"
        sleep 0.2
    done
    keep "$dump" >/dev/null
}
