// The archive formats as pairs of an output and an input archive class, so that one typed test
// body runs against every format, and the round trip that such tests share.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"

namespace lumox_test {

template <class OArchive, class IArchive>
struct archive_pair {
    using oarchive = OArchive;
    using iarchive = IArchive;
};

using text_pair = archive_pair<lumox::archive::text_oarchive, lumox::archive::text_iarchive>;
using binary_pair = archive_pair<lumox::archive::binary_oarchive, lumox::archive::binary_iarchive>;
using xml_pair = archive_pair<lumox::archive::xml_oarchive, lumox::archive::xml_iarchive>;

/// Every format the library has.
using archive_pairs = ::testing::Types<text_pair, binary_pair, xml_pair>;

/// Names the typed-test instances after their format.
struct archive_pair_names {
    template <class Pair>
    static std::string GetName(int) {
        if (std::is_same_v<Pair, text_pair>) return "text";
        if (std::is_same_v<Pair, binary_pair>) return "binary";
        if (std::is_same_v<Pair, xml_pair>) return "xml";
        return "unknown";
    }
};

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
