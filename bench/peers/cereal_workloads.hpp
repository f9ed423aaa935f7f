// The workloads' classes as cereal saves and loads them: the same members under the same
// names as for lumox, through cereal's non-member functions. cereal has no raw pointers, so a
// graph node's parent travels as a `shared_ptr` to the node it points at, which the graph owns.
#pragma once

#include <cereal/cereal.hpp>
#include <cereal/specialize.hpp>
#include <cereal/types/base_class.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/polymorphic.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/unordered_map.hpp>
#include <cereal/types/vector.hpp>
#include <memory>

#include "graph.hpp"
#include "records.hpp"
#include "tree.hpp"

namespace lumox_bench {

template <class Archive>
void serialize(Archive& ar, record& r) {
    using cereal::make_nvp;
    ar(make_nvp("id", r.id), make_nvp("quantity", r.quantity), make_nvp("level", r.level),
       make_nvp("flags", r.flags), make_nvp("owner", r.owner), make_nvp("price", r.price),
       make_nvp("weight", r.weight), make_nvp("name", r.name), make_nvp("samples", r.samples));
}

template <class Archive>
void save(Archive& ar, const node& n) {
    const std::shared_ptr<node> parent = n.parent ? n.parent->shared_from_this() : nullptr;
    ar(cereal::make_nvp("id", n.id), cereal::make_nvp("parent", parent));
}

template <class Archive>
void load(Archive& ar, node& n) {
    // The parent is an earlier node, so the archive holds its owner already.
    std::shared_ptr<node> parent;
    ar(cereal::make_nvp("id", n.id), cereal::make_nvp("parent", parent));
    n.parent = parent.get();
}

template <class Archive>
void serialize(Archive& ar, point_node& n) {
    ar(cereal::make_nvp("node", cereal::base_class<node>(&n)), cereal::make_nvp("x", n.x),
       cereal::make_nvp("y", n.y));
}

template <class Archive>
void serialize(Archive& ar, label_node& n) {
    ar(cereal::make_nvp("node", cereal::base_class<node>(&n)), cereal::make_nvp("label", n.label),
       cereal::make_nvp("rank", n.rank));
}

template <class Archive>
void serialize(Archive& ar, edge_node& n) {
    ar(cereal::make_nvp("node", cereal::base_class<node>(&n)), cereal::make_nvp("target", n.target),
       cereal::make_nvp("cost", n.cost));
}

template <class Archive>
void serialize(Archive& ar, graph& g) {
    ar(cereal::make_nvp("nodes", g.nodes));
}

template <class Archive>
void serialize(Archive& ar, tree_node& n) {
    ar(cereal::make_nvp("id", n.id), cereal::make_nvp("weight", n.weight),
       cereal::make_nvp("children", n.children));
}

}  // namespace lumox_bench

// The classes also have lumox's member `serialize`, which cereal would take for its own.
CEREAL_SPECIALIZE_FOR_ALL_ARCHIVES(lumox_bench::record,
                                   cereal::specialization::non_member_serialize);
CEREAL_SPECIALIZE_FOR_ALL_ARCHIVES(lumox_bench::node, cereal::specialization::non_member_load_save);
CEREAL_SPECIALIZE_FOR_ALL_ARCHIVES(lumox_bench::point_node,
                                   cereal::specialization::non_member_serialize);
CEREAL_SPECIALIZE_FOR_ALL_ARCHIVES(lumox_bench::label_node,
                                   cereal::specialization::non_member_serialize);
CEREAL_SPECIALIZE_FOR_ALL_ARCHIVES(lumox_bench::edge_node,
                                   cereal::specialization::non_member_serialize);
CEREAL_SPECIALIZE_FOR_ALL_ARCHIVES(lumox_bench::graph,
                                   cereal::specialization::non_member_serialize);
CEREAL_SPECIALIZE_FOR_ALL_ARCHIVES(lumox_bench::tree_node,
                                   cereal::specialization::non_member_serialize);
