// The input end of a dataflow: characters read one at a time from a stream.
#pragma once

#include <cstddef>
#include <istream>
#include <iterator>

namespace lumox {
namespace archive {
namespace iterators {

/// Reads a character with the stream's unformatted get at construction and at each increment.
/// When the stream is no longer good the iterator reaches end of input and keeps the end-of-file
/// value cut to a character, which no base64 decoder accepts.
template <class Elem = char>
class istream_iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Elem;
    using difference_type = std::ptrdiff_t;
    using pointer = const Elem*;
    using reference = Elem;

    /// The end-of-input position.
    istream_iterator() noexcept = default;

    /// Consumes the first character of `is`.
    explicit istream_iterator(std::basic_istream<Elem>& is) : m_istream(&is) { increment(); }

    Elem operator*() const noexcept { return m_current_value; }

    istream_iterator& operator++() {
        increment();
        return *this;
    }

    friend bool operator==(const istream_iterator& a, const istream_iterator& b) noexcept {
        return a.m_istream == b.m_istream;
    }
    friend bool operator!=(const istream_iterator& a, const istream_iterator& b) noexcept {
        return !(a == b);
    }

private:
    void increment() {
        if (m_istream == nullptr) return;
        m_current_value = static_cast<Elem>(m_istream->get());
        if (!m_istream->good()) m_istream = nullptr;
    }

    std::basic_istream<Elem>* m_istream = nullptr;
    Elem m_current_value = 0;
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
