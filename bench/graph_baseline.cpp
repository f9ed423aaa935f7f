// The graph baseline's writing and reading: the raw buffer baseline's, with nodes numbered in
// the order they are written, as the archives do, so that a reference to an earlier node costs
// one lookup in a table of all the nodes met so far: the random memory access that tracking
// cannot avoid.
#include "graph_baseline.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "baseline_io.hpp"
#include "baseline_runs.hpp"
#include "lumox/archive/detail/open_hash_map.hpp"

namespace lumox_bench {

namespace {

enum class node_class : std::uint8_t { point, label, edge };

// The most bytes one node takes besides its label's characters.
constexpr std::size_t largest_node = 64;

node_class class_of(const node& n) {
    const std::type_info& type = typeid(n);
    if (type == typeid(point_node)) return node_class::point;
    if (type == typeid(label_node)) return node_class::label;
    if (type == typeid(edge_node)) return node_class::edge;
    throw std::runtime_error("a node of an unknown class");
}

struct node_hash {
    std::size_t operator()(const node* n) const noexcept {
        return lumox::archive::detail::address_hash(n);
    }
};

/// The raw buffer writer that also numbers nodes as they are written.
class graph_writer : public raw_buffer_writer {
public:
    using raw_buffer_writer::raw_buffer_writer;

    /// The node itself: it must be new, since the graph's vector owns each node once.
    void number_new(const node* n) {
        const std::uint32_t next = static_cast<std::uint32_t>(numbers.size()) + 1;
        if (!numbers.find_or_insert(n, next).inserted) throw std::runtime_error("a node twice");
    }
    /// A reference: 0 for null, otherwise the number of a node written before.
    void reference(const node* n) {
        std::uint32_t number = 0;
        if (n != nullptr) {
            const std::uint32_t* found = numbers.find(n);
            if (found == nullptr) throw std::runtime_error("a reference to a later node");
            number = *found;
        }
        value(number);
    }

private:
    lumox::archive::detail::open_hash_map<const node*, std::uint32_t, node_hash> numbers;
};

/// The next value of type `T` that `in` holds.
template <class T>
T read(raw_buffer_reader& in) noexcept {
    T t;
    in.value(t);
    return t;
}

/// The node that a reference read from `in` names among the nodes loaded so far.
const std::shared_ptr<node>* referenced(raw_buffer_reader& in, const graph& g) {
    const auto number = read<std::uint32_t>(in);
    if (number > g.nodes.size()) throw std::runtime_error("a reference to a later node");
    return number == 0 ? nullptr : &g.nodes[number - 1];
}

std::shared_ptr<node> read_node(raw_buffer_reader& in, const graph& g) {
    const auto kind = read<node_class>(in);
    std::shared_ptr<node> n;
    if (kind == node_class::point) {
        auto point = std::make_shared<point_node>();
        point->x = read<double>(in);
        point->y = read<double>(in);
        n = std::move(point);
    } else if (kind == node_class::label) {
        auto label = std::make_shared<label_node>();
        in.text(label->label);
        label->rank = read<std::int32_t>(in);
        n = std::move(label);
    } else {
        auto edge = std::make_shared<edge_node>();
        if (const auto* target = referenced(in, g)) edge->target = *target;
        edge->cost = read<double>(in);
        n = std::move(edge);
    }
    n->id = read<std::uint32_t>(in);
    if (const auto* parent = referenced(in, g)) n->parent = parent->get();
    return n;
}

}  // namespace

std::size_t address_table_method::graph_scratch_size(const graph& g) {
    std::size_t size = sizeof(std::uint64_t);
    for (const auto& n : g.nodes) {
        size += largest_node;
        if (const auto* label = dynamic_cast<const label_node*>(n.get()))
            size += label->label.size();
    }
    return size;
}

void address_table_method::save_graph(const graph& g, std::vector<char>& scratch,
                                      std::streambuf& out) {
    graph_writer writer(scratch.data());
    writer.value(static_cast<std::uint64_t>(g.nodes.size()));
    for (const auto& pointer : g.nodes) {
        const node& n = *pointer;
        const node_class kind = class_of(n);
        writer.number_new(&n);
        writer.value(kind);
        if (kind == node_class::point) {
            const auto& point = static_cast<const point_node&>(n);
            writer.value(point.x);
            writer.value(point.y);
        } else if (kind == node_class::label) {
            const auto& label = static_cast<const label_node&>(n);
            writer.text(label.label);
            writer.value(label.rank);
        } else {
            const auto& edge = static_cast<const edge_node&>(n);
            writer.reference(edge.target.get());
            writer.value(edge.cost);
        }
        writer.value(n.id);
        writer.reference(n.parent);
    }
    writer.flush_to(out);
}

void address_table_method::load_graph(graph& g, std::vector<char>& scratch, std::size_t length,
                                      std::streambuf& in) {
    raw_buffer_method::fill(scratch, length, in);
    raw_buffer_reader reader(scratch.data());
    const auto nodes = read<std::uint64_t>(reader);
    g.nodes.clear();
    g.nodes.reserve(static_cast<std::size_t>(nodes));
    for (std::uint64_t i = 0; i != nodes; ++i) g.nodes.push_back(read_node(reader, g));
}

}  // namespace lumox_bench
