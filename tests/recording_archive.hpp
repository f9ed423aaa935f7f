// A test archive pair that turns every bookkeeping item and every primitive value into one entry
// of a list ("tracking 1", "int 5"), and replays such a list, so tests can state exact sequences.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_iarchive.hpp"
#include "lumox/archive/detail/common_oarchive.hpp"
#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/serialization/detail/iserializer.hpp"
#include "lumox/serialization/detail/oserializer.hpp"
#include "lumox/serialization/wrapper.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox_test {

using entries = std::vector<std::string>;

/// A wrapper temporary: a name and a reference to the value it stands for.
template <class T>
struct named {
    const char* name;
    T& value;
};

}  // namespace lumox_test

template <class T>
struct lumox::serialization::is_wrapper<lumox_test::named<T>> : std::true_type {};

namespace lumox_test {

namespace recording_detail {

namespace la = lumox::archive;

/// The word an entry starts with for each kind of bookkeeping item.
template <class T>
constexpr const char* item_name() {
    if constexpr (std::is_same_v<T, la::version_type>) return "version";
    if constexpr (std::is_same_v<T, la::object_id_type>) return "object_id";
    if constexpr (std::is_same_v<T, la::object_reference_type>) return "object_reference";
    if constexpr (std::is_same_v<T, la::class_id_type>) return "class_id";
    if constexpr (std::is_same_v<T, la::class_id_optional_type>) return "class_id_optional";
    if constexpr (std::is_same_v<T, la::class_id_reference_type>) return "class_id_reference";
    if constexpr (std::is_same_v<T, la::class_name_type>) return "class_name";
    if constexpr (std::is_same_v<T, la::tracking_type>) return "tracking";
}

template <class T>
std::string item_value(const T& t) {
    if constexpr (std::is_same_v<T, la::class_name_type>) {
        return t.t;
    } else if constexpr (std::is_same_v<T, la::tracking_type>) {
        return t.t ? "1" : "0";
    } else {
        return std::to_string(t.t);
    }
}

[[noreturn]] inline void stream_error() {
    lumox::throw_exception(la::archive_exception(la::archive_exception::stream_error));
}

inline long long parse_number(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0) stream_error();
    return value;
}

}  // namespace recording_detail

/// Records items and primitives in the order the engine and the application send them.
class recording_oarchive : public lumox::archive::detail::common_oarchive<recording_oarchive> {
public:
    explicit recording_oarchive(unsigned int flags = 0) : common_oarchive(flags) {}

    /// Everything recorded so far.
    const entries& items() const noexcept { return m_items; }
    /// Also record "end_preamble" each time the front end closes a preamble.
    bool record_preamble_ends = false;
    /// Throw `stream_error` instead of recording the entry of this index, as a failing stream.
    std::size_t fail_at = static_cast<std::size_t>(-1);

    template <class T>
    void save_override(const T& t, int) {
        if constexpr (lumox::archive::detail::is_identifier_v<T>) {
            record(recording_detail::item_name<T>(), recording_detail::item_value(t));
        } else {
            lumox::archive::save(*this, t);
        }
    }
    template <class T>
    void save_override(const named<T>& t, int) {
        *this << t.value;
    }

private:
    friend class lumox::archive::save_access;

    // Hides the engine's, as a format that must act at the end of a preamble does.
    void end_preamble() {
        if (record_preamble_ends) m_items.push_back("end_preamble");
    }
    void save(int value) { record("int", std::to_string(value)); }
    void record(const char* kind, const std::string& value) {
        if (m_items.size() == fail_at) recording_detail::stream_error();
        m_items.push_back(std::string(kind) + " " + value);
    }

    entries m_items;
};

/// Replays a list of entries; a missing entry or one of another kind is a `stream_error`, as a
/// damaged stream would be. Like the real formats it reads nothing for the optional class number.
class recording_iarchive : public lumox::archive::detail::common_iarchive<recording_iarchive> {
public:
    explicit recording_iarchive(entries items, unsigned int flags = 0)
        : common_iarchive(flags), m_items(std::move(items)) {}

    /// Entries not read yet, optional class numbers included.
    std::size_t unread() const noexcept { return m_items.size() - m_next; }

    template <class T>
    void load_override(T& t, int) {
        if constexpr (lumox::archive::detail::is_identifier_v<T>) {
            load_item(t);
        } else {
            lumox::archive::load(*this, t);
        }
    }
    template <class T>
    void load_override(const named<T>& t, int) {
        *this >> t.value;
    }

private:
    friend class lumox::archive::load_access;

    void load(int& value) { value = static_cast<int>(number_of("int")); }

    void load_item(lumox::archive::class_id_optional_type&) {}
    void load_item(lumox::archive::version_type& t) {
        t = static_cast<unsigned int>(number_of("version"));
    }
    void load_item(lumox::archive::object_id_type& t) {
        t = static_cast<unsigned int>(number_of("object_id", "object_reference"));
    }
    void load_item(lumox::archive::class_id_type& t) {
        t = static_cast<int>(number_of("class_id", "class_id_reference"));
    }
    void load_item(lumox::archive::tracking_type& t) { t = number_of("tracking") != 0; }
    void load_item(lumox::archive::class_name_type& t) {
        const std::string key = take("class_name");
        if (key.size() >= lumox::archive::class_name_buffer_size) {
            lumox::throw_exception(lumox::archive::archive_exception(
                lumox::archive::archive_exception::invalid_class_name));
        }
        std::memcpy(t.t, key.c_str(), key.size() + 1);
    }

    long long number_of(const char* kind, const char* alternative = nullptr) {
        return recording_detail::parse_number(take(kind, alternative));
    }

    // The value of the next entry, which must be of kind `kind` (or `alternative`).
    std::string take(const char* kind, const char* alternative = nullptr) {
        while (m_next < m_items.size() && m_items[m_next].rfind("class_id_optional ", 0) == 0) {
            ++m_next;
        }
        if (m_next == m_items.size()) recording_detail::stream_error();
        const std::string& item = m_items[m_next++];
        const std::size_t space = item.find(' ');
        const std::string found = item.substr(0, space);
        if (found != kind && (alternative == nullptr || found != alternative)) {
            recording_detail::stream_error();
        }
        return space == std::string::npos ? std::string() : item.substr(space + 1);
    }

    entries m_items;
    std::size_t m_next = 0;
};

}  // namespace lumox_test
