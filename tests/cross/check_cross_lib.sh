#!/usr/bin/env bash
# check_cross_lib.sh: where scripts/cross-test takes a foreign architecture's libraries
# from, and what it says about it, for machines behind the archive, level with it, and
# ahead of the foreign architecture. dpkg, dpkg-query, apt-cache and apt-get are played by
# functions here, so the cases do not depend on this machine's packages.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/cross-lib.sh"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The machine's C library as installed and as the archive's newest, the foreign one's in
# the archive, then how the line must begin.
DESCRIPTIONS=(
  "2.36-9+deb12u14|2.36-9+deb12u15|2.36-9+deb12u15|this machine's C library (2.36-9+deb12u14) is behind the archive's and armhf's (2.36-9+deb12u15)"
  "2.36-9+deb12u15|2.36-9+deb12u15|2.36-9+deb12u15|armhf's C library is at this machine's version (2.36-9+deb12u15)"
  "2.36-9+deb12u15|2.36-9+deb12u15|2.36-9+deb12u7|armhf's C library (2.36-9+deb12u7) is behind this machine's (2.36-9+deb12u15)"
  "2.36-9+deb12u14|2.36-9+deb12u14|2.36-9+deb12u15|this machine's C library (2.36-9+deb12u14) is behind armhf's (2.36-9+deb12u15), and the archive has no 2.36-9+deb12u15 for this machine"
  "2.36-9+deb12u14|2.36-9+deb12u15|2.36-9+deb12u7|armhf's C library (2.36-9+deb12u7) is behind this machine's (2.36-9+deb12u14)"
  "2.36-9+deb12u15|2.36-9+deb12u15||the archive has no C library (libc6) for armhf"
)
for row in "${DESCRIPTIONS[@]}"; do
  IFS='|' read -r installed candidate theirs expected <<<"$row"
  said=$(describe_c_libraries armhf "$installed" "$candidate" "$theirs")
  [[ $said == "$expected"* ]] ||
    fail "installed $installed, archive $candidate, armhf $theirs: said \"$said\", not \"$expected\""
done

# What apt's simulated install answers (its exit status and output), whether the root is
# forced, the choice that must follow, and what of apt's answer it must pass on.
SIMULATED_ANSWER_STATUS=0
SIMULATED_ANSWER=
dpkg-query() { echo 2.36-9+deb12u14; }
apt-cache() { printf 'libc6:\n  Installed: (none)\n  Candidate: 2.36-9+deb12u15\n'; }
apt-get() {
  [ "$*" = "install --simulate -q --no-install-recommends libmpfr-dev:armhf libstdc++6:armhf" ] ||
    fail "apt-get was asked: $*"
  printf '%b\n' "$SIMULATED_ANSWER"
  return "$SIMULATED_ANSWER_STATUS"
}
CHOICES=(
  # status | answer | force | choice | passed on
  "0|Inst libc6 [2.36-9+deb12u14] (2.36-9+deb12u15 [amd64])\nInst libc6:armhf (2.36-9+deb12u15 [armhf])||multiarch|"
  "0|Inst libmpfr6:armhf (4.2.0-1 [armhf])|0|multiarch|"
  "0|Inst libmpfr6:armhf (4.2.0-1 [armhf])|1|root|"
  "100|The following packages have unmet dependencies:\n libc6:s390x : Breaks: libc6 (!= 2.36-9+deb12u7)\nE: Unable to correct problems, you have held broken packages.||root|libc6:s390x : Breaks: libc6 (!= 2.36-9+deb12u7)"
  "0|Remv libc6-dev [2.36-9+deb12u14]\nInst libc6:armhf (2.36-9+deb12u7 [armhf])||root|Remv libc6-dev"
)
for row in "${CHOICES[@]}"; do
  IFS='|' read -r SIMULATED_ANSWER_STATUS SIMULATED_ANSWER force expected reason <<<"$row"
  CROSS_LIBRARIES=
  said=$(CHARGE_CROSS_FORCE_ROOT=$force choose_target_libraries armhf libmpfr-dev:armhf \
           libstdc++6:armhf; echo "=$CROSS_LIBRARIES")
  [ "${said##*=}" = "$expected" ] ||
    fail "apt answering \"$SIMULATED_ANSWER\" ($SIMULATED_ANSWER_STATUS), forced \"$force\": chose \"${said##*=}\", not $expected"
  if [ -n "$reason" ] && ! grep -qF "$reason" <<<"$said"; then
    fail "the choice of the root does not pass on \"$reason\" from apt: $said"
  fi
done

# A folder of unpacked packages keeps its absolute links inside it: ppc64el's loader is
# such a link, and qemu following it out of the folder finds no loader.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/lib64" "$work/root/lib/powerpc64le-linux-gnu" "$work/root/usr/lib"
echo loader >"$work/root/lib/powerpc64le-linux-gnu/ld64.so.2"
ln -s /lib/powerpc64le-linux-gnu/ld64.so.2 "$work/root/lib64/ld64.so.2"
ln -s ../../lib64/ld64.so.2 "$work/root/usr/lib/relative"
links_inside_root "$work/root"
for link in lib64/ld64.so.2 usr/lib/relative; do
  [ "$(cat "$work/root/$link" 2>/dev/null)" = loader ] ||
    fail "$link leads to $(readlink -f "$work/root/$link"), not the root's loader"
done
[ "$(readlink "$work/root/usr/lib/relative")" = ../../lib64/ld64.so.2 ] ||
  fail "a relative link was changed to $(readlink "$work/root/usr/lib/relative")"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
