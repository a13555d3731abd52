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

# Debian 12's s390x libraries may lag behind the machine's own, which multiarch refuses:
# -DCHARGE_TARGET_ROOT=DIR names a folder the target's packages were unpacked into
# (scripts/cross-test does that), where they are found and qemu loads them from.
if(CHARGE_TARGET_ROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CHARGE_TARGET_ROOT})
  # Their headers are system headers, as they would be installed: no warnings of ours.
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${CHARGE_TARGET_ROOT}/usr/include/s390x-linux-gnu
                                             ${CHARGE_TARGET_ROOT}/usr/include)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static -L ${CHARGE_TARGET_ROOT})
endif()
