// The characters of one XML tag, gathered so that the tag reaches the stream buffer in one copy.
#pragma once

#include <cstddef>
#include <string>

#include "lumox/archive/detail/short_copy.hpp"

namespace lumox {
namespace archive {
namespace detail {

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
        static constexpr char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
        constexpr std::size_t run = sizeof(tabs) - 1;
        for (; count > run; count -= run) append(tabs, run);
        append(tabs, count);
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
