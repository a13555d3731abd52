# Cross build for s390x against a private root of s390x Debian packages (CHARGE_SYSROOT,
# by default build-s390x-sysroot in the source tree) instead of multiarch: s390x libraries
# cannot always sit beside the machine's own, since dpkg wants a library of several
# architectures at one version and s390x's may lag the machine's. scripts/cross-test s390x
# makes the root (scripts/lib.sh, make_sysroot) and uses this file.
#
#   cmake -S . -B build-s390x -G Ninja --toolchain cmake/toolchains/s390x-linux-gnu-sysroot.cmake

include(${CMAKE_CURRENT_LIST_DIR}/s390x-linux-gnu.cmake)

if(NOT CHARGE_SYSROOT)
  get_filename_component(CHARGE_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../../build-s390x-sysroot
                         ABSOLUTE)
endif()
# try_compile's inner projects read this file again and need the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CHARGE_SYSROOT)

# The compiler takes headers and libraries from the root (after its own C and C++ runtime
# headers, which come with the cross compiler), and find_* looks there only.
set(CMAKE_SYSROOT ${CHARGE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CHARGE_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${CHARGE_SYSROOT}/usr/lib/s390x-linux-gnu/pkgconfig:${CHARGE_SYSROOT}/usr/share/pkgconfig)

# qemu opens each absolute path (the loader, libraries, Qt's plugins) in the root first.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static -L ${CHARGE_SYSROOT})
