// A filled pointer graph, the seed writer's source of valid archives: every pointer of the
// graph names an object, through each kind of base, and the objects that only raw pointers
// reach are freed by the sample itself.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "pointer_graph.hpp"

namespace lumox_fuzz::pointer_graph {

// Builds the graph in the constructor and frees in the destructor what no smart pointer owns. The
// fill steps run in a fixed order because later ones borrow from earlier ones: the family takes
// the shared part as a tool, and a ring node takes the alias of a root. Raw aliases in `g` point
// into objects that its smart pointers or this struct keep alive, so they must not outlive the
// sample.
struct sample {
    graph g;

    sample() {
        fill_parts();
        fill_roots();
        fill_family();
        fill_raw();
        fill_values();
    }
    // Deletes the ring through the array, since following `next` around the cycle would come back
    // to freed nodes.
    ~sample() {
        delete m_twin;
        delete g.loose_untracked;
        delete g.loose_box;
        for (ring_node* n : m_ring) delete n;
    }
    // A copy would hold the same raw pointers and delete them twice.
    sample(const sample&) = delete;
    sample& operator=(const sample&) = delete;

private:
    void fill_parts() {
        auto g1 = std::make_unique<gear>();
        g1->label = 3, g1->id = 1, g1->teeth = 12;
        // Taken before the move, which leaves `g1` null; the gear itself stays at its address.
        g.part_alias = g1.get();
        g.owned_part = std::move(g1);
        auto s1 = std::make_shared<spring>();
        s1->id = 2, s1->stiffness = 0.5;
        g.shared_part = s1;
        g.parts.push_back(std::make_unique<spring>());
        g.parts.push_back(std::make_unique<gear>());
        g.parts.push_back(nullptr);
    }

    void fill_roots() {
        auto d1 = std::make_unique<diamond>();
        d1->depth = 1, d1->l = 2, d1->r = 3, d1->d = 4;
        // One diamond seen through two of its bases; both aliases must be read before `d1` is
        // moved into the roots.
        g.left_alias = d1.get();
        g.right_alias = d1.get();
        auto a1 = std::make_unique<anchor>(d1.get());
        a1->weight = 9;
        g.roots.push_back(std::move(d1));
        g.roots.push_back(std::make_unique<left>());
        g.roots.push_back(std::move(a1));
        g.shared_root = std::make_shared<diamond>();
        g.weak_root = g.shared_root;
        g.root_alias = g.shared_root.get();
        g.shared_right = std::make_shared<diamond>();
    }

    void fill_family() {
        g.family_root = std::make_shared<family>();
        g.family_root->value = 1;
        for (int i = 0; i < 2; ++i) {
            auto child = std::make_shared<family>();
            child->value = 10 + i;
            // The child refers back weakly, so parent and children form no ownership cycle.
            child->parent = g.family_root;
            g.family_root->children.push_back(child);
        }
        g.family_root->children[0]->tool = g.shared_part;
        g.family_root->children[1]->tool = std::make_shared<gear>();
        g.family_weak = g.family_root->children[1];
    }

    void fill_raw() {
        m_twin = new twin;
        // A twin has a `repeated` base on each side, so the cast has to name the side.
        g.twin_as_repeated = static_cast<first_side*>(m_twin);
        g.twin_second = m_twin;
        g.owned_fixed = std::make_unique<fixed>(1, 2);
        g.shared_fixed = std::make_shared<fixed>(3, 4);
        g.fixed_alias = g.owned_fixed.get();
        for (std::size_t i = 0; i < m_ring.size(); ++i) {
            m_ring[i] = new ring_node;
            m_ring[i]->value = static_cast<int>(i);
        }
        // Needs all nodes to exist; the modulo closes the ring, 0 to 1 to 2 and back to 0.
        for (std::size_t i = 0; i < m_ring.size(); ++i)
            m_ring[i]->next = m_ring[(i + 1) % m_ring.size()];
        m_ring[1]->side = g.right_alias;
        g.ring = m_ring[0];
        // Sized first: the links point into the vector's storage.
        g.chain.resize(6);
        for (std::size_t i = 0; i < g.chain.size(); ++i) {
            g.chain[i].value = static_cast<int>(i);
            if (i > 0) g.chain[i].prev = &g.chain[i - 1];
        }
        g.chain_last = &g.chain.back();
    }

    void fill_values() {
        g.revision_vector = {{1, "one"}, {2, ""}};
        g.revision_list = {{3, "three"}};
        g.revision_deque = {{4, "four"}, {5, "five"}};
        g.revision_forward_list = {{6, "six"}};
        auto shared = std::make_shared<revision>(revision{7, "shared"});
        // Two entries share one object, and the third is null.
        g.shared_revisions = {shared, shared, nullptr};
        g.loose_box = new box{{8, "boxed"}, "a label longer than a short string holds"};
        g.untracked_vector = {{1, "a"}, {2, "b"}};
        g.untracked_list = {{3, "c"}};
        g.loose_untracked = new untracked{4, "loose"};
    }

    twin* m_twin = nullptr;
    std::array<ring_node*, 3> m_ring{};
};

}  // namespace lumox_fuzz::pointer_graph
