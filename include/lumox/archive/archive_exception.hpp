// The exception that every archive throws: a code with its fixed message, and the context that
// says which class, which name, which length and where in the archive.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Where an archive stood when it failed: bytes from the archive's start, and for archives read
/// as lines of text also the line and column, both counted from 1 (0 for the other formats).
struct archive_position {
    std::uint64_t offset = 0;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
};

/// What a failure is about besides its code. Every part is optional; the exception copies what
/// it is given, so the parts may refer to the thrower's own storage.
struct archive_error_context {
    /// The class concerned: its exported key, or its type name.
    std::string_view class_name;
    /// For a tag of an XML archive: the name the program asked for, and the one the input holds.
    std::string_view expected_name;
    std::string_view found_name;
    /// For a refused length: the count the archive states, and what the input or the target
    /// could hold.
    std::optional<std::uint64_t> stored_count;
    std::optional<std::uint64_t> available_count;
    std::optional<archive_position> position;
    /// A sentence for the reader of the message: what caused the failure, or what to do.
    std::string_view note;

    archive_error_context& with_class(std::string_view name) noexcept {
        class_name = name;
        return *this;
    }
    archive_error_context& with_names(std::string_view expected, std::string_view found) noexcept {
        expected_name = expected;
        found_name = found;
        return *this;
    }
    archive_error_context& with_counts(std::optional<std::uint64_t> stored,
                                       std::optional<std::uint64_t> available) noexcept {
        stored_count = stored;
        available_count = available;
        return *this;
    }
    archive_error_context& at(std::optional<archive_position> where) noexcept {
        position = where;
        return *this;
    }
    archive_error_context& with_note(std::string_view text) noexcept {
        note = text;
        return *this;
    }
};

/// Reports an archive failure. `what()` starts with a fixed English message for `code`; an
/// exception thrown by an archive follows it with its context, which the accessors also give.
class LUMOX_API archive_exception : public virtual std::exception {
public:
    enum exception_code {
        no_exception,
        other_exception,
        unregistered_class,
        invalid_signature,
        unsupported_version,
        pointer_conflict,
        incompatible_native_format,
        array_size_too_short,
        stream_error,
        invalid_class_name,
        unregistered_cast,
        // A save or load nested class instances deeper than the archive's `max_nesting_depth()`.
        nesting_too_deep,
    };

    exception_code code;

    /// Without context: `what()` is the code's message, of static storage.
    explicit archive_exception(exception_code c) noexcept : code(c) {}
    /// `what()` is the code's message followed by `context`.
    archive_exception(exception_code c, const archive_error_context& context);
    archive_exception(const archive_exception& other) noexcept = default;
    archive_exception& operator=(const archive_exception& other) noexcept = default;
    ~archive_exception() override;

    /// The code's message, then the context if there is one; never throws. The message with
    /// context lives as long as the exception or a copy of it.
    const char* what() const noexcept override;

    /// The parts of the context; empty when the failure has none of that kind.
    std::string_view class_name() const noexcept;
    std::string_view expected_name() const noexcept;
    std::string_view found_name() const noexcept;
    std::optional<std::uint64_t> stored_count() const noexcept;
    std::optional<std::uint64_t> available_count() const noexcept;
    std::optional<archive_position> position() const noexcept;
    std::string_view note() const noexcept;

protected:
    archive_exception() noexcept : code(no_exception) {}

    /// For a derived exception with messages of its own: stores `context` after `message`.
    void attach_context(const char* message, const archive_error_context& context);
    /// The message composed by `attach_context`, or null when there is no context.
    const char* message_with_context() const noexcept;

private:
    struct context_record;
    // Shared, so that copies of a thrown exception cost nothing and cannot fail.
    std::shared_ptr<const context_record> m_context;
};

}  // namespace archive
}  // namespace lumox
