// The one instance of a type in the whole program, home of every per-class record. Naming the
// accessor anywhere also creates the instance during static initialisation, so that whether a
// record exists never depends on the order in which the program's code runs.
#pragma once

namespace lumox {
namespace serialization {

/// `singleton<T>` holds the program's one `T`, created on first use (at the latest while static
/// objects are constructed) and destroyed at exit.
template <class T>
class singleton {
public:
    singleton() = delete;

    static T& get_mutable_instance() { return instance(); }
    static const T& get_const_instance() { return instance(); }

private:
    static T& instance() {
        static T object;
        // Naming the static member makes the compiler instantiate it, and its initialiser runs
        // before main in every program that mentions this accessor.
        use(&m_instance);
        return object;
    }
    static void use(T* const*) noexcept {}

    static T* m_instance;
};

template <class T>
T* singleton<T>::m_instance = &singleton<T>::instance();

}  // namespace serialization
}  // namespace lumox
