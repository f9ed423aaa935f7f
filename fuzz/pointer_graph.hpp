// A graph of the pointers that applications load: polymorphic objects reached through a base
// that is not the first, through a virtual base and through a base that occurs twice; shared
// and weak owners, unique owners, a raw ring and raw links between the elements of a vector; a
// class built from construct data; a versioned and an untracked class in containers, and a
// tracked object inside another at its address. The fuzz
// targets load it, and a walker then checks that every pointer names a live object of its class.
#pragma once

#include <deque>
#include <forward_list>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std.hpp"
#include "lumox/serialization/tracking.hpp"
#include "lumox/serialization/version.hpp"

namespace lumox_fuzz::pointer_graph {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

/// The first base of `gear`, so that a `gear`'s `part` does not start at its address.
struct tag {
    virtual ~tag() = default;
    int label = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(label);
    }
};

/// The abstract base that unique, shared and raw pointers hold.
struct part {
    virtual ~part() = default;
    virtual int kind() const = 0;
    int id = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id);
    }
};

struct gear : tag, part {
    static constexpr int kind_number = 1;
    int kind() const override { return kind_number; }
    int teeth = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("tag", base_object<tag>(*this));
        ar & make_nvp("part", base_object<part>(*this)) & LUMOX_NVP(teeth);
    }
};

struct spring : part {
    static constexpr int kind_number = 2;
    int kind() const override { return kind_number; }
    double stiffness = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("part", base_object<part>(*this)) & LUMOX_NVP(stiffness);
    }
};

/// The virtual base of a diamond and of `anchor`.
struct root {
    virtual ~root() = default;
    virtual int kind() const { return 0; }
    int depth = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(depth);
    }
};

struct left : virtual root {
    static constexpr int kind_number = 1;
    int kind() const override { return kind_number; }
    int l = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("root", base_object<root>(*this)) & LUMOX_NVP(l);
    }
};

struct right : virtual root {
    int r = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("root", base_object<root>(*this)) & LUMOX_NVP(r);
    }
};

struct diamond : left, right {
    static constexpr int kind_number = 3;
    int kind() const override { return kind_number; }
    int d = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("left", base_object<left>(*this));
        ar & make_nvp("right", base_object<right>(*this)) & LUMOX_NVP(d);
    }
};

/// Has no default constructor and a virtual base: pointer loads build it from construct data,
/// which holds a link to another `root`.
class anchor : public virtual root {
public:
    static constexpr int kind_number = 4;
    explicit anchor(root* link) : m_link(link) {}
    int kind() const override { return kind_number; }
    root* link() const { return m_link; }
    int weight = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("root", base_object<root>(*this)) & LUMOX_NVP(weight);
    }

private:
    root* m_link;
};

template <class Archive>
void save_construct_data(Archive& ar, const anchor* a, const unsigned int) {
    root* const link = a->link();
    ar << make_nvp("link", link);
}
template <class Archive>
void load_construct_data(Archive& ar, anchor* a, const unsigned int) {
    root* link = nullptr;
    ar >> make_nvp("link", link);
    ::new (a) anchor(link);
}

/// The base that `twin` holds twice, once through each side.
struct repeated {
    virtual ~repeated() = default;
    virtual int kind() const { return 0; }
    int base_value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(base_value);
    }
};
struct first_side : repeated {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("repeated", base_object<repeated>(*this));
    }
};
struct second_side : repeated {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("repeated", base_object<repeated>(*this));
    }
};
struct twin : first_side, second_side {
    static constexpr int kind_number = 5;
    int kind() const override { return kind_number; }
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("first_side", base_object<first_side>(*this));
        ar & make_nvp("second_side", base_object<second_side>(*this));
    }
};

/// Owns its children, links back to its parent without owning it. An input can still make a
/// child own its parent: the walker cuts such cycles, as an application would have to.
struct family {
    int value = 0;
    std::vector<std::shared_ptr<family>> children;
    std::weak_ptr<family> parent;
    std::shared_ptr<part> tool;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(children) & LUMOX_NVP(parent) & LUMOX_NVP(tool);
    }
};

/// Has no default constructor: pointer loads build it from construct data.
class fixed {
public:
    fixed(int x, int y) : m_x(x), m_y(y) {}
    int x() const { return m_x; }
    int y() const { return m_y; }
    int label = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(label);
    }

private:
    int m_x;
    int m_y;
};

