// The lexical reader of the JSON input archive: punctuation, strings, numbers and literals read
// one at a time straight from the stream buffer, with the line and column of every failure. It
// builds no document tree and never looks further ahead than the token it reads.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "lumox/archive/detail/io/input_extent.hpp"
#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Reads the tokens of a JSON document from `is`. The characters come from the stream buffer's
/// get area where it has one and one at a time otherwise; every operation hands back to the
/// buffer what it consumed before it returns, so the stream stands just after the last token,
/// unless a `held_view` holds the scanner's view across several operations.
/// Whitespace is what JSON allows: space, TAB, CR and LF.
class LUMOX_API json_scanner {
public:
    /// While one lives, the operations keep the scanner's view of the stream buffer from one to
    /// the next and hand back what they consumed only when the outermost one ends, so that a
    /// run of operations known to follow one another takes its characters without handing them
    /// back in between. Nothing but the scanner may read the stream meanwhile, and
    /// `remaining_input` is not asked.
    class held_view {
    public:
        explicit held_view(json_scanner& scanner) noexcept : m_scanner(scanner) {
            ++m_scanner.m_holds;
        }
        held_view(const held_view&) = delete;
        held_view& operator=(const held_view&) = delete;
        ~held_view() {
            if (--m_scanner.m_holds == 0) m_scanner.hand_back();
        }

    private:
        json_scanner& m_scanner;
    };

    /// Flushes the stream tied to `is`, once, as its own first read would.
    explicit json_scanner(std::istream& is);
    json_scanner(const json_scanner&) = delete;
    json_scanner& operator=(const json_scanner&) = delete;

    /// The next character after whitespace, not consumed; -1 at the end of the input.
    int peek();
    /// Takes `c` after whitespace if it comes next.
    bool take(char c);
    /// Takes `c` after whitespace; anything else fails (see `fail_at_token`).
    void expect(char c);
    /// Reads the string that comes next, decoded, into `out`: its escapes, and `\udc80` to
    /// `\udcff` standing alone as the bytes 0x80 to 0xFF. Returns false, with the string partly
    /// read, once `out` would exceed `limit` bytes.
    bool read_string(std::string& out, std::size_t limit = std::string::npos);
    /// The characters of the number that comes next, checked against the grammar of JSON; valid
    /// until the next operation.
    std::string_view read_number();
    /// Reads `true` or `false`.
    bool read_bool();

    /// Throws `code` at the current place.
    [[noreturn]] void fail(json_archive_exception::exception_code code) const;
    /// Throws for what comes next where something else was due: `json_archive_unexpected_end` at
    /// the end of the input, `json_archive_unexpected_value` before a character that JSON has
    /// somewhere (the document is well-formed but not what the load reads), and
    /// `json_archive_syntax_error` before any other.
    [[noreturn]] void fail_at_token();
    /// What the stream can still deliver; outside a held view the scanner holds nothing back
    /// between operations.
    detail::input_extent remaining_input() const noexcept { return detail::input_extent(m_is); }
    /// Where the next character not consumed stands: bytes from the scanner's start, and its
    /// line and column (in bytes), both from 1.
    archive_position position() const noexcept;

private:
    // The consumed characters since the last hand-back, returned to the buffer.
    void hand_back() noexcept;
    // Makes the next characters available; false at the end of the input.
    bool refill();
    // The next character without whitespace skipping, or -1.
    int next_character();
    void skip_whitespace();
    // The characters of a token that go on past the get area, gathered in `m_token`.
    void gather_number(const char* start);
    void read_escape(std::string& out);
    unsigned int read_hex4();
    void append_utf8(std::string& out);

    std::istream& m_is;
    std::streambuf& m_buffer;
    // The characters in view: part of the get area, or the one character of a buffer without a
    // get area, taken only when handed back.
    const char* m_first = nullptr;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    bool m_single = false;
    char m_single_char = 0;
    // Characters consumed before `m_first`, and the offset at which the current line starts.
    unsigned long long m_offset = 0;
    unsigned long long m_line_start = 0;
    unsigned long m_line = 1;
    // The held views that live, one for each operation under way and each the caller holds.
    unsigned int m_holds = 0;
    std::string m_token;
};

}  // namespace archive
}  // namespace lumox
