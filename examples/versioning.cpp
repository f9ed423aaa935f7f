// Versioning across two releases of a program: release 1 stored the volume as a percentage;
// release 2 stores a fraction and a mute switch, and still reads what release 1 wrote.
// Both releases live in this one file so that the example can run them one after the other.
#include <iostream>
#include <sstream>
#include <string>

#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/version.hpp"

namespace release_1 {

struct Settings {
    int volume_percent = 50;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(volume_percent);
    }
};

}  // namespace release_1

namespace release_2 {

/// Loading and saving differ, so the class has a save/load pair instead of one serialize.
struct Settings {
    double volume = 0.5;
    bool muted = false;

    template <class Archive>
    void save(Archive& ar, const unsigned int /* version */) const {
        ar << LUMOX_NVP(volume) << LUMOX_NVP(muted);  // always the newest form
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        if (version == 0) {  // written by release 1
            int volume_percent = 0;
            ar >> LUMOX_NVP(volume_percent);
            volume = volume_percent / 100.0;
            muted = false;
        } else {
            ar >> LUMOX_NVP(volume) >> LUMOX_NVP(muted);
        }
    }
};

}  // namespace release_2

// Release 2 declares its new form; each archive stores the version that wrote it.
LUMOX_CLASS_VERSION(release_2::Settings, 1)

int main() {
    std::stringstream old_file;
    {
        const release_1::Settings settings{80};
        lumox::archive::text_oarchive oa(old_file);
        oa << LUMOX_NVP(settings);
    }
    std::cout << "release 1 wrote: " << old_file.str() << "\n";

    release_2::Settings settings;
    {
        lumox::archive::text_iarchive ia(old_file);
        ia >> LUMOX_NVP(settings);
    }
    std::cout << "release 2 read volume " << settings.volume << "\n";
    if (settings.volume != 0.8 || settings.muted) return 1;

    std::stringstream new_file;
    settings.muted = true;
    {
        lumox::archive::text_oarchive oa(new_file);
        oa << LUMOX_NVP(settings);
    }
    std::cout << "release 2 wrote: " << new_file.str() << "\n";
    release_2::Settings again;
    lumox::archive::text_iarchive ia(new_file);
    ia >> lumox::serialization::make_nvp("settings", again);
    return again.volume == 0.8 && again.muted ? 0 : 1;
}
