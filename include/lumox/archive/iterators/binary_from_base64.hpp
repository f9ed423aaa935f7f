// Mapping of base64 characters back to their 6-bit values; anything else is refused.
#pragma once

#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/iterators/iterator_adaptor.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace iterators {
namespace detail {

/// The 6-bit value of the base64 character `t`. The pad "=", end of input and every character
/// outside the alphabet throw `dataflow_exception` `invalid_base64_character`.
template <class CharType>
CharType to_6_bit(CharType t) {
    static const signed char lookup[128] = {
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 62, -1, -1, -1, 63,  //
        52, 53, 54, 55, 56, 57, 58, 59, 60, 61, -1, -1, -1, -1, -1, -1,  //
        -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  //
        15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1, -1, -1, -1, -1,  //
        -1, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,  //
        41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, -1, -1, -1, -1, -1,  //
    };
    const unsigned int code = static_cast<unsigned char>(t);
    const signed char value = code < 128 ? lookup[code] : -1;
    if (value < 0) {
        lumox::throw_exception(dataflow_exception(dataflow_exception::invalid_base64_character));
    }
    return static_cast<CharType>(value);
}

}  // namespace detail

/// Delivers the 6-bit value of each base64 character of the base.
template <class Base, class CharType = char>
class binary_from_base64
    : public iterator_adaptor<binary_from_base64<Base, CharType>, Base, CharType> {
    using adaptor = iterator_adaptor<binary_from_base64, Base, CharType>;
    friend adaptor;

public:
    using adaptor::adaptor;

private:
    CharType dereference() { return detail::to_6_bit(static_cast<CharType>(*this->m_base)); }
    void increment() { ++this->m_base; }
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
