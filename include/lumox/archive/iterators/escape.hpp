// The frame of an escaping adaptor: each character of the base either passes through or is
// replaced by a text that the concrete adaptor chooses.
#pragma once

#include <iterator>

#include "lumox/archive/iterators/iterator_adaptor.hpp"

namespace lumox {
namespace archive {
namespace iterators {

/// Delivers the base's characters, each one replaced by the text that `Derived::fill` picks for
/// it. `fill(c, bstart, bend)` returns `c` itself, or points `bstart`/`bend` at a replacement
/// text and returns its first character. The character at a position is examined at its first
/// dereference, so an adaptor built at the end of a range reads nothing there.
template <class Derived, class Base>
class escape
    : public iterator_adaptor<Derived, Base, typename std::iterator_traits<Base>::value_type> {
public:
    using char_type = typename std::iterator_traits<Base>::value_type;

private:
    using adaptor = iterator_adaptor<Derived, Base, char_type>;
    friend adaptor;

public:
    using adaptor::adaptor;

private:
    char_type dereference() {
        if (!m_full) {
            m_current_value = Derived::fill(*this->m_base, m_bnext, m_bend);
            m_full = true;
        }
        return m_current_value;
    }

    void increment() {
        if (m_bnext != nullptr && ++m_bnext != m_bend) {
            m_current_value = *m_bnext;
            return;
        }
        ++this->m_base;
        m_bnext = nullptr;
        m_bend = nullptr;
        m_full = false;
    }

    // A copy loop must not stop inside a replacement, so no position within one equals another.
    bool equal(const Derived& other) const {
        return !replacing() && !other.replacing() && this->m_base == other.m_base;
    }

    bool replacing() const noexcept { return m_bnext != nullptr || m_bend != nullptr; }

    const char_type* m_bnext = nullptr;  // the replacement character delivered now
    const char_type* m_bend = nullptr;   // one past the replacement text
    char_type m_current_value = 0;
    bool m_full = false;  // the character at the base position has been examined
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
