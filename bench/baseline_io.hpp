// The baselines' writers and readers: the values of a workload moved the fastest ways this
// machine offers, each one a walker for `visit_record` and friends (`value`, `text`, `size`,
// `sequence`). They validate nothing beyond what a stream-based reader must, so they stand for
// the best an archive could do on the same stream.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace lumox_bench {

/// Adds up the bytes the raw writers produce and a bound on what the token writer produces, so
/// that their buffers are allocated once, before the clock starts.
struct payload_size {
    std::size_t raw = 0;
    std::size_t tokens = 0;

    template <class T>
    void value(const T&) noexcept {
        raw += sizeof(T);
        tokens += 32;  // the longest number: 17 digits, sign, point, exponent, separator
    }
    void text(const std::string& s) noexcept {
        value(0u);
        raw += s.size();
        tokens += s.size() + 1;
    }
    template <class Container>
    void size(const Container&) noexcept {
        value(0ul);
    }
    template <class T>
    void sequence(const std::vector<T>& v) noexcept {
        size(v);
        raw += v.size() * sizeof(T);
        tokens += v.size() * 32;
    }
};

/// The raw bytes of every value, appended with `memcpy` to a buffer sized in advance. Lengths
/// and counts have the binary archive's types, and a vector of numbers is one block.
class raw_buffer_writer {
public:
    explicit raw_buffer_writer(char* buffer) noexcept : begin(buffer), cursor(buffer) {}

    template <class T>
    void value(const T& t) noexcept {
        bytes(&t, sizeof(T));
    }
    void text(const std::string& s) noexcept {
        value(static_cast<unsigned int>(s.size()));
        bytes(s.data(), s.size());
    }
    template <class Container>
    void size(const Container& c) noexcept {
        value(static_cast<unsigned long>(c.size()));
    }
    template <class T>
    void sequence(const std::vector<T>& v) noexcept {
        size(v);
        bytes(v.data(), v.size() * sizeof(T));
    }
    /// Hands everything written to `buffer` in one `sputn`.
    void flush_to(std::streambuf& buffer) const {
        const auto length = static_cast<std::streamsize>(cursor - begin);
        if (buffer.sputn(begin, length) != length) throw std::runtime_error("short write");
    }

private:
    void bytes(const void* address, std::size_t count) noexcept {
        std::memcpy(cursor, address, count);
        cursor += count;
    }

    char* begin;
    char* cursor;
};

/// Reads what `raw_buffer_writer` wrote from a buffer that one `sgetn` filled, with one
/// `memcpy` per value.
class raw_buffer_reader {
public:
    explicit raw_buffer_reader(const char* buffer) noexcept : cursor(buffer) {}

    template <class T>
    void value(T& t) noexcept {
        bytes(&t, sizeof(T));
    }
    void text(std::string& s) {
        unsigned int length = 0;
        value(length);
        s.assign(cursor, length);
        cursor += length;
    }
    /// Replaces the container's elements by as many default ones as the stored count says.
    template <class Container>
    void size(Container& c) {
        unsigned long count = 0;
        value(count);
        c.clear();
        c.resize(count);
    }
    template <class T>
    void sequence(std::vector<T>& v) {
        size(v);
        bytes(v.data(), v.size() * sizeof(T));
    }

private:
    void bytes(void* address, std::size_t count) noexcept {
        std::memcpy(address, cursor, count);
        cursor += count;
    }

    const char* cursor;
};

/// The same bytes as `raw_buffer_writer`, each value handed to the stream buffer with its own
/// `sputn`: where a straightforward stream-based archive lands.
class stream_writer {
public:
    explicit stream_writer(std::streambuf& buffer) noexcept : buffer(buffer) {}

