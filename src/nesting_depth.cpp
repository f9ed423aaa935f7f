// The refusal of a nesting beyond an archive's limit.
#include "lumox/archive/detail/nesting_depth.hpp"

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace archive {
namespace detail {

void nesting_depth::throw_too_deep() { throw_archive_error(archive_exception::nesting_too_deep); }

}  // namespace detail
}  // namespace archive
}  // namespace lumox
