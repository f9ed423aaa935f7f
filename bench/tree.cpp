// The tree workload's data.
#include "tree.hpp"

#include <algorithm>

#include "random_values.hpp"

namespace lumox_bench {

bool operator==(const tree_node& a, const tree_node& b) {
    return a.id == b.id && a.weight == b.weight && a.children == b.children;
}

tree_node make_tree(std::size_t count) {
    random_values random(0x5eed'0006);
    tree_node root;
    std::size_t made = 1;
    // Each vector of children is sized once, so the nodes of the next level keep their places.
    std::vector<tree_node*> level{&root};
    while (made < count) {
        std::vector<tree_node*> next;
        for (tree_node* n : level) {
            const std::size_t children = std::min<std::size_t>(1 + random.below(7), count - made);
            n->children.resize(children);
            for (tree_node& child : n->children) {
                child.id = static_cast<std::uint32_t>(made++);
                child.weight = random.between(0.0, 1.0);
                next.push_back(&child);
            }
            if (made == count) break;
        }
        level.swap(next);
    }
    return root;
}

std::size_t tree_size(const tree_node& root) noexcept {
    std::size_t size = 1;
    for (const tree_node& child : root.children) size += tree_size(child);
    return size;
}

}  // namespace lumox_bench
