# What a person sees of Sortiva's screens: their exact titles (many begin
# with spaces) and where their controls lie in the client area, as
# "left top width height" in design pixels. Sourced by lib.sh.

spaces() { printf "%$1s" ''; }

MAIN_TITLE="$(spaces 41)ORDOVAL  DES  DECHETS  CHIMIQUES"
TOXIC_TITLE="$(spaces 37)LE DECHET  CONTIENT  UNE  ESPECE  TOXIQUE"
OXIDANT_QUESTION_TITLE="$(spaces 39)PRESENCE  OU  NON  D'UN  OXYDANT"
OXIDANT_SELECTION_TITLE="$(spaces 26)LE  DECHET  CONTIENT UN  OXYDANT"
METAL_QUESTION_TITLE="$(spaces 27)PRESENCE OU NON D'UN CATION METALLIQUE"
METAL_SELECTION_TITLE="$(spaces 24)LE  DECHET  CONTIENT   UN  ION  METALLIQUE"
PH_TITLE="$(spaces 56)CONTROLE   DU   pH"
CANISTER_TITLE="$(spaces 30)COLLECTE  DU  DECHET  DANS  UN  BIDON  SPECIFIQUE"
SEWER_TITLE="$(spaces 43)REJET  DU  DECHET  A  L'EGOUT"
INTRO_TITLE="$(spaces 23)SORTIVA  ( ORDOVAL  DES  DECHETS  CHIMIQUES )"
ERROR_BOX_TITLE="Sortiva"
# The credits screen's title: 15 spaces, then the institution's name.
CREDITS_TITLE="$(spaces 15)LYCEE DES SCIENCES"
CREDITS_TITLE_PATTERN="^( {15})?LYCEE DES SCIENCES$"
readonly MAIN_TITLE TOXIC_TITLE OXIDANT_QUESTION_TITLE OXIDANT_SELECTION_TITLE \
    METAL_QUESTION_TITLE METAL_SELECTION_TITLE PH_TITLE CANISTER_TITLE SEWER_TITLE \
    INTRO_TITLE ERROR_BOX_TITLE CREDITS_TITLE CREDITS_TITLE_PATTERN

# Main screen.
readonly MAIN_OUI="608 568 153 57" MAIN_NON="384 568 153 57" MAIN_QUIT="24 568 281 49"
# Its seven lamps, top to bottom, 15 x 15 each, and the state each starts in.
readonly MAIN_LED_LEFT=256 MAIN_LED_TOPS="124 172 228 284 340 396 452"
readonly MAIN_LEDS_LIT_AT_START="1 0 0 1 0 1 0"
# Its fading subtitle: the area it lies in (crop geometry) and the full
# colour its letters fade to, clMaroon, over 15 steps.
readonly MAIN_CAPTION_AREA="588x29+128+72" MAIN_CAPTION_COLOUR=800000 MAIN_CAPTION_STEPS=15

# Toxic-species selection: the species' radio buttons lie in a group box at
# (168, 93), in the order of their codes (below).
readonly TOXIC_ANNULER="10 568 177 57" TOXIC_VALIDER="392 568 185 54"
readonly -a TOXIC_SPECIES=(
    "$((168 + 48)) $((93 + 48)) 393 25"
    "$((168 + 48)) $((93 + 104)) 441 17"
    "$((168 + 48)) $((93 + 160)) 377 17"
    "$((168 + 48)) $((93 + 208)) 337 25"
    "$((168 + 48)) $((93 + 264)) 337 17"
    "$((168 + 48)) $((93 + 312)) 353 25"
    "$((168 + 48)) $((93 + 367)) 433 25"
)
# The canister codes, read from the program's own table, whose first rows
# are the toxic species in the order of their radio buttons.
mapfile -t CANISTER_CODES < <(grep -v "^#" "$(dirname "${BASH_SOURCE[0]}")/../../search/canisters.tsv" | cut -f1)
[ ${#CANISTER_CODES[@]} -gt ${#TOXIC_SPECIES[@]} ] || { echo "no canister codes in search/canisters.tsv" >&2; exit 1; }
readonly -a CANISTER_CODES TOXIC_CODES=("${CANISTER_CODES[@]:0:${#TOXIC_SPECIES[@]}}")

# Oxidant question and selection; the boxes lie in a group box at (208, 85).
readonly OXIDANT_OUI="608 568 153 57" OXIDANT_NON="384 568 153 57" OXIDANT_ANNULER="48 568 185 57"
readonly OXIDANT_VALIDER="392 568 185 54" OXIDANT_SELECTION_ANNULER="48 568 177 49"
readonly OXIDANT_PERMANGANATE="$((208 + 64)) $((85 + 40)) 305 41"
readonly OXIDANT_VANADATE="$((208 + 64)) $((85 + 312)) 281 17"

# Metal-cation question and selection; the boxes lie in a group box at (72, 72).
readonly METAL_OUI="608 568 153 57" METAL_NON="384 568 153 57" METAL_ANNULER="24 568 185 49"
readonly METAL_VALIDER="347 568 174 54" METAL_SELECTION_ANNULER="48 560 169 57"
readonly METAL_ZINC="$((72 + 24)) $((72 + 117)) 185 17"
readonly METAL_COMPLEXED="$((72 + 24)) $((72 + 397)) 649 33"

# pH screen.
readonly PH_INSIDE="248 176 353 41" PH_OUTSIDE="248 280 337 41"
readonly PH_VALIDER="403 568 174 52" PH_ANNULER="48 568 177 57"

# Canister screen; on a display 1024 pixels wide the picture's top-left
# corner lies at (345, 125).
readonly CANISTER_AUTRE="528 568 273 57" CANISTER_QUIT="56 568 313 57"
readonly CANISTER_PICTURE_LEFT=345 CANISTER_PICTURE_TOP=125

# Sewer screen.
readonly SEWER_AUTRE="504 568 305 54" SEWER_QUIT="24 568 361 57"
