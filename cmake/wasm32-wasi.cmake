# WebAssembly for the page: Debian's clang-19 with wasi-libc and libc++ for
# wasm32 (packages clang-19 lld-19 wasi-libc libc++-19-dev-wasm32
# libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32). No emscripten: the page
# gives the module its few imports itself.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# No exceptions in this C++ library: a failed allocation reports itself to the
# host and stops the module (see platform/web_memory.cpp).
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
# The module's memory may grow to the whole 4 GiB of wasm32.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--max-memory=4294967296")
# Tests run under node's WASI.
set(CMAKE_CROSSCOMPILING_EMULATOR node ${CMAKE_CURRENT_LIST_DIR}/../web/tools/run_wasi.mjs)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
