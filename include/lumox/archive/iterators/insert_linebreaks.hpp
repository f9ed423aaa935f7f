// Line feeds inserted into a character sequence after every N characters, so that base64 text
// stays in lines of bounded length.
#pragma once

#include "lumox/archive/iterators/iterator_adaptor.hpp"

namespace lumox {
namespace archive {
namespace iterators {

/// Delivers the base's characters with a line feed after every `N` of them. A line feed takes no
/// base character, and equality looks at the base only, so none follows the last character.
template <class Base, unsigned int N, class CharType = char>
class insert_linebreaks
    : public iterator_adaptor<insert_linebreaks<Base, N, CharType>, Base, CharType> {
    using adaptor = iterator_adaptor<insert_linebreaks, Base, CharType>;
    friend adaptor;

public:
    using adaptor::adaptor;

private:
    CharType dereference() {
        return m_count == N ? static_cast<CharType>('\n') : static_cast<CharType>(*this->m_base);
    }

    void increment() {
        if (m_count == N) {
            m_count = 0;
            return;
        }
        ++m_count;
        ++this->m_base;
    }

    unsigned int m_count = 0;  // characters delivered on the current line
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
