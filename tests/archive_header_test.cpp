// An application's own archives, derived from the implementation layer of each format: they write
// and read the header exactly as the library's own archive classes do.
#include "every_format/archive_header.hpp"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_binary_iarchive.ipp"
#include "lumox/archive/impl/basic_binary_iprimitive.ipp"
#include "lumox/archive/impl/basic_binary_oarchive.ipp"
#include "lumox/archive/impl/basic_binary_oprimitive.ipp"
#include "lumox/archive/impl/basic_text_iarchive.ipp"
#include "lumox/archive/impl/basic_text_oarchive.ipp"
#include "lumox/archive/impl/basic_xml_iarchive.ipp"
#include "lumox/archive/impl/basic_xml_oarchive.ipp"
#include "lumox/archive/impl/binary_iarchive_impl.ipp"
#include "lumox/archive/impl/binary_oarchive_impl.ipp"
#include "lumox/archive/impl/text_iarchive_impl.ipp"
#include "lumox/archive/impl/text_oarchive_impl.ipp"
#include "lumox/archive/impl/xml_iarchive_impl.ipp"
#include "lumox/archive/impl/xml_oarchive_impl.ipp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"

namespace lumox_test::archive_header {

namespace la = lumox::archive;

/// An application's own archive on the implementation layer `Impl` of a format, which adds
/// nothing: it must behave exactly as the library's archive class of that format.
template <template <class> class Impl, class Stream>
class own_archive : public Impl<own_archive<Impl, Stream>> {
public:
    explicit own_archive(Stream& s, unsigned int flags = 0) : Impl<own_archive>(s, flags) {}
};
using own_binary_oarchive = own_archive<la::binary_oarchive_impl, std::ostream>;
using own_binary_iarchive = own_archive<la::binary_iarchive_impl, std::istream>;
using own_text_oarchive = own_archive<la::text_oarchive_impl, std::ostream>;
using own_text_iarchive = own_archive<la::text_iarchive_impl, std::istream>;
using own_xml_oarchive = own_archive<la::xml_oarchive_impl, std::ostream>;
using own_xml_iarchive = own_archive<la::xml_iarchive_impl, std::istream>;

/// The own archives of a format, and the library's archives of the same format.
template <class OArchive, class IArchive, class LibraryPair>
struct own_pair : archive_pair<OArchive, IArchive> {
    using library = LibraryPair;
};
using own_binary_pair = own_pair<own_binary_oarchive, own_binary_iarchive, binary_pair>;
using own_text_pair = own_pair<own_text_oarchive, own_text_iarchive, text_pair>;
using own_xml_pair = own_pair<own_xml_oarchive, own_xml_iarchive, xml_pair>;

INSTANTIATE_TYPED_TEST_SUITE_P(own_binary, archive_header_test, own_binary_pair);
INSTANTIATE_TYPED_TEST_SUITE_P(own_text, archive_header_test, own_text_pair);
INSTANTIATE_TYPED_TEST_SUITE_P(own_xml, archive_header_test, own_xml_pair);

template <class Pair>
class own_archive_test : public ::testing::Test {};
using own_pairs = ::testing::Types<own_binary_pair, own_text_pair, own_xml_pair>;
TYPED_TEST_SUITE(own_archive_test, own_pairs);

// Each side reads what the other wrote: header, values and, for XML, the root end tag.
TYPED_TEST(own_archive_test, writes_and_reads_what_the_library_archive_does) {
    using library = typename TypeParam::library;
    for (const unsigned int flags : {0u, static_cast<unsigned int>(la::omit_header)}) {
        const auto save = [](auto& oa) { save_sample(oa); };
        const auto load = [](auto& ia) { load_sample(ia); };
        const std::string own = saved<TypeParam>(save, flags);
        EXPECT_EQ(own, saved<library>(save, flags)) << flags;
        load_from<library>(own, load, flags);
        load_from<TypeParam>(saved<library>(save, flags), load, flags);
    }
}

}  // namespace lumox_test::archive_header

namespace lumox::archive {

using namespace lumox_test::archive_header;

template class basic_binary_oprimitive<own_binary_oarchive, std::ostream>;
template class basic_binary_oarchive<own_binary_oarchive>;
template class binary_oarchive_impl<own_binary_oarchive>;
template class basic_binary_iprimitive<own_binary_iarchive, std::istream>;
template class basic_binary_iarchive<own_binary_iarchive>;
template class binary_iarchive_impl<own_binary_iarchive>;
template class basic_text_oarchive<own_text_oarchive>;
template class text_oarchive_impl<own_text_oarchive>;
template class basic_text_iarchive<own_text_iarchive>;
template class text_iarchive_impl<own_text_iarchive>;
template class basic_xml_oarchive<own_xml_oarchive>;
template class xml_oarchive_impl<own_xml_oarchive>;
template class basic_xml_iarchive<own_xml_iarchive>;
template class xml_iarchive_impl<own_xml_iarchive>;

}  // namespace lumox::archive
