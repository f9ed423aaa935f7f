// The workloads as the benchmark bodies see them: the data (built once per run), how many
// items it counts, how the baselines walk its values, and whether a load gave it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "arrays.hpp"
#include "graph.hpp"
#include "lumox/serialization/std/map.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/unordered_map.hpp"
#include "maps.hpp"
#include "records.hpp"
#include "strings.hpp"
#include "tree.hpp"
#include "workload_sizes.hpp"

namespace lumox_bench {

/// A vector of flat records.
struct records_workload {
    using data_type = std::vector<record>;
    static constexpr const char* name = "records";

    static const data_type& data() {
        static const data_type records = make_records(configured_sizes().records);
        return records;
    }
    static std::size_t items(const data_type& records) noexcept { return records.size(); }
    template <class Io, class Data>
    static void visit(Io& io, Data& records) {
        visit_records(io, records);
    }
    static bool same(const data_type& a, const data_type& b) { return a == b; }
};

/// A graph of polymorphic objects. It has no `visit`: the value-by-value baselines have no
/// counterpart for its references, and its own baseline walks the nodes itself.
struct graph_workload {
    using data_type = graph;
    static constexpr const char* name = "graph";

    static const data_type& data() {
        static const data_type g = make_graph(configured_sizes().graph_nodes);
        return g;
    }
    static std::size_t items(const data_type& g) noexcept { return g.nodes.size(); }
    static bool same(const data_type& a, const data_type& b) { return same_graph(a, b); }
};

/// A long vector of numbers of type `T`.
template <class T>
struct array_workload {
    using data_type = std::vector<T>;
    static constexpr const char* name =
        std::is_floating_point_v<T> ? "array_double" : "array_int32";

    static const data_type& data() {
        static const data_type values = make_array<T>(configured_sizes().array_length);
        return values;
    }
    static std::size_t items(const data_type& values) noexcept { return values.size(); }
    template <class Io, class Data>
    static void visit(Io& io, Data& values) {
        io.sequence(values);
    }
    static bool same(const data_type& a, const data_type& b) { return a == b; }
};

using double_array_workload = array_workload<double>;
using int32_array_workload = array_workload<std::int32_t>;

/// A long vector of strings.
struct strings_workload {
    using data_type = std::vector<std::string>;
    static constexpr const char* name = "strings";

    static const data_type& data() {
        static const data_type strings = make_strings(configured_sizes().strings);
        return strings;
    }
    static std::size_t items(const data_type& strings) noexcept { return strings.size(); }
    template <class Io, class Data>
    static void visit(Io& io, Data& strings) {
        io.size(strings);
        for (auto& s : strings) io.text(s);
    }
    static bool same(const data_type& a, const data_type& b) { return a == b; }
};

/// A map of integers to doubles, sorted (`std::map`) or hashed (`std::unordered_map`). Its
/// items have no counterpart in the value-by-value baselines, so it has no `visit`.
template <class Map>
struct map_workload {
    using data_type = Map;
    static constexpr const char* name =
        std::is_same_v<Map, std::map<typename Map::key_type, typename Map::mapped_type>>
            ? "map"
            : "unordered_map";

    static const data_type& data() {
        static const data_type map = make_map<Map>(configured_sizes().map_items);
        return map;
    }
    static std::size_t items(const data_type& map) noexcept { return map.size(); }
    static bool same(const data_type& a, const data_type& b) { return a == b; }
};

using sorted_map_workload = map_workload<std::map<std::int64_t, double>>;
using hashed_map_workload = map_workload<std::unordered_map<std::int64_t, double>>;

/// A tree whose nodes hold their children by value.
struct tree_workload {
    using data_type = tree_node;
    static constexpr const char* name = "tree";

    static const data_type& data() {
        static const data_type root = make_tree(configured_sizes().tree_nodes);
        return root;
    }
    static std::size_t items(const data_type& root) noexcept { return tree_size(root); }
    template <class Io, class Data>
    static void visit(Io& io, Data& root) {
        visit_tree(io, root);
    }
    static bool same(const data_type& a, const data_type& b) { return a == b; }
};

}  // namespace lumox_bench
