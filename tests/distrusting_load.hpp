// The load of an application that distrusts its input, shared by the robustness tests and the
// fuzz targets: a library exception is a refused archive, and whatever the archive created is
// freed the way the library tells applications to free it.
#pragma once

#include <istream>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox_test {

/// Loads `value` under `name` from `is` with `IArchive`. Any library exception means a
/// refused archive; every object the archive created and no smart pointer owns is freed through
/// `delete_created_pointers()`, whether the load succeeded or not, so raw pointers never need
/// deleting by hand. `inspect(value)` sees a loaded value before that. True when it loaded. Any
/// other exception passes: callers report it as a fault.
template <class IArchive, class T, class Inspect>
bool load_distrusted(std::istream& is, unsigned int flags, const char* name, T& value,
                     Inspect&& inspect) {
    try {
        IArchive ia(is, flags);
        bool loaded = false;
        try {
            ia >> lumox::serialization::make_nvp(name, value);
            loaded = true;
        } catch (const lumox::archive::archive_exception&) {
        } catch (const lumox::archive::iterators::dataflow_exception&) {
        }
        if (loaded) inspect(value);
        ia.delete_created_pointers();
        return loaded;
    } catch (const lumox::archive::archive_exception&) {
        // The header was refused: nothing was created.
    } catch (const lumox::archive::iterators::dataflow_exception&) {
    }
    return false;
}

}  // namespace lumox_test
