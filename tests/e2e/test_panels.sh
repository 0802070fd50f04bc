#!/usr/bin/env bash
# The program inside a desktop's panel, each panel from its Debian package
# with the window manager of its desktop, the program started after the
# panel, as a desktop session starts it: one program button on the panel
# from the first splash screen on, read from the panel through AT-SPI, its
# label the title from its first letter, or "Sortiva" where the panel reads
# the name the manager shows and the manager leaves it to the program; during a search three screens
# deep, a click on that button minimises the whole chain and a second one
# brings it back with its top screen in front and active.
# usage: test_panels.sh xfce|lxde|lxqt|plasma
desktop=${1:?usage: test_panels.sh xfce|lxde|lxqt|plasma}
E2E_TEST_NAME="test_panels_$desktop"
source "$(dirname "$0")/lib.sh"

case $desktop in
    xfce) WINDOW_MANAGER=xfwm4 panel=(xfce4-panel) panel_name=xfce4-panel ;;
    # lxpanel is a GTK 2 program: its accessibility is a module it loads.
    lxde) WINDOW_MANAGER=openbox panel=(env GTK_MODULES=gail:atk-bridge lxpanel) panel_name=lxpanel ;;
    # The LXQt session finds the panel's default layout among the desktop's
    # shared files (Qt's accessibility is on for every Qt program here:
    # start_accessibility_bus).
    lxqt) WINDOW_MANAGER=openbox panel=(env XDG_CONFIG_DIRS=/etc/xdg:/usr/share lxqt-panel) panel_name=lxqt-panel ;;
    # Plasma's shell with its default panel (Debian's: the task manager with
    # icons alone, whose buttons still say the window's title).
    plasma) WINDOW_MANAGER=kwin-x11 panel=(plasmashell) panel_name=plasmashell ;;
    *) fail "no desktop named \"$desktop\"" ;;
esac
command -v "${panel[-1]}" >/dev/null || fail "${panel[-1]} is not installed (tools/setup test)"

start_xvfb "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "$E2E_TMP"
use_own_settings
start_accessibility_bus
start_window_manager "$WINDOW_MANAGER"
HOME="$E2E_TMP/home" "${panel[@]}" >"$E2E_TMP/panel.log" 2>&1 &
E2E_BACKGROUND_PIDS+=($!)
panel_buttons() { /usr/bin/python3 "$(dirname "$0")/panel_buttons.py" "$panel_name" 2>/dev/null; }
wait_for 60 "$panel_name to show on the accessibility bus" panel_buttons
# lxpanel's menu starts a daemon of its own, menu-cached, which outlives
# the panel: the test ends it too, by its process id.
menu_cache_found()
{
    local pid
    for pid in $(pgrep -x menu-cached); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_CACHE_HOME=$XDG_CACHE_HOME"; then
            E2E_BACKGROUND_PIDS+=("$pid")
            return 0
        fi
    done
    return 1
}
[ "$desktop" != lxde ] || wait_for 20 "lxpanel's menu cache to start" menu_cache_found
log "display $DISPLAY: $panel_name on $WINDOW_MANAGER"

# A title as the window manager and the panels are handed it.
bare() { sed 's/^ *//' <<<"$1"; }
# Whether a label is the main window's button's: the application's title
# where the manager leaves the name it shows to the program (xfwm4), else the
# main screen's title from its first letter.
main_label() { [ "$1" = Sortiva ] || [ "$1" = "$(bare "$MAIN_TITLE")" ]; }
# The panel's buttons that stand for the program: those that say one of the
# titles of its screens, or its name.
program_buttons()
{
    local titles
    # A minimised program's button says its label in brackets (LXDE).
    titles=$(for title in "$CREDITS_TITLE" "$INTRO_TITLE" "$MAIN_TITLE" "$OXIDANT_QUESTION_TITLE" \
        "$METAL_QUESTION_TITLE" "$PH_TITLE" Sortiva sortiva; do bare "$title"; echo "[$(bare "$title")]"; done)
    panel_buttons | awk -F'|' -v titles="$titles" \
        'BEGIN { n = split(titles, list, "\n"); for (i = 1; i <= n; i++) known[list[i]] = 1 } $2 in known'
}
# The program's windows that the window manager lists for taskbars.
program_taskbar_windows()
{
    local window
    for window in $(taskbar_windows); do
        [ "$(xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -o '[0-9]*$')" = "$PROGRAM_PID" ] && echo "$window"
    done
    return 0
}

