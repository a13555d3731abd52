# Cross build for armhf (32-bit ARM with hardware floating point, whose long double is
# 64 bits like double) on a Debian x86-64 machine: Debian's cross compiler
# (g++-arm-linux-gnueabihf) and the armhf libraries installed through multiarch
# (dpkg --add-architecture armhf; libmpfr-dev:armhf ...), which live beside the machine's own
# in /usr/lib/arm-linux-gnueabihf. scripts/cross-test armhf sets the machine up and uses this file.
#
#   cmake -S . -B build-armhf -G Ninja --toolchain cmake/toolchains/arm-linux-gnueabihf.cmake

set(CHARGE_CROSS_PROCESSOR armv7l)
set(CHARGE_CROSS_TRIPLET arm-linux-gnueabihf)
set(CHARGE_CROSS_MULTIARCH arm-linux-gnueabihf)
set(CHARGE_CROSS_EMULATOR qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
