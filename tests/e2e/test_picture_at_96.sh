#!/usr/bin/env bash
# The canister screen at 96 pixels per inch, most desktops' density, on a
# display 1024 pixels wide: the screen is laid out smaller than the design,
# the picture keeps its size, and every pixel of it shows, below the caption
# and clear of the buttons, at the design's left edge scaled with the screen.
export E2E_FONT_DPI=96
source "$(dirname "$0")/lib.sh"

start_display
start_to_main_screen

# The picture's place as the design gives it on a 1024-wide display, and
# the caption's bottom edge, scaled as the screen is.
# usage: scaled LENGTH
scaled() { echo $(( ($1 * width * 2 + 848) / (848 * 2) )); }

# Whether the picture shows whole at the scaled left edge, its top at most as
# low as the scaled top and below the caption; prints where.
# usage: picture_found DUMP FILE
picture_found()
{
    local dump=$1 file=$2 left top differing
    left=$(scaled 345)
    for (( top = $(scaled 125); top >= $(scaled $(( 40 + 33 ))); top-- )); do
        differing=$(convert "xwd:$dump" -crop "${size[0]}x${size[1]}+$left+$top" +repage miff:- |
            compare -metric AE miff:- "$file" null: 2>&1 || true)
        [ "$differing" != 0 ] || { echo "$left $top"; return 0; }
    done
    return 1
}

for code in Ag Hg; do
    log "the picture of $code, the screen laid out at 96 pixels per inch"
    press "$MAIN_WINDOW" o
    choose_species "$code"
    canister=$CANISTER
    width=$(xwininfo -id "$canister" | awk '/^ *Width:/ {print $NF}')
    [ "$width" -lt 848 ] || fail "the canister screen is $width pixels wide at 96 pixels per inch, not smaller than the design"
    file="$PROGRAM_DIR/Bidon_$code.BMP"
    size=($(picture_size "$file"))
    [ "${size[*]}" = "160 330" ] || fail "Bidon_$code.BMP is ${size[*]}, not 160 x 330"
    park_pointer
    deadline=$(( $(now_ms) + WINDOW_TIMEOUT * 1000 ))
    until dump=$(grab --window "$canister" "canister-$code") && place=$(picture_found "$dump" "$file"); do
        [ "$(now_ms)" -lt "$deadline" ] ||
            fail "no part of the canister screen shows the whole of Bidon_$code.BMP below the caption (its grab: $(keep "$dump"))"
        sleep 0.2
    done
    keep "$dump" >/dev/null
    log "every pixel of Bidon_$code.BMP shows, at ($place) of the $width-wide screen"
    press "$canister" Return
    back_to_main_screen "$CANISTER_TITLE"
done

close_window "$MAIN_WINDOW"
expect_exit_code 0
