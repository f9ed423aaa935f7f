// Serialization of `std::filesystem::path`: the path in its generic form (`/` between the
// parts) as a UTF-8 string, named "path", so a path saved on one system loads on another.
#pragma once

#include <filesystem>
#include <string>

#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {
namespace detail {

// C++20 gives UTF-8 text a character type of its own; the archive stores its bytes as a string.
inline std::string utf8_of(const std::filesystem::path& path) {
#if defined(__cpp_char8_t)
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
#else
    return path.generic_u8string();
#endif
}

inline std::filesystem::path path_of_utf8(const std::string& text) {
#if defined(__cpp_char8_t)
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::u8path(text);
#endif
}

}  // namespace detail

template <>
struct serializer<std::filesystem::path> {
    template <class Archive>
    static void save(Archive& ar, const std::filesystem::path& path, const unsigned int) {
        const std::string text = detail::utf8_of(path);
        ar << make_nvp("path", text);
    }

    template <class Archive>
    static void load(Archive& ar, std::filesystem::path& path, const unsigned int) {
        std::string text;
        ar >> make_nvp("path", text);
        path = detail::path_of_utf8(text);
    }
};

}  // namespace serialization
}  // namespace lumox
