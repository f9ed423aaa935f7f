// The common base of the serializer records: each names its class by its identity record and is
// ordered by that class.
#pragma once

#include "lumox/config.hpp"
#include "lumox/serialization/extended_type_info.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// A record serving one class; records compare by their class, not by their own address.
class LUMOX_API basic_serializer {
public:
    basic_serializer(const basic_serializer&) = delete;
    basic_serializer& operator=(const basic_serializer&) = delete;

    const serialization::extended_type_info& get_eti() const noexcept { return m_eti; }
    bool operator<(const basic_serializer& rhs) const { return m_eti < rhs.m_eti; }

protected:
    explicit basic_serializer(const serialization::extended_type_info& eti) noexcept : m_eti(eti) {}
    ~basic_serializer() = default;

private:
    const serialization::extended_type_info& m_eti;
};

/// A record that serves no class: the search key of a map lookup.
class basic_serializer_arg : public basic_serializer {
public:
    explicit basic_serializer_arg(const serialization::extended_type_info& eti) noexcept
        : basic_serializer(eti) {}
};

/// Orders record pointers by the records' classes.
struct type_info_pointer_compare {
    bool operator()(const basic_serializer* a, const basic_serializer* b) const { return *a < *b; }
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
