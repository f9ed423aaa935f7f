// A graph that exercises every kind of value the application layer loads (exported classes
// behind base pointers, shared and weak owners, a raw pointer cycle, strings, containers, a
// versioned class, raw bytes), with one save and one hostile-input-safe load for any archive.
// Shared by the robustness tests and the fuzz targets. The save and the load are compiled once
// per format, from rich_graph_io.hpp, into the tests' support library.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std.hpp"
#include "lumox/serialization/version.hpp"

namespace lumox_test {
namespace rich {

using lumox::serialization::base_object;
using lumox::serialization::make_binary_object;
using lumox::serialization::make_nvp;

/// The exported polymorphic base; the graph holds its derived classes through it.
struct shape {
    virtual ~shape() = default;
    int id = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id);
    }
};

struct circle : shape {
    double radius = 0;
    std::string label;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<shape>(*this)) & LUMOX_NVP(radius) & LUMOX_NVP(label);
    }
};

struct polygon : shape {
    std::vector<float> xs;
    std::wstring name;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<shape>(*this)) & LUMOX_NVP(xs) & LUMOX_NVP(name);
    }
};

/// Held by shared and weak owners. Owns nothing, so no input can build an ownership cycle.
struct leaf {
    int value = 0;
    std::string text;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(text);
    }
};

/// Reached through raw pointers only; `next` does not own. A hostile archive can chain these
/// as deep as its bytes allow.
struct node {
    int value = 0;
    node* next = nullptr;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(next);
    }
};

/// Stored at version 2; older versions lack the later members.
struct versioned {
    int first = 0;
    std::string added_in_1;
    double added_in_2 = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        ar & LUMOX_NVP(first);
        if (version >= 1) ar & LUMOX_NVP(added_in_1);
        if (version >= 2) ar & LUMOX_NVP(added_in_2);
    }
};

/// The whole graph, loaded by value. The ring nodes are not owned by it: whoever built or
/// loaded them frees them.
struct graph {
    std::unique_ptr<shape> owned_shape;
    std::vector<std::unique_ptr<shape>> shapes;
    shape* alias = nullptr;
    std::shared_ptr<leaf> shared_first;
    std::shared_ptr<leaf> shared_second;
    std::weak_ptr<leaf> weak;
    node* ring = nullptr;
    std::string text;
    std::wstring wide;
    std::map<std::string, int> counts;
    std::vector<int> ints;
    std::vector<double> doubles;
    std::optional<std::string> maybe;
    std::optional<int> nothing;
    std::variant<int, std::string, leaf> choice;
    versioned old_and_new;
    std::array<unsigned char, 12> blob{};

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(owned_shape) & LUMOX_NVP(shapes) & LUMOX_NVP(alias);
        ar & LUMOX_NVP(shared_first) & LUMOX_NVP(shared_second) & LUMOX_NVP(weak);
        ar & LUMOX_NVP(ring) & LUMOX_NVP(text) & LUMOX_NVP(wide) & LUMOX_NVP(counts);
        ar & LUMOX_NVP(ints) & LUMOX_NVP(doubles) & LUMOX_NVP(maybe) & LUMOX_NVP(nothing);
        ar & LUMOX_NVP(choice) & LUMOX_NVP(old_and_new);
        ar & make_nvp("blob", make_binary_object(blob.data(), blob.size()));
    }
};

