# fast_float (Debian's libfast-float-dev, header-only) reads the draw
# probability's digits in every build. It is found on the build machine even
# for a cross build, whose compiler must not search the machine's /usr/include
# (its own C library's headers would be shadowed): the headers are copied into
# the build folder, and that folder alone is added, as a system include, so
# that our warnings and lint stay out of the library's code. The target
# cardset_fast_float carries it to the libraries that compile the reader.
find_package(FastFloat CONFIG QUIET NO_CMAKE_FIND_ROOT_PATH)
if(FastFloat_FOUND)
  get_target_property(cardset_fast_float_dirs FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
  find_path(CARDSET_FAST_FLOAT_DIR fast_float/fast_float.h PATHS ${cardset_fast_float_dirs}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
if(NOT CARDSET_FAST_FLOAT_DIR)
  message(FATAL_ERROR
    "fast_float not found: the settings reader needs its headers. On Debian install "
    "libfast-float-dev (as root: apt-get install libfast-float-dev, or "
    "scripts/install-dependencies); elsewhere point CMAKE_PREFIX_PATH or FastFloat_DIR "
    "at a fast_float installation with its CMake package.")
endif()
message(STATUS "fast_float ${FastFloat_VERSION}: ${CARDSET_FAST_FLOAT_DIR}/fast_float")

set(cardset_fast_float_copy ${PROJECT_BINARY_DIR}/fast_float_include)
file(REMOVE_RECURSE ${cardset_fast_float_copy})
file(COPY ${CARDSET_FAST_FLOAT_DIR}/fast_float DESTINATION ${cardset_fast_float_copy}
     FILES_MATCHING PATTERN "*.h")
add_library(cardset_fast_float INTERFACE)
target_include_directories(cardset_fast_float SYSTEM INTERFACE ${cardset_fast_float_copy})
