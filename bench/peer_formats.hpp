// The archives of the peer libraries that the suite measures beside lumox's, on the same
// workloads in the same run. A peer takes part when its headers were found at build time.
#pragma once

#if LUMOX_BENCH_WITH_CEREAL
#include "peers/cereal_formats.hpp"
#endif

namespace lumox_bench {

/// Names a format type as a value, for `for_each_peer_format`.
template <class Format>
struct format_tag {
    using type = Format;
};

/// Calls `add(format_tag<Format>{}, name, binary)` for each peer format of this build: the
/// binary format against lumox's binary archive, the text formats against its text and XML
/// archives.
template <class Add>
void for_each_peer_format([[maybe_unused]] Add&& add) {
#if LUMOX_BENCH_WITH_CEREAL
    add(format_tag<cereal_binary_format>{}, "cereal_binary", true);
    add(format_tag<cereal_json_format>{}, "cereal_json", false);
    add(format_tag<cereal_xml_format>{}, "cereal_xml", false);
#endif
}

}  // namespace lumox_bench
