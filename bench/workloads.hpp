// The three workloads as the benchmark bodies see them: the data (built once per run), how many
// items it counts, how the baselines walk its values, and whether a load gave it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "arrays.hpp"
#include "graph.hpp"
#include "records.hpp"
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

}  // namespace lumox_bench
