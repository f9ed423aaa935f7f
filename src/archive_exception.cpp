// Messages of the archive exception, and the context that follows them.
#include "lumox/archive/archive_exception.hpp"

#include <cassert>
#include <new>
#include <string>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "throw_described.hpp"

namespace lumox {
namespace archive {

namespace {

// Every return is a string literal, so the pointer stays valid for the whole program and what()
// can hand it out without allocating or owning anything.
const char* fixed_message(archive_exception::exception_code code) noexcept {
    switch (code) {
        case archive_exception::no_exception:
            return "uninitialized exception";
        case archive_exception::other_exception:
            return "unknown derived exception";
        case archive_exception::unregistered_class:
            return "unregistered class";
        case archive_exception::invalid_signature:
            return "invalid signature";
        case archive_exception::unsupported_version:
            return "unsupported version";
        case archive_exception::pointer_conflict:
            return "pointer conflict";
        case archive_exception::incompatible_native_format:
            return "incompatible native format";
        case archive_exception::array_size_too_short:
            return "array size too short";
        case archive_exception::stream_error:
            return "stream error";
        case archive_exception::invalid_class_name:
            return "class name too long";
        case archive_exception::unregistered_cast:
            return "unregistered void cast";
        case archive_exception::nesting_too_deep:
            return "archive nested too deeply";
    }
    // A code outside the listed cases stops here while assertions are enabled; with NDEBUG defined
    // it falls through to a generic text, so callers never get null.
    assert(false);
    return "programming error";
}

// Names may come from a damaged or hostile archive: the message shows them quoted, with bytes
// that a terminal would act on escaped, and cut short enough to stay readable.
void append_quoted(std::string& out, std::string_view name) {
    // The limit counts bytes of the name before escaping. A name of 160 control bytes therefore
    // still prints as 640 characters, four for each byte.
    constexpr std::size_t shown = 160;
    static const char digits[] = "0123456789abcdef";
    out += '"';
    for (const char c : name.substr(0, shown)) {
        // Plain char may be signed: a byte such as 0xc3 would then be negative, pass the test for
        // control bytes and index digits below its start.
        const auto byte = static_cast<unsigned char>(c);
        // Escaping both the quote and the backslash keeps the closing quote unambiguous: a"b is
        // shown as a\"b.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // High half first, then low half: byte 0x1b picks digits[1] and digits[11], giving
            // \x1b.
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
    // The dots stand outside the quotes, which tells a shortened name from one that really ends in
    // dots. A name of exactly 160 bytes is shown whole, without them.
    if (name.size() > shown) out += "...";
}

// A line number of 0 means that the position has no line, and the byte offset is shown instead.
void append_position(std::string& out, const archive_position& where) {
    if (where.line != 0) {
        out += "at line " + std::to_string(where.line) + ", column " + std::to_string(where.column);
    } else {
        out += "at byte " + std::to_string(where.offset);
    }
}

}  // namespace

// Keeps its own strings, so the message and the views returned by the accessors do not depend on
// the context object that the thrower built.
struct archive_exception::context_record {
    std::string class_name;
    std::string expected_name;
    std::string found_name;
    std::optional<std::uint64_t> stored_count;
    std::optional<std::uint64_t> available_count;
    std::optional<archive_position> position;
    std::string note;
    std::string message;

    context_record(const char* fixed, const archive_error_context& context)
        : class_name(context.class_name),
          expected_name(context.expected_name),
          found_name(context.found_name),
          stored_count(context.stored_count),
          available_count(context.available_count),
          position(context.position),
          note(context.note),
          message(fixed) {
        // Runs after all members are initialized; compose() needs the parts in place and message
        // still holding only the fixed text.
        compose();
    }

