# Cross-build for Linux on arm64 with Debian's g++-aarch64-linux-gnu, run
# under qemu-user. The emulator is named here, with the folder of the arm64
# loader and libraries, so that no binfmt registration is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

find_program(CMAKE_CXX_COMPILER NAMES aarch64-linux-gnu-g++ REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(CARDSET_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static NO_CACHE)
if(CARDSET_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CARDSET_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
endif()
