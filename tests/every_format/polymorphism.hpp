// Pointers to polymorphic classes through every archive format: an object saved through a base
// pointer loads back as its most-derived class, at the right address for every base (one and two
// levels, a base that is not the first, a virtual diamond, alone and inside another class), and
// the failures: an unexported class, a class without a registered conversion, and an archive
// naming an unrelated class.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox_test::polymorphism {

using lumox::archive::archive_exception;
using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

// Saves objects through pointers to their bases, loads them into fresh pointers, and checks by
// dynamic cast and address comparison that the right object came back. The small hierarchies each
// pose one difficulty for finding the class or adjusting the address, and the export macros that
// follow them give classes the keys an archive names them by. A test writes to a string with
// `saved`, then reads it with `load_from`, for one archive pair at a time. For saves that must be
// refused, `save_failure` turns the exception into a `refusal` whose parts can be compared.
// Successfully loaded objects belong to the test, which deletes each once, however many pointers
// lead to it.
struct shape {
    virtual ~shape() = default;
    // Pure, so no plain `shape` can be created: loading a `shape *` has to find the concrete class
    // from the archive.
    virtual int sides() const = 0;
    int id = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id);
    }
};

struct square : shape {
    int sides() const override { return 4; }
    double edge = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Naming the base through `base_object` does two jobs: it stores the `shape` part and
        // registers the conversion between `square` and `shape` that pointer saves and loads need.
        ar & make_nvp("shape", base_object<shape>(*this)) & LUMOX_NVP(edge);
    }
};

struct coloured_square : square {
    std::string colour;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Only the direct base is named. A `shape *` to this class is reached in two steps,
        // `coloured_square` to `square` and `square` to `shape`.
        ar & make_nvp("square", base_object<square>(*this)) & LUMOX_NVP(colour);
    }
};

struct tagged {
    virtual ~tagged() = default;
    std::string tag;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(tag);
    }
};

/// Its `shape` part does not start at the object's address.
struct labelled_circle : tagged, shape {
    int sides() const override { return 0; }
    double radius = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Both bases are named, so a pointer to either can be converted. With `tagged` listed
        // first among the bases, a `shape *` has to be shifted when it is converted to or from the
        // whole object.
        ar & make_nvp("tagged", base_object<tagged>(*this));
        ar & make_nvp("shape", base_object<shape>(*this)) & LUMOX_NVP(radius);
    }
};

struct root {
    virtual ~root() = default;
    int depth = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(depth);
    }
};
// Virtual inheritance makes `left` and `right` share one `root` inside a `diamond`, so the
// distance from `left` to `root` depends on the enclosing object and cannot be a constant of the
// class.
struct left : virtual root {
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
    int d = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Both halves name `root`, so the shared part is offered to the archive along two paths.
        // Both lead to the same subobject, and `depth` has one value whichever path is taken.
        ar & make_nvp("left", base_object<left>(*this)) &
            make_nvp("right", base_object<right>(*this));
        ar & LUMOX_NVP(d);
    }
};

/// A diamond inside a further class: its virtual base lies elsewhere than in a lone diamond.
struct outer : diamond {
    // Makes the object larger than a lone diamond, to move the virtual base. It is left out of
    // `serialize` because only its size matters.
    long padding[3] = {};
    int e = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("diamond", base_object<diamond>(*this)) & LUMOX_NVP(e);
    }
};

/// Serialized, but never exported.
struct hidden_shape : shape {
    int sides() const override { return 5; }
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // The base is named here, so the conversion is not what this class lacks. Saving it
        // through a `shape *` fails earlier, because no key identifies the class.
        ar & make_nvp("shape", base_object<shape>(*this));
    }
};

/// Exported, but its serialization never names its base, so no conversion is registered.
struct careless_shape : shape {
    int sides() const override { return 6; }
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Writes the inherited `id` directly. The data would be complete, yet a save through a
        // `shape *` is refused for want of the conversion that `base_object` would have
        // registered.
        ar & LUMOX_NVP(id);
    }
};

/// Exported and polymorphic, but no shape.
struct stranger {
    virtual ~stranger() = default;
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

}  // namespace lumox_test::polymorphism

using namespace lumox_test::polymorphism;

