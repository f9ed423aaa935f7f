// Regrouping of a sequence of bit groups into groups of another width, most significant bit
// first: bytes into 6-bit values for base64 text, and back.
#pragma once

#include "lumox/archive/iterators/iterator_adaptor.hpp"

namespace lumox {
namespace archive {
namespace iterators {

/// Delivers units of `BitsOut` bits cut from the base's units of `BitsIn` bits. Built from a
/// start and an end, the last unit is completed with zero bits and nothing past the end is read;
/// built from a start alone, the base is read for as long as units are asked for.
template <class Base, unsigned int BitsOut, unsigned int BitsIn, class CharType = char>
class transform_width
    : public iterator_adaptor<transform_width<Base, BitsOut, BitsIn, CharType>, Base, CharType> {
    using adaptor = iterator_adaptor<transform_width, Base, CharType>;
    friend adaptor;
    static_assert(BitsOut > 0 && BitsOut <= 8 && BitsIn > 0 && BitsIn <= 8,
                  "units are held in one character");

public:
    using adaptor::adaptor;

    /// A regrouping that stops at `end`.
    transform_width(Base start, Base end) : adaptor(start), m_end(end), m_bounded(true) {}

private:
    CharType dereference() {
        if (!m_full) {
            m_current_value = fill();
            m_full = true;
        }
        return m_current_value;
    }

    void increment() {
        m_displacement += BitsOut;
        while (m_displacement >= BitsIn) {
            m_displacement -= BitsIn;
            if (m_displacement == 0) m_bufferfull = false;
            // The unit that completed the last output is already consumed when the range is used
            // up; stepping on would leave the position past the end.
            if (!m_bufferfull && !at_end()) ++this->m_base;
        }
        m_full = false;
    }

    bool at_end() const { return m_bounded && this->m_base == m_end; }

    CharType fill() {
        unsigned int value = 0;
        unsigned int missing_bits = BitsOut;
        for (;;) {
            unsigned int available;
            if (!m_bufferfull) {
                if (at_end()) return static_cast<CharType>(value << missing_bits);
                m_buffer = *this->m_base;
                m_bufferfull = true;
                available = BitsIn;
            } else {
                available = BitsIn - m_displacement;
            }
            const unsigned int taken = available < missing_bits ? available : missing_bits;
            const unsigned int bits =
                (static_cast<unsigned char>(m_buffer) >> (available - taken)) &
                ((1u << taken) - 1u);
            value = (value << taken) | bits;
            missing_bits -= taken;
            if (missing_bits == 0) return static_cast<CharType>(value);
            ++this->m_base;
            m_bufferfull = false;
        }
    }

    CharType m_current_value = 0;
    unsigned int m_displacement = 0;  // bits of the buffered unit taken as of the last increment
    CharType m_buffer = 0;
    bool m_full = false;
    bool m_bufferfull = false;
    Base m_end = this->m_base;
    bool m_bounded = false;
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
