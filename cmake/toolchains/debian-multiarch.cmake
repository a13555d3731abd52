# What every cross build on a Debian x86-64 machine shares: Debian's cross compiler
# (g++-TRIPLET) and the target's libraries installed through multiarch
# (dpkg --add-architecture ARCH), which live beside the machine's own in /usr/lib/MULTIARCH.
# Each toolchain file beside this one names its target and includes it:
#
#   CHARGE_CROSS_PROCESSOR  the processor, as CMAKE_SYSTEM_PROCESSOR
#   CHARGE_CROSS_TRIPLET    the cross compiler's prefix
#   CHARGE_CROSS_MULTIARCH  the multiarch folder (the triplet, but i386-linux-gnu for i686)
#   CHARGE_CROSS_EMULATOR   the user-mode emulator that runs the target's programs here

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

# Qt's build tools (moc, rcc and the like) are the machine's own: Qt 6 takes them from an
# x86-64 Qt (qt6-base-dev) named as the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
