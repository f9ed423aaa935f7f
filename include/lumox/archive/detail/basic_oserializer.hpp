// The save record of one class's objects, as the save engine sees it.
#pragma once

#include "lumox/archive/detail/basic_serializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

class basic_oarchive;
class basic_pointer_oserializer;

/// Writes the objects of one class and answers the engine's questions about the class.
class LUMOX_API basic_oserializer : public basic_serializer {
public:
    /// Writes the members of the object at `x` through `ar`.
    virtual void save_object_data(basic_oarchive& ar, const void* x) const = 0;
    /// Whether the class's tracking flag and version are written with its description.
    virtual bool class_info() const = 0;
    /// Whether objects of the class are tracked in an archive with these flags.
    virtual bool tracking(unsigned int flags) const = 0;
    /// The class's current version.
    virtual unsigned int version() const = 0;
    /// Whether pointers to the class write its exported key when they first meet it.
    virtual bool is_polymorphic() const = 0;

    void set_bpos(basic_pointer_oserializer* bpos) noexcept { m_bpos = bpos; }
    const basic_pointer_oserializer* get_bpos() const noexcept { return m_bpos; }
    bool serialized_as_pointer() const noexcept { return m_bpos != nullptr; }

protected:
    explicit basic_oserializer(const serialization::extended_type_info& eti) noexcept;
    virtual ~basic_oserializer();

private:
    basic_pointer_oserializer* m_bpos;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
