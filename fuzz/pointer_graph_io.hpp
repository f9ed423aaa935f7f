// The load of the pointer graph and the export of its polymorphic classes, for the translation
// units that compile them for their archive classes: each fuzz target for its own, and the seed
// writer for every format. Include the archive headers first, so that the exports create the
// pointer records of exactly those archive classes.
#pragma once

#include <sstream>
#include <string>

#include "distrusting_load.hpp"
#include "lumox/serialization/export.hpp"
#include "pointer_graph.hpp"
#include "pointer_graph_walk.hpp"

namespace lumox_fuzz::pointer_graph {

template <class IArchive>
void load_and_walk(const std::string& data, unsigned int flags) {
    graph g;
    std::istringstream is(data);
    lumox_test::load_distrusted<IArchive>(is, flags, "graph", g, walk);
}

}  // namespace lumox_fuzz::pointer_graph

LUMOX_CLASS_EXPORT(lumox_fuzz::pointer_graph::gear)
LUMOX_CLASS_EXPORT(lumox_fuzz::pointer_graph::spring)
LUMOX_CLASS_EXPORT(lumox_fuzz::pointer_graph::left)
LUMOX_CLASS_EXPORT(lumox_fuzz::pointer_graph::diamond)
LUMOX_CLASS_EXPORT(lumox_fuzz::pointer_graph::anchor)
LUMOX_CLASS_EXPORT(lumox_fuzz::pointer_graph::twin)
