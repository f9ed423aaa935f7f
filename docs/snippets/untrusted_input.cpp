// Loading input that may be damaged or hostile: every cut-off copy of an archive either loads
// or throws a library exception, and the cleanup after a failure leaves no object behind.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"

int live_nodes = 0;

struct Node {
    Node() { ++live_nodes; }
    Node(const Node&) = delete;
    ~Node() { --live_nodes; }

    std::string name;
    Node* next = nullptr;          // not owning
    std::unique_ptr<Node> child;   // owning
    std::shared_ptr<Node> shared;  // owning, with others

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(name) & LUMOX_NVP(next) & LUMOX_NVP(child) & LUMOX_NVP(shared);
    }
};

/// `loose` owns what it points to once a load has succeeded; before that, the archive does.
struct Graph {
    Node* loose = nullptr;
    std::shared_ptr<Node> root;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(loose) & LUMOX_NVP(root);
    }
};

/// Loads `graph` from `in`; on failure returns false with the reason in `error`, having freed
/// every object the load created.
template <class IArchive>
bool load_untrusted(std::istream& in, Graph& graph, std::string& error) {
    try {
        IArchive ia(in);  // the header is checked here
        try {
            ia >> LUMOX_NVP(graph);
            return true;
        } catch (...) {
            // Frees the created objects that no unique_ptr owns (those reached only through raw
            // pointers, and shared ones); unique_ptrs free the rest when `graph` goes out of scope.
            ia.delete_created_pointers();
            throw;
        }
    } catch (const lumox::archive::archive_exception& e) {
        error = e.what();
    } catch (const lumox::archive::iterators::dataflow_exception& e) {
        error = e.what();
    }
    return false;
}

template <class OArchive>
std::string saved_graph() {
    auto root = std::make_shared<Node>();
    root->name = "root";
    root->child = std::make_unique<Node>();
    root->child->next = root.get();  // a cycle through a raw pointer
    Graph graph{new Node, root};
    graph.loose->next = root->child.get();
    graph.loose->shared = root;

    std::ostringstream out;
    {
        OArchive oa(out);
        oa << LUMOX_NVP(graph);
    }
    delete graph.loose;
    return out.str();
}

/// Loads every cut-off copy of the archive: each one loads or fails, and leaves nothing alive.
template <class OArchive, class IArchive>
bool load_every_prefix() {
    const std::string archive = saved_graph<OArchive>();
    for (std::size_t length = 0; length <= archive.size(); ++length) {
        std::istringstream in(archive.substr(0, length));
        std::string error;
        {
            Graph graph;
            if (load_untrusted<IArchive>(in, graph, error)) {
                std::unique_ptr<Node> owner(graph.loose);  // the load succeeded: take ownership
            }
            // After a failure `graph` goes out of scope as it is: its raw pointer is not deleted.
        }
        if (live_nodes != 0) return false;
    }
    return true;
}

int main() {
    using namespace lumox::archive;
    if (!load_every_prefix<binary_oarchive, binary_iarchive>() ||
        !load_every_prefix<text_oarchive, text_iarchive>() ||
        !load_every_prefix<xml_oarchive, xml_iarchive>()) {
        return 1;
    }

    // A stored length far beyond the input fails at once; nothing of the claimed size is
    // allocated.
    std::istringstream hostile("22 serialization::archive 3 4000000000 abc");
    lumox::archive::text_iarchive ia(hostile);
    std::string text;
    try {
        ia >> text;
        return 1;
    } catch (const lumox::archive::archive_exception& e) {
        std::cout << "a string of 4000000000 characters: " << e.what() << "\n";  // "stream error"
        return e.code == lumox::archive::archive_exception::stream_error ? 0 : 1;
    }
}
