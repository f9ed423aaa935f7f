// A stream buffer for input tests that shows its text a few characters at a time, or none at
// all, so that values cross the end of the buffer's get area or the area is never there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>

namespace lumox_test {

/// Shows its text `chunk` characters at a time through its get area, or with `chunk` 0 through
/// `underflow` and `uflow` alone, without any get area. It gives back no character already
/// read, which the standard allows, so a reader must never need to put one back. With `seeks`
/// the buffer can seek.
class chunked_buffer : public std::streambuf {
public:
    chunked_buffer(std::string text, std::size_t chunk, bool can_seek = false)
        : text(std::move(text)), chunk(chunk), seeks(can_seek) {}

    std::string rest() const {
        return text.substr(next - static_cast<std::size_t>(egptr() - gptr()));
    }

protected:
    int_type underflow() override {
        if (chunk == 0) return next == text.size() ? traits_type::eof() : byte(next);
        if (gptr() != egptr()) return byte(static_cast<std::size_t>(gptr() - eback()));
        if (next == text.size()) return traits_type::eof();
        const std::size_t size = std::min(chunk, text.size() - next);
        setg(&text[next], &text[next], &text[next] + size);
        next += size;
        return byte(next - size);
    }
    int_type uflow() override {
        if (chunk != 0) return std::streambuf::uflow();
        return next == text.size() ? traits_type::eof() : byte(next++);
    }
    // With `seeks` the buffer seeks as a file buffer does, so that a failure can say where it
    // happened; without, it is a pipe that tells nothing about its rest.
    pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                     std::ios_base::openmode side) override {
        const auto shown = static_cast<off_type>(next) - (egptr() - gptr());
        const off_type base = from == std::ios_base::beg   ? 0
                              : from == std::ios_base::cur ? shown
                                                           : static_cast<off_type>(text.size());
        return seekpos(pos_type(base + offset), side);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode side) override {
        const auto target = static_cast<off_type>(position);
        if (!seeks || (side & std::ios_base::in) == 0 || target < 0 ||
            target > static_cast<off_type>(text.size())) {
            return pos_type(off_type(-1));
        }
        setg(nullptr, nullptr, nullptr);
        next = static_cast<std::size_t>(target);
        return position;
    }
    int_type pbackfail(int_type) override { return traits_type::eof(); }

private:
    int_type byte(std::size_t at) const { return traits_type::to_int_type(text[at]); }

    std::string text;
    std::size_t chunk;
    bool seeks;
    std::size_t next = 0;  // the first character not yet shown
};

}  // namespace lumox_test
