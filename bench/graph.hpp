// The graph workload: objects of a few polymorphic classes that point at each other through
// `shared_ptr` and raw pointers, so that object tracking and class lookup dominate the work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace lumox_bench {

/// The base of every object of the graph. `parent` points at an earlier object or is null, so
/// it is always saved as a reference and never deepens the recursion. A node can name its owner
/// for the peer libraries that have no raw pointers and save a parent as a `shared_ptr`.
class node : public std::enable_shared_from_this<node> {
public:
    virtual ~node() = default;

    std::uint32_t id = 0;
    node* parent = nullptr;  // not owning: the graph's vector owns every node

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id) & LUMOX_NVP(parent);
    }
};

/// A node with a position.
class point_node : public node {
public:
    double x = 0;
    double y = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & lumox::serialization::make_nvp("node", lumox::serialization::base_object<node>(*this));
        ar & LUMOX_NVP(x) & LUMOX_NVP(y);
    }
};

/// A node with a short label.
class label_node : public node {
public:
    std::string label;
    std::int32_t rank = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & lumox::serialization::make_nvp("node", lumox::serialization::base_object<node>(*this));
        ar & LUMOX_NVP(label) & LUMOX_NVP(rank);
    }
};

/// A node that shares ownership of an earlier node.
class edge_node : public node {
public:
    std::shared_ptr<node> target;
    double cost = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & lumox::serialization::make_nvp("node", lumox::serialization::base_object<node>(*this));
        ar & LUMOX_NVP(target) & LUMOX_NVP(cost);
    }
};

/// The whole graph: the vector owns every node once; edges share some of them.
struct graph {
    std::vector<std::shared_ptr<node>> nodes;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(nodes);
    }
};

/// A graph of `count` nodes of the three classes in a seeded order; about one node in two has a
/// parent and one in three is an edge, each pointing at a random earlier node.
graph make_graph(std::size_t count);

/// Whether `a` and `b` hold nodes of the same classes and values in the same order, with
/// parents and edge targets at the same positions.
bool same_graph(const graph& a, const graph& b);

}  // namespace lumox_bench
