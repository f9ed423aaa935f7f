// The signature and library version of the archive headers.
#include "lumox/archive/basic_archive.hpp"

namespace lumox {
namespace archive {

const char* ARCHIVE_SIGNATURE() noexcept { return "serialization::archive"; }

unsigned char ARCHIVE_VERSION() noexcept { return 3; }

}  // namespace archive
}  // namespace lumox
