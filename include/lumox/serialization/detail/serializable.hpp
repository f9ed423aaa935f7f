// Whether a value can go through an archive, asked where the program hands it over (`<<`, `>>`,
// `&`), so that the compiler's first "required from here" is the program's own line. A standard
// type whose header of this library was not included is named with that header.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "lumox/serialization/detail/primitive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/wrapper.hpp"

namespace lumox {
namespace serialization {
namespace detail {

enum class direction { save, load };

/// Whether the class `T` says how it travels in direction `D`, by any of the forms the library
/// looks for.
template <class Archive, class T, direction D>
inline constexpr bool has_serialization_v =
    has_serializer_v<T> || has_member_serialize_v<Archive, T> ||
    free_function::has_serialize_v<Archive, T> ||
    (D == direction::save ? has_member_save_v<Archive, T> || free_function::has_save_v<Archive, T>
                          : has_member_load_v<Archive, T> || free_function::has_load_v<Archive, T>);

/// Whether `T`, if it is a class the library does not handle itself, says how it travels.
template <class Archive, class T, direction D>
constexpr bool class_travels() {
    if constexpr (std::is_class_v<T> && !archive::detail::is_primitive_v<T> && !is_wrapper_v<T>) {
        return has_serialization_v<Archive, T, D>;
    } else {
        return true;
    }
}

/// The part of `T` that cannot travel: `T` itself, the value of a named value, the element of
/// an array or the object of a pointer that cannot; `void` when all of `T` can.
template <class Archive, class T, direction D>
struct unserializable_part {
    using type = std::conditional_t<class_travels<Archive, T, D>(), void, T>;
};

template <class Archive, class T, direction D>
using unserializable_part_t = typename unserializable_part<Archive, std::remove_cv_t<T>, D>::type;

template <class Archive, class T, direction D>
struct unserializable_part<Archive, nvp<T>, D> {
    using type = unserializable_part_t<Archive, T, D>;
};
template <class Archive, class T, std::size_t N, direction D>
struct unserializable_part<Archive, T[N], D> {
    using type = unserializable_part_t<Archive, T, D>;
};
template <class Archive, class T, direction D>
struct unserializable_part<Archive, T*, D> {
    // Only objects of classes are reached through pointers; the pointer itself is the fault.
    using type = std::conditional_t<std::is_class_v<std::remove_cv_t<T>>,
                                    unserializable_part_t<Archive, T, D>, T*>;
};

/// Whether every part of `T` can travel in direction `D` through `Archive`.
template <class Archive, class T, direction D>
inline constexpr bool is_serializable_v = std::is_void_v<unserializable_part_t<Archive, T, D>>;

/// `T` as the compiler spells it in a function's signature.
template <class T>
constexpr std::string_view spelled_type() {
#if defined(_MSC_VER) && !defined(__clang__)
    constexpr std::string_view signature = __FUNCSIG__;
    constexpr std::string_view marker = "spelled_type<";
#else
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
#endif
    const std::size_t start = signature.find(marker);
    return start == std::string_view::npos ? std::string_view()
                                           : signature.substr(start + marker.size());
}

constexpr std::string_view without_prefix(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix ? text.substr(prefix.size()) : text;
}

/// The name of the standard template that `T` is an instance of, without `std::` and the
/// standard library's inline namespaces ("vector", "chrono::duration"); empty for other types.
template <class T>
constexpr std::string_view standard_template_name() {
    std::string_view name = without_prefix(without_prefix(spelled_type<T>(), "class "), "struct ");
    if (name.substr(0, 5) != "std::") return {};
    name = without_prefix(without_prefix(name.substr(5), "__cxx11::"), "__1::");
    return name.substr(0, name.find_first_of("<>,;]"));
}

/// The header of this library that makes the standard type `T` serializable, as
/// "vector.hpp" below lumox/serialization/std/; empty when there is none.
template <class T>
constexpr std::string_view standard_header() {
    struct entry {
        std::string_view templates;  // separated by spaces
        std::string_view header;
    };
    constexpr entry entries[] = {
        {"array", "array.hpp"},
        {"atomic", "atomic.hpp"},
        {"bitset", "bitset.hpp"},
        {"chrono::duration chrono::time_point", "chrono.hpp"},
        {"complex", "complex.hpp"},
        {"deque", "deque.hpp"},
        // libstdc++ keeps path in an inline namespace that follows `filesystem::`.
        {"filesystem::path filesystem::__cxx11::path", "filesystem.hpp"},
        {"forward_list", "forward_list.hpp"},
        {"list", "list.hpp"},
        {"map multimap", "map.hpp"},
        {"unique_ptr shared_ptr weak_ptr", "memory.hpp"},
        {"optional", "optional.hpp"},
        {"queue priority_queue", "queue.hpp"},
        {"set multiset", "set.hpp"},
        {"stack", "stack.hpp"},
        {"basic_string", "string.hpp"},
        {"tuple", "tuple.hpp"},
        {"unordered_map unordered_multimap", "unordered_map.hpp"},
        {"unordered_set unordered_multiset", "unordered_set.hpp"},
        {"pair", "utility.hpp"},
        {"valarray", "valarray.hpp"},
        {"variant", "variant.hpp"},
        {"vector", "vector.hpp"},
    };
    const std::string_view name = standard_template_name<T>();
    for (const entry& e : entries) {
        for (std::string_view names = e.templates; !name.empty() && !names.empty();) {
            const std::size_t end = names.find(' ');
            if (names.substr(0, end) == name) return e.header;
            names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
        }
    }
    return {};
}

/// Stops the compilation with what to do about `T`, the part of a value that cannot travel.
/// Exactly one of the assertions fails, the one that says what `T` needs.
template <class T>
constexpr void refuse_unserializable() {
    constexpr std::string_view header = standard_header<T>();
    static_assert(!std::is_pointer_v<T>,
                  "only pointers to classes are serializable; serialize the value it points to");
    static_assert(header != "array.hpp",
                  "std::array needs #include \"lumox/serialization/std/array.hpp\"");
    static_assert(header != "atomic.hpp",
                  "std::atomic needs #include \"lumox/serialization/std/atomic.hpp\"");
    static_assert(header != "bitset.hpp",
                  "std::bitset needs #include \"lumox/serialization/std/bitset.hpp\"");
    static_assert(header != "chrono.hpp",
                  "std::chrono::duration and std::chrono::time_point need #include "
                  "\"lumox/serialization/std/chrono.hpp\"");
    static_assert(header != "complex.hpp",
                  "std::complex needs #include \"lumox/serialization/std/complex.hpp\"");
    static_assert(header != "deque.hpp",
                  "std::deque needs #include \"lumox/serialization/std/deque.hpp\"");
    static_assert(
        header != "filesystem.hpp",
        "std::filesystem::path needs #include \"lumox/serialization/std/filesystem.hpp\"");
    static_assert(header != "forward_list.hpp",
                  "std::forward_list needs #include \"lumox/serialization/std/forward_list.hpp\"");
    static_assert(header != "list.hpp",
                  "std::list needs #include \"lumox/serialization/std/list.hpp\"");
    static_assert(header != "map.hpp",
                  "std::map and std::multimap need #include \"lumox/serialization/std/map.hpp\"");
    static_assert(header != "memory.hpp",
                  "std::unique_ptr, std::shared_ptr and std::weak_ptr needs #include "
                  "\"lumox/serialization/std/memory.hpp\"");
    static_assert(header != "optional.hpp",
                  "std::optional needs #include \"lumox/serialization/std/optional.hpp\"");
    static_assert(header != "queue.hpp",
                  "std::queue and std::priority_queue need #include "
                  "\"lumox/serialization/std/queue.hpp\"");
    static_assert(header != "set.hpp",
                  "std::set and std::multiset need #include \"lumox/serialization/std/set.hpp\"");
    static_assert(header != "stack.hpp",
                  "std::stack needs #include \"lumox/serialization/std/stack.hpp\"");
    static_assert(header != "string.hpp",
                  "std::u16string, std::u32string and other strings need #include "
                  "\"lumox/serialization/std/string.hpp\"");
    static_assert(header != "tuple.hpp",
                  "std::tuple needs #include \"lumox/serialization/std/tuple.hpp\"");
    static_assert(header != "unordered_map.hpp",
                  "std::unordered_map and std::unordered_multimap needs #include "
                  "\"lumox/serialization/std/unordered_map.hpp\"");
    static_assert(header != "unordered_set.hpp",
                  "std::unordered_set and std::unordered_multiset needs #include "
                  "\"lumox/serialization/std/unordered_set.hpp\"");
    static_assert(header != "utility.hpp",
                  "std::pair needs #include \"lumox/serialization/std/utility.hpp\"");
    static_assert(header != "valarray.hpp",
                  "std::valarray needs #include \"lumox/serialization/std/valarray.hpp\"");
    static_assert(header != "variant.hpp",
                  "std::variant needs #include \"lumox/serialization/std/variant.hpp\"");
    static_assert(header != "vector.hpp",
                  "std::vector needs #include \"lumox/serialization/std/vector.hpp\"");
    static_assert(std::is_pointer_v<T> || !header.empty() || standard_template_name<T>().empty(),
                  "this standard type is not serializable: no header of lumox/serialization/std/ "
                  "supports it");
    static_assert(std::is_pointer_v<T> || !standard_template_name<T>().empty(),
                  "this type is not serializable: give it a member `template <class Archive> void "
                  "serialize(Archive&, const unsigned int)` (a private one with `friend class "
                  "lumox::serialization::access;`), a member save/load pair, a free "
                  "serialize(Archive&, T&, const unsigned int) in its namespace, or specialize "
                  "lumox::serialization::serializer<T>");
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