    // "fixed message: part; part; part", in the order a reader looks for them: what, how much,
    // where, and what to do.
    void compose() {
        const std::size_t fixed_size = message.size();
        // An unchanged length means no part has been added yet, so the first part follows a colon
        // and each later one a semicolon. With no parts at all the message stays the bare fixed
        // text.
        const auto next_part = [&] { message += message.size() == fixed_size ? ": " : "; "; };
        if (!class_name.empty()) {
            next_part();
            message += "class ";
            append_quoted(message, class_name);
        }
        if (!expected_name.empty()) {
            next_part();
            message += "expected ";
            append_quoted(message, expected_name);
        }
        if (!found_name.empty()) {
            next_part();
            message += "found ";
            append_quoted(message, found_name);
        }
        // Both counts share one part, so the separator is added once for the pair: 10 stored and 4
        // available give "length 10 stored, 4 available".
        if (stored_count || available_count) next_part();
        if (stored_count) message += "length " + std::to_string(*stored_count) + " stored";
        if (stored_count && available_count) message += ", ";
        if (available_count) message += std::to_string(*available_count) + " available";
        if (position) {
            next_part();
            append_position(message, *position);
        }
        if (!note.empty()) {
            next_part();
            message += note;
        }
    }
};

archive_exception::archive_exception(exception_code c, const archive_error_context& context)
    : code(c) {
    attach_context(fixed_message(c), context);
}

archive_exception::~archive_exception() = default;

// The leading text is a parameter rather than taken from the code, so it can differ from
// fixed_message. The record is const once built, and a second call replaces it.
void archive_exception::attach_context(const char* message, const archive_error_context& context) {
    m_context = std::make_shared<const context_record>(message, context);
}

const char* archive_exception::message_with_context() const noexcept {
    return m_context ? m_context->message.c_str() : nullptr;
}

// The text was composed when the context was attached, so nothing is allocated here and the
// function can be noexcept.
const char* archive_exception::what() const noexcept {
    const char* const composed = message_with_context();
    return composed != nullptr ? composed : fixed_message(code);
}

// The view points into the record and must not outlive it. It is empty both without a context and
// when the context names no class.
std::string_view archive_exception::class_name() const noexcept {
    return m_context ? std::string_view(m_context->class_name) : std::string_view();
}

std::string_view archive_exception::expected_name() const noexcept {
    return m_context ? std::string_view(m_context->expected_name) : std::string_view();
}

std::string_view archive_exception::found_name() const noexcept {
    return m_context ? std::string_view(m_context->found_name) : std::string_view();
}

// An empty optional means that no count was given; a count of 0 is a real value and stays distinct
// from it.
std::optional<std::uint64_t> archive_exception::stored_count() const noexcept {
    return m_context ? m_context->stored_count : std::nullopt;
}

std::optional<std::uint64_t> archive_exception::available_count() const noexcept {
    return m_context ? m_context->available_count : std::nullopt;
}

std::optional<archive_position> archive_exception::position() const noexcept {
    return m_context ? m_context->position : std::nullopt;
}

std::string_view archive_exception::note() const noexcept {
    return m_context ? std::string_view(m_context->note) : std::string_view();
}

namespace detail {

void throw_archive_error(archive_exception::exception_code code,
                         const archive_error_context& context) {
    throw_described<archive_exception>(code, context);
}

void throw_unsupported_version(unsigned int stated, std::optional<archive_position> where) {
    std::string note;
    // Building the note allocates. If that fails, note is still empty, compose() leaves that part
    // out, and the version error is raised rather than std::bad_alloc from here.
    try {
        // With ARCHIVE_VERSION() at 3, a stated version of 5 reads "library version 5, this
        // library reads versions up to 3".
        note = "the archive states library version " + std::to_string(stated) +
               ", this library reads versions up to " + std::to_string(unsigned{ARCHIVE_VERSION()});
    } catch (const std::bad_alloc&) {
        // the message goes without its note
    }
    throw_archive_error(archive_exception::unsupported_version,
                        archive_error_context().at(where).with_note(note));
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
