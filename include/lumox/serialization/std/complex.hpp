// Serialization of `std::complex`: the real part and the imaginary part, named "real" and
// "imag".
#pragma once

#include <complex>

#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T>
struct serializer<std::complex<T>> {
    template <class Archive>
    static void save(Archive& ar, const std::complex<T>& number, const unsigned int) {
        const T real = number.real();
        const T imag = number.imag();
        ar << make_nvp("real", real) << make_nvp("imag", imag);
    }

    template <class Archive>
    static void load(Archive& ar, std::complex<T>& number, const unsigned int) {
        T real{};
        T imag{};
        ar >> make_nvp("real", real) >> make_nvp("imag", imag);
        number = std::complex<T>(real, imag);
    }
};

}  // namespace serialization
}  // namespace lumox
