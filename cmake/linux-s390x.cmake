# Cross-build for Linux on s390x, a big-endian processor, with Debian's
# g++-s390x-linux-gnu, run under qemu-user. The emulator is named here, with
# the folder of the s390x loader and libraries, so that no binfmt
# registration is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

find_program(CMAKE_CXX_COMPILER NAMES s390x-linux-gnu-g++ REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(CARDSET_QEMU_S390X NAMES qemu-s390x qemu-s390x-static NO_CACHE)
if(CARDSET_QEMU_S390X)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CARDSET_QEMU_S390X} -L /usr/s390x-linux-gnu)
endif()
