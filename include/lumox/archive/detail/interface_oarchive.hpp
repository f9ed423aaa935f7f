// The stream-like operators of every output archive, reaching the most-derived archive class
// without virtual calls.
#pragma once

#include <memory>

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

    /// Saves `t` (constant values included) and returns the archive, so calls chain.
    template <class T>
    Archive& operator<<(const T& t) {
        This()->save_override(t, 0);
        return *This();
    }

    /// Saves `t`: one `serialize` function serves both directions with `&`.
    template <class T>
    Archive& operator&(const T& t) {
        return *This() << t;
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
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
