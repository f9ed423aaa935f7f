// The shape shared by every dataflow adaptor: a base iterator held first, construction passed
// inward to the innermost iterator, and the operators built on the adaptor's own three steps.
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace lumox {
namespace archive {
namespace iterators {

/// Base of a single-pass adaptor `Derived` over `Base` that delivers values of type `Value`.
/// `Derived` supplies `dereference()` and `increment()`, and may hide `equal()`, which compares
/// the base positions only. A position may be dereferenced any number of times, and must be
/// dereferenced before it is advanced past.
template <class Derived, class Base, class Value>
class iterator_adaptor {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = const Value*;
    using reference = Value;

    /// Builds the whole chain beneath from the arguments of the innermost iterator.
    template <class Start, class... Rest,
              std::enable_if_t<!std::is_base_of_v<iterator_adaptor, std::decay_t<Start>>, int> = 0>
    explicit iterator_adaptor(Start&& start, Rest&&... rest)
        : m_base(std::forward<Start>(start), std::forward<Rest>(rest)...) {}

    Value operator*() { return derived().dereference(); }

    Derived& operator++() {
        derived().increment();
        return derived();
    }

    friend bool operator==(const Derived& a, const Derived& b) { return equal_positions(a, b); }
    friend bool operator!=(const Derived& a, const Derived& b) { return !equal_positions(a, b); }

protected:
    bool equal(const Derived& other) const { return m_base == other.m_base; }

    Base m_base;

private:
    Derived& derived() noexcept { return static_cast<Derived&>(*this); }
    // A member, so that it may call the `equal` that an adaptor keeps private.
    static bool equal_positions(const Derived& a, const Derived& b) { return a.equal(b); }
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
