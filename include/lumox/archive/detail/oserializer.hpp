// The save route of every value: `save(ar, t)` is the single entry point that each format's
// `save_override` calls for the types it does not spell itself.
#pragma once

namespace lumox {
namespace archive {

/// Reaches the most-derived archive's primitive operations and hooks, which formats may keep
/// protected as long as they befriend this class.
class save_access {
public:
    /// Closes the preamble (a format may have to end a start tag), then saves `t` as a
    /// primitive value.
    template <class Archive, class T>
    static void save_primitive(Archive& ar, const T& t) {
        ar.end_preamble();
        ar.save(t);
    }
    /// The hook before a value saved under `name`.
    template <class Archive>
    static void save_start(Archive& ar, const char* name) {
        ar.save_start(name);
    }
    /// The hook after a value saved under `name`.
    template <class Archive>
    static void save_end(Archive& ar, const char* name) {
        ar.save_end(name);
    }
};

namespace detail {

/// The save of a value that is neither a pointer nor anything the engine tracks.
template <class Archive, class T>
struct save_non_pointer_type {
    /// A value the format writes directly: a number, a character, a string, an identifier.
    struct save_primitive {
        static void invoke(Archive& ar, const T& t) { save_access::save_primitive(ar, t); }
    };

    static void invoke(Archive& ar, const T& t) { save_primitive::invoke(ar, t); }
};

}  // namespace detail

/// Saves `t` into `ar`, `Archive` being the most-derived archive class.
template <class Archive, class T>
inline void save(Archive& ar, const T& t) {
    detail::save_non_pointer_type<Archive, T>::invoke(ar, t);
}

}  // namespace archive
}  // namespace lumox