log "one program button from the first splash screen on"
start_program
seen="" samples=0
deadline=$(( $(now_ms) + START_TIMEOUT * 1000 ))
while :; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no main window after $START_TIMEOUT s"
    program_running || fail "the program ended during start-up"
    windows=$(program_taskbar_windows)
    buttons=$(program_buttons)
    [ "$(wc -l <<<"$windows" | tr -d ' ')" -le 1 ] || [ -z "$windows" ] ||
        fail "the window manager lists $(wc -l <<<"$windows") windows of the program for taskbars: $(tr '\n' ' ' <<<"$windows")"
    [ "$(grep -c . <<<"$buttons")" -le 1 ] || fail "the panel shows more than one button for the program: $(tr '\n' '/' <<<"$buttons")"
    label=$(cut -d'|' -f2 <<<"$buttons")
    samples=$(( samples + 1 ))
    [ -z "$label" ] || [[ $seen == *"[$label]"* ]] || { seen+="[$label]"; log "the program's button says \"$label\""; }
    main=$(visible_window "$MAIN_TITLE") || true
    [ -z "$main" ] || ! main_label "$label" || break
    # The intro screen shares the credits screen's button.
    if [ -n "$(visible_window "$INTRO_TITLE")" ] && [ -n "$label" ]; then
        [ "$label" = "$(bare "$CREDITS_TITLE")" ] ||
            fail "with the intro screen up, the program's button says \"$label\", not the credits screen's title"
    fi
    sleep 0.1
done
[[ $seen == "[$(bare "$CREDITS_TITLE")]"* ]] ||
    fail "the program's first button said $seen, not the credits screen's title"
log "$samples looks at the panel during start-up: $seen"
MAIN_WINDOW=$main
wait_active "$MAIN_WINDOW"
screenshot main-screen >/dev/null

# The program's one button, as "x y" of its middle on the display.
button_middle()
{
    local box
    box=($(program_buttons | cut -d'|' -f1))
    [ ${#box[@]} -eq 4 ] || fail "the panel shows no one button for the program: $(program_buttons | tr '\n' '/')"
    echo $(( box[0] + box[2] / 2 )) $(( box[1] + box[3] / 2 ))
}
click_button()
{
    local middle
    middle=($(button_middle))
    xdotool mousemove "${middle[@]}" click 1
}
chain=()
chain_hidden()
{
    local window
    is_iconic "$MAIN_WINDOW" || return 1
    for window in "$MAIN_WINDOW" "${chain[@]}"; do
        ! window_viewable "$window" || return 1
    done
}
chain_back()
{
    local window
    for window in "$MAIN_WINDOW" "${chain[@]}"; do
        window_viewable "$window" || return 1
    done
    is_active "${chain[-1]}" && [ "$(top_program_window)" = "$(( chain[-1] ))" ]
}
# The topmost of the program's windows that show: the panel may stay above
# every window.
top_program_window()
{
    local window top=""
    for window in $(visible_windows); do
        [[ " $(( MAIN_WINDOW )) ${chain[*]} " == *" $(( window )) "* ]] && top=$(( window ))
    done
    echo "$top"
}

log "a search three screens deep, put away and brought back from the panel"
press "$MAIN_WINDOW" n
chain+=("$(find_window "$OXIDANT_QUESTION_TITLE")")
press "${chain[-1]}" n
chain+=("$(find_window "$METAL_QUESTION_TITLE")")
press "${chain[-1]}" n
chain+=("$(find_window "$PH_TITLE")")
wait_active "${chain[-1]}"
main_label "$(program_buttons | cut -d'|' -f2)" ||
    fail "during the search the panel shows for the program: $(program_buttons | tr '\n' '/')"
screenshot chain >/dev/null
click_button
wait_until "$WINDOW_TIMEOUT" chain_hidden ||
    fail "a click on the program's button left the chain up: $(for w in "$MAIN_WINDOW" "${chain[@]}"; do printf '%s ' "$(window_state "$w")"; done)"
log "the first click minimised the chain"
# Once the manager's own minimising, drawn in steps by openbox, is over.
sleep 0.5
screenshot chain-minimised >/dev/null
click_button
wait_until "$WINDOW_TIMEOUT" chain_back ||
    fail "a second click did not bring the chain back with the pH screen in front and active"
log "the second click brought it back, the pH screen in front and active"
sleep 0.5
park_pointer
wait_for "$WINDOW_TIMEOUT" "the pH screen to be drawn" window_drawn "${chain[-1]}"
screenshot chain-restored >/dev/null
# The keys reach the pH screen: ANNULER by its letter ends the search.
press "${chain[-1]}" a
wait_gone "$PH_TITLE"
wait_gone "$OXIDANT_QUESTION_TITLE"
wait_active "$MAIN_WINDOW"

close_window "$MAIN_WINDOW"
expect_exit_code 0
