// The output end of a dataflow: characters written one at a time to a stream.
#pragma once

#include <cstddef>
#include <iterator>
#include <ostream>

namespace lumox {
namespace archive {
namespace iterators {

/// Writes each character assigned to it with the stream's unformatted put. Once the stream is no
/// longer good, later characters are dropped silently; the caller's next stream test reports it.
template <class Elem = char>
class ostream_iterator {
public:
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    explicit ostream_iterator(std::basic_ostream<Elem>& os) noexcept : m_ostream(&os) {}

    ostream_iterator& operator*() noexcept { return *this; }
    ostream_iterator& operator++() noexcept { return *this; }
    ostream_iterator& operator++(int) noexcept { return *this; }
    ostream_iterator& operator=(Elem c) {
        put_val(c);
        return *this;
    }

private:
    void put_val(Elem c) {
        if (m_ostream == nullptr) return;
        m_ostream->put(c);
        if (!m_ostream->good()) m_ostream = nullptr;
    }

    std::basic_ostream<Elem>* m_ostream;
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
