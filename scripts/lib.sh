# Shared by scripts/run and scripts/test: package installation and the build.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running needs: the arithmetic's emulation of the x87 (every processor but
# x86-64, and x86-64 with -DCHARGE_PORTABLE_ARITHMETIC=ON) is built on GNU MPFR; ccache
# lets a build take what an earlier one (another clone, a cleaned tree) compiled.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config ccache qt6-base-dev libxcb1-dev
                libjpeg62-turbo-dev libmpfr-dev fonts-liberation libgtest-dev libgmock-dev
                libbenchmark-dev)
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
               speech-dispatcher-audio-plugins desktop-file-utils appstream dpkg-dev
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

# build_tree DIR [cmake options...]: configures (once) and builds DIR.
# Compiles through ccache where it is installed; paths below the tree are hashed relative
# to it, so clones in other folders share the cache.
build_tree() {
  local dir=$1; shift
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
  fi
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    "$@" >/dev/null
  cmake --build "$ROOT/$dir" --parallel "$(nproc)"
}

# What scripts/cross-test arm64 adds. Host tools: the cross compiler and the user-mode
# emulator that runs arm64 programs here. arm64 libraries, installed through Debian's
# multiarch beside the machine's own: for the arithmetic, MPFR (GoogleTest is built from
# its source in /usr/src/googletest); for the whole program, Qt, libxcb and libjpeg, and
# dpkg-shlibdeps reads the same libraries to fill in the arm64 package's Depends.
CROSS_ARM64_HOST_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static googletest file)
CROSS_ARM64_ARITHMETIC_PACKAGES=(libmpfr-dev:arm64 libstdc++6:arm64)
CROSS_ARM64_PROGRAM_PACKAGES=(qt6-base-dev:arm64 libxcb1-dev:arm64 libjpeg62-turbo-dev:arm64)

# enable_foreign_architecture ARCH: lets dpkg and apt install ARCH's packages beside the
# machine's own (dpkg --add-architecture), once.
enable_foreign_architecture() {
  if ! dpkg --print-foreign-architectures | grep -qx "$1"; then
    echo "Adding the foreign architecture $1 to dpkg (dpkg --add-architecture $1)"
    as_root dpkg --add-architecture "$1"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
  fi
}
