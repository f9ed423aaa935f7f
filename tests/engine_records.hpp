// Test classes with the serializer and identity records an application would have for them,
// built directly on the engine's record bases, and shorthands for saving and loading them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/archive_pointer_iserializer.hpp"
#include "lumox/archive/detail/basic_iserializer.hpp"
#include "lumox/archive/detail/basic_oserializer.hpp"
#include "lumox/archive/detail/basic_pointer_oserializer.hpp"
#include "recording_archive.hpp"
#include "test_type_info.hpp"

namespace lumox_test {

namespace ld = lumox::archive::detail;

/// What a class's records answer to the engine.
struct class_answers {
    bool class_info;
    bool tracking;
    unsigned int version;
    bool polymorphic;
};

/// Base of the test classes: counts live objects, so tests see what a load created and freed,
/// and gives pointer records nothing to write before the object.
template <class T>
struct test_object {
    static inline int live = 0;
    test_object() noexcept { ++live; }
    test_object(const test_object&) noexcept { ++live; }
    test_object& operator=(const test_object&) = default;
    ~test_object() { --live; }

    static constexpr const char* key = nullptr;
    static void save_construct(recording_oarchive&, const T&) {}
    static void load_construct(recording_iarchive&, T&) {}
};

template <class T>
class save_record : public ld::basic_oserializer {
public:
    save_record(const lumox::serialization::extended_type_info& eti, class_answers answers)
        : basic_oserializer(eti), m_answers(answers) {}
    ~save_record() override = default;

    void save_object_data(ld::basic_oarchive& ar, const void* x) const override {
        static_cast<const T*>(x)->save(static_cast<recording_oarchive&>(ar));
    }
    bool class_info() const override { return m_answers.class_info; }
    bool tracking(unsigned int) const override { return m_answers.tracking; }
    unsigned int version() const override { return m_answers.version; }
    bool is_polymorphic() const override { return m_answers.polymorphic; }

private:
    class_answers m_answers;
};

/// Not entered into any map: the save engine never searches one.
template <class T>
class pointer_save_record : public ld::basic_pointer_oserializer {
public:
    explicit pointer_save_record(save_record<T>& object)
        : basic_pointer_oserializer(object.get_eti()), m_object(object) {
        object.set_bpos(this);
    }
    ~pointer_save_record() override = default;

    const ld::basic_oserializer& get_basic_serializer() const override { return m_object; }
    void save_object_ptr(ld::basic_oarchive& ar, const void* x) const override {
        T::save_construct(static_cast<recording_oarchive&>(ar), *static_cast<const T*>(x));
        ar.save_object(x, m_object);
    }

private:
    const save_record<T>& m_object;
};

template <class T>
class load_record : public ld::basic_iserializer {
public:
    load_record(const lumox::serialization::extended_type_info& eti, class_answers answers)
        : basic_iserializer(eti), m_answers(answers) {}
    ~load_record() override = default;

    void load_object_data(ld::basic_iarchive& ar, void* x,
                          unsigned int file_version) const override {
        static_cast<T*>(x)->load(static_cast<recording_iarchive&>(ar), file_version);
    }
    bool class_info() const override { return m_answers.class_info; }
    bool tracking(unsigned int) const override { return m_answers.tracking; }
    unsigned int version() const override { return m_answers.version; }
    bool is_polymorphic() const override { return m_answers.polymorphic; }
    void destroy(void* address) const override { delete static_cast<T*>(address); }

private:
    class_answers m_answers;
};

/// Registered in the map of the recording input archive, where loads find it by key.
template <class T>
class pointer_load_record : public ld::archive_pointer_iserializer<recording_iarchive> {
public:
    explicit pointer_load_record(load_record<T>& object)
        : archive_pointer_iserializer(object.get_eti()), m_object(object) {
        object.set_bpis(this);
    }
    ~pointer_load_record() override = default;

