# What every cross build on a Debian x86-64 machine shares: Debian's cross compiler
# (g++-TRIPLET) and the target's libraries installed through multiarch
# (dpkg --add-architecture ARCH), which live beside the machine's own in /usr/lib/MULTIARCH.
# Each toolchain file beside this one names its target and includes it:
#
#   CHARGE_CROSS_PROCESSOR  the processor, as CMAKE_SYSTEM_PROCESSOR
#   CHARGE_CROSS_TRIPLET    the cross compiler's prefix
#   CHARGE_CROSS_MULTIARCH  the multiarch folder (the triplet, but i386-linux-gnu for i686)
#   CHARGE_CROSS_EMULATOR   the user-mode emulator that runs the target's programs here
#
# dpkg installs a library of several architectures at one version only, so where the
# target's are older than the machine's (Debian 12's s390x, whose security updates
# stopped) multiarch cannot hold them. Their packages then come in a folder of their own,
# named on the command line, for any target:
#   -DCHARGE_TARGET_ROOT=DIR  library packages unpacked into DIR (scripts/cross-test's
#                             build-ARCH-root): found there, and linked against beside the
#                             cross compiler's own C and C++ runtime
#   -DCHARGE_SYSROOT=DIR      a root of the target's packages with its C and C++ runtime
#                             (build-ARCH-sysroot, made with mmdebstrap): the compiler's
#                             sysroot, and the only place anything is found
# qemu opens each absolute path (the loader, libraries, Qt's plugins) in the folder first.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CHARGE_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${CHARGE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CHARGE_CROSS_TRIPLET}-g++)

# Multiarch: the target's libraries and CMake packages are found in the lib/MULTIARCH
# folders under the usual prefixes, and the machine's own x86-64 ones are never taken.
set(CMAKE_LIBRARY_ARCHITECTURE ${CHARGE_CROSS_MULTIARCH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CHARGE_CROSS_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)

# Tests and other built programs run through the user-mode emulator (qemu-user-static),
# which loads the target's libraries from the same multiarch folders.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CHARGE_CROSS_EMULATOR})

# try_compile's inner projects read this file again and need the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CHARGE_TARGET_ROOT CHARGE_SYSROOT)
if(CHARGE_TARGET_ROOT AND CHARGE_SYSROOT)
  message(FATAL_ERROR "CHARGE_TARGET_ROOT and CHARGE_SYSROOT name two places for the same "
                      "libraries; give one")
elseif(CHARGE_TARGET_ROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CHARGE_TARGET_ROOT})
  # Their headers are system headers, as they would be installed: no warnings of ours. Some
  # (gmp.h) are in the folder of their architecture.
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
      ${CHARGE_TARGET_ROOT}/usr/include/${CHARGE_CROSS_MULTIARCH} ${CHARGE_TARGET_ROOT}/usr/include)
  # The linker finds there what the target's libraries need in turn (libmpfr's libgmp).
  foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT
        "-Wl,-rpath-link,${CHARGE_TARGET_ROOT}/usr/lib/${CHARGE_CROSS_MULTIARCH}")
  endforeach()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CHARGE_CROSS_EMULATOR} -L ${CHARGE_TARGET_ROOT})
elseif(CHARGE_SYSROOT)
  set(CMAKE_SYSROOT ${CHARGE_SYSROOT})
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CHARGE_SYSROOT})
  set(ENV{PKG_CONFIG_LIBDIR} ${CHARGE_SYSROOT}/usr/lib/${CHARGE_CROSS_MULTIARCH}/pkgconfig:${CHARGE_SYSROOT}/usr/share/pkgconfig)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CHARGE_CROSS_EMULATOR} -L ${CHARGE_SYSROOT})
endif()

# Qt's build tools (moc, rcc and the like) are the machine's own: Qt 6 takes them from an
# x86-64 Qt (qt6-base-dev) named as the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
