// The JSON input archive: loads what the JSON output archive wrote, member by member, reading
// the stream forward without building a document tree.
#pragma once

#include <istream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/json_iarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Loads values, objects and pointers from a JSON document written by `json_oarchive`.
class LUMOX_API json_iarchive : public json_iarchive_impl<json_iarchive> {
public:
    explicit json_iarchive(std::istream& stream, unsigned int flags = 0)
        : json_iarchive_impl<json_iarchive>(stream, flags) {}
    ~json_iarchive() override;
};

extern template class basic_json_iarchive<json_iarchive>;
extern template class json_iarchive_impl<json_iarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::json_iarchive)
