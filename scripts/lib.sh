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

# What scripts/cross-test builds for: Debian's architecture name, the GNU triplet of its
# cross compiler (which names the toolchain file cmake/toolchains/TRIPLET.cmake), the
# user-mode emulator that runs its programs here ("-": the x86-64 kernel runs them itself),
# and how `file` names its processor, with what its long double is.
CROSS_ARCHITECTURES=(
  # arch   triplet                 emulator             file says         long double
  "arm64   aarch64-linux-gnu       qemu-aarch64-static  ARM aarch64"      # IEEE binary128
  "i386    i686-linux-gnu          qemu-i386-static     Intel 80386"      # the x87's 80 bits
  "armhf   arm-linux-gnueabihf     qemu-arm-static      ARM, EABI5"       # double
  "ppc64el powerpc64le-linux-gnu   qemu-ppc64le-static  64-bit PowerPC"   # IBM double-double
  "s390x   s390x-linux-gnu         qemu-s390x-static    IBM S/390"        # binary128, big-endian
)

# cross_architecture ARCH: sets CROSS_ARCH, CROSS_TRIPLET, CROSS_EMULATOR (empty when the
# kernel runs ARCH's programs itself) and CROSS_FILE_TYPE from the table; fails for an
# architecture not in it.
cross_architecture() {
  local row arch triplet emulator filetype
  for row in "${CROSS_ARCHITECTURES[@]}"; do
    read -r arch triplet emulator filetype <<<"$row"
    if [ "$arch" = "$1" ]; then
      CROSS_ARCH=$arch CROSS_TRIPLET=$triplet CROSS_FILE_TYPE=$filetype
      CROSS_EMULATOR=$([ "$emulator" = - ] || echo "$emulator")
      return 0
    fi
  done
  return 1
}

# The packages a cross build for CROSS_ARCH adds (after cross_architecture). Host tools: the
# cross compiler, the user-mode emulator, GoogleTest's source (built for the target) and
# `file`. Target libraries, installed through Debian's multiarch beside the machine's own:
# for the arithmetic MPFR, the C++ library and Google Benchmark; for the whole program Qt
# (with its platform interface's headers), libxcb, the Wayland client library and libjpeg,
# and dpkg-shlibdeps reads the same libraries to fill in the package's Depends.
cross_host_packages() {
  echo "g++-$CROSS_TRIPLET qemu-user-static googletest file"
}
cross_arithmetic_packages() {
  echo "libmpfr-dev:$CROSS_ARCH libstdc++6:$CROSS_ARCH libbenchmark-dev:$CROSS_ARCH"
}
cross_program_packages() {
  echo "qt6-base-dev:$CROSS_ARCH qt6-base-private-dev:$CROSS_ARCH libxcb1-dev:$CROSS_ARCH" \
       "libwayland-dev:$CROSS_ARCH libjpeg62-turbo-dev:$CROSS_ARCH"
}

# multiarch_installable ARCH: whether ARCH's libraries can be installed beside the machine's
# own. dpkg wants a multiarch library at the same version on every architecture, so ARCH's
# C library must be at the machine's version; where Debian's security updates no longer
# cover ARCH (s390x on Debian 12 since its long-term support began), it lags behind.
multiarch_installable() {
  local own theirs
  own=$(dpkg-query -W -f='${Version}' "libc6:$(dpkg --print-architecture)")
  theirs=$(apt-cache policy "libc6:$1" | awk '/Candidate:/ { print $2 }')
  [ "$own" = "$theirs" ]
}

# Where they cannot: the arithmetic's libraries with what they need to run, unpacked (not
# installed) into a folder of their own by unpack_target_root.
cross_arithmetic_root_packages() {
  echo libc6 libgcc-s1 libstdc++6 libgmp10 libgmp-dev libmpfr6 libmpfr-dev \
    libbenchmark1debian libbenchmark-dev
}

# unpack_target_root ARCH DIR PACKAGE...: downloads ARCH's packages with apt (ARCH must be
# a foreign architecture of dpkg) and unpacks them into DIR, once.
unpack_target_root() {
  local arch=$1 dir=$2 deb
  shift 2
  [ -f "$dir/.unpacked" ] && return 0
  rm -rf "$dir" && mkdir -p "$dir/debs"
  (cd "$dir/debs" && apt-get download -q "${@/%/:$arch}" 2>&1 | grep -v '^W: Download is performed unsandboxed')
  for deb in "$dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$dir"
  done
  touch "$dir/.unpacked"
}

