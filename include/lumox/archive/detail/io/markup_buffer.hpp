// The characters of one XML tag, gathered where the tag cannot go straight into the stream
// buffer, and the indentation that tags start with.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "lumox/archive/detail/io/short_copy.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// A run of TABs to copy indentation from.
inline constexpr char tab_run[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
inline constexpr std::size_t tab_run_length = sizeof(tab_run) - 1;

/// Writes `count` TABs, the indentation of `count` open elements, at `out` and returns the end.
/// The usual few are one short copy.
inline char* write_tabs(char* out, std::size_t count) noexcept {
    if (count <= tab_run_length) {
        short_copy(out, tab_run, count);
    } else {
        std::memset(out, '\t', count);
    }
    return out + count;
}

/// Characters appended in place up to a few hundred and in a heap string beyond, so that an
/// ordinary tag costs no allocation and a long name still fits.
class markup_buffer {
public:
    markup_buffer() = default;
    markup_buffer(const markup_buffer&) = delete;
    markup_buffer& operator=(const markup_buffer&) = delete;

    void clear() noexcept {
        used = 0;
        spilled.clear();
    }
    void append(const char* characters, std::size_t count) {
        if (spilled.empty() && count <= in_place_capacity - used) {
            short_copy(in_place + used, characters, count);
            used += count;
        } else {
            spill(characters, count);
        }
    }
    void append(char c) { append(&c, 1); }
    /// Appends `count` TABs, the indentation of `count` open elements.
    void append_tabs(std::size_t count) {
        for (; count > tab_run_length; count -= tab_run_length) append(tab_run, tab_run_length);
        append(tab_run, count);
    }

    const char* data() const noexcept { return spilled.empty() ? in_place : spilled.data(); }
    std::size_t size() const noexcept { return spilled.empty() ? used : spilled.size(); }

private:
    // Only a non-empty append overflows, so a spilled buffer is never empty.
    void spill(const char* characters, std::size_t count) {
        if (spilled.empty()) spilled.assign(in_place, used);
        spilled.append(characters, count);
    }

    static constexpr std::size_t in_place_capacity = 256;
    char in_place[in_place_capacity];
    std::size_t used = 0;
    std::string spilled;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
