// The load record of pointers to one class for one archive class: it creates the object, by
// default construction or from the class's construct data, and has the engine load it.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "lumox/archive/detail/archive_pointer_iserializer.hpp"
#include "lumox/archive/detail/basic_iarchive.hpp"
#include "lumox/serialization/detail/object_iserializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Raw storage for one `T`, allocated so that `delete` of the constructed object frees it.
template <class T>
struct heap_storage {
    static constexpr bool over_aligned = alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    static void* allocate() {
        if constexpr (over_aligned) {
            return ::operator new(sizeof(T), std::align_val_t(alignof(T)));
        } else {
            return ::operator new(sizeof(T));
        }
    }
    static void release(void* storage) noexcept {
        if constexpr (over_aligned) {
            ::operator delete(storage, std::align_val_t(alignof(T)));
        } else {
            ::operator delete(storage);
        }
    }
};

/// One per (Archive, T), created before main wherever the program loads a `T *`.
template <class Archive, class T>
class pointer_iserializer final : public archive_pointer_iserializer<Archive> {
    static constexpr bool constructs_itself = serialization::has_load_construct_data_v<Archive, T>;
    static_assert(constructs_itself || serialization::detail::is_default_constructible_v<T>,
                  "loading a pointer creates its object: give the class a default constructor "
                  "(private is fine with `friend class lumox::serialization::access;`) or a "
                  "save_construct_data/load_construct_data pair");

public:
    pointer_iserializer() : archive_pointer_iserializer<Archive>(serialization::type_info_of<T>()) {
        serialization::singleton<object_iserializer<Archive, T>>::get_mutable_instance().set_bpis(
            this);
    }
    ~pointer_iserializer() override = default;

    const basic_iserializer& get_basic_serializer() const override {
        return object_iserializer_of<Archive, T>();
    }
    void load_object_ptr(basic_iarchive& ar, void*& x, unsigned int file_version) const override {
        T* t = create(static_cast<Archive&>(ar), x, file_version);
        try {
            ar.next_object_pointer(t);
        } catch (...) {
            // Listed nowhere, so nothing else could free it.
            x = nullptr;
            serialization::access::destroy(t);
            throw;
        }
        ar.load_object(t, get_basic_serializer());
    }
    shared_owner share(void* object) const override {
        std::shared_ptr<T> owner(static_cast<T*>(object), archive_deleter{});
        bool* const destroyed = &std::get_deleter<archive_deleter>(owner)->destroyed;
        return shared_owner{std::move(owner), destroyed};
    }

private:
    struct archive_deleter {
        bool destroyed = true;
        void operator()(T* t) const {
            if (!destroyed) serialization::access::destroy(t);
        }
    };

    /// Stores the new object's address in `x` once the object exists, before anything of its
    /// data is loaded, so that references back to it from its data resolve. Construct data
    /// that refers back to the object finds `x` still null and is refused: there is no object
    /// yet to point at.
    static T* create(Archive& ar, void*& x, unsigned int file_version) {
        if constexpr (constructs_itself) {
            void* storage = heap_storage<T>::allocate();
            try {
                serialization::load_construct_data_adl(ar, static_cast<T*>(storage), file_version);
            } catch (...) {
                heap_storage<T>::release(storage);
                throw;
            }
            x = storage;
            return static_cast<T*>(storage);
        } else {
            T* t = serialization::access::construct<T>();
            x = t;
            return t;
        }
    }
};

/// The pointer load record of `T` in `Archive`.
template <class Archive, class T>
const basic_pointer_iserializer& pointer_iserializer_of() {
    return serialization::singleton<pointer_iserializer<Archive, T>>::get_const_instance();
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
