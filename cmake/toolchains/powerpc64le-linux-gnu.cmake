# Cross build for ppc64el (64-bit little-endian POWER, whose long double is IBM's
# double-double) on a Debian x86-64 machine: Debian's cross compiler
# (g++-powerpc64le-linux-gnu) and the ppc64el libraries installed through multiarch
# (dpkg --add-architecture ppc64el; libmpfr-dev:ppc64el ...), which live beside the machine's own
# in /usr/lib/powerpc64le-linux-gnu. scripts/cross-test ppc64el sets the machine up and uses this file.
#
#   cmake -S . -B build-ppc64el -G Ninja --toolchain cmake/toolchains/powerpc64le-linux-gnu.cmake

set(CHARGE_CROSS_PROCESSOR ppc64le)
set(CHARGE_CROSS_TRIPLET powerpc64le-linux-gnu)
set(CHARGE_CROSS_MULTIARCH powerpc64le-linux-gnu)
set(CHARGE_CROSS_EMULATOR qemu-ppc64le-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
