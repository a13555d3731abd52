# Cross build for arm64 (aarch64) on a Debian x86-64 machine: Debian's cross compiler
# (g++-aarch64-linux-gnu) and the arm64 libraries installed through multiarch
# (dpkg --add-architecture arm64; libmpfr-dev:arm64, qt6-base-dev:arm64 ...), which live
# beside the machine's own in /usr/lib/aarch64-linux-gnu. scripts/cross-test arm64 sets the
# machine up and uses this file.
#
#   cmake -S . -B build-arm64 -G Ninja --toolchain cmake/toolchains/aarch64-linux-gnu.cmake

set(CHARGE_CROSS_PROCESSOR aarch64)
set(CHARGE_CROSS_TRIPLET aarch64-linux-gnu)
set(CHARGE_CROSS_MULTIARCH aarch64-linux-gnu)
set(CHARGE_CROSS_EMULATOR qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
