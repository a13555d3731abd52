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
# the archive, whether multiarch may hold both (0: yes), then how the line must begin.
DESCRIPTIONS=(
  # a machine behind the archive, which armhf is at
  "2.36-9+deb12u14|2.36-9+deb12u15|2.36-9+deb12u15|0|this machine's C library (2.36-9+deb12u14) is behind the archive's and armhf's (2.36-9+deb12u15): installing armhf's through multiarch upgrades it"
  # a machine level with the archive, and with armhf
  "2.36-9+deb12u15|2.36-9+deb12u15|2.36-9+deb12u15|0|armhf's C library is at this machine's version (2.36-9+deb12u15)"
  # a machine ahead of armhf, which the archive no longer updates
  "2.36-9+deb12u15|2.36-9+deb12u15|2.36-9+deb12u7|1|armhf's C library (2.36-9+deb12u7) is behind this machine's (2.36-9+deb12u15)"
  "2.36-9+deb12u14|2.36-9+deb12u15|2.36-9+deb12u7|1|armhf's C library (2.36-9+deb12u7) is behind this machine's (2.36-9+deb12u14)"
  # a machine behind the archive, level with armhf, which the archive no longer updates
  "2.36-9+deb12u14|2.36-9+deb12u15|2.36-9+deb12u14|1|armhf's C library is at this machine's version (2.36-9+deb12u14), but behind the archive's for this machine (2.36-9+deb12u15)"
  "2.36-9+deb12u13|2.36-9+deb12u15|2.36-9+deb12u14|1|this machine's C library (2.36-9+deb12u13) is behind armhf's (2.36-9+deb12u14), which is behind the archive's for this machine (2.36-9+deb12u15)"
  # an archive with armhf's update but not the machine's
  "2.36-9+deb12u14|2.36-9+deb12u14|2.36-9+deb12u15|1|this machine's C library (2.36-9+deb12u14) is behind armhf's (2.36-9+deb12u15), and the archive has no 2.36-9+deb12u15 for this machine"
  "2.36-9+deb12u15|2.36-9+deb12u15||1|the archive has no C library (libc6) for armhf"
)
for row in "${DESCRIPTIONS[@]}"; do
  IFS='|' read -r installed candidate theirs allowed expected <<<"$row"
  status=0
  said=$(describe_c_libraries armhf "$installed" "$candidate" "$theirs") || status=$?
  [[ $said == "$expected"* ]] ||
    fail "installed $installed, archive $candidate, armhf $theirs: said \"$said\", not \"$expected\""
  [ "$status" = "$allowed" ] ||
    fail "installed $installed, archive $candidate, armhf $theirs: multiarch allowed $status, not $allowed"
done

# On a machine behind the archive (libc6 2.36-9+deb12u14 installed, 2.36-9+deb12u15 the
# archive's): armhf's C library in the archive, what apt's simulated install answers (its
# exit status and output), whether the root is forced, the choice that must follow, and
# what of apt's answer it must pass on.
THEIRS=
SIMULATED_ANSWER_STATUS=0
SIMULATED_ANSWER=
dpkg() { if [ "$1" = --print-architecture ]; then echo amd64; else command dpkg "$@"; fi; }
dpkg-query() { echo 2.36-9+deb12u14; }
apt-cache() {
  local version=2.36-9+deb12u15
  if [ "$2" = libc6:armhf ]; then version=${THEIRS:-(none)}; fi
  printf '%s:\n  Installed: (none)\n  Candidate: %s\n' "$2" "$version"
}
apt-get() {
  [ "$*" = "install --simulate -q --no-install-recommends libmpfr-dev:armhf libstdc++6:armhf" ] ||
    fail "apt-get was asked: $*"
  printf '%b\n' "$SIMULATED_ANSWER"
  return "$SIMULATED_ANSWER_STATUS"
}
u15=2.36-9+deb12u15
CHOICES=(
  # theirs | status | answer | force | choice | passed on
  "$u15|0|Inst libc6 [2.36-9+deb12u14] ($u15 [amd64])\nInst libc6:armhf ($u15 [armhf])||multiarch|"
  "$u15|0|Inst libmpfr6:armhf (4.2.0-1 [armhf])|0|multiarch|"
  "$u15|0|Inst libmpfr6:armhf (4.2.0-1 [armhf])|1|root|CHARGE_CROSS_FORCE_ROOT=1"
  "$u15|100|The following packages have unmet dependencies:\n libgmp10:armhf : Breaks: libgmp10 (!= 2:6.2.1+dfsg1-1.1)\nE: Unable to correct problems, you have held broken packages.||root|libgmp10:armhf : Breaks: libgmp10 (!= 2:6.2.1+dfsg1-1.1)"
  "$u15|0|Remv libc6-dev [2.36-9+deb12u14]\nInst libc6:armhf ($u15 [armhf])||root|Remv libc6-dev"
  # apt would install it, but it would hold the machine's C library back
  "2.36-9+deb12u14|0|Inst libc6:armhf (2.36-9+deb12u14 [armhf])||root|but behind the archive's for this machine"
  "2.36-9+deb12u7|100|E: Unable to correct problems, you have held broken packages.||root|armhf's C library (2.36-9+deb12u7) is behind this machine's"
)
for row in "${CHOICES[@]}"; do
  IFS='|' read -r THEIRS SIMULATED_ANSWER_STATUS SIMULATED_ANSWER force expected reason <<<"$row"
  CROSS_LIBRARIES=
  said=$(CHARGE_CROSS_FORCE_ROOT=$force choose_target_libraries armhf libmpfr-dev:armhf \
           libstdc++6:armhf; echo "=$CROSS_LIBRARIES")
  [ "${said##*=}" = "$expected" ] ||
    fail "armhf at $THEIRS, apt answering \"$SIMULATED_ANSWER\" ($SIMULATED_ANSWER_STATUS), forced \"$force\": chose \"${said##*=}\", not $expected"
  if [ -n "$reason" ] && ! grep -qF "$reason" <<<"$said"; then
    fail "the choice of the root does not say \"$reason\": $said"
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