    const ld::basic_iserializer& get_basic_serializer() const override { return m_object; }
    void load_object_ptr(ld::basic_iarchive& ar, void*& x, unsigned int) const override {
        T* object = new T();
        x = object;
        ar.next_object_pointer(object);
        T::load_construct(static_cast<recording_iarchive&>(ar), *object);
        ar.load_object(object, m_object);
    }

private:
    const load_record<T>& m_object;
};

/// All records of `T`, made in dependency order on first use and kept until exit.
template <class T>
struct class_records {
    typeid_record<T> identity{T::key};
    save_record<T> save{identity, T::answers};
    pointer_save_record<T> pointer_save{save};
    load_record<T> load{identity, T::answers};
    pointer_load_record<T> pointer_load{load};
};

template <class T>
class_records<T>& records() {
    static class_records<T> instance;
    return instance;
}

template <class T>
void save_by_value(recording_oarchive& ar, const T& x) {
    ar.save_object(&x, records<T>().save);
}

template <class T>
void save_through_pointer(recording_oarchive& ar, const T* p) {
    if (p == nullptr) {
        ar.save_null_pointer();
    } else {
        ar.save_pointer(p, &records<T>().pointer_save);
    }
}

template <class T>
void load_by_value(recording_iarchive& ar, T& x) {
    ar.load_object(&x, records<T>().load);
}

/// Loads a pointer declared as `T *`; returns the record of the object's actual class.
template <class T>
const ld::basic_pointer_iserializer* load_through_pointer(recording_iarchive& ar, T*& p) {
    void* address = p;
    const ld::basic_pointer_iserializer* actual =
        ar.load_pointer(address, &records<T>().pointer_load,
                        &ld::archive_pointer_iserializer<recording_iarchive>::find);
    p = static_cast<T*>(address);
    return actual;
}

/// Tracked, not polymorphic, version 1.
struct A : test_object<A> {
    static constexpr class_answers answers{true, true, 1, false};
    explicit A(int v = 0) noexcept : value(v) {}
    void save(recording_oarchive& ar) const { ar << value; }
    void load(recording_iarchive& ar, unsigned int) { ar >> value; }
    int value;
};

/// Polymorphic with the key "B", tracked, version 0.
struct B : test_object<B> {
    static constexpr class_answers answers{true, true, 0, true};
    static constexpr const char* key = "B";
    explicit B(int v = 0) noexcept : value(v) {}
    void save(recording_oarchive& ar) const { ar << value; }
    void load(recording_iarchive& ar, unsigned int) { ar >> value; }
    int value;
};

/// Never tracked: written in full every time, created anew for every pointer.
struct U : test_object<U> {
    static constexpr class_answers answers{true, false, 0, false};
    explicit U(int v = 0) noexcept : value(v) {}
    void save(recording_oarchive& ar) const { ar << value; }
    void load(recording_iarchive& ar, unsigned int) { ar >> value; }
    int value;
};

/// A list link whose data holds a pointer of its own class, possibly to itself.
struct Node : test_object<Node> {
    static constexpr class_answers answers{true, true, 0, false};
    explicit Node(int v = 0) noexcept : value(v) {}
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;
    ~Node() {
        if (destroyed != nullptr) destroyed->push_back(value);
    }
    /// When set, every destroyed node appends its value here.
    static inline std::vector<int>* destroyed = nullptr;
    void save(recording_oarchive& ar) const {
        ar << value;
        save_through_pointer(ar, next);
    }
    void load(recording_iarchive& ar, unsigned int) {
        ar >> value;
        load_through_pointer(ar, next);
    }
    int value;
    Node* next = nullptr;
};

/// An object whose first member is a tracked object at the same address.
struct Holder : test_object<Holder> {
    static constexpr class_answers answers{true, true, 0, false};
    void save(recording_oarchive& ar) const {
        save_by_value(ar, first);
        ar << extra;
    }
    void load(recording_iarchive& ar, unsigned int) {
        load_by_value(ar, first);
        ar >> extra;
    }
    A first;
    int extra = 0;
};

/// Its pointer record writes a pointer of its own (what is needed to re-create the owner)
/// before the owner's object.
struct Owner : test_object<Owner> {
    static constexpr class_answers answers{true, true, 0, false};
    static void save_construct(recording_oarchive& ar, const Owner& owner) {
        save_through_pointer(ar, owner.part);
    }
    static void load_construct(recording_iarchive& ar, Owner& owner) {
        load_through_pointer(ar, owner.part);
    }
    void save(recording_oarchive& ar) const { ar << value; }
    void load(recording_iarchive& ar, unsigned int) { ar >> value; }
    A* part = nullptr;
    int value = 0;
};

/// The items that saving the engine's worked example writes: `a1` (5), `a2` (6), `a1` again by
/// value, a `B *` to `b1` (7) twice, a null pointer, an `A *` to `a1`.
inline const entries& worked_example_items() {
    static const entries items{
        // a1, a2, a1 again
        "class_id_optional 0", "tracking 1", "version 1", "object_id 0", "int 5",
        "object_id 1", "int 6",
        "object_reference 0",
        // B * to b1, twice
        "class_id 1", "class_name B", "tracking 1", "version 0", "object_id 2", "int 7",
        "class_id_reference 1", "object_reference 2",
        // null pointer, A * to a1
        "class_id -1",
        "class_id_reference 0", "object_reference 0",
    };
    return items;
}

/// Runs `action`, which must throw an `archive_exception` with `code`.
template <class Action>
void expect_archive_error(lumox::archive::archive_exception::exception_code code, Action&& action) {
    try {
        action();
        ADD_FAILURE() << "no archive_exception thrown, expected code " << code;
    } catch (const lumox::archive::archive_exception& e) {
        EXPECT_EQ(e.code, code) << e.what();
    }
}

}  // namespace lumox_test
