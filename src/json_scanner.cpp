// The lexical reader of the JSON input archive.
#include "lumox/archive/json_scanner.hpp"

#include <algorithm>
#include <climits>
#include <ostream>

#include "lumox/archive/detail/io/json_string.hpp"
#include "lumox/archive/detail/io/leading_run.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/detail/io/utf8.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace archive {
namespace {

using areas = detail::stream_buffer_areas<char>;

/// A number longer than this is no number that any writer makes; refused rather than gathered.
constexpr std::size_t longest_number = 512;

bool is_number_character(char c) noexcept {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

const char* skip_digits(const char* p, const char* end) noexcept {
    while (p != end && *p >= '0' && *p <= '9') ++p;
    return p;
}

/// Whether [first, last) is a JSON number: an optional minus, an integer part without leading
/// zeros, an optional fraction and an optional exponent, each with at least one digit.
bool is_json_number(const char* p, const char* end) noexcept {
    if (p != end && *p == '-') ++p;
    if (p == end) return false;
    if (*p == '0') {
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        p = skip_digits(p, end);
    } else {
        return false;
    }
    if (p != end && *p == '.') {
        const char* const fraction = p + 1;
        p = skip_digits(fraction, end);
        if (p == fraction) return false;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        const char* const exponent = p;
        p = skip_digits(exponent, end);
        if (p == exponent) return false;
    }
    return p == end;
}

/// Whether `c` can stand somewhere in a JSON document outside strings, so that a document
/// holding it where the load expects another is well-formed but different.
bool is_json_token_start(int c) noexcept {
    switch (c) {
        case '{':
        case '}':
        case '[':
        case ']':
        case ',':
        case ':':
        case '"':
        case '-':
        case 't':
        case 'f':
        case 'n':
            return true;
        default:
            return c >= '0' && c <= '9';
    }
}

/// The length of the UTF-8 sequence that `lead` starts, or 0 for a byte that starts none.
std::size_t utf8_length_of_lead(unsigned char lead) noexcept {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

int hex_value(int c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

json_scanner::json_scanner(std::istream& is) : m_is(is), m_buffer(*is.rdbuf()) {
    if (std::ostream* const tied = m_is.tie()) tied->flush();
}

archive_position json_scanner::position() const noexcept {
    archive_position where;
    where.offset = m_offset + static_cast<unsigned long long>(m_pos - m_first);
    where.line = m_line;
    where.column = where.offset - m_line_start + 1;
    return where;
}

void json_scanner::hand_back() noexcept {
    const auto consumed = static_cast<std::size_t>(m_pos - m_first);
    if (m_single) {
        if (consumed != 0) m_buffer.sbumpc();
    } else if (consumed != 0) {
        areas::consume(m_buffer, consumed);
    }
    m_offset += consumed;
    m_first = m_pos = m_end = nullptr;
    m_single = false;
}

// A buffer that shows its characters one at a time, without a get area, gives each through
// `sgetc` and takes it with `sbumpc` once it is consumed.
bool json_scanner::refill() {
    hand_back();
    const int c = m_buffer.sgetc();
    if (c == std::char_traits<char>::eof()) return false;
    const char* const first = areas::get_begin(m_buffer);
    const char* const last = areas::get_end(m_buffer);
    if (first != last) {
        // The area's position moves by an int.
        m_first = m_pos = first;
        m_end = first + std::min(last - first, std::ptrdiff_t{INT_MAX});
    } else {
        m_single = true;
        m_single_char = std::char_traits<char>::to_char_type(c);
        m_first = m_pos = &m_single_char;
        m_end = m_pos + 1;
    }
    return true;
}

int json_scanner::next_character() {
    if (m_pos == m_end && !refill()) return -1;
    return static_cast<unsigned char>(*m_pos++);
}

void json_scanner::skip_whitespace() {
    for (;;) {
        if (m_pos == m_end && !refill()) return;
        const char c = *m_pos;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++m_pos;
        } else if (c == '\n') {
            ++m_pos;
            ++m_line;
            m_line_start = m_offset + static_cast<unsigned long long>(m_pos - m_first);
            // The writer indents each line with spaces.
            m_pos = detail::skip_run(m_pos, m_end, ' ');
        } else {
            return;
        }
    }
}

int json_scanner::peek() {
    const held_view active(*this);
    skip_whitespace();
    return m_pos == m_end ? -1 : static_cast<unsigned char>(*m_pos);
}

bool json_scanner::take(char c) {
    const held_view active(*this);
    skip_whitespace();
    if (m_pos == m_end || *m_pos != c) return false;
    ++m_pos;
    return true;
}

void json_scanner::expect(char c) {
    if (!take(c)) fail_at_token();
}

void json_scanner::fail(json_archive_exception::exception_code code) const {
    detail::throw_archive_error(code, archive_error_context().at(position()));
}

void json_scanner::fail_at_token() {
    const int c = peek();
    if (c == -1) fail(json_archive_exception::json_archive_unexpected_end);
    fail(is_json_token_start(c) ? json_archive_exception::json_archive_unexpected_value
                                : json_archive_exception::json_archive_syntax_error);
}

bool json_scanner::read_string(std::string& out, std::size_t limit) {
    const held_view active(*this);
    skip_whitespace();
    if (m_pos == m_end || *m_pos != '"') fail_at_token();
    ++m_pos;
    out.clear();
    for (;;) {
        // Runs of characters that stand for themselves are copied as they lie in the buffer.
        const auto* const run = reinterpret_cast<const unsigned char*>(m_pos);
        const auto* const run_end =
            detail::json_plain_run_end(run, reinterpret_cast<const unsigned char*>(m_end));
        out.append(m_pos, static_cast<std::size_t>(run_end - run));
        m_pos = reinterpret_cast<const char*>(run_end);
        if (out.size() > limit) return false;
        if (m_pos == m_end) {
            if (!refill()) fail(json_archive_exception::json_archive_unexpected_end);
            continue;
        }
        const auto c = static_cast<unsigned char>(*m_pos);
        if (c == '"') {
            ++m_pos;
            return true;
        }
        if (c == '\\') {
            ++m_pos;
            read_escape(out);
        } else if (c < 0x20) {
            fail(json_archive_exception::json_archive_syntax_error);
        } else {
            append_utf8(out);
        }
        if (out.size() > limit) return false;
    }
}

// A sequence that the run did not take is malformed or cut by the end of the get area. Its bytes
// are taken one at a time; a byte that cannot start one, or cannot continue it, fails where it
// stands, so that a closing quote is never taken for part of a character.
void json_scanner::append_utf8(std::string& out) {
    const auto lead = static_cast<unsigned char>(*m_pos);
    const std::size_t length = utf8_length_of_lead(lead);
    if (length == 0) fail(json_archive_exception::json_archive_syntax_error);
    unsigned char bytes[4] = {lead};
    ++m_pos;
    for (std::size_t i = 1; i < length; ++i) {
        if (m_pos == m_end && !refill()) fail(json_archive_exception::json_archive_unexpected_end);
        const auto c = static_cast<unsigned char>(*m_pos);
        if (c < 0x80 || c > 0xBF) fail(json_archive_exception::json_archive_syntax_error);
        bytes[i] = c;
        ++m_pos;
    }
    if (detail::utf8_sequence_length(bytes, bytes + length) != length) {
        fail(json_archive_exception::json_archive_syntax_error);
    }
    out.append(reinterpret_cast<const char*>(bytes), length);
}

unsigned int json_scanner::read_hex4() {
    unsigned int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = next_character();
        if (c == -1) fail(json_archive_exception::json_archive_unexpected_end);
        const int digit = hex_value(c);
        if (digit < 0) fail(json_archive_exception::json_archive_syntax_error);
        value = value * 16 + static_cast<unsigned int>(digit);
    }
    return value;
}

// A lone low surrogate from U+DC80 to U+DCFF is the writer's escape of a byte that is not
// UTF-8; any other lone surrogate stands for nothing a string can hold.
void json_scanner::read_escape(std::string& out) {
    const int c = next_character();
    switch (c) {
        case -1:
            fail(json_archive_exception::json_archive_unexpected_end);
        case '"':
        case '\\':
        case '/':
            out.push_back(static_cast<char>(c));
            return;
        case 'b':
            out.push_back('\b');
            return;
        case 'f':
            out.push_back('\f');
            return;
        case 'n':
            out.push_back('\n');
            return;
        case 'r':
            out.push_back('\r');
            return;
        case 't':
            out.push_back('\t');
            return;
        case 'u':
            break;
        default:
            fail(json_archive_exception::json_archive_syntax_error);
    }
    unsigned long code_point = read_hex4();
    if (code_point >= 0xD800 && code_point <= 0xDBFF) {
        if (next_character() != '\\' || next_character() != 'u') {
            fail(json_archive_exception::json_archive_unexpected_value);
        }
        const unsigned int low = read_hex4();
        if (low < 0xDC00 || low > 0xDFFF)
            fail(json_archive_exception::json_archive_unexpected_value);
        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
    } else if (code_point >= 0xDC80 && code_point <= 0xDCFF) {
        out.push_back(static_cast<char>(code_point & 0xFF));
        return;
    } else if (code_point >= 0xDC00 && code_point <= 0xDFFF) {
        fail(json_archive_exception::json_archive_unexpected_value);
    }
    char bytes[4];
    out.append(bytes, detail::encode_utf8(code_point, bytes));
}

void json_scanner::gather_number(const char* start) {
    m_token.assign(start, m_pos);
    for (;;) {
        if (m_pos == m_end && !refill()) return;
        if (!is_number_character(*m_pos)) return;
        if (m_token.size() == longest_number) {
            fail(json_archive_exception::json_archive_unexpected_value);
        }
        m_token.push_back(*m_pos++);
    }
}

// A number that lies whole in the get area is handed out where it lies: the buffer keeps its
// characters until its next refill, which no one asks for before the caller has read them.
std::string_view json_scanner::read_number() {
    const held_view active(*this);
    skip_whitespace();
    const char* const start = m_pos;
    while (m_pos != m_end && is_number_character(*m_pos)) ++m_pos;
    std::string_view token;
    if (m_pos != m_end && !m_single) {
        if (static_cast<std::size_t>(m_pos - start) > longest_number) {
            fail(json_archive_exception::json_archive_unexpected_value);
        }
        token = std::string_view(start, static_cast<std::size_t>(m_pos - start));
    } else {
        gather_number(start);
        token = m_token;
    }
    if (token.empty()) fail_at_token();
    if (!is_json_number(token.data(), token.data() + token.size())) {
        fail(json_archive_exception::json_archive_syntax_error);
    }
    return token;
}

bool json_scanner::read_bool() {
    const held_view active(*this);
    skip_whitespace();
    const int first = m_pos == m_end ? -1 : static_cast<unsigned char>(*m_pos);
    if (first != 't' && first != 'f') fail_at_token();
    const char* const literal = first == 't' ? "true" : "false";
    for (const char* l = literal; *l != '\0'; ++l) {
        const int c = next_character();
        if (c == -1) fail(json_archive_exception::json_archive_unexpected_end);
        if (c != *l) fail(json_archive_exception::json_archive_syntax_error);
    }
    return first == 't';
}

}  // namespace archive
}  // namespace lumox
