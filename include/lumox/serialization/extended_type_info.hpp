// The type identity record of an application class, and lookups in the process-wide registries
// by type and by exported key.
#pragma once

#include "lumox/config.hpp"

namespace lumox {
namespace serialization {

/// One record per application class, alive until exit. Records are ordered first by identity
/// scheme, then by the scheme's own order; `==` is identity of records, not equivalence.
class LUMOX_API extended_type_info {
public:
    extended_type_info(const extended_type_info&) = delete;
    extended_type_info& operator=(const extended_type_info&) = delete;

    /// Enters this record into the type registry.
    void self_register();
    /// Gives the record its exported key and enters it into the key registry; null does nothing.
    /// The string must live as long as the record.
    void key_register(const char* key);
    /// The exported key, or null when none was registered.
    const char* get_key() const noexcept { return m_key; }

    /// The earliest registered record whose key equals `key`, or null.
    static const extended_type_info* find(const char* key);
    /// The earliest registered record equivalent to `*t` (same scheme and class), or null.
    static const extended_type_info* find(const extended_type_info* t);

    bool operator<(const extended_type_info& rhs) const;
    bool operator==(const extended_type_info& rhs) const noexcept { return this == &rhs; }
    bool operator!=(const extended_type_info& rhs) const noexcept { return this != &rhs; }

protected:
    /// `type_info_key` names the scheme; records of one scheme share the same pointer.
    explicit extended_type_info(const char* type_info_key) noexcept
        : m_type_info_key(type_info_key), m_key(nullptr) {}
    /// Removes the record from both registries and drops the conversions that name it.
    virtual ~extended_type_info() = 0;

    /// Lets a probe carry a search key without registering it.
    void set_key(const char* key) noexcept { m_key = key; }

private:
    /// Orders two records of the same scheme; `rhs` always belongs to this record's scheme.
    virtual bool less_than(const extended_type_info& rhs) const = 0;
    int type_info_key_cmp(const extended_type_info& rhs) const noexcept;

    const char* const m_type_info_key;
    const char* m_key;
};

}  // namespace serialization
}  // namespace lumox