template <class Archive>
void save_construct_data(Archive& ar, const fixed* f, const unsigned int) {
    const int x = f->x();
    const int y = f->y();
    ar << make_nvp("x", x) << make_nvp("y", y);
}
template <class Archive>
void load_construct_data(Archive& ar, fixed* f, const unsigned int) {
    int x = 0;
    int y = 0;
    ar >> make_nvp("x", x) >> make_nvp("y", y);
    ::new (f) fixed(x, y);
}

/// Reached through raw pointers only; `next` and `side` do not own.
struct ring_node {
    int value = 0;
    ring_node* next = nullptr;
    right* side = nullptr;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(next) & LUMOX_NVP(side);
    }
};

/// Stored by value in a vector, each pointing at an element before it.
struct chain_link {
    int value = 0;
    chain_link* prev = nullptr;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(prev);
    }
};

/// Stored at version 2; every member came after version 0, so an item of version 0 reads no
/// bytes at all.
struct revision {
    int number = 0;
    std::string note;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        if (version >= 1) ar & LUMOX_NVP(number);
        if (version >= 2) ar & LUMOX_NVP(note);
    }
};

/// Holds a tracked object as its first member, at the box's own address; deleting a box as its
/// member would leak the label.
struct box {
    revision inside;
    std::string label;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(inside) & LUMOX_NVP(label);
    }
};

/// Never tracked: each save writes it in full, each pointer load creates a new one.
struct untracked {
    int value = 0;
    std::string text;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(text);
    }
};

/// The whole graph, loaded by value. Raw pointers do not own: whoever built or loaded their
/// objects frees them.
struct graph {
    std::unique_ptr<part> owned_part;
    std::shared_ptr<part> shared_part;
    part* part_alias = nullptr;
    std::vector<std::unique_ptr<part>> parts;

    std::vector<std::unique_ptr<root>> roots;
    std::shared_ptr<root> shared_root;
    std::weak_ptr<root> weak_root;
    std::shared_ptr<right> shared_right;
    left* left_alias = nullptr;
    right* right_alias = nullptr;
    root* root_alias = nullptr;

    repeated* twin_as_repeated = nullptr;
    second_side* twin_second = nullptr;

    std::shared_ptr<family> family_root;
    std::weak_ptr<family> family_weak;

    std::unique_ptr<fixed> owned_fixed;
    std::shared_ptr<fixed> shared_fixed;
    fixed* fixed_alias = nullptr;

    ring_node* ring = nullptr;
    std::vector<chain_link> chain;
    chain_link* chain_last = nullptr;

    std::vector<revision> revision_vector;
    std::list<revision> revision_list;
    std::deque<revision> revision_deque;
    std::forward_list<revision> revision_forward_list;
    std::vector<std::shared_ptr<revision>> shared_revisions;
    box* loose_box = nullptr;
    std::vector<untracked> untracked_vector;
    std::list<untracked> untracked_list;
    untracked* loose_untracked = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(owned_part) & LUMOX_NVP(shared_part) & LUMOX_NVP(part_alias) &
            LUMOX_NVP(parts);
        ar & LUMOX_NVP(roots) & LUMOX_NVP(shared_root) & LUMOX_NVP(weak_root) &
            LUMOX_NVP(shared_right) & LUMOX_NVP(left_alias) & LUMOX_NVP(right_alias) &
            LUMOX_NVP(root_alias);
        ar & LUMOX_NVP(twin_as_repeated) & LUMOX_NVP(twin_second);
        ar & LUMOX_NVP(family_root) & LUMOX_NVP(family_weak);
        ar & LUMOX_NVP(owned_fixed) & LUMOX_NVP(shared_fixed) & LUMOX_NVP(fixed_alias);
        ar & LUMOX_NVP(ring) & LUMOX_NVP(chain) & LUMOX_NVP(chain_last);
        ar & LUMOX_NVP(revision_vector) & LUMOX_NVP(revision_list) & LUMOX_NVP(revision_deque) &
            LUMOX_NVP(revision_forward_list) & LUMOX_NVP(shared_revisions) & LUMOX_NVP(loose_box);
        ar & LUMOX_NVP(untracked_vector) & LUMOX_NVP(untracked_list) & LUMOX_NVP(loose_untracked);
    }
};

/// Loads a graph from `data` as an application that distrusts its input does, then walks every
/// pointer of a loaded graph: a pointer that names no live object of its class stops the
/// program. Any exception other than the library's passes.
template <class IArchive>
void load_and_walk(const std::string& data, unsigned int flags);

}  // namespace lumox_fuzz::pointer_graph

LUMOX_CLASS_VERSION(lumox_fuzz::pointer_graph::revision, 2)
LUMOX_CLASS_TRACKING(lumox_fuzz::pointer_graph::untracked, lumox::serialization::track_never)
