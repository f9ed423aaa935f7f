// The graph workload's baseline: the least any tracking archive must do for it. Every node gets
// a number from one flat address table, references are looked up there, and the bytes go to
// the stream buffer in one `sputn`; loading creates each node and resolves references by number.
#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

#include "graph.hpp"

namespace lumox_bench {

/// The nodes' raw values, their classes as one byte and their references as node numbers,
/// gathered with `memcpy` in a private buffer; read back from one `sgetn`.
struct address_table_method {
    static constexpr const char* name = "address_table";

    /// A bound on what `save` writes for `g`.
    template <class Workload>
    static std::size_t scratch_size(const graph& g) {
        return graph_scratch_size(g);
    }
    template <class Workload>
    static void save(const graph& g, std::vector<char>& scratch, std::streambuf& out) {
        save_graph(g, scratch, out);
    }
    template <class Workload>
    static void load(graph& g, std::vector<char>& scratch, std::size_t length, std::streambuf& in) {
        load_graph(g, scratch, length, in);
    }

    static std::size_t graph_scratch_size(const graph& g);
    static void save_graph(const graph& g, std::vector<char>& scratch, std::streambuf& out);
    static void load_graph(graph& g, std::vector<char>& scratch, std::size_t length,
                           std::streambuf& in);
};

}  // namespace lumox_bench
