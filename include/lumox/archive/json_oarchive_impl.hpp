// The JSON output archive assembled over its most-derived class: the text primitive writer,
// which holds the stream, and the JSON format layer with the engine.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>

#include "lumox/archive/basic_json_oarchive.hpp"
#include "lumox/archive/basic_text_oprimitive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Joins the text primitive writer, which holds the stream, and the JSON format layer for
/// `Archive`, and writes the values: integers exactly, floating values in the shortest form that
/// reads back the same, NaN and the infinities as the strings "NaN", "-NaN", "Infinity" and
/// "-Infinity", bools as `true` and `false`, strings as UTF-8 with the escapes of JSON, bytes
/// that are not UTF-8 as `\udc80` to `\udcff`, raw bytes as a base64 string.
template <class Archive>
class LUMOX_API json_oarchive_impl : public basic_text_oprimitive<std::ostream>,
                                     public basic_json_oarchive<Archive> {
public:
    /// Integers and characters, in decimal.
    template <class T>
    void save(const T& t) {
        static_assert(std::is_integral_v<T>, "a JSON archive writes numbers, strings and bools");
        if constexpr (std::is_signed_v<T>) {
            write_integer(static_cast<long long>(t));
        } else {
            write_unsigned(static_cast<unsigned long long>(t));
        }
    }
    void save(bool t);
    void save(float t);
    void save(double t);
    void save(long double t);
    /// The characters of `s` up to its NUL, as a JSON string.
    void save(const char* s);
    /// All characters of `s`, NUL bytes included, as a JSON string.
    void save(const std::string& s);
    /// The wide characters of `ws` up to its NUL, as UTF-8. A value that is no Unicode scalar
    /// value throws `dataflow_exception` `invalid_conversion`.
    void save(const wchar_t* ws);
    /// All wide characters of `ws`, as UTF-8.
    void save(const std::wstring& ws);
    /// The `count` bytes at `address` as a base64 string with "=" padding.
    void save_binary(const void* address, std::size_t count);

    /// Writes `t` in decimal; the format layer's numbers as well.
    void write_integer(long long t);
    void write_unsigned(unsigned long long t);
    /// Writes the `length` bytes at `s` as a JSON string.
    void write_string(const char* s, std::size_t length);

    /// Writes the document's closing brace, flushes the stream and throws `archive_exception`
    /// `stream_error` if any write failed; then the document is complete and the destructor
    /// writes nothing. Nothing may be saved after it.
    void close() {
        this->close_document();
        this->flush_checked();
    }

protected:
    json_oarchive_impl(std::ostream& stream, unsigned int flags);
    /// Writes the document's closing brace; errors are discarded.
    ~json_oarchive_impl() override;

private:
    template <class Float>
    void save_floating(Float t);
    /// Writes the bytes [first, last) of a string, escaped, without its quotes.
    void write_escaped(const unsigned char* first, const unsigned char* last);
};

}  // namespace archive
}  // namespace lumox
