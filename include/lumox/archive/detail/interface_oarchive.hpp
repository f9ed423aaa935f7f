// The stream-like operators of every output archive, reaching the most-derived archive class
// without virtual calls.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "lumox/serialization/detail/primitive.hpp"
#include "lumox/serialization/detail/serializable.hpp"
#include "lumox/serialization/tracking.hpp"
#include "lumox/serialization/wrapper.hpp"

namespace lumox {
namespace serialization {
class extended_type_info;
}  // namespace serialization

namespace archive {
namespace detail {

/// Gives `Archive` its `<<` and `&`; every value ends in `Archive::save_override(t, 0)`.
template <class Archive>
class interface_oarchive {
public:
    /// This archive as its most-derived class.
    Archive* This() noexcept { return static_cast<Archive*>(this); }

    /// Saves `t` (constant values included) and returns the archive, so calls chain. Refuses a
    /// temporary of a class whose objects may be tracked.
    template <class T>
    Archive& operator<<(T&& t) {
        static_assert(!is_tracked_temporary<T>,
                      "a temporary of a class that may be tracked cannot be saved: its address "
                      "identifies nothing, and every later object saved at that address would "
                      "be written as a reference to it; save a named object, one per value, or "
                      "declare the class LUMOX_CLASS_TRACKING(T, track_never)");
        using serialization::detail::direction;
        using value_type = std::remove_reference_t<T>;
        // Checked here, so that the compiler's report of a type that cannot be saved starts at
        // the program's line and ends with what to do, not deep inside the library.
        if constexpr (serialization::detail::is_serializable_v<Archive, value_type,
                                                               direction::save>) {
            This()->save_override(std::as_const(t), 0);
        } else {
            serialization::detail::refuse_unserializable<
                serialization::detail::unserializable_part_t<Archive, value_type,
                                                             direction::save>>();
        }
        return *This();
    }

    /// Saves `t`: one `serialize` function serves both directions with `&`.
    template <class T>
    Archive& operator&(T&& t) {
        return *This() << std::forward<T>(t);
    }

    /// Saves each of `values` in order, as `ar & a & b & c` would.
    template <class... T>
    Archive& operator()(T&&... values) {
        return (*This() << ... << std::forward<T>(values));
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
    interface_oarchive() = default;
    ~interface_oarchive() = default;

private:
    // Wrappers are temporaries by design and refer to the real object; numbers and strings are
    // never tracked.
    template <class T, class Value = std::remove_cv_t<std::remove_reference_t<T>>>
    static constexpr bool is_tracked_temporary =
        !std::is_lvalue_reference_v<T> && std::is_class_v<Value> &&
        !serialization::is_wrapper_v<Value> && !is_primitive_v<Value> &&
        serialization::tracking_level<Value>::value != serialization::track_never;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
