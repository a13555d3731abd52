# Cross build for ppc64el (64-bit little-endian POWER, whose long double is IBM's
# double-double) on a Debian x86-64 machine: Debian's cross compiler
# (g++-powerpc64le-linux-gnu) and the ppc64el libraries installed through multiarch
# (dpkg --add-architecture ppc64el; libmpfr-dev:ppc64el ...), which live beside the machine's own
# in /usr/lib/powerpc64le-linux-gnu. scripts/cross-test ppc64el sets the machine up and uses this file.
#
#   cmake -S . -B build-ppc64el -G Ninja --toolchain cmake/toolchains/powerpc64le-linux-gnu.cmake

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)

set(CMAKE_C_COMPILER powerpc64le-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc64le-linux-gnu-g++)

# Multiarch: the target's libraries and CMake packages are found in the lib/powerpc64le-linux-gnu
# folders under the usual prefixes, and the machine's own x86-64 ones are never taken.
set(CMAKE_LIBRARY_ARCHITECTURE powerpc64le-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/powerpc64le-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# Tests and other built programs run through the user-mode emulator (qemu-user-static),
# which loads the ppc64el libraries from the same multiarch folders.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le-static)

# Qt's build tools (moc, rcc and the like) are the machine's own: Qt 6 takes them from an
# x86-64 Qt (qt6-base-dev) named as the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
