#pragma once

// What the page's JavaScript gives the WebAssembly module: its files and its
// output, one call each. Sizes are byte counts; a handle or count below zero
// is a failure. Pointers are offsets into the module's memory, which the
// host reads as unsigned, since they may lie past 2 GiB.

#include <cstddef>
#include <cstdint>

#define CARDSET_HOST_IMPORT(name) __attribute__((import_module("cardset_host"), import_name(name)))

extern "C" {
CARDSET_HOST_IMPORT("open_for_reading")
std::int32_t cardset_host_open_for_reading(const char* name, std::size_t size);
CARDSET_HOST_IMPORT("open_for_writing")
std::int32_t cardset_host_open_for_writing(const char* name, std::size_t size);
// Reads up to size bytes at the file's position into buffer.
CARDSET_HOST_IMPORT("read")
std::int32_t cardset_host_read(std::int32_t file, char* buffer, std::size_t size);
CARDSET_HOST_IMPORT("write")
std::int32_t cardset_host_write(std::int32_t file, const char* bytes, std::size_t size);
CARDSET_HOST_IMPORT("write_standard_output")
std::int32_t cardset_host_write_standard_output(const char* bytes, std::size_t size);
// 1 when the file was released cleanly, 0 otherwise.
CARDSET_HOST_IMPORT("close")
std::int32_t cardset_host_close(std::int32_t file);
// Called once, just before the module stops on an allocation it cannot make,
// so that the host can tell its user why the run ended.
CARDSET_HOST_IMPORT("out_of_memory")
void cardset_host_out_of_memory();
}

#undef CARDSET_HOST_IMPORT
