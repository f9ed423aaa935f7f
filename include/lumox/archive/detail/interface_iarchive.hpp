// The stream-like operators of every input archive, reaching the most-derived archive class
// without virtual calls.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "lumox/serialization/detail/serializable.hpp"
#include "lumox/serialization/wrapper.hpp"

namespace lumox {
namespace serialization {
class extended_type_info;
}  // namespace serialization

namespace archive {
namespace detail {

/// Gives `Archive` its `>>` and `&`; every value ends in `Archive::load_override(t, 0)`.
/// Wrappers always arrive there as constant references, whichever way they were passed.
template <class Archive>
class interface_iarchive {
public:
    /// This archive as its most-derived class.
    Archive* This() noexcept { return static_cast<Archive*>(this); }

    /// Loads into `t` and returns the archive, so calls chain.
    template <class T>
    Archive& operator>>(T& t) {
        if constexpr (serialization::is_wrapper_v<T>) {
            return load_checked(static_cast<const T&>(t));
        } else {
            static_assert(!std::is_const_v<T>, "a constant object cannot be loaded");
            return load_checked(t);
        }
    }

    /// Loads through a wrapper temporary, which refers to the real target.
    template <class T, std::enable_if_t<serialization::is_wrapper_v<T>, int> = 0>
    Archive& operator>>(const T& t) {
        return load_checked(t);
    }

    /// Loads into `t`: one `serialize` function serves both directions with `&`.
    template <class T>
    Archive& operator&(T& t) {
        return *this >> t;
    }

    /// Loads through a wrapper temporary.
    template <class T, std::enable_if_t<serialization::is_wrapper_v<T>, int> = 0>
    Archive& operator&(const T& t) {
        return *this >> t;
    }

    /// Loads each of `values` in order, as `ar & a & b & c` would.
    template <class... T>
    Archive& operator()(T&&... values) {
        return (*This() & ... & std::forward<T>(values));
    }

    /// `sph` shares the helper this archive keeps for `eti`, or becomes empty.
    void lookup_helper(const serialization::extended_type_info* eti, std::shared_ptr<void>& sph) {
        This()->lookup_basic_helper(eti, sph);
    }
    /// Keeps a share of `sph` for `eti` unless a helper is kept for it already.
    void insert_helper(const serialization::extended_type_info* eti, std::shared_ptr<void>& sph) {
        This()->insert_basic_helper(eti, sph);
    }

protected:
    interface_iarchive() = default;
    ~interface_iarchive() = default;

private:
    // Checked here, so that the compiler's report of a type that cannot be loaded starts at the
    // program's line and ends with what to do, not deep inside the library.
    template <class T>
    Archive& load_checked(T& t) {
        using serialization::detail::direction;
        if constexpr (serialization::detail::is_serializable_v<Archive, T, direction::load>) {
            // A load that throws is noted in the archive, so that `delete_created_pointers()`
            // frees what only a failed load can leave behind.
            try {
                This()->load_override(t, 0);
            } catch (...) {
                This()->note_failed_load();
                throw;
            }
        } else {
            serialization::detail::refuse_unserializable<
                serialization::detail::unserializable_part_t<Archive, T, direction::load>>();
        }
        return *This();
    }
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
