# Cross build for s390x (64-bit IBM Z, big-endian, whose long double is IEEE binary128) on
# a Debian x86-64 machine: Debian's cross compiler
# (g++-s390x-linux-gnu) and the s390x libraries installed through multiarch
# (dpkg --add-architecture s390x; libmpfr-dev:s390x ...), which live beside the machine's own
# in /usr/lib/s390x-linux-gnu. scripts/cross-test s390x sets the machine up and uses this file.
#
#   cmake -S . -B build-s390x -G Ninja --toolchain cmake/toolchains/s390x-linux-gnu.cmake

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

# Multiarch: the target's libraries and CMake packages are found in the lib/s390x-linux-gnu
# folders under the usual prefixes, and the machine's own x86-64 ones are never taken.
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/s390x-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# Tests and other built programs run through the user-mode emulator (qemu-user-static),
# which loads the s390x libraries from the same multiarch folders.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static)

# Qt's build tools (moc, rcc and the like) are the machine's own: Qt 6 takes them from an
# x86-64 Qt (qt6-base-dev) named as the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
