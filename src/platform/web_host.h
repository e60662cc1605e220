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
// What a run tells as it goes: the deck's card count once it is loaded, and
// the cards drawn (deck indexes) a block of sets at a time; set first_set + i
// ends at cards[set_ends[i]].
CARDSET_HOST_IMPORT("deck_loaded")
void cardset_host_deck_loaded(std::int32_t deck_size);
CARDSET_HOST_IMPORT("cards_drawn")
void cardset_host_cards_drawn(std::int32_t first_set, const std::uint32_t* cards,
                              std::size_t card_count, const std::uint32_t* set_ends,
                              std::size_t set_count);
// What the settings reader gave: the fields read (0 to 4), whether the deck
// name was too long and whether the file failed to read, the three values,
// and where each of the four fields ends in the content (4 offsets).
CARDSET_HOST_IMPORT("settings_read")
void cardset_host_settings_read(std::int32_t fields_read, std::int32_t deck_path_too_long,
                                std::int32_t read_failed, double draw_probability,
                                std::int32_t cards_per_set, std::int32_t set_count,
                                const std::uint32_t* field_ends);
}

#undef CARDSET_HOST_IMPORT
