// The load route of every value: `load(ar, t)` is the single entry point that each format's
// `load_override` calls for the types it does not spell itself.
#pragma once

namespace lumox {
namespace archive {

/// Reaches the most-derived archive's primitive operations and hooks, which formats may keep
/// protected as long as they befriend this class.
class load_access {
public:
    /// Loads `t` as a primitive value. Input has no preamble to close.
    template <class Archive, class T>
    static void load_primitive(Archive& ar, T& t) {
        ar.load(t);
    }
    /// The hook before a value loaded under `name`.
    template <class Archive>
    static void load_start(Archive& ar, const char* name) {
        ar.load_start(name);
    }
    /// The hook after a value loaded under `name`.
    template <class Archive>
    static void load_end(Archive& ar, const char* name) {
        ar.load_end(name);
    }
};

namespace detail {

/// The load of a value that is neither a pointer nor anything the engine tracks.
template <class Archive, class T>
struct load_non_pointer_type {
    /// A value the format reads directly: a number, a character, a string, an identifier.
    struct load_primitive {
        static void invoke(Archive& ar, T& t) { load_access::load_primitive(ar, t); }
    };

    static void invoke(Archive& ar, T& t) { load_primitive::invoke(ar, t); }
};

}  // namespace detail

/// Loads `t` from `ar`, `Archive` being the most-derived archive class.
template <class Archive, class T>
inline void load(Archive& ar, T& t) {
    detail::load_non_pointer_type<Archive, T>::invoke(ar, t);
}

}  // namespace archive
}  // namespace lumox
