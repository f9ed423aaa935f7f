// The archive formats as pairs of an output and an input archive class, so that one typed test
// body runs against every format, and the round trip that such tests share. The archive classes
// are only declared here: each translation unit includes the headers of the formats it runs.
#pragma once

#include <sstream>
#include <string>

namespace lumox::archive {
class binary_iarchive;
class binary_oarchive;
class json_iarchive;
class json_oarchive;
class portable_binary_iarchive;
class portable_binary_oarchive;
class text_iarchive;
class text_oarchive;
class xml_iarchive;
class xml_oarchive;
}  // namespace lumox::archive

namespace lumox_test {

template <class OArchive, class IArchive>
struct archive_pair {
    using oarchive = OArchive;
    using iarchive = IArchive;
};

using text_pair = archive_pair<lumox::archive::text_oarchive, lumox::archive::text_iarchive>;
using binary_pair = archive_pair<lumox::archive::binary_oarchive, lumox::archive::binary_iarchive>;
using xml_pair = archive_pair<lumox::archive::xml_oarchive, lumox::archive::xml_iarchive>;
using portable_binary_pair = archive_pair<lumox::archive::portable_binary_oarchive,
                                          lumox::archive::portable_binary_iarchive>;
using json_pair = archive_pair<lumox::archive::json_oarchive, lumox::archive::json_iarchive>;

/// The archive text that `save(oarchive&)` writes; the archive is closed before it is read.
template <class Pair, class Save>
std::string saved(Save save, unsigned int flags = 0) {
    std::ostringstream os;
    {
        typename Pair::oarchive oa(os, flags);
        save(oa);
    }
    return os.str();
}

/// Opens an input archive on `data` and hands it to `load(iarchive&)`.
template <class Pair, class Load>
void load_from(const std::string& data, Load load, unsigned int flags = 0) {
    std::istringstream is(data);
    typename Pair::iarchive ia(is, flags);
    load(ia);
}

}  // namespace lumox_test
