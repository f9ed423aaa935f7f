// The identity scheme based on the exported key alone, for programs without run-time type
// information.
#pragma once

#include "lumox/serialization/extended_type_info.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// Base of the per-class records ordered by their keys; records without a key come first.
class LUMOX_API extended_type_info_no_rtti_0 : public extended_type_info {
protected:
    extended_type_info_no_rtti_0() noexcept;
    ~extended_type_info_no_rtti_0() override;

private:
    bool less_than(const extended_type_info& rhs) const override;
};

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
