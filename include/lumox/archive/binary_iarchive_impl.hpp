// The binary input archive assembled over its most-derived class: the raw-byte primitives
// first, then the archive layer with the engine.
#pragma once

#include <istream>

#include "lumox/archive/basic_binary_iarchive.hpp"
#include "lumox/archive/basic_binary_iprimitive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Joins the binary primitives and the binary archive layer for `Archive`, and checks the
/// header on construction unless `omit_header` is given.
template <class Archive>
class LUMOX_API binary_iarchive_impl : public basic_binary_iprimitive<Archive, std::istream>,
                                       public basic_binary_iarchive<Archive> {
public:
    /// Every value goes to the archive layer, which knows the stored forms.
    template <class T>
    void load_override(T& t, int) {
        basic_binary_iarchive<Archive>::load_override(t, 0);
    }

    /// The whole header: signature and version, then the native-format check.
    void init();

protected:
    // The primitive base comes first, so the stream has the archive's locale before the header
    // is read.
    binary_iarchive_impl(std::istream& stream, unsigned int flags);
    ~binary_iarchive_impl() override = default;
};

}  // namespace archive
}  // namespace lumox
