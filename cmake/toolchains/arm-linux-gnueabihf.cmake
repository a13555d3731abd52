# Cross build for armhf (32-bit ARM with hardware floating point, whose long double is
# 64 bits like double) on a Debian x86-64 machine: Debian's cross compiler
# (g++-arm-linux-gnueabihf) and the armhf libraries installed through multiarch
# (dpkg --add-architecture armhf; libmpfr-dev:armhf ...), which live beside the machine's own
# in /usr/lib/arm-linux-gnueabihf. scripts/cross-test armhf sets the machine up and uses this file.
#
#   cmake -S . -B build-armhf -G Ninja --toolchain cmake/toolchains/arm-linux-gnueabihf.cmake

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Multiarch: the target's libraries and CMake packages are found in the lib/arm-linux-gnueabihf
# folders under the usual prefixes, and the machine's own x86-64 ones are never taken.
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)

# Tests and other built programs run through the user-mode emulator (qemu-user-static),
# which loads the armhf libraries from the same multiarch folders.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static)

# Qt's build tools (moc, rcc and the like) are the machine's own: Qt 6 takes them from an
# x86-64 Qt (qt6-base-dev) named as the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
