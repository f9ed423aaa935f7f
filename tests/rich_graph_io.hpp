// The save and the load of the rich graph, and the export of its polymorphic classes, for the
// translation units that compile them for their archive classes: one per format in the tests'
// support library, and each fuzz target for its own. Include the archive headers first, so that
// the exports create the pointer records of exactly those archive classes.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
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
    try {
        IArchive ia(is, flags);
        bool loaded = false;
        try {
            ia >> make_nvp("graph", g);
            loaded = true;
        } catch (const lumox::archive::archive_exception&) {
        } catch (const lumox::archive::iterators::dataflow_exception&) {
        }
        if (loaded) inspect(g);
        ia.delete_created_pointers();
        return loaded;
    } catch (const lumox::archive::archive_exception&) {
        // The header was refused: nothing was created.
    } catch (const lumox::archive::iterators::dataflow_exception&) {
    }
    return false;
}

}  // namespace lumox_test::rich

LUMOX_CLASS_EXPORT(lumox_test::rich::shape)
LUMOX_CLASS_EXPORT(lumox_test::rich::circle)
LUMOX_CLASS_EXPORT(lumox_test::rich::polygon)
