// The serializer and identity records an application would have for a test class, built
// directly on the engine's record bases for any pair of archive classes, and shorthands for
// saving and loading through them.
#pragma once

#include "lumox/archive/detail/archive_pointer_iserializer.hpp"
#include "lumox/archive/detail/basic_iarchive.hpp"
#include "lumox/archive/detail/basic_iserializer.hpp"
#include "lumox/archive/detail/basic_oarchive.hpp"
#include "lumox/archive/detail/basic_oserializer.hpp"
#include "lumox/archive/detail/basic_pointer_oserializer.hpp"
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
/// has no key, and gives pointer records nothing to write before the object. A test class adds
/// `answers` and the members `save(ar)` and `load(ar, version)`.
template <class T>
struct test_object {
    static inline int live = 0;
    test_object() noexcept { ++live; }
    test_object(const test_object&) noexcept { ++live; }
    test_object& operator=(const test_object&) = default;
    ~test_object() { --live; }

    static const char* key() { return nullptr; }
    template <class OArchive>
    static void save_construct(OArchive&, const T&) {}
    template <class IArchive>
    static void load_construct(IArchive&, T&) {}
};

/// A test class holding one int, with the given answers.
template <class T>
struct int_object : test_object<T> {
    explicit int_object(int v = 0) noexcept : value(v) {}
    template <class OArchive>
    void save(OArchive& ar) const {
        ar << value;
    }
    template <class IArchive>
    void load(IArchive& ar, unsigned int) {
        ar >> value;
    }
    int value;
};

/// The one identity record of `T`, registered by type and by its key.
template <class T>
const typeid_record<T>& identity() {
    static const typeid_record<T> record(T::key());
    return record;
}

template <class T, class OArchive>
class save_record : public ld::basic_oserializer {
public:
    save_record(const lumox::serialization::extended_type_info& eti, class_answers answers)
        : basic_oserializer(eti), m_answers(answers) {}
    ~save_record() override = default;

    void save_object_data(ld::basic_oarchive& ar, const void* x) const override {
        static_cast<const T*>(x)->save(static_cast<OArchive&>(ar));
    }
    bool class_info() const override { return m_answers.class_info; }
    bool tracking(unsigned int) const override { return m_answers.tracking; }
    unsigned int version() const override { return m_answers.version; }
    bool is_polymorphic() const override { return m_answers.polymorphic; }

private:
    class_answers m_answers;
};

/// Not entered into any map: the save engine never searches one.
template <class T, class OArchive>
class pointer_save_record : public ld::basic_pointer_oserializer {
public:
    explicit pointer_save_record(save_record<T, OArchive>& object)
        : basic_pointer_oserializer(object.get_eti()), m_object(object) {
        object.set_bpos(this);
    }
    ~pointer_save_record() override = default;

    const ld::basic_oserializer& get_basic_serializer() const override { return m_object; }
    void save_object_ptr(ld::basic_oarchive& ar, const void* x) const override {
        T::save_construct(static_cast<OArchive&>(ar), *static_cast<const T*>(x));
        ar.save_object(x, m_object);
    }

private:
    const save_record<T, OArchive>& m_object;
};

template <class T, class IArchive>
class load_record : public ld::basic_iserializer {
public:
    load_record(const lumox::serialization::extended_type_info& eti, class_answers answers)
        : basic_iserializer(eti), m_answers(answers) {}
    ~load_record() override = default;

    void load_object_data(ld::basic_iarchive& ar, void* x,
                          unsigned int file_version) const override {
        static_cast<T*>(x)->load(static_cast<IArchive&>(ar), file_version);
    }
    bool class_info() const override { return m_answers.class_info; }
    bool tracking(unsigned int) const override { return m_answers.tracking; }
    unsigned int version() const override { return m_answers.version; }
    bool is_polymorphic() const override { return m_answers.polymorphic; }
    void destroy(void* address) const override { delete static_cast<T*>(address); }

private:
    class_answers m_answers;
};

/// Registered in the map of `IArchive`, where loads find it by key.
template <class T, class IArchive>
class pointer_load_record : public ld::archive_pointer_iserializer<IArchive> {
public:
    explicit pointer_load_record(load_record<T, IArchive>& object)
        : ld::archive_pointer_iserializer<IArchive>(object.get_eti()), m_object(object) {
        object.set_bpis(this);
    }
    ~pointer_load_record() override = default;

    const ld::basic_iserializer& get_basic_serializer() const override { return m_object; }
    void load_object_ptr(ld::basic_iarchive& ar, void*& x, unsigned int) const override {
        T* object = new T();
        x = object;
        ar.next_object_pointer(object);
        T::load_construct(static_cast<IArchive&>(ar), *object);
        ar.load_object(object, m_object);
    }

private:
    const load_record<T, IArchive>& m_object;
};

/// The save records of `T` for `OArchive`, made on first use and kept until exit.
template <class T, class OArchive>
struct save_records {
    save_record<T, OArchive> save{identity<T>(), T::answers};
    pointer_save_record<T, OArchive> pointer_save{save};
};

/// The load records of `T` for `IArchive`, made on first use and kept until exit.
template <class T, class IArchive>
struct load_records {
    load_record<T, IArchive> load{identity<T>(), T::answers};
    pointer_load_record<T, IArchive> pointer_load{load};
};

template <class T, class OArchive>
save_records<T, OArchive>& saving() {
    static save_records<T, OArchive> instance;
    return instance;
}

template <class T, class IArchive>
load_records<T, IArchive>& loading() {
    static load_records<T, IArchive> instance;
    return instance;
}

template <class T, class OArchive>
void save_by_value(OArchive& ar, const T& x) {
    ar.save_object(&x, saving<T, OArchive>().save);
}

template <class T, class OArchive>
void save_through_pointer(OArchive& ar, const T* p) {
    if (p == nullptr) {
        ar.save_null_pointer();
    } else {
        ar.save_pointer(p, &saving<T, OArchive>().pointer_save);
    }
}

template <class T, class IArchive>
void load_by_value(IArchive& ar, T& x) {
    ar.load_object(&x, loading<T, IArchive>().load);
}

/// Loads a pointer declared as `T *`; returns the record of the object's actual class.
template <class T, class IArchive>
const ld::basic_pointer_iserializer* load_through_pointer(IArchive& ar, T*& p) {
    void* address = p;
    const ld::basic_pointer_iserializer* actual =
        ar.load_pointer(address, &loading<T, IArchive>().pointer_load,
                        &ld::archive_pointer_iserializer<IArchive>::find);
    p = static_cast<T*>(address);
    return actual;
}

}  // namespace lumox_test
