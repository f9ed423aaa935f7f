// The walk over a loaded pointer graph: every pointer is read, every polymorphic one through a
// virtual call and a dynamic_cast, so that a dangling pointer, an object of the wrong class or a
// wrong part of the right one stops the program (with a sanitizer report or an abort) instead of
// passing unseen. The walk then cuts the ownership cycles an input may have built, which an
// application that loads such data must do itself.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

#include "pointer_graph.hpp"

namespace lumox_fuzz::pointer_graph {

/// Stops the program: the load handed back a pointer that names no object of its class.
[[noreturn]] inline void wrong_pointer(const char* what) {
    std::fprintf(stderr, "pointer graph: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what) {
    if (!holds) wrong_pointer(what);
}

/// True when `derived` is the object that `base` is a part of, seen from both sides.
template <class Derived, class Base>
bool is_part_of(const Derived* derived, const Base* base) {
    return derived != nullptr && static_cast<const Base*>(derived) == base &&
           dynamic_cast<const void*>(derived) == dynamic_cast<const void*>(base);
}

class walker {
public:
    void visit(const part* p) {
        if (p == nullptr) return;
        switch (p->kind()) {
            case gear::kind_number: {
                const auto* g = dynamic_cast<const gear*>(p);
                require(is_part_of(g, p), "a part that says gear is none");
                m_sum += static_cast<long>(g->teeth) + g->label;
                break;
            }
            case spring::kind_number:
                require(is_part_of(dynamic_cast<const spring*>(p), p), "a part that says spring");
                break;
            default:
                wrong_pointer("a part of no class of the graph");
        }
        m_sum += p->id;
    }

    void visit(const root* r) {
        if (r == nullptr) return;
        switch (r->kind()) {
            case 0:
                require(dynamic_cast<const left*>(r) == nullptr, "a left root that says none");
                break;
            case left::kind_number:
                require(is_part_of(dynamic_cast<const left*>(r), r), "a root that says left");
                break;
            case diamond::kind_number:
                require(is_part_of(dynamic_cast<const diamond*>(r), r), "a root that says diamond");
                break;
            case anchor::kind_number:
                visit_anchor(dynamic_cast<const anchor*>(r), r);
                break;
            default:
                wrong_pointer("a root of no class of the graph");
        }
        m_sum += r->depth;
    }

    // The conversions to the virtual base read the offset from the object itself, so they
    // check the object as much as the casts do.
    void visit(const left* l) {
        if (l == nullptr) return;
        const root* r = l;
        require(dynamic_cast<const left*>(r) == l, "a left whose root is not its own");
        visit(r);
        m_sum += l->l;
    }

    void visit(const right* rt) {
        if (rt == nullptr) return;
        const root* r = rt;
        require(dynamic_cast<const right*>(r) == rt, "a right whose root is not its own");
        visit(r);
        m_sum += rt->r;
    }

    void visit(const repeated* p) {
        if (p == nullptr) return;
        if (p->kind() == twin::kind_number) {
            const auto* t = dynamic_cast<const twin*>(p);
            require(t != nullptr && (static_cast<const first_side*>(t) == p ||
                                     static_cast<const second_side*>(t) == p),
                    "a repeated base that says twin is no part of one");
        } else {
            require(p->kind() == 0 && dynamic_cast<const twin*>(p) == nullptr,
                    "a repeated base of no class of the graph");
        }
        m_sum += p->base_value;
    }

    void visit(const second_side* s) {
        if (s == nullptr) return;
        const repeated* p = s;
        visit(p);
        if (p->kind() == twin::kind_number)
            require(is_part_of(dynamic_cast<const twin*>(s), s), "a second side of no twin");
    }

    void visit(const fixed* f) {
        if (f != nullptr) m_sum += static_cast<long>(f->x()) + f->y() + f->label;
    }

    void visit(const untracked* u) {
        if (u != nullptr) m_sum += u->value + static_cast<long>(u->text.size());
    }

    void visit(const revision& r) { m_sum += r.number + static_cast<long>(r.note.size()); }

    void visit_ring(const ring_node* start) {
        std::unordered_set<const ring_node*> seen;
        for (const ring_node* n = start; n != nullptr && seen.insert(n).second; n = n->next) {
            m_sum += n->value;
            visit(n->side);
        }
    }

    void visit_chain(const std::vector<chain_link>& chain, const chain_link* last) {
        for (const chain_link& link : chain)
            if (link.prev != nullptr) m_sum += link.prev->value;
        if (last != nullptr) m_sum += last->value;
    }

    /// Every family member reachable from those `pending`, each once.
    std::vector<std::shared_ptr<family>> visit_family(
        std::vector<std::shared_ptr<family>> pending) {
        std::unordered_set<const family*> seen;
        std::vector<std::shared_ptr<family>> members;
        while (!pending.empty()) {
            std::shared_ptr<family> f = std::move(pending.back());
            pending.pop_back();
            if (f == nullptr || !seen.insert(f.get()).second) continue;
            m_sum += f->value;
            visit(f->tool.get());
            pending.push_back(f->parent.lock());
            pending.insert(pending.end(), f->children.begin(), f->children.end());
            members.push_back(std::move(f));
        }
        return members;
    }

    /// Keeps the sum of what was read, so the compiler cannot drop the reads.
    long sum() const { return m_sum; }

private:
    void visit_anchor(const anchor* a, const root* r) {
        require(is_part_of(a, r), "a root that says anchor");
        m_sum += a->weight;
        // Links may lead from anchor to anchor in a cycle: follow each anchor's link once.
        if (m_anchors.insert(a).second) visit(a->link());
    }

    std::unordered_set<const anchor*> m_anchors;
    long m_sum = 0;
};

/// Walks every pointer of `g`, then cuts the ownership cycles among its family members.
inline long walk(graph& g) {
    walker w;
    w.visit(g.owned_part.get());
    w.visit(g.shared_part.get());
    w.visit(g.part_alias);
    for (const auto& p : g.parts) w.visit(p.get());

    for (const auto& r : g.roots) w.visit(r.get());
    w.visit(g.shared_root.get());
    w.visit(g.weak_root.lock().get());
    w.visit(g.shared_right.get());
    w.visit(g.left_alias);
    w.visit(g.right_alias);
    w.visit(g.root_alias);

    w.visit(g.twin_as_repeated);
    w.visit(g.twin_second);

    w.visit(g.owned_fixed.get());
    w.visit(g.shared_fixed.get());
    w.visit(g.fixed_alias);

    w.visit_ring(g.ring);
    w.visit_chain(g.chain, g.chain_last);

    for (const revision& r : g.revision_vector) w.visit(r);
    for (const revision& r : g.revision_list) w.visit(r);
    for (const revision& r : g.revision_deque) w.visit(r);
    for (const revision& r : g.revision_forward_list) w.visit(r);
    for (const auto& r : g.shared_revisions)
        if (r != nullptr) w.visit(*r);
    if (g.loose_box != nullptr) w.visit(g.loose_box->inside);
    for (const untracked& u : g.untracked_vector) w.visit(&u);
    for (const untracked& u : g.untracked_list) w.visit(&u);
    w.visit(g.loose_untracked);

    for (const auto& member : w.visit_family({g.family_root, g.family_weak.lock()}))
        member->children.clear();
    return w.sum();
}

}  // namespace lumox_fuzz::pointer_graph
