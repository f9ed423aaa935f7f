// The load record of one class's objects, as the load engine sees it.
#pragma once

#include "lumox/archive/detail/basic_serializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

class basic_iarchive;
class basic_pointer_iserializer;

/// Reads the objects of one class, destroys those created by pointer loads, and answers the
/// engine's questions about the class.
class LUMOX_API basic_iserializer : public basic_serializer {
public:
    /// Reads the members of the object at `x`, written by a class of version `file_version`.
    virtual void load_object_data(basic_iarchive& ar, void* x, unsigned int file_version) const = 0;
    virtual bool class_info() const = 0;
    virtual bool tracking(unsigned int flags) const = 0;
    virtual unsigned int version() const = 0;
    virtual bool is_polymorphic() const = 0;
    /// Deletes an object of the class that its pointer record created.
    virtual void destroy(void* address) const = 0;

    void set_bpis(basic_pointer_iserializer* bpis) noexcept { m_bpis = bpis; }
    const basic_pointer_iserializer* get_bpis_ptr() const noexcept { return m_bpis; }
    bool serialized_as_pointer() const noexcept { return m_bpis != nullptr; }

protected:
    explicit basic_iserializer(const serialization::extended_type_info& eti) noexcept;
    virtual ~basic_iserializer();

    /// Throws `unsupported_version` for data of a version newer than this program's class: its
    /// layout is unknown here. Compiled once, not once per class.
    [[noreturn]] void refuse_version(const basic_iarchive& ar, unsigned int file_version) const;

private:
    basic_pointer_iserializer* m_bpis;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
