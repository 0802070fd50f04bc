#!/usr/bin/env bash
# What the picture files around the program can do to it: a file missing, a
# directory in its place, a file that is no bitmap or stops short, a file
# replaced between two visits, a file deleted while the canister screen shows
# it, and a file the user may not read (the program then runs as a user other
# than root, for whom the file's permissions count). Each gives its message in
# the error box, or the picture the file holds now, and each search goes on
# back to the main screen.
source "$(dirname "$0")/lib.sh"

# Waits for the error box on top of the canister screen, keeps its picture
# under the name of the message it is to show, and closes it with Enter: the
# canister screen stays, showing no picture. The box's words are checked in
# process (tests/unit/tst_canister.cpp, tst_bitmaploader.cpp); what counts
# here is that the real program puts the box up and goes on after it.
# usage: expect_error_box MESSAGE
expect_error_box()
{
    local message=$1 box
    box=$(find_window "$ERROR_BOX_TITLE")
    expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE" "$ERROR_BOX_TITLE"
    wait_for "$WINDOW_TIMEOUT" "the error box to be drawn" window_drawn "$box"
    keep "$(grab --window "$box" "error-box-$(printf '%s' "${message%.}" | tr -c 'A-Za-z0-9_.' '-')")" >/dev/null
    log "the error box for \"$message\" came up"
    press "$box" Return
    wait_gone "$ERROR_BOX_TITLE"
    expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE"
    wait_active "$CANISTER"
    expect_no_canister_picture "$CANISTER"
}

# The program as the user it runs as: the unprivileged run goes through
# runuser, whose child it is.
program_user()
{
    local pid=$PROGRAM_PID child
    child=$(pgrep -P "$pid" | head -n1)
    ps -o user= -p "${child:-$pid}"
}

start_display
start_to_main_screen

log "a missing file"
rm "$PROGRAM_DIR/Bidon_Hg.BMP"
search_species Hg
expect_error_box "Ne peut ouvrir le fichier Bidon_Hg.BMP."
another_search

log "a directory in place of the file"
rm "$PROGRAM_DIR/Bidon_Ba.BMP"
mkdir "$PROGRAM_DIR/Bidon_Ba.BMP"
search_species Ba
expect_error_box "Ne peut ouvrir le fichier Bidon_Ba.BMP."
another_search

log "a text file under the picture's name, and a file of 13 bytes"
printf 'Ceci est un fichier texte.\r\n' >"$PROGRAM_DIR/Bidon_I2.BMP"
search_species I2
expect_error_box "Image bitmap incorrecte."
another_search
head -c 13 "$SORTIVA_PICTURE_DIR/Bidon_As.BMP" >"$PROGRAM_DIR/Bidon_As.BMP"
search_species As
expect_error_box "Erreur de lecture du flux."
another_search

log "a file replaced between two visits"
search_species Ag
expect_canister_picture "$CANISTER" Ag
another_search
cp "$SORTIVA_PICTURE_DIR/Bidon_CN.BMP" "$PROGRAM_DIR/Bidon_Ag.BMP"
! cmp -s "$SORTIVA_PICTURE_DIR/Bidon_Ag.BMP" "$PROGRAM_DIR/Bidon_Ag.BMP" ||
    fail "the new picture is the same as the old one: nothing would show the difference"
search_species Ag
expect_canister_picture "$CANISTER" Ag
another_search

log "a file deleted while the canister screen shows it"
search_species Fl
expect_canister_picture "$CANISTER" Fl
mv "$PROGRAM_DIR/Bidon_Fl.BMP" "$E2E_TMP/Bidon_Fl.BMP"
# The screen is not bothered: in the time an error box would take to come,
# none comes, and the search ends as usual.
sleep 1
expect_only_visible "$MAIN_TITLE" "$TOXIC_TITLE" "$CANISTER_TITLE"
another_search
search_species Fl
expect_error_box "Ne peut ouvrir le fichier Bidon_Fl.BMP."
another_search
mv "$E2E_TMP/Bidon_Fl.BMP" "$PROGRAM_DIR/Bidon_Fl.BMP"
search_species Fl
expect_canister_picture "$CANISTER" Fl
another_search

close_window "$MAIN_WINDOW"
expect_exit_code 0

# Root reads any file: as root, the test runs the program as a user of its
# own, through runuser. That user reaches its copy of the program and its
# working folder, and has folders of its own for what Qt keeps at run time;
# the test's X server, started without an authority file, admits every local
# user.
run_as_ordinary_user()
{
    local user=sortiva-e2e place="$E2E_TMP/as-user"
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    chmod 711 "$E2E_TMP"
    mkdir -p "$place/bin" "$place/home"
    cp "$SORTIVA_BIN" "$place/bin/sortiva"
    chmod -R a+rX "$place/bin"
    chown "$user" "$place/home"
    chmod 700 "$place/home"
    cat >"$place/bin/run-as-user" <<EOF
#!/usr/bin/env bash
exec runuser -u $user -- env HOME=$place/home XDG_RUNTIME_DIR=$place/home \\
    XDG_CONFIG_HOME=$place/home XDG_CACHE_HOME=$place/home $place/bin/sortiva
EOF
    chmod 755 "$place/bin/run-as-user"
    SORTIVA_BIN="$place/bin/run-as-user"
}

log "a file the user may not read, the program running as an ordinary user"
[ "$(id -u)" -ne 0 ] || run_as_ordinary_user
start_to_main_screen
[ "$(program_user)" != root ] || fail "the program runs as root, who may read any file"

chmod 000 "$PROGRAM_DIR/Bidon_CN.BMP"
search_species CN
expect_error_box "Ne peut ouvrir le fichier Bidon_CN.BMP."
another_search
chmod 644 "$PROGRAM_DIR/Bidon_CN.BMP"
search_species CN
expect_canister_picture "$CANISTER" CN
another_search

close_window "$MAIN_WINDOW"
expect_exit_code 0
