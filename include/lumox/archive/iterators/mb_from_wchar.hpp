// Conversion of wide characters into the multibyte sequences of the process-wide locale, so
// that wide text can go into a narrow stream.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdlib>

#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/iterators/iterator_adaptor.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace iterators {

/// Delivers, for each wide character of the base, the bytes that `wctomb` makes of it. The
/// encoding and the shift state are the process's, not the stream's. A character that the locale
/// cannot represent throws `dataflow_exception` `invalid_conversion`.
template <class Base>
class mb_from_wchar : public iterator_adaptor<mb_from_wchar<Base>, Base, char> {
    using adaptor = iterator_adaptor<mb_from_wchar, Base, char>;
    friend adaptor;

public:
    using adaptor::adaptor;

private:
    char dereference() {
        if (!m_full) {
            convert();
            m_full = true;
        }
        return m_buffer[m_bnext];
    }

    void convert() {
        m_bend = std::wctomb(m_buffer, static_cast<wchar_t>(*this->m_base));
        if (m_bend < 0) {
            lumox::throw_exception(dataflow_exception(dataflow_exception::invalid_conversion));
        }
        assert(m_bend > 0);
        assert((std::size_t)m_bend <= sizeof(m_buffer));
        m_bnext = 0;
    }

    void increment() {
        if (++m_bnext < m_bend) return;
        m_bnext = 0;
        m_bend = 0;
        ++this->m_base;
        m_full = false;
    }

    // A copy loop must not stop inside the bytes of one wide character.
    bool equal(const mb_from_wchar& other) const {
        return !converting() && !other.converting() && this->m_base == other.m_base;
    }

    bool converting() const noexcept { return m_bend != 0 || m_bnext != 0; }

    int m_bend = 0;   // bytes in m_buffer for the current wide character
    int m_bnext = 0;  // index of the byte delivered now
    char m_buffer[9] = {};
    bool m_full = false;  // m_buffer holds the conversion of the base's character
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
