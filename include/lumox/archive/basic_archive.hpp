// The archive vocabulary: the identifier types that tell bookkeeping items apart, the archive
// flags, and the signature and library version that every archive header carries.
#pragma once

#include <type_traits>

#include "lumox/config.hpp"

namespace lumox {
namespace archive {

namespace detail {

/// Common base of the identifier types; lets the wrappers refuse each other's values.
struct identifier_base {};

template <class T>
inline constexpr bool is_identifier_v = std::is_base_of_v<identifier_base, T>;

/// One wrapped integer of type `Int`, distinct for every `Derived`. The comparisons are those of
/// `Int`, so the class numbers compare signed and the object numbers unsigned.
template <class Derived, class Int>
struct integer_identifier : identifier_base {
    using value_type = Int;
    Int t;

    integer_identifier() = default;
    integer_identifier(Int value) noexcept : t(value) {}
    template <class Other, std::enable_if_t<is_identifier_v<Other>, int> = 0>
    integer_identifier(const Other&) = delete;

    Derived& operator=(Int value) noexcept {
        t = value;
        return static_cast<Derived&>(*this);
    }
    template <class Other, std::enable_if_t<is_identifier_v<Other>, int> = 0>
    Derived& operator=(const Other&) = delete;

    operator const Int&() const noexcept { return t; }
    operator Int&() noexcept { return t; }

    friend bool operator==(const Derived& a, const Derived& b) noexcept { return a.t == b.t; }
    friend bool operator<(const Derived& a, const Derived& b) noexcept { return a.t < b.t; }
    friend bool operator!=(const Derived& a, const Derived& b) noexcept { return !(a == b); }
    friend bool operator>(const Derived& a, const Derived& b) noexcept { return b < a; }
    friend bool operator<=(const Derived& a, const Derived& b) noexcept { return !(b < a); }
    friend bool operator>=(const Derived& a, const Derived& b) noexcept { return !(a < b); }

    friend bool operator==(const Derived& a, Int b) noexcept { return a.t == b; }
    friend bool operator==(Int a, const Derived& b) noexcept { return a == b.t; }
    friend bool operator!=(const Derived& a, Int b) noexcept { return a.t != b; }
    friend bool operator!=(Int a, const Derived& b) noexcept { return a != b.t; }
    friend bool operator<(const Derived& a, Int b) noexcept { return a.t < b; }
    friend bool operator<(Int a, const Derived& b) noexcept { return a < b.t; }
    friend bool operator>(const Derived& a, Int b) noexcept { return a.t > b; }
    friend bool operator>(Int a, const Derived& b) noexcept { return a > b.t; }
    friend bool operator<=(const Derived& a, Int b) noexcept { return a.t <= b; }
    friend bool operator<=(Int a, const Derived& b) noexcept { return a <= b.t; }
    friend bool operator>=(const Derived& a, Int b) noexcept { return a.t >= b; }
    friend bool operator>=(Int a, const Derived& b) noexcept { return a >= b.t; }
};

}  // namespace detail

#define LUMOX_ARCHIVE_IDENTIFIER(name, Int)                              \
    struct name : detail::integer_identifier<name, Int> {                \
        using detail::integer_identifier<name, Int>::integer_identifier; \
        using detail::integer_identifier<name, Int>::operator=;          \
    }

/// The version of a class, and the library version in archive headers.
LUMOX_ARCHIVE_IDENTIFIER(version_type, unsigned int);
/// The number of a tracked object written for the first time.
LUMOX_ARCHIVE_IDENTIFIER(object_id_type, unsigned int);
/// The number of a tracked object that the archive already holds.
LUMOX_ARCHIVE_IDENTIFIER(object_reference_type, unsigned int);
/// The class number before a pointer's object; -1 marks a null pointer.
LUMOX_ARCHIVE_IDENTIFIER(class_id_type, int);
/// The class number before an object saved by value; formats may leave it out.
LUMOX_ARCHIVE_IDENTIFIER(class_id_optional_type, int);
/// The number of a class whose description the archive already holds.
LUMOX_ARCHIVE_IDENTIFIER(class_id_reference_type, int);

#undef LUMOX_ARCHIVE_IDENTIFIER

/// Whether the objects of a class are tracked. Comparable for equality only.
struct tracking_type : detail::identifier_base {
    bool t;

    tracking_type(bool value = false) noexcept : t(value) {}
    template <class Other, std::enable_if_t<detail::is_identifier_v<Other>, int> = 0>
    tracking_type(const Other&) = delete;

    tracking_type& operator=(bool value) noexcept {
        t = value;
        return *this;
    }
    template <class Other, std::enable_if_t<detail::is_identifier_v<Other>, int> = 0>
    tracking_type& operator=(const Other&) = delete;

    operator bool() const noexcept { return t; }
    operator bool&() noexcept { return t; }

    friend bool operator==(tracking_type a, tracking_type b) noexcept { return a.t == b.t; }
    friend bool operator==(tracking_type a, bool b) noexcept { return a.t == b; }
    friend bool operator==(bool a, tracking_type b) noexcept { return a == b.t; }
    friend bool operator!=(tracking_type a, tracking_type b) noexcept { return a.t != b.t; }
    friend bool operator!=(tracking_type a, bool b) noexcept { return a.t != b; }
    friend bool operator!=(bool a, tracking_type b) noexcept { return a != b.t; }
};

/// A class's exported key. It points at characters it does not own: the key of a class on save,
/// a 128-character buffer that the format fills on load.
struct class_name_type : detail::identifier_base {
    char* t;

    explicit class_name_type(const char* key) noexcept : t(const_cast<char*>(key)) {}
    explicit class_name_type(char* buffer) noexcept : t(buffer) {}
    class_name_type(const class_name_type&) = delete;
    class_name_type& operator=(const class_name_type&) = delete;

    operator const char*() const noexcept { return t; }
    operator char*() noexcept { return t; }
};

/// Size of the buffer into which a loaded class key is read, terminating NUL included.
inline constexpr unsigned int class_name_buffer_size = 128;

/// The bits of the flags value given to every archive constructor.
enum archive_flags : unsigned int {
    omit_header = 1,     ///< neither write nor read the archive header (nor the XML root end tag)
    no_codecvt = 2,      ///< leave the stream's locale alone
    check_end_tags = 4,  ///< the XML reader compares nested end tag names with the loaded names
                         ///< (the JSON reader member names)
    compact_json = 8,    ///< the JSON writer leaves out line breaks and indentation
};

/// "serialization::archive", the signature at the start of every archive header.
LUMOX_API const char* ARCHIVE_SIGNATURE() noexcept;

/// The library version that output archives write and input archives accept at most.
LUMOX_API unsigned char ARCHIVE_VERSION() noexcept;

}  // namespace archive
}  // namespace lumox