/// A filled graph that frees the ring it built.
struct sample {
    graph g;
    sample() {
        auto c = std::make_unique<circle>();
        c->id = 1, c->radius = 2.5, c->label = "round <&> \"quoted\"";
        g.owned_shape = std::move(c);
        auto p = std::make_unique<polygon>();
        p->id = 2, p->xs = {0.5f, -1.25f, 3.0f}, p->name = L"tri angle";
        g.shapes.push_back(std::move(p));
        g.shapes.push_back(std::make_unique<circle>());
        g.shapes.push_back(nullptr);
        g.alias = g.shapes.front().get();
        g.shared_first = std::make_shared<leaf>();
        g.shared_first->value = 7, g.shared_first->text = "shared";
        g.shared_second = g.shared_first;
        g.weak = g.shared_first;
        node* a = new node;
        node* b = new node;
        node* c2 = new node;
        a->value = 10, b->value = 11, c2->value = 12;
        a->next = b, b->next = c2, c2->next = a;
        g.ring = a;
        g.text = "some text with spaces";
        g.wide = L"wide text";
        g.counts = {{"alpha", 1}, {"beta", -2}, {"", 0}};
        g.ints = {1, -1, 65536, 0};
        g.doubles = {0.1, -2.0e300, 1.0 / 3};
        g.maybe = "present";
        g.choice = leaf{3, "in variant"};
        g.old_and_new.first = 5, g.old_and_new.added_in_1 = "one", g.old_and_new.added_in_2 = 2.0;
        for (std::size_t i = 0; i < g.blob.size(); ++i)
            g.blob[i] = static_cast<unsigned char>(i * 37);
    }
    ~sample() {
        node* n = g.ring;
        for (int i = 0; i < 3 && n != nullptr; ++i) {
            node* next = n->next;
            delete n;
            n = next;
        }
    }
    sample(const sample&) = delete;
    sample& operator=(const sample&) = delete;
};

/// True when `g` has the values of the sample, its shared and aliased objects shared, its ring
/// closed, and its derived objects back as their own classes behind base pointers.
inline bool matches_sample(const graph& g) {
    const sample expected;
    const graph& e = expected.g;
    const auto* c = dynamic_cast<const circle*>(g.owned_shape.get());
    if (c == nullptr || c->radius != 2.5 || c->label != "round <&> \"quoted\"") return false;
    if (g.shapes.size() != 3 || g.shapes[2] != nullptr) return false;
    const auto* p = dynamic_cast<const polygon*>(g.shapes[0].get());
    if (p == nullptr || p->xs != std::vector<float>{0.5f, -1.25f, 3.0f} || p->name != L"tri angle")
        return false;
    if (dynamic_cast<const circle*>(g.shapes[1].get()) == nullptr) return false;
    if (g.alias != p || !g.shared_first || g.shared_first != g.shared_second) return false;
    if (g.shared_first->text != "shared" || g.weak.lock() != g.shared_first) return false;
    const node* n = g.ring;
    for (const int value : {10, 11, 12}) {
        if (n == nullptr || n->value != value) return false;
        n = n->next;
    }
    if (n != g.ring) return false;
    const leaf* chosen = std::get_if<leaf>(&g.choice);
    return g.text == e.text && g.wide == e.wide && g.counts == e.counts && g.ints == e.ints &&
           g.doubles == e.doubles && g.maybe == e.maybe && !g.nothing && chosen != nullptr &&
           chosen->text == "in variant" && g.old_and_new.added_in_1 == "one" &&
           g.old_and_new.added_in_2 == 2.0 && g.blob == e.blob;
}

/// Writes the sample graph to `os` through an `OArchive` made with `flags`, and closes that
/// archive.
template <class OArchive>
void save_sample_to(std::ostream& os, unsigned int flags = 0);

/// The archive of the sample graph that `OArchive` writes with `flags`.
template <class OArchive>
std::string save_sample(unsigned int flags = 0) {
    std::ostringstream os;
    save_sample_to<OArchive>(os, flags);
    return os.str();
}

/// Loads a graph from `is` as an application that distrusts its input does: any library
/// exception means a refused archive; every object the archive created and no smart pointer
/// owns is freed through `delete_created_pointers()`, whether the load succeeded or not, so
/// raw pointers never need deleting by hand. `inspect` sees a loaded graph before that. True
/// when the graph loaded. Any other exception passes: callers report it as a fault.
template <class IArchive>
bool load_graph_from(std::istream& is, unsigned int flags,
                     const std::function<void(const graph&)>& inspect);

/// `load_graph_from` the characters of `data`.
template <class IArchive>
bool load_graph(const std::string& data, unsigned int flags,
                const std::function<void(const graph&)>& inspect) {
    std::istringstream is(data);
    return load_graph_from<IArchive>(is, flags, inspect);
}

/// `load_graph` that only tells whether the graph loaded.
template <class IArchive>
bool load_graph(const std::string& data, unsigned int flags = 0) {
    return load_graph<IArchive>(data, flags, [](const graph&) {});
}

}  // namespace rich
}  // namespace lumox_test

LUMOX_CLASS_VERSION(lumox_test::rich::versioned, 2)
