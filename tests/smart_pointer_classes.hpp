// The classes of the smart-pointer tests: a plain item, a polymorphic class whose base part is not
// at the start of the object, a tree of unique owners and a ring of shared owners that count
// their nodes.
#pragma once

#include <memory>
#include <string>

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox_test::smart_pointers {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct item {
    item() = default;
    explicit item(int v) : value(v) {}
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

struct animal {
    virtual ~animal() = default;
    std::string name;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(name);
    }
};

struct owner_tag {
    virtual ~owner_tag() = default;
    int tag = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(tag);
    }
};

/// Its `animal` part is not at the start of the object.
struct dog : owner_tag, animal, std::enable_shared_from_this<dog> {
    int legs = 4;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("owner_tag", base_object<owner_tag>(*this));
        ar & make_nvp("animal", base_object<animal>(*this)) & LUMOX_NVP(legs);
    }
};

/// A tree of unique owners; counts its live nodes.
struct tree_node {
    tree_node() { ++live; }
    ~tree_node() { --live; }
    std::unique_ptr<tree_node> child;
    static inline int live = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(child);
    }
};

/// A node of a list of shared owners that can close into a ring; counts its live nodes.
struct ring_node {
    ring_node() { ++live; }
    ~ring_node() { --live; }
    std::shared_ptr<ring_node> next;
    int value = 0;
    static inline int live = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(next) & LUMOX_NVP(value);
    }
};

inline bool share_ownership(const std::shared_ptr<const void>& a,
                            const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace lumox_test::smart_pointers

LUMOX_CLASS_EXPORT_KEY(lumox_test::smart_pointers::dog, "dog")
