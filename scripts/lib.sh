# Shared by scripts/run and scripts/test: package installation and the build.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libjpeg62-turbo-dev
                fonts-liberation libgtest-dev libgmock-dev libbenchmark-dev)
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
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree DIR [cmake options...]: configures (once) and builds DIR.
build_tree() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$ROOT/$dir" --parallel "$(nproc)"
}
