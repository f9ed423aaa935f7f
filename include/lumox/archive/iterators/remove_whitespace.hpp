// A filter that drops white space from a character sequence, so that base64 text may be broken
// into lines and indented anywhere.
#pragma once

#include <cctype>

#include "lumox/archive/iterators/iterator_adaptor.hpp"

namespace lumox {
namespace archive {
namespace iterators {

/// Keeps a character exactly when the process-wide locale does not call it white space. The byte
/// 0xFF, the end-of-input value of the stream iterator, is always kept, so skipping ends at the
/// end of the input whatever the locale.
struct remove_whitespace_predicate {
    template <class CharType>
    bool operator()(CharType c) const {
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte == 0xFF || std::isspace(byte) == 0;
    }
};

/// Delivers the base's characters that are not white space.
template <class Base>
class remove_whitespace
    : public iterator_adaptor<remove_whitespace<Base>, Base, decltype(*std::declval<Base&>())> {
    using value = decltype(*std::declval<Base&>());
    using adaptor = iterator_adaptor<remove_whitespace, Base, value>;
    friend adaptor;

public:
    using adaptor::adaptor;

private:
    value dereference() {
        if (!m_full) {
            while (!m_predicate(*this->m_base)) ++this->m_base;
            m_full = true;
        }
        return *this->m_base;
    }

    // The white space after the kept character is skipped at the next dereference.
    void increment() {
        m_full = false;
        ++this->m_base;
    }

    remove_whitespace_predicate m_predicate;
    bool m_full = false;  // the base stands on a kept character for the current position
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
