// The graph workload's data, and the export of its classes for every archive class: the export
// sees every archive header, so each class gets its pointer records in every format.
#include "graph.hpp"

#include <iterator>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/export.hpp"
#include "random_values.hpp"

// Builds a pseudo-random graph from a fixed seed and decides whether two graphs match. Nodes are
// appended one at a time, and each draws its parent and target only from those already in the
// vector, so every link points backwards. Comparison walks both vectors in step and turns pointers
// into positions, since a loaded copy has the same shape at other addresses.
LUMOX_CLASS_EXPORT_KEY(lumox_bench::point_node, "point_node")
LUMOX_CLASS_EXPORT_KEY(lumox_bench::label_node, "label_node")
LUMOX_CLASS_EXPORT_KEY(lumox_bench::edge_node, "edge_node")

namespace lumox_bench {

namespace {

// The draws all come from the one generator in a fixed order, so adding, dropping or reordering
// one changes every later node.
std::shared_ptr<node> make_node(random_values& random,
                                const std::vector<std::shared_ptr<node>>& earlier) {
    static const char* const labels[] = {"root", "leaf", "branch", "junction", "terminal"};
    const std::uint64_t kind = random.below(3);
    if (kind == 0) {
        auto point = std::make_shared<point_node>();
        point->x = random.between(-1e3, 1e3);
        point->y = random.between(-1e3, 1e3);
        return point;
    }
    if (kind == 1) {
        auto label = std::make_shared<label_node>();
        label->label = labels[random.below(std::size(labels))];
        label->rank = static_cast<std::int32_t>(random.below(1000));
        return label;
    }
    auto edge = std::make_shared<edge_node>();
    // The first node has nothing to point at, so an edge made there keeps a null target and draws
    // no index.
    if (!earlier.empty()) edge->target = earlier[random.below(earlier.size())];
    edge->cost = random.between(0.0, 1.0);
    return edge;
}

/// The position of each node of `g`, and -1 for null, so two graphs compare by structure.
class node_positions {
public:
    explicit node_positions(const graph& g) {
        for (std::size_t i = 0; i != g.nodes.size(); ++i)
            positions.emplace(g.nodes[i].get(), static_cast<long>(i));
    }
    long operator()(const node* n) const {
        if (n == nullptr) return -1;
        const auto found = positions.find(n);
        // An address outside the graph gives -2, distinct from null and from every real position.
        return found == positions.end() ? -2 : found->second;
    }

private:
    std::unordered_map<const node*, long> positions;
};

// Compares what each class adds, leaving `id` and the links to `same_graph`. The exact type match
// up front is what makes the unchecked casts of `b` valid; a new node class needs its own branch
// before the final line, which takes whatever remains for an edge.
bool same_fields(const node& a, const node& b) {
    if (typeid(a) != typeid(b)) return false;
    if (const auto* point = dynamic_cast<const point_node*>(&a)) {
        const auto& other = static_cast<const point_node&>(b);
        return point->x == other.x && point->y == other.y;
    }
    if (const auto* label = dynamic_cast<const label_node*>(&a)) {
        const auto& other = static_cast<const label_node&>(b);
        return label->label == other.label && label->rank == other.rank;
    }
    return static_cast<const edge_node&>(a).cost == static_cast<const edge_node&>(b).cost;
}

// Null for a node that is not an edge as well as for an edge without a target; both become -1.
const node* target_of(const node& n) {
    const auto* edge = dynamic_cast<const edge_node*>(&n);
    return edge != nullptr ? edge->target.get() : nullptr;
}

}  // namespace

bool same_graph(const graph& a, const graph& b) {
    if (a.nodes.size() != b.nodes.size()) return false;
    const node_positions in_a(a);
    const node_positions in_b(b);
    for (std::size_t i = 0; i != a.nodes.size(); ++i) {
        // Entries must not be null, as both are dereferenced unchecked.
        const node& x = *a.nodes[i];
        const node& y = *b.nodes[i];
        if (x.id != y.id || !same_fields(x, y)) return false;
        if (in_a(x.parent) != in_b(y.parent)) return false;
        if (in_a(target_of(x)) != in_b(target_of(y))) return false;
    }
    return true;
}

graph make_graph(std::size_t count) {
    random_values random(0x5eed'0002);
    graph g;
    g.nodes.reserve(count);
    for (std::size_t i = 0; i != count; ++i) {
        std::shared_ptr<node> n = make_node(random, g.nodes);
        n->id = static_cast<std::uint32_t>(i);
        // For `i` = 3 the parent is one of nodes 0 to 2. The raw pointer outlives moves of the
        // vector, because the nodes themselves stay put on the heap.
        if (i != 0 && random.below(2) == 0) n->parent = g.nodes[random.below(i)].get();
        g.nodes.push_back(std::move(n));
    }
    return g;
}

}  // namespace lumox_bench
