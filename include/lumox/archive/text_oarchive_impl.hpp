// The text output archive assembled over its most-derived class: the text primitives first,
// then the archive layer with the engine; strings and binary data in the text form.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/basic_text_oarchive.hpp"
#include "lumox/archive/basic_text_oprimitive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Joins the text primitives and the text archive layer for `Archive`, puts a separator before
/// every token, and writes the header on construction unless `omit_header` is given.
template <class Archive>
class LUMOX_API text_oarchive_impl : public basic_text_oprimitive<std::ostream>,
                                     public basic_text_oarchive<Archive> {
public:
    /// A separator, then the value as the primitive layer writes it.
    template <class T>
    void save(const T& t) {
        if constexpr (detail::is_identifier_v<T>) return save(t.t);
        // A number goes out with its separator in one copy where that cannot fail.
        if (this->put_directly_after(this->pending_separator(), t))
            return this->separator_written();
        this->newtoken();
        basic_text_oprimitive<std::ostream>::save(t);
    }
    /// Strings are their length, a space and their characters unchanged: the reader counts
    /// characters, so nothing in a string needs escaping.
    void save(const char* s);
    void save(const std::string& s);
    /// Wide strings are their length, a space and the raw bytes of their characters in the
    /// host's width and byte order.
    void save(const wchar_t* ws);
    void save(const std::wstring& ws);

    /// Writes `count` bytes as base64 text on lines of their own; the next token starts on a
    /// new line.
    void save_binary(const void* address, std::size_t count);

    /// Flushes the stream and throws `archive_exception` `stream_error` if any write failed;
    /// then the archive is complete. Nothing may be saved after it.
    void close() { this->flush_checked(); }

protected:
    // The primitive base comes first, so the stream has the archive's locale before the header
    // is written and is flushed only after the engine is gone.
    text_oarchive_impl(std::ostream& stream, unsigned int flags);
    ~text_oarchive_impl() override = default;

private:
    void save_characters(const char* s, std::size_t size);
    void save_wide_characters(const wchar_t* ws, std::size_t size);
};

}  // namespace archive
}  // namespace lumox
