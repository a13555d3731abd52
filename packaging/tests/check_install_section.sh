#!/usr/bin/env bash
# check_install_section.sh packages|minimal [SOURCE_DIR]
#   packages: the README's Install section installs, by its apt-get line, exactly the
#             packages scripts/lib.sh names for building the package (PACKAGE_BUILD_PACKAGES).
#   minimal:  runs the section's commands, as written, as root in a minimal Debian 12
#             (mmdebstrap --variant=minbase from Debian's archive) on a copy of the tree,
#             with apt installing recommended packages as it does on any Debian, then
#             checks that the package is installed with Qt's Wayland plugin, which it
#             recommends, that `charge` starts and, with no display, says so and ends with
#             status 0, with the plugin and without it (as where recommended packages are
#             not installed), and that removing it leaves nothing of it. Downloads a few hundred megabytes and builds the program from nothing:
#             about half an hour on a busy 2-core machine, so only `scripts/test
#             install-section` runs it.
# SOURCE_DIR is the tree's top (by default the one holding this script).
set -euo pipefail

mode=${1:?packages or minimal}
root=${2:-$(cd "$(dirname "$0")/../.." && pwd)}

# The first sh block of the README's Install section.
install_section() {
  awk '/^## / { inside = ($0 == "## Install") }
       inside && /^```sh$/ && !done { block = 1; next }
       block && /^```$/ { block = 0; done = 1 }
       block { print }' "$root/README.md"
}

case $mode in
  packages)
    section=$(install_section)
    [ -n "$section" ] || { echo "FAIL: no sh block in the README's Install section" >&2; exit 1; }
    # The command as the shell reads it: continuation lines joined.
    joined=$(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' <<<"$section")
    install_line=$(grep -E '^apt-get install ' <<<"$joined" | grep -v '\./' | head -1)
    [ -n "$install_line" ] || { echo "FAIL: the section installs no build packages" >&2; exit 1; }
    readme=$(tr -s ' ' '\n' <<<"${install_line#apt-get install }" | grep -v '^-' | grep . | sort)
    # shellcheck source=../../scripts/lib.sh
    source "$root/scripts/lib.sh"
    listed=$(printf '%s\n' "${PACKAGE_BUILD_PACKAGES[@]}" | sort)
    if [ "$readme" != "$listed" ]; then
      echo "FAIL: the README's Install section and scripts/lib.sh's PACKAGE_BUILD_PACKAGES differ:" >&2
      diff <(echo "$readme") <(echo "$listed") >&2 || true
      exit 1
    fi
    echo "install section: installs the ${#PACKAGE_BUILD_PACKAGES[@]} packages of PACKAGE_BUILD_PACKAGES"
    ;;
  minimal)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    install_section >"$work/install-section.sh"
    # The tree as a clone holds it: what git tracks, and files not yet added, without what
    # it ignores (build trees).
    git -C "$root" ls-files -z --cached --others --exclude-standard |
      (cd "$root" && tar --null --files-from=- --ignore-failed-read -cf "$work/tree.tar")
    cat >"$work/run.sh" <<'EOF'
set -euo pipefail
cd /root/charge
echo "== the Install section, as written"
cat /root/install-section.sh
bash -euxo pipefail /root/install-section.sh
echo "== the installed package"
[ "$(dpkg-query -W -f='${Status} ${Version}' charge)" = "install ok installed 1.0.0" ]
dpkg-query -W -f='${Status}\n' fonts-liberation | grep -qx 'install ok installed'
# What the package recommends, apt installed: Qt's Wayland plugin, with every library it
# loads.
dpkg-query -W -f='${Status}\n' qt6-wayland | grep -qx 'install ok installed'
plugin=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so
missing=$(ldd "$plugin" | grep 'not found' || true)
[ -z "$missing" ] || { echo "Qt's Wayland plugin lacks: $missing" >&2; exit 1; }
# charge without a display, with the plugin and then without it, as where recommended
# packages are left out; a Wayland display named but not there is tried first.
starts_without_display() {
  local status=0 message
  message=$(env -u DISPLAY WAYLAND_DISPLAY=wayland-none charge 2>&1 >/dev/null) || status=$?
  echo "charge without a display ($1): status $status: $message"
  [ "$status" -eq 0 ] && [ "$(wc -l <<<"$message")" -eq 1 ] &&
    grep -qF 'cannot open the Wayland display "wayland-none"' <<<"$message" || return 1
  message=$(env -u DISPLAY -u WAYLAND_DISPLAY charge 2>&1 >/dev/null) || status=$?
  echo "charge without a display ($1), none named: status $status: $message"
  [ "$status" -eq 0 ] && [ "$(wc -l <<<"$message")" -eq 1 ]
}
starts_without_display "Qt's Wayland plugin installed"
apt-get remove -y -qq qt6-wayland >/dev/null
dpkg-query -W -f='${Status}\n' charge | grep -qx 'install ok installed'
starts_without_display "without Qt's Wayland plugin"
files=$(dpkg -L charge | while read -r f; do [ -f "$f" ] && echo "$f"; done)
apt-get remove -y -qq charge >/dev/null
for f in $files; do
  [ ! -e "$f" ] || { echo "left after removal: $f" >&2; exit 1; }
done
echo "install section: passed on a minimal Debian 12"
EOF
    # shellcheck source=../../scripts/lib.sh
    source "$root/scripts/lib.sh"
    mapfile -t sources < <(machine_apt_sources)
    # mmdebstrap leaves the root's apt told not to install recommended packages
    # (00mmdebstrap, which it removes again at the end); Debian as installed does install
    # them, and a file read after it says so.
    mmdebstrap --variant=minbase --mode=root \
      --customize-hook="mkdir -p \"\$1/root/charge\"" \
      --customize-hook="tar-in $work/tree.tar /root/charge" \
      --customize-hook="upload $work/install-section.sh /root/install-section.sh" \
      --customize-hook="upload $work/run.sh /root/run.sh" \
      --customize-hook="echo 'Apt::Install-Recommends \"true\";' >\"\$1/etc/apt/apt.conf.d/99install-recommends\"" \
      --customize-hook='chroot "$1" bash /root/run.sh' \
      bookworm /dev/null "${sources[@]}"
    ;;
  *)
    echo "usage: $0 packages|minimal [SOURCE_DIR]" >&2
    exit 2
    ;;
esac
