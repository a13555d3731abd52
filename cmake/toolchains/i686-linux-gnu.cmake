# Cross build for i386 (32-bit x86, whose long double is the x87's 80-bit format as on
# x86-64) on a Debian x86-64 machine: Debian's cross compiler
# (g++-i686-linux-gnu) and the i386 libraries installed through multiarch
# (dpkg --add-architecture i386; libmpfr-dev:i386 ...), which live beside the machine's own
# in /usr/lib/i386-linux-gnu. scripts/cross-test i386 sets the machine up and uses this file.
#
#   cmake -S . -B build-i386 -G Ninja --toolchain cmake/toolchains/i686-linux-gnu.cmake
#
# An x86-64 kernel may run i386 programs itself, but not every kernel lets it (IA-32
# emulation is often switched off), so they run under qemu, which computes the x87's
# instructions with its own emulation of the 80-bit format.

set(CHARGE_CROSS_PROCESSOR i686)
set(CHARGE_CROSS_TRIPLET i686-linux-gnu)
set(CHARGE_CROSS_MULTIARCH i386-linux-gnu)
set(CHARGE_CROSS_EMULATOR qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
