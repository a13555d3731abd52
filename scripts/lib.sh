# Shared by scripts/run and scripts/test: package installation and the build.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building the Debian package needs, without the tests (README, "Install", lists the
# same names; a test holds the two together): the arithmetic's emulation of the x87 is
# built on GNU MPFR, wayland-scanner (libwayland-bin) generates the client code of GNOME's
# Wayland protocol (controls/gtk_shell.xml), CPack's Debian generator runs dpkg-shlibdeps
# (dpkg-dev) and `file`.
PACKAGE_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev
                        libxcb1-dev libwayland-dev libwayland-bin libjpeg62-turbo-dev libmpfr-dev
                        dpkg-dev file)
# What building and running everything needs: the tests, the benchmarks, the captions'
# font; ccache lets a build take what an earlier one (another clone, a cleaned tree, another
# build tree of the same sources) compiled.
BUILD_PACKAGES=("${PACKAGE_BUILD_PACKAGES[@]}" ccache fonts-liberation libgtest-dev
                libgmock-dev libbenchmark-dev)
# What the tests add: a real X server, a window manager, input and screenshot tools,
# a session bus, the accessibility bus and its Python client (tests read the window as a
# screen reader does), a real screen reader with a speech server whose speech goes
# nowhere (Orca; speech-dispatcher's dummy module into ALSA's null device), clang's fuzzer
# runtime, the package validators (lintian reads the manual page through man-db and groff),
# the formatter, and a Wayland compositor with Xwayland and Qt's Wayland plugin, with GTK
# for a Python test window below the program on Wayland.
TEST_PACKAGES=(xvfb openbox xdotool xclip x11-utils imagemagick python3 python3-xlib
               dbus dbus-x11 clang libclang-rt-14-dev
               python3-pyatspi at-spi2-core orca speech-dispatcher
               speech-dispatcher-audio-plugins desktop-file-utils appstream
               lintian man-db groff-base clang-format weston xwayland qt6-wayland
               python3-gi gir1.2-gtk-3.0)

# What the desktop tests add (scripts/test desktops): the compositors of GNOME (mutter), KDE
# (KWin), sway, and the X window manager of Xfce, each started nested in a private Xvfb;
# xhost lets root's programs into sway's Xwayland, as sway runs as nobody.
DESKTOP_PACKAGES=(mutter kwin-wayland sway xfwm4 x11-xserver-utils)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whichever of the named Debian packages dpkg does not already know as installed.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree DIR [cmake options...] [--target TARGET...]: configures DIR when it is new or
# options are given, and builds the targets named, or all of it. A tree configured before
# and built without options is only built (the build configures again what changed), so
# that two builds of it side by side never write its configuration at the same time.
# Compiles through ccache where it is installed, one cache for every tree: paths below the
# tree are hashed relative to it, so clones in other folders share it too.
build_tree() {
  local dir=$1; shift
  local options=() targets=() launcher=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then shift; targets=("$@"); break; fi
    options+=("$1"); shift
  done
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
  fi
  if [ ! -f "$ROOT/$dir/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      "${options[@]}" >/dev/null
  fi
  local build=(cmake --build "$ROOT/$dir" --parallel "$(nproc)")
  [ ${#targets[@]} -eq 0 ] || build+=(--target "${targets[@]}")
  "${build[@]}"
}

# machine_apt_sources: the files naming the archive this machine installs from, for a
# root made from the same archive (mmdebstrap takes them in place of a mirror).
machine_apt_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ]; then echo "$file"; fi
  done
}
