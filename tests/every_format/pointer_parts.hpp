// Pointers through every archive format that name a part of an object rather than the whole, or
// an object that does not exist yet: a back-reference to a base part read through a virtual base,
// a pointer to the second copy of a repeated base, and construct data that leads back to the
// object it builds. Each loads the right address or is refused; none reads a wrong one.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/class_info.hpp"
#include "lumox/serialization/detail/pointer_oserializer.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/tracking.hpp"

namespace lumox_test::pointer_parts {

using lumox::archive::archive_exception;
using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct anchor {
    virtual ~anchor() = default;
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
};

/// Built from construct data that holds a link to an `anchor`, which may be the object itself:
/// reaching it through the virtual base needs the object to exist.
class anchored : public virtual anchor {
public:
    explicit anchored(const anchor* link) : link(link) {}
    const anchor* link;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("anchor", base_object<anchor>(*this));
    }
};

template <class Archive>
void save_construct_data(Archive& ar, const anchored* t, const unsigned int) {
    ar << make_nvp("link", t->link);
}
template <class Archive>
void load_construct_data(Archive& ar, anchored* t, const unsigned int) {
    anchor* link = nullptr;
    ar >> make_nvp("link", link);
    ::new (t) anchored(link);
}

struct vbase {
    virtual ~vbase() = default;
    int v = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(v);
    }
};
struct vleft : virtual vbase {
    int l = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("vbase", base_object<vbase>(*this)) & LUMOX_NVP(l);
    }
};
struct vright : virtual vbase {
    int r = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("vbase", base_object<vbase>(*this)) & LUMOX_NVP(r);
    }
};
/// Its `vbase` part lies elsewhere, seen from its `vleft` part, than in a whole `vleft`.
struct vdiamond : vleft, vright {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("vleft", base_object<vleft>(*this));
        ar & make_nvp("vright", base_object<vright>(*this));
    }
};

/// Writes a pointer to the object at `address` as one of class `Part`, which the archive writes
/// as a reference to the `Part` part saved there before, whatever class encloses it: what a
/// hostile archive may hold in the place of any pointer. It writes nothing of its own.
template <class Part>
struct reference_to_part {
    const Part* address;
    template <class Archive>
    void save(Archive& ar, const unsigned int) const {
        ar.save_pointer(address, &lumox::archive::detail::pointer_oserializer_of<Archive, Part>());
    }
};

struct repeated {
    virtual ~repeated() = default;
    int tag = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(tag);
    }
};
struct first_copy : repeated {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("repeated", base_object<repeated>(*this));
    }
};
struct second_copy : repeated {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("repeated", base_object<repeated>(*this));
    }
};
/// Holds two `repeated` parts; loading a `repeated *` to one hands back the first.
struct holds_twice : first_copy, second_copy {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("first", base_object<first_copy>(*this));
        ar & make_nvp("second", base_object<second_copy>(*this));
    }
};

}  // namespace lumox_test::pointer_parts

using namespace lumox_test::pointer_parts;

LUMOX_CLASS_EXPORT_KEY(anchored, "anchored")
LUMOX_CLASS_EXPORT_KEY(vleft, "vleft")
LUMOX_CLASS_EXPORT_KEY(vdiamond, "vdiamond")
LUMOX_CLASS_EXPORT_KEY(holds_twice, "holds_twice")
LUMOX_CLASS_INFO(reference_to_part<vleft>, false)
LUMOX_CLASS_TRACKING(reference_to_part<vleft>, lumox::serialization::track_never)

namespace lumox_test::pointer_parts {

template <class Pair>
class pointer_parts_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(pointer_parts_test);

// What lumox writes for a valid object whose construct data links to the object itself: while
// the construct data loads there is no object to point at, so the load is refused.
TYPED_TEST_P(pointer_parts_test, construct_data_that_leads_back_to_its_object_is_refused) {
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        anchored self(nullptr);
        self.link = &self;
        const anchored* pointer = &self;
        oa << make_nvp("self", pointer);
    });
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        anchored* loaded = nullptr;
        try {
            ia >> make_nvp("self", loaded);
            ADD_FAILURE() << "a pointer to an object under construction was loaded";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
        EXPECT_EQ(loaded, nullptr);
        ia.delete_created_pointers();
    });
}

