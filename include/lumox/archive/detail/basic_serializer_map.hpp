// A set of serializer records, at most one per class, searched by identity record.
#pragma once

#include <set>

#include "lumox/archive/detail/basic_serializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Holds plain pointers to records it does not own.
class LUMOX_API basic_serializer_map {
public:
    /// Adds `bs`; false (and no change) when a record of an equivalent class is already held.
    bool insert(const basic_serializer* bs);
    /// Removes `bs` if it is held; a record of the same class that another module entered stays.
    /// Compares no classes, so the identity records of other entries may be gone already.
    void erase(const basic_serializer* bs) noexcept;
    /// The record held for the class of `eti`, or null.
    const basic_serializer* tfind(const serialization::extended_type_info& eti) const;

private:
    std::set<const basic_serializer*, type_info_pointer_compare> m_map;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
