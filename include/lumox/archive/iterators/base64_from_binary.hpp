// Mapping of 6-bit values to the characters of the base64 alphabet.
#pragma once

#include <cassert>

#include "lumox/archive/iterators/iterator_adaptor.hpp"

namespace lumox {
namespace archive {
namespace iterators {
namespace detail {

/// The base64 character for the 6-bit value `t`.
template <class CharType>
CharType from_6_bit(CharType t) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const unsigned int index = static_cast<unsigned int>(t);
    assert(index < 64 && "t < 64");
    return static_cast<CharType>(alphabet[index]);
}

}  // namespace detail

/// Delivers the base64 character of each 6-bit value of the base.
template <class Base, class CharType = char>
class base64_from_binary
    : public iterator_adaptor<base64_from_binary<Base, CharType>, Base, CharType> {
    using adaptor = iterator_adaptor<base64_from_binary, Base, CharType>;
    friend adaptor;

public:
    using adaptor::adaptor;

private:
    CharType dereference() { return detail::from_6_bit(static_cast<CharType>(*this->m_base)); }
    void increment() { ++this->m_base; }
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
