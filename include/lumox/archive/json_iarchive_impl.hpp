// The JSON input archive assembled over its most-derived class: the JSON format layer with the
// engine and the scanner, and the reading of values.
#pragma once

#include <cstddef>
#include <istream>
#include <limits>
#include <string>
#include <type_traits>

#include "lumox/archive/basic_json_iarchive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Reads the values of a JSON archive for `Archive`: numbers into any arithmetic type whose
/// range holds them, the strings that the writer makes for NaN and the infinities, strings with
/// every escape of JSON. A value of another kind, or out of range, throws
/// `json_archive_unexpected_value`.
template <class Archive>
class LUMOX_API json_iarchive_impl : public basic_json_iarchive<Archive> {
public:
    /// Integers and characters; a `char` takes the range of both its signed and unsigned forms,
    /// so a value written where `char` is unsigned reads back where it is signed.
    template <class T>
    void load(T& t) {
        static_assert(std::is_integral_v<T>, "a JSON archive reads numbers, strings and bools");
        if constexpr (std::is_signed_v<T> || std::is_same_v<T, char>) {
            constexpr long long low = std::is_same_v<T, char>
                                          ? -128
                                          : static_cast<long long>(std::numeric_limits<T>::min());
            constexpr long long high = std::is_same_v<T, char>
                                           ? 255
                                           : static_cast<long long>(std::numeric_limits<T>::max());
            long long value = 0;
            load_integer(value);
            if (value < low || value > high) out_of_range();
            t = static_cast<T>(value);
        } else {
            unsigned long long value = 0;
            load_integer(value);
            if (value > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
                out_of_range();
            }
            t = static_cast<T>(value);
        }
    }
    void load(bool& t);
    void load(float& t);
    void load(double& t);
    void load(long double& t);
    /// The decoded string and a NUL; `s` must have room for both.
    void load(char* s);
    void load(std::string& s);
    /// The string's UTF-8 as wide characters, and a NUL; `ws` must have room. Bytes that are
    /// not UTF-8 throw `dataflow_exception` `invalid_conversion`.
    void load(wchar_t* ws);
    void load(std::wstring& ws);
    /// Reads `count` bytes from a base64 string of exactly their length; anything else throws
    /// `dataflow_exception` `invalid_base64_character`.
    void load_binary(void* address, std::size_t count);

protected:
    json_iarchive_impl(std::istream& stream, unsigned int flags);
    /// Reads the document's closing brace; errors are discarded.
    ~json_iarchive_impl() override;

private:
    /// An integer in the range of `t`'s type.
    void load_integer(long long& t);
    void load_integer(unsigned long long& t);
    template <class Int>
    void parse_integer(Int& t);
    template <class Float>
    void load_floating(Float& t);
    [[noreturn]] void out_of_range();
    /// Appends the wide characters of the UTF-8 `text` through `append`.
    template <class Append>
    static void convert_to_wide(const std::string& text, Append append);

    /// The text of the last string or binary value read; kept to reuse its storage.
    std::string text;
};

}  // namespace archive
}  // namespace lumox
