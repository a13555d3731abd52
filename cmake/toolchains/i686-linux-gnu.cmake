# Cross build for i386 (32-bit x86, whose long double is the x87's 80-bit format as on
# x86-64) on a Debian x86-64 machine: Debian's cross compiler
# (g++-i686-linux-gnu) and the i386 libraries installed through multiarch
# (dpkg --add-architecture i386; libmpfr-dev:i386 ...), which live beside the machine's own
# in /usr/lib/i386-linux-gnu. scripts/cross-test i386 sets the machine up and uses this file.
#
#   cmake -S . -B build-i386 -G Ninja --toolchain cmake/toolchains/i686-linux-gnu.cmake

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

# Multiarch: the target's libraries and CMake packages are found in the lib/i386-linux-gnu
# folders under the usual prefixes, and the machine's own x86-64 ones are never taken.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# An x86-64 Linux kernel runs 32-bit x86 programs itself (IA-32 emulation), loading the
# i386 libraries from the same multiarch folders: no emulator, and the tests run on the
# processor's own x87.

# Qt's build tools (moc, rcc and the like) are the machine's own: Qt 6 takes them from an
# x86-64 Qt (qt6-base-dev) named as the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