// A whole `vleft` is loaded first, then a reference to the `vleft` part of a diamond: its
// `vbase` part must be found from the diamond at hand, not at the offset a whole `vleft` has.
TYPED_TEST_P(pointer_parts_test, a_reference_to_a_base_part_finds_its_virtual_base_in_the_object) {
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        const auto whole = std::make_unique<vleft>();
        const vbase* first = whole.get();
        vdiamond diamond;
        diamond.v = 7;
        oa << make_nvp("first", first) << make_nvp("diamond", diamond);
        const reference_to_part<vleft> part{&diamond};
        oa << make_nvp("part", part);
    });
    std::unique_ptr<vbase> first;
    vdiamond diamond;
    vbase* part = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        vbase* created = nullptr;
        ia >> make_nvp("first", created);
        first.reset(created);
        ia >> make_nvp("diamond", diamond) >> make_nvp("part", part);
    });
    EXPECT_EQ(part, static_cast<vbase*>(&diamond));
    EXPECT_EQ(dynamic_cast<vdiamond*>(part), &diamond);
    ASSERT_NE(dynamic_cast<vleft*>(first.get()), nullptr);
}

/// Where `part` lies in `whole`, in bytes.
inline std::ptrdiff_t offset_in(const holds_twice& whole, const repeated* part) {
    return reinterpret_cast<const char*>(part) - reinterpret_cast<const char*>(&whole);
}

// Loading cannot tell which of two equal parts a pointer named, so a pointer to the part that
// loading would not hand back is refused when it is saved, never saved from a wrong address;
// the other loads back as the part it named.
TYPED_TEST_P(pointer_parts_test, a_pointer_to_a_repeated_base_saves_only_the_part_loading_finds) {
    holds_twice object;
    object.first_copy::tag = 1;
    object.second_copy::tag = 2;
    const repeated* const parts[] = {static_cast<const first_copy*>(&object),
                                     static_cast<const second_copy*>(&object)};
    const auto saves = [](auto& oa, const repeated* part, const char* name = "part") {
        try {
            oa << make_nvp(name, part);
            return true;
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::unregistered_cast);
            return false;
        }
    };
    bool saved_alone[2] = {};
    for (int i = 0; i != 2; ++i) {
        lumox_test::saved<TypeParam>([&](auto& oa) { saved_alone[i] = saves(oa, parts[i]); });
    }
    ASSERT_NE(saved_alone[0], saved_alone[1]) << "exactly one of the two parts can be saved";
    const repeated* const found = parts[saved_alone[0] ? 0 : 1];
    const repeated* const other = parts[saved_alone[0] ? 1 : 0];
    // Once the archive knows the class, the other part is still refused.
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        EXPECT_TRUE(saves(oa, found));
        EXPECT_FALSE(saves(oa, other, "other"));
    });
    repeated* loaded = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("part", loaded); });
    const std::unique_ptr<repeated> owner(loaded);
    auto* whole = dynamic_cast<holds_twice*>(loaded);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(offset_in(*whole, loaded), offset_in(object, found));
    EXPECT_EQ(whole->first_copy::tag, 1);
    EXPECT_EQ(whole->second_copy::tag, 2);
}

REGISTER_TYPED_TEST_SUITE_P(pointer_parts_test,
                            construct_data_that_leads_back_to_its_object_is_refused,
                            a_reference_to_a_base_part_finds_its_virtual_base_in_the_object,
                            a_pointer_to_a_repeated_base_saves_only_the_part_loading_finds);

}  // namespace lumox_test::pointer_parts