# Where a foreign architecture's libraries cannot come through multiarch, the program is
# built against a private root of its packages instead (make_sysroot): Debian's security
# archive carries no s390x, so s390x's libc6 and others lag the machine's own, and dpkg
# installs a library of several architectures only at one version. What goes in the root,
# besides what these pull in:
CROSS_SYSROOT_PACKAGES=(libc6-dev libstdc++-12-dev libmpfr-dev qt6-base-dev
                        qt6-base-private-dev libxcb1-dev libwayland-dev libjpeg62-turbo-dev)

# machine_apt_sources: the files naming the archive this machine installs from, for a
# root made from the same archive (mmdebstrap takes them in place of a mirror).
machine_apt_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ]; then echo "$file"; fi
  done
}

# make_sysroot ARCH DIR PACKAGE...: DIR becomes a root holding ARCH's Debian packages and
# what they depend on, unpacked without running anything of theirs, from the archive this
# machine uses. Made again only when the list changes.
make_sysroot() {
  local arch=$1 dir=$2; shift 2
  local want="$arch $*" suite
  if [ -f "$dir/.made-for" ] && [ "$(cat "$dir/.made-for")" = "$want" ]; then
    return 0
  fi
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local sources
  mapfile -t sources < <(machine_apt_sources)
  echo "Making a root of $arch packages in $dir (mmdebstrap; a few minutes)"
  as_root rm -rf "$dir"
  as_root mmdebstrap --quiet --variant=extract --mode=root --arch="$arch" --format=directory \
    --skip=cleanup/apt/cache --include="$(IFS=,; echo "$*")" "$suite" "$dir" \
    "${sources[@]}"
  register_sysroot_packages "$dir"
  # Fonts and their configuration are the machine's own: qemu opens a path in the root
  # only where the root has it, so a program run there measures and draws its text with
  # the same faces as one built for this machine. Its font caches, which differ with the
  # byte order and word size, go in the root.
  as_root rm -rf "$dir/etc/fonts" "$dir/usr/share/fonts" "$dir/var/cache/fontconfig"
  as_root mkdir -p "$dir/var/cache/fontconfig"
  echo "$want" >"$dir/.made-for"
}

# register_sysroot_packages DIR: records every package unpacked in DIR as installed in
# DIR's own dpkg database, with its files listed by their path on this machine (under
# DIR) and its shlibs and symbols files, so that dpkg-shlibdeps --admindir=DIR/var/lib/dpkg
# finds which package each library comes from and the version a binary needs.
register_sysroot_packages() {
  local dir=$1 admin="$1/var/lib/dpkg" control deb name file
  control=$(mktemp -d)
  : >"$admin/status"
  echo 1 >"$admin/info/format" # files named package:architecture.list and so on
  for deb in "$dir"/var/cache/apt/archives/*.deb; do
    name=$(dpkg-deb -f "$deb" Package)
    # dpkg names the files of a package that may be installed for several
    # architectures after the package and its architecture.
    if [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ]; then
      name="$name:$(dpkg-deb -f "$deb" Architecture)"
    fi
    { dpkg-deb -f "$deb"; echo "Status: install ok installed"; echo; } >>"$admin/status"
    rm -rf "${control:?}"/*
    dpkg-deb -e "$deb" "$control"
    for file in shlibs symbols; do
      if [ -f "$control/$file" ]; then cp "$control/$file" "$admin/info/$name.$file"; fi
    done
    # Only libraries are looked up, and only packages with shlibs or symbols hold them.
    if [ -f "$control/shlibs" ] || [ -f "$control/symbols" ]; then
      dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|/$||' -e '/^\.$/d' -e "s|^\.|$dir|" \
        >"$admin/info/$name.list"
    else
      : >"$admin/info/$name.list"
    fi
  done
  rm -rf "$control"
}

# enable_foreign_architecture ARCH: lets dpkg and apt install ARCH's packages beside the
# machine's own (dpkg --add-architecture), once.
enable_foreign_architecture() {
  if ! dpkg --print-foreign-architectures | grep -qx "$1"; then
    echo "Adding the foreign architecture $1 to dpkg (dpkg --add-architecture $1)"
    as_root dpkg --add-architecture "$1"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
  fi
}
