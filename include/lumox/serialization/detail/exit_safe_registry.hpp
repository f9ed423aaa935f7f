// A process-wide container that is created on first use and destroyed at exit, reached through a
// handle. Records register themselves while static objects are constructed and leave while they
// are destroyed, in no order the library controls, so a record may leave after its registry is
// gone: the handle is null then, and every registration, lookup and removal finds nothing.
#pragma once

namespace lumox {
namespace serialization {
namespace detail {

/// The one `Container` of the registry named by `Tag`.
template <class Tag, class Container>
class exit_safe_registry {
public:
    exit_safe_registry() = delete;

    /// The container, created now if it was never created; null once it was destroyed at exit.
    static Container* get_or_create() {
        // A function-local object is never built a second time, so after its destruction the
        // handle stays null.
        if (m_self == nullptr && !m_destroyed) static holder instance;
        return m_self;
    }
    /// The container if it exists now; never creates it.
    static Container* existing() noexcept { return m_self; }

private:
    struct holder {
        holder() { m_self = &container; }
        ~holder() {
            m_self = nullptr;
            m_destroyed = true;
        }
        Container container;
    };

    static inline Container* m_self = nullptr;
    static inline bool m_destroyed = false;
};

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