// An abstract class may be exported too; it gets a key but no pointer records.
LUMOX_CLASS_EXPORT(shape)
LUMOX_CLASS_EXPORT(square)
LUMOX_CLASS_EXPORT(coloured_square)
LUMOX_CLASS_EXPORT_KEY(labelled_circle, "circle")
LUMOX_CLASS_EXPORT(diamond)
LUMOX_CLASS_EXPORT(outer)
LUMOX_CLASS_EXPORT(careless_shape)
LUMOX_CLASS_EXPORT(stranger)

namespace lumox_test::polymorphism {

// An empty fixture: its parameter is the pair of output and input archive, which reaches the tests
// as `TypeParam`.
template <class Pair>
class polymorphism_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(polymorphism_test);

TYPED_TEST_P(polymorphism_test, base_pointers_load_as_the_most_derived_class) {
    square plain;
    plain.id = 1, plain.edge = 2.5;
    coloured_square fancy;
    fancy.id = 2, fancy.edge = 3, fancy.colour = "red";
    labelled_circle circle;
    circle.id = 3, circle.tag = "c", circle.radius = 0.5;
    // Three classes behind one static type: a direct child, a grandchild, and a class whose
    // `shape` part is not at its start.
    shape* shapes[3] = {&plain, &fancy, &circle};
    // A second pointer to `fancy`, of another static type than `shapes[1]`, to see whether both
    // load as one object.
    square* fancy_as_square = &fancy;
    const std::string data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa << make_nvp("shapes", shapes) << make_nvp("fancy", fancy_as_square); });

    shape* loaded[3] = {};
    square* loaded_fancy = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("shapes", loaded) >> make_nvp("fancy", loaded_fancy);
    });
    const auto* loaded_plain = dynamic_cast<square*>(loaded[0]);
    const auto* loaded_coloured = dynamic_cast<coloured_square*>(loaded[1]);
    const auto* loaded_circle = dynamic_cast<labelled_circle*>(loaded[2]);
    // Fatal checks, since the lines below dereference these pointers and a failed cast gives null.
    ASSERT_NE(loaded_plain, nullptr);
    ASSERT_NE(loaded_coloured, nullptr);
    ASSERT_NE(loaded_circle, nullptr);
    EXPECT_EQ(loaded_plain->edge, 2.5);
    EXPECT_EQ(loaded_coloured->id, 2);
    EXPECT_EQ(loaded_coloured->colour, "red");
    EXPECT_EQ(loaded_circle->id, 3);
    EXPECT_EQ(loaded_circle->tag, "c");
    EXPECT_EQ(loaded_circle->radius, 0.5);
    // The object was saved twice but must exist once after loading: the `square *` has to point
    // into the object already loaded as `loaded[1]`, not to a copy.
    EXPECT_EQ(loaded_fancy, static_cast<const square*>(loaded_coloured));
    // Deleting through `shape *` is sound because its destructor is virtual. `loaded_fancy` is
    // left out, since it names the same object as `loaded[1]`.
    for (shape* s : loaded) delete s;
}

TYPED_TEST_P(polymorphism_test, every_base_of_a_virtual_diamond_finds_the_one_object) {
    diamond saved_diamond;
    saved_diamond.depth = 1, saved_diamond.l = 2, saved_diamond.r = 3, saved_diamond.d = 4;
    outer saved_outer;
    saved_outer.depth = 5, saved_outer.e = 6;
    // Three pointers to one object, possibly with different addresses. The archive must recognise
    // the common object behind them and not store three diamonds.
    root* as_root = &saved_diamond;
    left* as_left = &saved_diamond;
    right* as_right = &saved_diamond;
    // Loaded after the lone diamond, so an offset to `root` remembered from that one would give a
    // wrong address here.
    root* outer_as_root = &saved_outer;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("root", as_root) << make_nvp("left", as_left) << make_nvp("right", as_right);
        oa << make_nvp("outer", outer_as_root);
    });
    root* loaded_root = nullptr;
    left* loaded_left = nullptr;
    right* loaded_right = nullptr;
    root* loaded_outer_root = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("root", loaded_root) >> make_nvp("left", loaded_left) >>
            make_nvp("right", loaded_right) >> make_nvp("outer", loaded_outer_root);
    });
    auto* loaded = dynamic_cast<diamond*>(loaded_root);
    ASSERT_NE(loaded, nullptr);
    // The casts from the whole object give the addresses its parts really have, so equality shows
    // both that no second object was made and that the pointer was adjusted correctly.
    EXPECT_EQ(loaded_left, static_cast<left*>(loaded));
    EXPECT_EQ(loaded_right, static_cast<right*>(loaded));
    EXPECT_EQ(loaded->depth, 1);
    EXPECT_EQ(loaded->l, 2);
    EXPECT_EQ(loaded->r, 3);
    EXPECT_EQ(loaded->d, 4);
    auto* loaded_outer = dynamic_cast<outer*>(loaded_outer_root);
    ASSERT_NE(loaded_outer, nullptr);
    EXPECT_EQ(loaded_outer_root, static_cast<root*>(loaded_outer));
    EXPECT_EQ(loaded_outer->depth, 5);
    EXPECT_EQ(loaded_outer->e, 6);
    // One delete covers `loaded_root`, `loaded_left` and `loaded_right`, which all lead to this
    // diamond.
    delete loaded;
    delete loaded_outer;
}

