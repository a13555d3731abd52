# shellcheck shell=bash disable=SC2034 # the variables set here are for scripts/cross-test
# What only scripts/cross-test needs: the architectures it builds for, the packages each
# needs, and where the target's libraries come from (multiarch, or a root of their own).
# Sourced after scripts/lib.sh, not run.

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
# kernel runs ARCH's programs itself) and CROSS_FILE_TYPE from the table, and
# CROSS_MULTIARCH, the folder of ARCH's libraries under /usr/lib (the triplet, but
# i386-linux-gnu for i686); fails for an architecture not in it.
cross_architecture() {
  local row arch triplet emulator filetype
  for row in "${CROSS_ARCHITECTURES[@]}"; do
    read -r arch triplet emulator filetype <<<"$row"
    if [ "$arch" = "$1" ]; then
      CROSS_ARCH=$arch CROSS_TRIPLET=$triplet CROSS_FILE_TYPE=$filetype
      CROSS_EMULATOR=$([ "$emulator" = - ] || echo "$emulator")
      CROSS_MULTIARCH=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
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

# describe_c_libraries ARCH INSTALLED CANDIDATE THEIRS: one line saying how ARCH's C library
# in the archive (THEIRS) stands to the machine's, installed at INSTALLED, whose newest in
# the archive is CANDIDATE; fails where ARCH's is behind either. dpkg installs a library of
# several architectures (libc6 among them) at one version only: installed beside the
# machine's, ARCH's older one would hold the machine's back from the archive's updates
# (Debian 12's s390x, whose security updates stopped, on a machine one update behind).
describe_c_libraries() {
  local arch=$1 installed=$2 candidate=${3:-$2} theirs=$4
  if [ -z "$theirs" ]; then
    echo "the archive has no C library (libc6) for $arch"
    return 1
  elif dpkg --compare-versions "$theirs" lt "$installed"; then
    echo "$arch's C library ($theirs) is behind this machine's ($installed)"
    return 1
  elif dpkg --compare-versions "$theirs" lt "$candidate"; then
    if dpkg --compare-versions "$theirs" eq "$installed"; then
      echo "$arch's C library is at this machine's version ($installed), but behind the" \
        "archive's for this machine ($candidate): beside it, $arch's would hold it back"
    else
      echo "this machine's C library ($installed) is behind $arch's ($theirs), which is behind" \
        "the archive's for this machine ($candidate)"
    fi
    return 1
  elif dpkg --compare-versions "$theirs" eq "$installed"; then
    echo "$arch's C library is at this machine's version ($installed)"
  elif dpkg --compare-versions "$theirs" eq "$candidate"; then
    echo "this machine's C library ($installed) is behind the archive's and $arch's" \
      "($theirs): installing $arch's through multiarch upgrades it"
  else
    echo "this machine's C library ($installed) is behind $arch's ($theirs)," \
      "and the archive has no $theirs for this machine"
    return 1
  fi
}

# choose_target_libraries ARCH PACKAGE...: sets CROSS_LIBRARIES to "multiarch" where ARCH's
# C library is not behind the machine's (describe_c_libraries) and apt can install ARCH's
# PACKAGEs beside the machine's own (upgrading the machine's where that is what it takes,
# as any apt install does, but removing nothing), and to "root" otherwise, or where
# CHARGE_CROSS_FORCE_ROOT=1 asks for the root; says which, and why. ARCH must be a foreign
# architecture of dpkg already.
choose_target_libraries() {
  local arch=$1 own plan said status=0
  shift
  own=$(dpkg --print-architecture)
  said=$(describe_c_libraries "$arch" \
    "$(dpkg-query -W -f='${Version}' "libc6:$own")" \
    "$(apt-cache policy "libc6:$own" | awk '/Candidate:/ && $2 != "(none)" { print $2 }')" \
    "$(apt-cache policy "libc6:$arch" | awk '/Candidate:/ && $2 != "(none)" { print $2 }')") ||
    status=$?
  echo "$arch: $said"
  CROSS_LIBRARIES=root
  if [ "${CHARGE_CROSS_FORCE_ROOT:-0}" = 1 ]; then
    echo "$arch: CHARGE_CROSS_FORCE_ROOT=1: its libraries come from a root of their own"
  elif [ "$status" -ne 0 ]; then
    echo "$arch: its libraries come from a root of their own"
  elif plan=$(LC_ALL=C apt-get install --simulate -q --no-install-recommends "$@" 2>&1) &&
     ! grep -q '^Remv ' <<<"$plan"; then
    echo "$arch: its libraries are installed through multiarch beside this machine's own"
    CROSS_LIBRARIES=multiarch
  else
    status=$?
    echo "$arch: apt cannot install its libraries beside this machine's own (status $status);" \
      "they come from a root of their own. apt's answer:"
    { grep -E '^ |^E:|^Remv ' <<<"$plan" || tail -n 5 <<<"$plan"; } | sed 's/^/    /'
  fi
}

# Where they cannot: the arithmetic's libraries with what they need to run, unpacked (not
# installed) into a folder of their own by unpack_target_root. The cross compiler brings
# its own C and C++ libraries to link against; these are what qemu loads.
cross_arithmetic_root_packages() {
  echo libc6 libgcc-s1 libstdc++6 libgmp10 libgmp-dev libmpfr6 libmpfr-dev \
    libbenchmark1debian libbenchmark-dev
}

# links_inside_root DIR: points every symbolic link in DIR whose target is an absolute path
# at that path inside DIR instead, relative to the link. Packages ship some such links
# (ppc64el's loader, /lib64/ld64.so.2 -> /lib/powerpc64le-linux-gnu/ld64.so.2), which in a
# folder of unpacked packages would lead out of it to the machine's own files.
links_inside_root() {
  local dir=$1 link target
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir$target")" "$link"
  done < <(find "$dir" -type l -lname '/*' -print0)
}

# unpack_target_root ARCH DIR PACKAGE...: downloads ARCH's packages with apt (ARCH must be
# a foreign architecture of dpkg) and unpacks them into DIR. Unpacked again only when the
# list changes.
unpack_target_root() {
  local arch=$1 dir=$2 deb
  shift 2
  local want="$arch $*"
  if [ -f "$dir/.unpacked-for" ] && [ "$(cat "$dir/.unpacked-for")" = "$want" ]; then
    return 0
  fi
  echo "Unpacking $arch's $* into $dir"
  rm -rf "$dir" && mkdir -p "$dir/debs"
  (cd "$dir/debs" && apt-get download -q "${@/%/:$arch}" 2>&1 | grep -v '^W: Download is performed unsandboxed')
  for deb in "$dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$dir"
  done
  links_inside_root "$dir"
  echo "$want" >"$dir/.unpacked-for"
}

# Where the program's libraries cannot come through multiarch, it is built against a root
# of ARCH's packages (make_sysroot), whose dpkg database also gives dpkg-shlibdeps the
# package's Depends. What goes in the root, besides what these pull in:
CROSS_SYSROOT_PACKAGES=(libc6-dev libstdc++-12-dev libmpfr-dev qt6-base-dev
                        qt6-base-private-dev libxcb1-dev libwayland-dev libjpeg62-turbo-dev)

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
  as_root bash -c "$(declare -f links_inside_root); links_inside_root '$dir'"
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
