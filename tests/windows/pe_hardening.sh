#!/usr/bin/env bash
# The Windows program's files are hardened as Windows programs are: each
# loads at a random, high-entropy address and runs no data (ASLR and DEP, in
# its PE header's DllCharacteristics), and the program checks its stack
# (stack protector) and is a GUI program, with no console window.
#
#     pe_hardening.sh OBJDUMP PROGRAM.exe [FILE.dll]...
set -uo pipefail
objdump=$1 program=$2
shift 2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for file in "$program" "$@"; do
    header=$("$objdump" -p "$file") || { fail "$file: not a PE file"; continue; }
    characteristics=$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\).*/\1/p' <<<"$header")
    [ -n "$characteristics" ] || { fail "$file: no DllCharacteristics"; continue; }
    for flag in 0x20:HIGH_ENTROPY_VA 0x40:DYNAMIC_BASE 0x100:NX_COMPAT; do
        (( 0x$characteristics & ${flag%%:*} )) || fail "$file: ${flag#*:} is not set (DllCharacteristics $characteristics)"
    done
    echo "$(basename "$file"): DllCharacteristics $characteristics"
done

header=$("$objdump" -p "$program")
grep -q '__stack_chk_fail' <<<"$header" || fail "$program does not check its stack (no __stack_chk_fail)"
grep -q 'Subsystem[[:space:]]*00000002' <<<"$header" || fail "$program is not a GUI program: $(grep Subsystem <<<"$header")"
[ $failed -eq 0 ] && echo "the Windows program's files are hardened"
exit $failed
