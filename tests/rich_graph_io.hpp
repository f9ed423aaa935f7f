// The save and the load of the rich graph, and the export of its polymorphic classes, for the
// translation units that compile them for their archive classes: one per format in the tests'
// support library, and each fuzz target for its own. Include the archive headers first, so that
// the exports create the pointer records of exactly those archive classes.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "distrusting_load.hpp"
#include "lumox/serialization/export.hpp"
#include "rich_graph.hpp"

namespace lumox_test::rich {

template <class OArchive>
void save_sample_to(std::ostream& os, unsigned int flags) {
    sample s;
    OArchive oa(os, flags);
    oa << make_nvp("graph", s.g);
}

template <class IArchive>
bool load_graph_from(std::istream& is, unsigned int flags,
                     const std::function<void(const graph&)>& inspect) {
    graph g;
    return load_distrusted<IArchive>(is, flags, "graph", g, inspect);
}

}  // namespace lumox_test::rich

LUMOX_CLASS_EXPORT(lumox_test::rich::shape)
LUMOX_CLASS_EXPORT(lumox_test::rich::circle)
LUMOX_CLASS_EXPORT(lumox_test::rich::polygon)