    template <class T>
    void value(const T& t) {
        bytes(&t, sizeof(T));
    }
    void text(const std::string& s) {
        value(static_cast<unsigned int>(s.size()));
        bytes(s.data(), s.size());
    }
    template <class Container>
    void size(const Container& c) {
        value(static_cast<unsigned long>(c.size()));
    }
    template <class T>
    void sequence(const std::vector<T>& v) {
        size(v);
        bytes(v.data(), v.size() * sizeof(T));
    }

private:
    void bytes(const void* address, std::size_t count) {
        const auto length = static_cast<std::streamsize>(count);
        if (buffer.sputn(static_cast<const char*>(address), length) != length)
            throw std::runtime_error("short write");
    }

    std::streambuf& buffer;
};

/// Reads what `stream_writer` wrote with one `sgetn` per value.
class stream_reader {
public:
    explicit stream_reader(std::streambuf& buffer) noexcept : buffer(buffer) {}

    template <class T>
    void value(T& t) {
        bytes(&t, sizeof(T));
    }
    void text(std::string& s) {
        unsigned int length = 0;
        value(length);
        s.resize(length);
        bytes(s.data(), length);
    }
    template <class Container>
    void size(Container& c) {
        unsigned long count = 0;
        value(count);
        c.clear();
        c.resize(count);
    }
    template <class T>
    void sequence(std::vector<T>& v) {
        size(v);
        bytes(v.data(), v.size() * sizeof(T));
    }

private:
    void bytes(void* address, std::size_t count) {
        const auto length = static_cast<std::streamsize>(count);
        if (buffer.sgetn(static_cast<char*>(address), length) != length)
            throw std::runtime_error("short read");
    }

    std::streambuf& buffer;
};

/// Every value as a decimal token followed by a space, formatted with `std::to_chars` into a
/// buffer sized in advance; floating values carry 17 significant digits as the text archive
/// writes them, and a string is its length, a space and its characters.
class token_writer {
public:
    explicit token_writer(char* buffer, std::size_t capacity) noexcept
        : begin(buffer), cursor(buffer), end(buffer + capacity) {}

    template <class T>
    void value(const T& t) noexcept {
        if constexpr (std::is_floating_point_v<T>) {
            cursor = std::to_chars(cursor, end, t, std::chars_format::general,
                                   std::numeric_limits<T>::max_digits10)
                         .ptr;
        } else {
            cursor = std::to_chars(cursor, end, t).ptr;
        }
        *cursor++ = ' ';
    }
    void text(const std::string& s) noexcept {
        value(s.size());
        std::memcpy(cursor, s.data(), s.size());
        cursor += s.size();
        *cursor++ = ' ';
    }
    template <class Container>
    void size(const Container& c) noexcept {
        value(c.size());
    }
    template <class T>
    void sequence(const std::vector<T>& v) noexcept {
        size(v);
        for (const T& item : v) value(item);
    }
    /// Hands everything written to `buffer` in one `sputn`.
    void flush_to(std::streambuf& buffer) const {
        const auto length = static_cast<std::streamsize>(cursor - begin);
        if (buffer.sputn(begin, length) != length) throw std::runtime_error("short write");
    }

private:
    char* begin;
    char* cursor;
    char* end;
};

/// Parses what `token_writer` wrote with `std::from_chars`, from a buffer that one `sgetn`
/// filled.
class token_reader {
public:
    token_reader(const char* buffer, std::size_t length) noexcept
        : cursor(buffer), end(buffer + length) {}

    template <class T>
    void value(T& t) {
        const std::from_chars_result parsed = std::from_chars(cursor, end, t);
        if (parsed.ec != std::errc()) throw std::runtime_error("bad token");
        cursor = parsed.ptr + 1;
    }
    void text(std::string& s) {
        std::size_t length = 0;
        value(length);
        s.assign(cursor, length);
        cursor += length + 1;
    }
    template <class Container>
    void size(Container& c) {
        std::size_t count = 0;
        value(count);
        c.clear();
        c.resize(count);
    }
    template <class T>
    void sequence(std::vector<T>& v) {
        size(v);
        for (T& item : v) value(item);
    }

private:
    const char* cursor;
    const char* end;
};

}  // namespace lumox_bench
