// The classes of the serialization tests: one for each way a class can declare its
// serialization, members of every kind, and classes with each class trait.
#pragma once

#include <cstring>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/class_info.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/tracking.hpp"
#include "lumox/serialization/version.hpp"

namespace declaration_forms {

using lumox::serialization::make_nvp;

class member_serialize {
public:
    int value = 0;

private:
    friend class lumox::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

class member_split {
public:
    int value = 0;

private:
    friend class lumox::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int) const {
        ar << make_nvp("value", value);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int) {
        ar >> make_nvp("value", value);
    }
};

struct free_serialize {
    int value = 0;
};
template <class Archive>
void serialize(Archive& ar, free_serialize& t, const unsigned int) {
    ar & make_nvp("value", t.value);
}

struct free_split {
    int value = 0;
};
template <class Archive>
void save(Archive& ar, const free_split& t, const unsigned int) {
    ar << make_nvp("value", t.value);
}
template <class Archive>
void load(Archive& ar, free_split& t, const unsigned int) {
    ar >> make_nvp("value", t.value);
}

/// Declares its own save/load beside the `serialize` it inherits: its own pair serves it, since
/// the inherited one knows nothing of `extra`.
class split_over_inherited_serialize : public member_serialize {
public:
    int extra = 0;

private:
    friend class lumox::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int) const {
        ar << make_nvp("base", lumox::serialization::base_object<member_serialize>(*this))
           << make_nvp("extra", extra);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int) {
        ar >> make_nvp("base", lumox::serialization::base_object<member_serialize>(*this)) >>
            make_nvp("extra", extra);
    }
};

/// Stands for a type that cannot be changed, served by a specialization.
struct non_intrusive {
    int value = 0;
};

}  // namespace declaration_forms

template <>
struct lumox::serialization::serializer<declaration_forms::non_intrusive> {
    template <class Archive>
    static void serialize(Archive& ar, declaration_forms::non_intrusive& t, const unsigned int) {
        ar & make_nvp("value", t.value);
    }
};

namespace lumox_test::serialization {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

enum class colour : short { red = -3, green = 7 };
enum plain_enum { first, second, third };

struct inner {
    std::string text;
    double ratio = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(text) & LUMOX_NVP(ratio);
    }
    bool operator==(const inner& o) const { return text == o.text && ratio == o.ratio; }
};

/// Every kind of member a class may have, apart from pointers.
struct record {
    bool flag = false;
    char letter = 0;
    long number = 0;
    std::wstring wide;
    colour hue = colour::red;
    plain_enum rank = first;
    int numbers[3] = {};
    inner parts[2];
    inner nested;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(flag) & LUMOX_NVP(letter) & LUMOX_NVP(number) & LUMOX_NVP(wide);
        ar & LUMOX_NVP(hue) & LUMOX_NVP(rank) & LUMOX_NVP(numbers) & LUMOX_NVP(parts);
        ar & LUMOX_NVP(nested);
    }
};

struct untracked_by_choice {
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};
struct tracked_by_choice : untracked_by_choice {};
struct never_pointed_to : untracked_by_choice {};
struct pointed_to_elsewhere : untracked_by_choice {};
struct without_class_info : untracked_by_choice {};

/// Two classes of a typical archive: `example_a` at version 1, tracked because a
/// pointer to it is saved; `example_b` polymorphic and exported as "B".
struct example_a {
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};
struct example_b {
    virtual ~example_b() = default;
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

}  // namespace lumox_test::serialization

using namespace lumox_test::serialization;

LUMOX_CLASS_VERSION(example_a, 1)
LUMOX_CLASS_EXPORT_KEY(example_b, "B")

LUMOX_CLASS_TRACKING(untracked_by_choice, lumox::serialization::track_never)
LUMOX_CLASS_TRACKING(tracked_by_choice, lumox::serialization::track_always)
LUMOX_CLASS_INFO(without_class_info, false)
