// A scope object that records a variable's value when it is created and puts it back when it is
// destroyed, also when an exception passes. The engines use it for their pending values.
#pragma once

namespace lumox {
namespace archive {
namespace detail {

/// Restores a variable to the value it had when the saver was created.
template <class T>
class state_saver {
public:
    explicit state_saver(T& object) : m_object(object), m_saved(object) {}
    ~state_saver() { m_object = m_saved; }
    state_saver(const state_saver&) = delete;
    state_saver& operator=(const state_saver&) = delete;

private:
    T& m_object;
    const T m_saved;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
