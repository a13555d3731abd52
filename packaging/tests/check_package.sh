#!/usr/bin/env bash
# check_package.sh install|deb BUILD_DIR APP_ID
#   install: installs the build into a temporary prefix and checks what landed there.
#   deb:     builds the Debian package with CPack, checks its control fields and contents,
#            runs lintian on it, and unpacks it into a throwaway root to check the same
#            files again.
# CMAKE and CPACK may name the cmake and cpack to use; CHARGE_DEB_ARCHITECTURE the package's
# architecture when it is not this machine's (a cross build's).
set -euo pipefail

mode=${1:?install or deb}
build_dir=${2:?build directory}
app_id=${3:?application id}
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}
architecture=${CHARGE_DEB_ARCHITECTURE:-$(dpkg --print-architecture)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The files every install must hold, relative to the prefix.
expected_files=(
  "bin/charge"
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/32x32/apps/$app_id.png"
  "share/icons/hicolor/48x48/apps/$app_id.png"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  "share/doc/charge/copyright"
  "share/doc/charge/changelog.gz"
  "share/man/man1/charge.1.gz"
)

# check_tree PREFIX: the expected files are there, the desktop entry and the AppStream
# file validate and name the same id, the icons are the images their folders promise,
# and the program is executable with no run path back into the build tree.
check_tree() {
  local prefix=$1 f
  for f in "${expected_files[@]}"; do
    [ -f "$prefix/$f" ] || fail "$f missing under $prefix"
  done
  [ -x "$prefix/bin/charge" ] || fail "bin/charge is not executable"

  local desktop="$prefix/share/applications/$app_id.desktop"
  local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
  # desktop-file-validate passes entries it only hints about (no main category, for one,
  # which leaves the program in a catch-all menu section), so any remark counts here.
  if [ -f "$desktop" ]; then
    local remarks
    remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejected $desktop"
    [ -z "$remarks" ] || fail "desktop-file-validate remarks: $remarks"
  fi
  if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejected $metainfo"
  fi

  if [ -f "$desktop" ]; then
    grep -qx "Exec=charge" "$desktop" || fail "desktop entry does not run charge"
    grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry's icon is not $app_id"
  fi
  if [ -f "$metainfo" ]; then
    grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
      || fail "metainfo does not launch $app_id.desktop"
  fi

  # The icons must be what their folder says: a PNG of that size, an SVG.
  local size png
  for size in 32 48; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$png" ] || continue
    # PNG signature, then the IHDR chunk's width and height as big-endian 32-bit numbers.
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || { fail "$png is not a PNG"; continue; }
    [ "$(od -An -tu1 -j16 -N8 "$png" | xargs)" = "0 0 0 $size 0 0 0 $size" ] \
      || fail "$png is not $size x $size"
  done
  local svg="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
  if [ -f "$svg" ]; then
    grep -q "<svg" "$svg" || fail "$svg is not an SVG"
  fi

  if [ -f "$prefix/bin/charge" ]; then
    local dynamic
    dynamic=$(readelf -d "$prefix/bin/charge")
    ! grep -E "R(UN)?PATH" <<<"$dynamic" || fail "installed bin/charge keeps a run path"
  fi
}

case $mode in
  install)
    "$cmake" --install "$build_dir" --prefix "$work/prefix" >/dev/null
    check_tree "$work/prefix"
    ;;
  deb)
    # -B keeps the package and CPack's staging area inside the temporary directory.
    (cd "$build_dir" && "$cpack" -G DEB -B "$work/out" >/dev/null)
    debs=("$work"/out/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
      echo "FAIL: expected one .deb, got: ${debs[*]}" >&2
      exit 1
    fi
    deb=${debs[0]}
    echo "built $(basename "$deb")"
    dpkg-deb -I "$deb"

    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = charge ] || fail "Package is '$(field Package)'"
    [ "$(field Version)" = 1.0.0 ] || fail "Version is '$(field Version)'"
    [ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
    [ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
    [ "$(basename "$deb")" = "charge_1.0.0_$architecture.deb" ] || fail "file name $(basename "$deb")"

    # Dependencies come from dpkg-shlibdeps: the Qt 6 libraries, libjpeg and the Wayland
    # client library the program links, each as a real package name with a version bound.
    depends=$(field Depends)
    for pkg in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libwayland-client0 libc6 \
               libstdc++6; do
      grep -Eq "(^|, )${pkg//+/\\+} \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
    done
    # The emulation of the x87 (every processor but x86-64) links GNU MPFR.
    if [ "$architecture" != amd64 ]; then
      grep -Eq "(^|, )libmpfr6 \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks libmpfr6: $depends"
    fi
    # The dependencies no library reveals: the face the captions are measured in, and the
    # Qt release whose private API the program uses, as the Qt it was built against
    # provides it (CHARGE_DPKG_ADMINDIR: the database of a root it was built against).
    grep -Eq "(^|, )fonts-liberation(,|$)" <<<"$depends" || fail "Depends lacks fonts-liberation: $depends"
    qt_abi=$(dpkg-query ${CHARGE_DPKG_ADMINDIR:+--admindir="$CHARGE_DPKG_ADMINDIR"} -W \
               -f='${Provides}' "libqt6core6:$architecture" | grep -Eo 'qt6-base-abi \(= [^)]+\)' || true)
    [ -n "$qt_abi" ] || fail "libqt6core6:$architecture provides no qt6-base-abi"
    grep -Fq "$qt_abi" <<<"$depends" || fail "Depends lacks $qt_abi: $depends"
    [ "$(grep -o 'qt6-base-abi ([^)]*)' <<<"$depends")" = "$qt_abi" ] ||
      fail "Depends holds another qt6-base-abi than $qt_abi: $depends"
    # In a Wayland session the program runs on Qt's Wayland plugin.
    grep -Eq "(^|, )qt6-wayland(,|$)" <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland: $(field Recommends)"

    contents=$(dpkg-deb -c "$deb")
    for f in "${expected_files[@]}"; do
      grep -Eq " \./usr/$f\$" <<<"$contents" || fail "package lacks /usr/$f"
    done

    # Debian's own checks: policy, control fields, the manual page (rendered by man and
    # read by lexgrog), the changelog's name and form, the binary. An error or a warning
    # fails; informational and pedantic tags are shown for whoever reads the log.
    lintian_tags=$(lintian --display-info --pedantic --fail-on error,warning "$deb") \
      || fail "lintian reports errors or warnings"
    [ -z "$lintian_tags" ] || echo "$lintian_tags"
    # Informational tags never fail lintian, but the program is built hardened and
    # stripped the way Debian builds its own, and must stay so.
    for tag in hardening-no-relro hardening-no-bindnow hardening-no-pie \
               hardening-no-fortify-functions binary-has-unneeded-section; do
      ! grep -q ": $tag\b" <<<"$lintian_tags" || fail "lintian: $tag"
    done

    dpkg-deb -x "$deb" "$work/root"
    check_tree "$work/root/usr"
    # lintian checks the changelog's form, not that its latest entry is this version.
    changelog="$work/root/usr/share/doc/charge/changelog.gz"
    if [ -f "$changelog" ]; then
      logged=$(gzip -dc "$changelog" >"$work/changelog" &&
        dpkg-parsechangelog -l "$work/changelog" -S Version) || logged="unreadable"
      [ "$logged" = "$(field Version)" ] || fail "changelog's latest entry is $logged, the package $(field Version)"
    fi
    if [ -f "$work/root/usr/bin/charge" ]; then
      sections=$(readelf -S "$work/root/usr/bin/charge")
      ! grep -q '\.debug_info' <<<"$sections" || fail "packaged bin/charge keeps debug information"
    fi
    ;;
  *)
    echo "usage: $0 install|deb BUILD_DIR APP_ID" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $mode checks passed"
