// The graph of the committed portable binary fixture: every integer width at its extremes, the
// character types, floating point at its edges, awkward strings, a shared object, a null pointer
// and a polymorphic object through its base. Every value fits every host, so each one writes the
// fixture's bytes and loads them back exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace lumox_test::portable {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

template <class T>
using limits = std::numeric_limits<T>;

/// One member per integer and character type, each at an edge of its range.
struct integers {
    std::int8_t int8_min = limits<std::int8_t>::min();
    std::int8_t int8_max = limits<std::int8_t>::max();
    std::uint8_t uint8_max = limits<std::uint8_t>::max();
    std::int16_t int16_min = limits<std::int16_t>::min();
    std::int16_t int16_max = limits<std::int16_t>::max();
    std::uint16_t uint16_max = limits<std::uint16_t>::max();
    std::int32_t int32_min = limits<std::int32_t>::min();
    std::int32_t int32_max = limits<std::int32_t>::max();
    std::uint32_t uint32_max = limits<std::uint32_t>::max();
    std::int64_t int64_min = limits<std::int64_t>::min();
    std::int64_t int64_max = limits<std::int64_t>::max();
    std::uint64_t uint64_max = limits<std::uint64_t>::max();
    // The range of `long` on every host; the format stores it in 8 bytes all the same.
    long long_min = -2147483647L - 1;
    unsigned long ulong_max = 4294967295UL;
    char plain_char = 'z';
    signed char signed_char = -128;
    unsigned char unsigned_char = 255;
    bool yes = true;
    bool no = false;
    wchar_t euro = L'\u20AC';
    wchar_t last_code_point = static_cast<wchar_t>(0x10FFFF);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(int8_min) & LUMOX_NVP(int8_max) & LUMOX_NVP(uint8_max) &
            LUMOX_NVP(int16_min) & LUMOX_NVP(int16_max) & LUMOX_NVP(uint16_max) &
            LUMOX_NVP(int32_min) & LUMOX_NVP(int32_max) & LUMOX_NVP(uint32_max) &
            LUMOX_NVP(int64_min) & LUMOX_NVP(int64_max) & LUMOX_NVP(uint64_max) &
            LUMOX_NVP(long_min) & LUMOX_NVP(ulong_max) & LUMOX_NVP(plain_char) &
            LUMOX_NVP(signed_char) & LUMOX_NVP(unsigned_char) & LUMOX_NVP(yes) & LUMOX_NVP(no) &
            LUMOX_NVP(euro) & LUMOX_NVP(last_code_point);
    }
};

struct part {
    int number = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(number);
    }
};

struct shape {
    virtual ~shape() = default;
    std::string name;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(name);
    }
};

/// Exported under the key "circle", which the fixture holds.
struct circle : shape {
    double radius = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<shape>(*this)) & LUMOX_NVP(radius);
    }
};

/// A floating-point value given by its bits, so that NaN keeps its payload and sign on a host
/// whose own NaN constant has other bits.
template <class Float, class Bits>
Float from_bits(Bits bits) {
    static_assert(sizeof(Float) == sizeof(Bits));
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// The edges of `Float`: the smallest denormal, the smallest normal, the largest finite value,
/// both zeros, both infinities and a quiet NaN, with the bits x86-64 gives it.
template <class Float, class Bits>
std::vector<Float> edges_of(Bits quiet_nan) {
    using l = limits<Float>;
    return {l::denorm_min(),
            l::min(),
            l::max(),
            -l::max(),
            Float(0),
            -Float(0),
            l::infinity(),
            -l::infinity(),
            Float(0.1),
            Float(-1.5),
            from_bits<Float>(quiet_nan)};
}

struct graph {
    integers numbers;
    std::vector<float> floats = edges_of<float>(std::uint32_t{0x7FC00000});
    std::vector<double> doubles = edges_of<double>(std::uint64_t{0x7FF8000000000000});
    std::string text = std::string("a\0b\x7F\x80\xFFz", 7);
    std::wstring wide_text = L"Gr\u00FC\u00DFe \u20AC \U0001F600";
    std::shared_ptr<part> first = std::make_shared<part>(part{42});
    std::shared_ptr<part> second = first;
    part* none = nullptr;
    std::unique_ptr<shape> through_base;

    graph() {
        auto c = std::make_unique<circle>();
        c->name = "unit";
        c->radius = 1.25;
        through_base = std::move(c);
    }
    graph(const graph&) = delete;
    graph& operator=(const graph&) = delete;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(numbers) & LUMOX_NVP(floats) & LUMOX_NVP(doubles) & LUMOX_NVP(text) &
            LUMOX_NVP(wide_text) & LUMOX_NVP(first) & LUMOX_NVP(second) & LUMOX_NVP(none) &
            LUMOX_NVP(through_base);
    }
};

/// The bytes of `values`, so that NaN compares equal to itself and -0 differs from +0.
template <class Float>
std::string bits_of(const std::vector<Float>& values) {
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(Float));
}

/// Checks that `loaded` holds the values of a freshly built graph, bit for bit.
inline void expect_sample(const graph& loaded) {
    const graph expected;
    const integers& a = loaded.numbers;
    const integers& e = expected.numbers;
    EXPECT_EQ(a.int8_min, e.int8_min);
    EXPECT_EQ(a.int8_max, e.int8_max);
    EXPECT_EQ(a.uint8_max, e.uint8_max);
    EXPECT_EQ(a.int16_min, e.int16_min);
    EXPECT_EQ(a.int16_max, e.int16_max);
    EXPECT_EQ(a.uint16_max, e.uint16_max);
    EXPECT_EQ(a.int32_min, e.int32_min);
    EXPECT_EQ(a.int32_max, e.int32_max);
    EXPECT_EQ(a.uint32_max, e.uint32_max);
    EXPECT_EQ(a.int64_min, e.int64_min);
    EXPECT_EQ(a.int64_max, e.int64_max);
    EXPECT_EQ(a.uint64_max, e.uint64_max);
    EXPECT_EQ(a.long_min, e.long_min);
    EXPECT_EQ(a.ulong_max, e.ulong_max);
    EXPECT_EQ(a.plain_char, e.plain_char);
    EXPECT_EQ(a.signed_char, e.signed_char);
    EXPECT_EQ(a.unsigned_char, e.unsigned_char);
    EXPECT_EQ(a.yes, e.yes);
    EXPECT_EQ(a.no, e.no);
    EXPECT_EQ(a.euro, e.euro);
    EXPECT_EQ(a.last_code_point, e.last_code_point);
    EXPECT_EQ(bits_of(loaded.floats), bits_of(expected.floats));
    EXPECT_EQ(bits_of(loaded.doubles), bits_of(expected.doubles));
    EXPECT_EQ(loaded.text, expected.text);
    EXPECT_TRUE(loaded.wide_text == expected.wide_text);
    ASSERT_NE(loaded.first, nullptr);
    EXPECT_EQ(loaded.first->number, 42);
    EXPECT_EQ(loaded.second, loaded.first);
    EXPECT_EQ(loaded.none, nullptr);
    const auto* c = dynamic_cast<const circle*>(loaded.through_base.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "unit");
    EXPECT_EQ(c->radius, 1.25);
}

}  // namespace lumox_test::portable

LUMOX_CLASS_EXPORT_KEY(lumox_test::portable::circle, "circle")
