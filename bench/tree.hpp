// The tree workload: nodes that hold their children by value, in vectors, so that a load goes
// through the archive's per-object path once per node with nothing tracked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lumox/serialization/load_overwrites.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace lumox_bench {

/// One node of the tree and, through its children, the subtree below it.
struct tree_node {
    std::uint32_t id = 0;
    double weight = 0;
    std::vector<tree_node> children;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id) & LUMOX_NVP(weight) & LUMOX_NVP(children);
    }
};

/// Whether the two subtrees hold the same values in the same shape.
bool operator==(const tree_node& a, const tree_node& b);

/// A tree of `count` nodes, built level by level with 1 to 7 children per node (fixed seed),
/// so about nine levels deep for the suite's size.
tree_node make_tree(std::size_t count);

/// How many nodes the subtree at `root` holds.
std::size_t tree_size(const tree_node& root) noexcept;

/// Walks the values of the subtree at `n` for the baselines, as `visit_record` does for a
/// record: each node's values, then the number of its children, then each child.
template <class Io, class Node>
void visit_tree(Io& io, Node& n) {
    io.value(n.id);
    io.value(n.weight);
    io.size(n.children);
    for (auto& child : n.children) visit_tree(io, child);
}

}  // namespace lumox_bench

// Every member is loaded, so a reload may load over the elements a vector holds.
LUMOX_LOAD_OVERWRITES(lumox_bench::tree_node)
