// The count-then-items form shared by the standard containers, and the load loops that accept a
// claimed count only as far as the input backs it.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/backed_runs.hpp"
#include "lumox/serialization/detail/is_detected.hpp"
#include "lumox/serialization/detail/map_item.hpp"
#include "lumox/serialization/detail/prefetch_pointee.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace serialization {
namespace detail {

template <class Range>
using size_of_t = decltype(std::declval<const Range&>().size());

/// Writes the number of items of `items` and then each item, named "item".
template <class Archive, class Range>
void save_items(Archive& ar, const Range& items) {
    // Only `forward_list` has no size of its own and is counted.
    if constexpr (is_detected_v<size_of_t, Range>) {
        save_collection_size(ar, items.size());
    } else {
        save_collection_size(ar,
                             static_cast<std::size_t>(std::distance(items.begin(), items.end())));
    }
    save_each_item(ar, items.begin(), items.end());
}

/// Whether `T` is a number, an enumeration or a string that every format reads as one value:
/// values that no archive tracks.
template <class T>
inline constexpr bool untracked_value_v =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::wstring>;

/// Calls `load_one()` for each of `count` claimed items of `T`, in runs that the input backs: a
/// count of items that read nothing (empty classes, members of a later version) must be backed
/// too, or a short archive could make the loop run and allocate without end.
template <class T, class Archive, class LoadOne>
void load_each_item(Archive& ar, std::size_t count, LoadOne&& load_one) {
    load_in_backed_runs<T>(ar, count, [&](std::size_t, std::size_t run) {
        for (std::size_t i = 0; i < run; ++i) load_one();
    });
}

/// Loads a sequence whose end never moves its elements (`list`, `deque`): each item is
/// constructed at the back and loaded where it stays, so tracked items need no relocation.
template <class Archive, class Sequence>
void load_at_back(Archive& ar, Sequence& sequence) {
    sequence.clear();
    const std::size_t count = load_collection_size(ar);
    load_each_item<typename Sequence::value_type>(ar, count, [&] {
        sequence.emplace_back();
        ar >> make_nvp("item", sequence.back());
    });
}

template <class Container>
using mapped_type_of_t = typename Container::mapped_type;

/// Writes an associative container (sorted or hashed): its size, then each key, or each
/// key/value item of a map, in iteration order.
template <class Archive, class Container>
void save_associative(Archive& ar, const Container& container) {
    save_collection_size(ar, container.size());
    for (const auto& item : container) {
        if constexpr (is_detected_v<mapped_type_of_t, Container>) {
            using key_type = typename Container::key_type;
            using mapped_type = typename Container::mapped_type;
            // Saving only reads through the item's references.
            map_item<key_type, mapped_type> parts{const_cast<key_type&>(item.first),
                                                  const_cast<mapped_type&>(item.second)};
            ar << make_nvp("item", parts);
        } else {
            ar << make_nvp("item", item);
        }
    }
}

template <class Container>
using hasher_of_t = typename Container::hasher;

/// An empty container with the ordering or hashing and the allocator of `container`, so that
/// nodes move between the two. Built from those parts rather than copied, because a container
/// of move-only items cannot be copied even when it is empty.
template <class Container>
Container empty_like(const Container& container) {
    if constexpr (is_detected_v<hasher_of_t, Container>) {
        return Container(0, container.hash_function(), container.key_eq(),
                         container.get_allocator());
    } else {
        return Container(container.key_comp(), container.get_allocator());
    }
}

/// Gives the hashed `container`, which holds its first item, the buckets that inserting `count`
/// items one by one leaves it with, doubling as the standard containers grow. A map filled by
/// inserts lists its items grouped by those buckets, so when they are loaded back into as many
/// buckets, each insert finds its bucket where the previous one left off. `reserve(count)`
/// chooses another number of buckets and scatters the inserts (measured 1.6 times slower).
template <class Container>
void grow_buckets_as_inserts_would(Container& container, std::size_t count) {
    while (static_cast<float>(count) >
           container.max_load_factor() * static_cast<float>(container.bucket_count())) {
        container.rehash(container.bucket_count() * 2);
    }
}

/// Whether the items of `Container` are numbers and strings only, which no archive tracks: they
/// may be loaded anywhere and moved into the container, since no recorded address can go stale.
template <class Container>
constexpr bool items_move_after_load() {
    if constexpr (is_detected_v<mapped_type_of_t, Container>) {
        return untracked_value_v<typename Container::key_type> &&
               untracked_value_v<typename Container::mapped_type>;
    } else {
        return untracked_value_v<typename Container::key_type>;
    }
}

/// Whether a load into a `Container` that holds items loads over their nodes: sorted containers
/// of numbers and strings. A hashed container rather keeps its buckets, which it would lose with
/// its nodes (measured: slower, and a higher heap peak).
template <class Container>
constexpr bool reuses_held_nodes() {
    return items_move_after_load<Container>() && !is_detected_v<hasher_of_t, Container>;
}

/// Loads one item of `Container` into the `node` it has, which then joins the container through
/// `add`, the item staying where it was loaded.
template <class Container, class Archive, class Node, class Add>
void load_into_node(Archive& ar, Node node, Add& add) {
    if constexpr (is_detected_v<mapped_type_of_t, Container>) {
        map_item<typename Container::key_type, typename Container::mapped_type> parts{
            node.key(), node.mapped()};
        ar >> make_nvp("item", parts);
    } else {
        ar >> make_nvp("item", node.value());
    }
    add([&](Container& c, auto hint) { c.insert(hint, std::move(node)); });
}

/// Loads one item of `Container` and gives it to `add(hint, parts...)`, which puts it in. Items
/// of numbers and strings are loaded over a node of `held`, the container's former contents,
/// while it has one (see `reuses_held_nodes`), so a reload allocates no node it had; otherwise,
/// into local values that then move into the container. Any other item is loaded into a node of its
/// own taken from `staging`, which holds nothing between items, and the node then joins the
/// container without moving its item, so the address that the archive records for a tracked item
/// stays true.
template <class Archive, class Container, class Add>
void load_item(Archive& ar, Container& held, Container& staging, Add&& add) {
    using key_type = typename Container::key_type;
    if constexpr (items_move_after_load<Container>()) {
        if constexpr (reuses_held_nodes<Container>()) {
            if (!held.empty()) {
                return load_into_node<Container>(ar, held.extract(held.begin()), add);
            }
        }
        key_type key{};
        if constexpr (is_detected_v<mapped_type_of_t, Container>) {
            typename Container::mapped_type mapped{};
            map_item<key_type, typename Container::mapped_type> parts{key, mapped};
            ar >> make_nvp("item", parts);
            add([&](Container& c, auto hint) {
                c.emplace_hint(hint, std::move(key), std::move(mapped));
            });
        } else {
            ar >> make_nvp("item", key);
            add([&](Container& c, auto hint) { c.emplace_hint(hint, std::move(key)); });
        }
    } else {
        load_into_node<Container>(ar, staging.extract(staging.emplace_hint(staging.end())), add);
    }
}

/// Loads an associative container written by `save_associative`. Items go in before the end,
/// which keeps the saved order of equal keys in the sorted multi-containers. A key that a
/// unique container already holds cannot have been saved from one: `stream_error`. A hashed
/// container takes its buckets once its first item is in. The container starts empty, whatever
/// it held; the nodes of a sorted container of numbers and strings are loaded over.
template <class Archive, class Container>
void load_associative(Archive& ar, Container& container) {
    Container held = empty_like(container);
    if constexpr (reuses_held_nodes<Container>()) {
        held.swap(container);
    } else {
        container.clear();
    }
    const std::size_t count = load_collection_size(ar);
    Container staging = empty_like(container);
    load_each_item<typename Container::value_type>(ar, count, [&] {
        load_item(ar, held, staging, [&](auto&& put_in) {
            const std::size_t size = container.size();
            put_in(container, container.end());
            if (container.size() == size) {
                archive::detail::throw_archive_error(ar, archive::archive_exception::stream_error,
                                                     archive::archive_error_context().with_note(
                                                         "an item stored twice in a set or map"));
            }
            if constexpr (is_detected_v<hasher_of_t, Container>) {
                if (size == 0) {
                    grow_buckets_as_inserts_would(
                        container,
                        1 + backed_elements<typename Container::value_type>(ar, count - 1));
                }
            }
        });
    });
}

/// The serializer of every sorted or hashed container.
template <class Container>
struct associative_serializer {
    template <class Archive>
    static void save(Archive& ar, const Container& container, const unsigned int) {
        save_associative(ar, container);
    }

    template <class Archive>
    static void load(Archive& ar, Container& container, const unsigned int) {
        load_associative(ar, container);
    }
};

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
