// A class without a default constructor, loaded through raw, unique and shared pointers from its
// construct data, in every archive format: a load that fails inside `load_construct_data` (the
// class refuses what it read, or the archive ends there) leaves no object alive and no storage
// behind. Run under LeakSanitizer, storage taken for an object never built fails too.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"

namespace lumox_test::construct_data {

using lumox::serialization::make_nvp;

/// Built only from its number and owner; counts the accounts alive.
class account {
public:
    account(int number, std::string owner) : m_number(number), m_owner(std::move(owner)) { ++live; }
    account(const account&) = delete;
    ~account() { --live; }

    int number() const { return m_number; }
    const std::string& owner() const { return m_owner; }
    long balance = 0;
    static inline int live = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(balance);
    }

private:
    const int m_number;
    const std::string m_owner;
};

template <class Archive>
void save_construct_data(Archive& ar, const account* t, const unsigned int) {
    const int number = t->number();
    ar << make_nvp("number", number) << make_nvp("owner", t->owner());
}

/// Refuses a negative number, as a class checks what its constructor is given.
template <class Archive>
void load_construct_data(Archive& ar, account* t, const unsigned int) {
    int number = 0;
    std::string owner;
    ar >> make_nvp("number", number) >> make_nvp("owner", owner);
    if (number < 0) throw std::invalid_argument("an account number is never negative");
    ::new (t) account(number, std::move(owner));
}

/// One account through each kind of pointer; owns them all once loaded.
struct ledger {
    account* raw = nullptr;
    std::unique_ptr<account> unique;
    std::shared_ptr<account> shared;

    ledger() = default;
    ledger(const ledger&) = delete;
    ~ledger() { delete raw; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(raw) & LUMOX_NVP(unique) & LUMOX_NVP(shared);
    }
};

/// A ledger whose accounts have the given numbers.
template <class Pair>
std::string saved_ledger(int raw, int unique, int shared) {
    ledger saved;
    saved.raw = new account(raw, "raw");
    saved.unique = std::make_unique<account>(unique, "unique");
    saved.shared = std::make_shared<account>(shared, "shared");
    saved.shared->balance = -250;
    return lumox_test::saved<Pair>([&](auto& oa) { oa << make_nvp("ledger", saved); });
}

/// Loads a ledger from `data` and lets it go; after a failed load the archive deletes the
/// objects it created that no smart pointer took, as the rule for users says, the raw one
/// included. The load's exception passes on.
template <class Pair>
void load_ledger(const std::string& data) {
    std::istringstream is(data);
    typename Pair::iarchive ia(is);
    ledger loaded;
    try {
        ia >> make_nvp("ledger", loaded);
    } catch (...) {
        ia.delete_created_pointers();
        loaded.raw = nullptr;
        throw;
    }
}

template <class Pair>
class construct_data_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(construct_data_test);

TYPED_TEST_P(construct_data_test, each_pointer_loads_an_account_built_from_its_construct_data) {
    const std::string data = saved_ledger<TypeParam>(1, 2, 3);
    ASSERT_EQ(account::live, 0);
    {
        std::istringstream is(data);
        typename TypeParam::iarchive ia(is);
        ledger loaded;
        ia >> make_nvp("ledger", loaded);
        ASSERT_TRUE(loaded.raw && loaded.unique && loaded.shared);
        EXPECT_EQ(loaded.raw->number(), 1);
        EXPECT_EQ(loaded.unique->owner(), "unique");
        EXPECT_EQ(loaded.shared->number(), 3);
        EXPECT_EQ(loaded.shared->balance, -250);
    }
    EXPECT_EQ(account::live, 0);
}

// The refused account comes first, between, and last, so that the objects loaded before it
// are a raw one, a raw and a unique one, or none.
TYPED_TEST_P(construct_data_test, an_exception_from_load_construct_data_leaves_nothing_behind) {
    const struct {
        const char* refused;
        std::string data;
    } cases[] = {{"raw", saved_ledger<TypeParam>(-1, 2, 3)},
                 {"unique", saved_ledger<TypeParam>(1, -2, 3)},
                 {"shared", saved_ledger<TypeParam>(1, 2, -3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        EXPECT_THROW(load_ledger<TypeParam>(c.data), std::invalid_argument);
        EXPECT_EQ(account::live, 0);
    }
}

TYPED_TEST_P(construct_data_test, an_archive_cut_off_anywhere_leaves_nothing_behind) {
    const std::string data = saved_ledger<TypeParam>(1, 2, 3);
    for (std::size_t cut = 0; cut < data.size(); ++cut) {
        SCOPED_TRACE(cut);
        try {
            load_ledger<TypeParam>(data.substr(0, cut));
        } catch (const lumox::archive::archive_exception&) {
        } catch (const lumox::archive::iterators::dataflow_exception&) {
        }
        ASSERT_EQ(account::live, 0);
    }
}

REGISTER_TYPED_TEST_SUITE_P(construct_data_test,
                            each_pointer_loads_an_account_built_from_its_construct_data,
                            an_exception_from_load_construct_data_leaves_nothing_behind,
                            an_archive_cut_off_anywhere_leaves_nothing_behind);

}  // namespace lumox_test::construct_data
