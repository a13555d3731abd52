# Cross build for s390x (64-bit IBM Z, big-endian, whose long double is IEEE binary128) on
# a Debian x86-64 machine: Debian's cross compiler
# (g++-s390x-linux-gnu) and the s390x libraries installed through multiarch
# (dpkg --add-architecture s390x; libmpfr-dev:s390x ...), which live beside the machine's own
# in /usr/lib/s390x-linux-gnu. scripts/cross-test s390x sets the machine up and uses this file.
#
#   cmake -S . -B build-s390x -G Ninja --toolchain cmake/toolchains/s390x-linux-gnu.cmake

set(CHARGE_CROSS_PROCESSOR s390x)
set(CHARGE_CROSS_TRIPLET s390x-linux-gnu)
set(CHARGE_CROSS_MULTIARCH s390x-linux-gnu)
set(CHARGE_CROSS_EMULATOR qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)