/// What a refused save says: its code and the class it names.
struct refusal {
    // Stays `no_exception` when the save goes through, so a save that was wrongly accepted fails
    // the caller's comparison of codes.
    archive_exception::exception_code code = archive_exception::no_exception;
    std::string class_name;
    bool has_position = false;
};

// Tries to save `pointer` and reports how that was refused. The parameter is a `const shape *`, so
// the archive has to discover the real class at run time; the saved text itself is dropped.
template <class Pair>
refusal save_failure(const shape* pointer) {
    try {
        lumox_test::saved<Pair>([&](auto& oa) { oa << make_nvp("pointer", pointer); });
    } catch (const archive_exception& e) {
        // The name is copied into a string so that it outlives the exception, which ends with this
        // handler.
        return {e.code, std::string(e.class_name()), e.position().has_value()};
    }
    return {};
}

TYPED_TEST_P(polymorphism_test, a_class_that_cannot_be_found_or_converted_is_not_saved) {
    hidden_shape hidden;
    careless_shape careless;
    const refusal unexported = save_failure<TypeParam>(&hidden);
    EXPECT_EQ(unexported.code, archive_exception::unregistered_class);
    // Searched for rather than compared whole: this class has no export key, so the test accepts a
    // name that merely contains `hidden_shape`.
    EXPECT_NE(unexported.class_name.find("hidden_shape"), std::string::npos);
    EXPECT_TRUE(unexported.has_position);
    const refusal unconverted = save_failure<TypeParam>(&careless);
    EXPECT_EQ(unconverted.code, archive_exception::unregistered_cast);
    // An exported class is reported by exactly its key.
    EXPECT_EQ(unconverted.class_name, "careless_shape");
    EXPECT_TRUE(unconverted.has_position);
    // An ordinary `if`, not `if constexpr`: the branch must still be instantiated for its save to
    // have an effect on the program, and a discarded branch in a template is not.
    if (false) {
        // Never runs: gives `hidden_shape` its records, as a program that uses it would have.
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("hidden", hidden); });
    }
}

TYPED_TEST_P(polymorphism_test, an_archive_naming_an_unrelated_class_gives_no_pointer) {
    stranger object;
    // Saved through its own type, so the save needs no conversion and succeeds; the mismatch first
    // shows when the archive is read into a `shape *`.
    stranger* pointer = &object;
    const std::string data =
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("pointer", pointer); });
    shape* loaded = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        try {
            ia >> make_nvp("pointer", loaded);
            ADD_FAILURE() << "a stranger was loaded as a shape";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::unregistered_cast);
            EXPECT_EQ(e.class_name(), "stranger");
        }
        // The refused load leaves `loaded` null, so the test holds nothing to delete and asks the
        // archive to release what it created.
        ia.delete_created_pointers();
    });
    EXPECT_EQ(loaded, nullptr);
}

// A test has to be listed here as well as defined, or GoogleTest does not run it and reports the
// omission.
REGISTER_TYPED_TEST_SUITE_P(polymorphism_test, base_pointers_load_as_the_most_derived_class,
                            every_base_of_a_virtual_diamond_finds_the_one_object,
                            a_class_that_cannot_be_found_or_converted_is_not_saved,
                            an_archive_naming_an_unrelated_class_gives_no_pointer);

}  // namespace lumox_test::polymorphism
