// A class without a default constructor, loaded through pointers: the archive stores the
// arguments of its constructor ahead of the object, and the load builds the object from them.
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

/// A sensor is made for one channel and keeps it; its last reading changes.
class Sensor {
public:
    Sensor(int channel, std::string unit) : m_channel(channel), m_unit(std::move(unit)) {}

    int channel() const { return m_channel; }
    const std::string& unit() const { return m_unit; }
    double reading = 0.0;

    // What may change after construction; the constructor's arguments travel separately.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(reading);
    }

private:
    const int m_channel;
    const std::string m_unit;
};

// Saving a pointer to a Sensor first writes the constructor's arguments...
template <class Archive>
void save_construct_data(Archive& ar, const Sensor* sensor, const unsigned int) {
    const int channel = sensor->channel();
    ar << lumox::serialization::make_nvp("channel", channel)
       << lumox::serialization::make_nvp("unit", sensor->unit());
}

// ...and loading reads them back and constructs the object in the storage it is given.
template <class Archive>
void load_construct_data(Archive& ar, Sensor* storage, const unsigned int) {
    int channel = 0;
    std::string unit;
    ar >> lumox::serialization::make_nvp("channel", channel) >>
        lumox::serialization::make_nvp("unit", unit);
    if (channel < 0) throw std::invalid_argument("a channel is never negative");
    ::new (storage) Sensor(channel, std::move(unit));
}

int main() {
    std::stringstream stream;
    {
        std::vector<std::unique_ptr<Sensor>> sensors;
        sensors.push_back(std::make_unique<Sensor>(3, "kPa"));
        sensors.push_back(std::make_unique<Sensor>(7, "degC"));
        sensors[1]->reading = 21.5;
        lumox::archive::xml_oarchive oa(stream);
        oa << LUMOX_NVP(sensors);
    }

    std::vector<std::unique_ptr<Sensor>> sensors;
    {
        lumox::archive::xml_iarchive ia(stream);
        ia >> LUMOX_NVP(sensors);
    }
    for (const auto& sensor : sensors) {
        std::cout << "channel " << sensor->channel() << ": " << sensor->reading << ' '
                  << sensor->unit() << "\n";
    }
    const bool ok = sensors.size() == 2 && sensors[0]->channel() == 3 &&
                    sensors[1]->unit() == "degC" && sensors[1]->reading == 21.5;
    return ok ? 0 : 1;
}
