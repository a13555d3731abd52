#!/usr/bin/env bash
# x87_instructions.sh none|some OBJDUMP LIBRARY...: checks whether the libraries' code holds
# x87 instructions. Every x87 mnemonic starts with "f" (fld, fstp, fmul, fistp, fnstsw,
# fnclex ...), and "wait" is the x87's too; no other x86-64 mnemonic starts with "f".
# "none" is the emulation's promise; "some", on the x87 path, shows that the check sees
# them.
set -euo pipefail
expect=$1 objdump=$2
shift 2
found=$("$objdump" -d --no-show-raw-insn "$@" |
  awk '/^[[:space:]]+[0-9a-f]+:/ && ($2 ~ /^f/ || $2 == "wait") { print }')
count=$(printf '%s' "$found" | grep -c . || true)
case $expect in
  none)
    if [ "$count" -ne 0 ]; then
      echo "x87 instructions found in $*:"
      printf '%s\n' "$found" | head -20
      exit 1
    fi
    echo "no x87 instruction in $*" ;;
  some)
    if [ "$count" -eq 0 ]; then
      echo "no x87 instruction found in $*: the check does not see them"
      exit 1
    fi
    echo "$count x87 instructions in $*" ;;
  *) echo "usage: $0 none|some OBJDUMP LIBRARY..." >&2; exit 2 ;;
esac
