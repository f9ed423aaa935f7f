// Every failure of the stream under an archive is reported: a write that fails while a value is
// saved throws from that save, `close()` reports the last writes and the flush, and a stream that
// throws its own exceptions makes a cut load throw them and nothing worse.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ios>
#include <sstream>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"
#include "rich_graph.hpp"

namespace lumox_test::stream_failures {

using lumox::archive::archive_exception;
using lumox::serialization::make_binary_object;
using lumox::serialization::make_nvp;

/// A buffer without a put area that takes `room` more characters and refuses the rest, so that
/// a write fails exactly where it is asked to.
class failing_output : public std::streambuf {
public:
    std::string text;
    std::size_t room = static_cast<std::size_t>(-1);

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (room == 0) return traits_type::eof();
        --room;
        text += traits_type::to_char_type(c);
        return c;
    }
};

/// A buffer that holds everything written in its put area and cannot flush it.
class unflushable_output : public std::streambuf {
public:
    unflushable_output() : area(4096) { setp(area.data(), area.data() + area.size()); }

protected:
    int sync() override { return -1; }

private:
    std::vector<char> area;
};

template <class Oarchive>
using step = std::function<void(Oarchive&)>;

/// The last values of an archive whose writes may fail, each saved by one operation.
template <class Oarchive>
std::vector<std::pair<const char*, step<Oarchive>>> last_values() {
    static unsigned char bytes[200] = {1, 2, 3};
    static const std::string text(300, 't');
    static const std::wstring wide = L"wide text";
    static const double fraction = 0.1;
    static const int number = 12345;
    return {
        {"raw bytes", [](Oarchive& oa) { oa << make_nvp("v", make_binary_object(bytes, 200)); }},
        {"string", [](Oarchive& oa) { oa << make_nvp("v", text); }},
        {"wide string", [](Oarchive& oa) { oa << make_nvp("v", wide); }},
        {"double", [](Oarchive& oa) { oa << make_nvp("v", fraction); }},
        {"int", [](Oarchive& oa) { oa << make_nvp("v", number); }},
    };
}

/// The characters that `then` writes after the archive wrote its header and `first`.
template <class Oarchive>
std::size_t written_by(const step<Oarchive>& first, const step<Oarchive>& then) {
    failing_output buffer;
    std::ostream os(&buffer);
    Oarchive oa(os);
    first(oa);
    const std::size_t before = buffer.text.size();
    then(oa);
    return buffer.text.size() - before;
}

/// Whether `then`, run on an archive whose stream refuses every character from the `room`th
/// after what the header and `first` wrote, throws `stream_error`.
template <class Oarchive>
bool reports_a_failure(const step<Oarchive>& first, const step<Oarchive>& then, std::size_t room) {
    failing_output buffer;
    std::ostream os(&buffer);
    Oarchive oa(os);
    first(oa);
    buffer.room = room;
    try {
        then(oa);
    } catch (const archive_exception& e) {
        return e.code == archive_exception::stream_error;
    }
    return false;
}

template <class Pair>
class stream_failures_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(stream_failures_test);

TYPED_TEST_P(stream_failures_test, a_write_that_fails_throws_from_the_save_that_made_it) {
    using oarchive = typename TypeParam::oarchive;
    const step<oarchive> nothing = [](oarchive&) {};
    for (const auto& [what, save] : last_values<oarchive>()) {
        const std::size_t length = written_by(nothing, save);
        for (std::size_t room = 0; room < length; ++room) {
            EXPECT_TRUE(reports_a_failure(nothing, save, room))
                << what << ", the stream failing after " << room << " of " << length;
        }
    }
}

TYPED_TEST_P(stream_failures_test, close_reports_the_last_writes_and_the_flush) {
    using oarchive = typename TypeParam::oarchive;
    const step<oarchive> close = [](oarchive& oa) { oa.close(); };
    for (const auto& [what, save] : last_values<oarchive>()) {
        // What close writes (the XML root end tag) fails at every character.
        const std::size_t length = written_by(save, close);
        for (std::size_t room = 0; room < length; ++room)
            EXPECT_TRUE(reports_a_failure(save, close, room)) << what << ", " << room;

        unflushable_output buffer;
        std::ostream os(&buffer);
        oarchive oa(os);
        save(oa);
        EXPECT_TRUE(os.good()) << what << ": the characters wait in the buffer";
        try {
            oa.close();
            ADD_FAILURE() << what << ": a failed flush passed for success";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::stream_error) << what;
        }
    }
}

TYPED_TEST_P(stream_failures_test, a_closed_archive_is_complete_and_its_destructor_adds_nothing) {
    using oarchive = typename TypeParam::oarchive;
    using iarchive = typename TypeParam::iarchive;
    std::ostringstream os;
    std::string closed;
    {
        oarchive oa(os);
        const std::string text = "complete";
        oa << make_nvp("v", text);
        oa.close();
        closed = os.str();
    }
    EXPECT_EQ(os.str(), closed);
    std::istringstream is(closed);
    std::string loaded;
    {
        iarchive ia(is);
        ia >> make_nvp("v", loaded);
    }
    EXPECT_EQ(loaded, "complete");
}

// A stream told to throw on failure throws its own `std::ios_base::failure` from inside the
// load: at every cut point the load throws that or one of the library's exceptions, never
// anything else, and the stream shows its failure.
TYPED_TEST_P(stream_failures_test, a_stream_that_throws_on_failure_passes_its_exception_through) {
    using iarchive = typename TypeParam::iarchive;
    const std::string whole = rich::save_sample<typename TypeParam::oarchive>();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        std::istringstream is(whole.substr(0, cut));
        is.exceptions(std::ios_base::badbit | std::ios_base::failbit);
        rich::graph g;
        try {
            iarchive ia(is);
            try {
                // Cut within the XML root end tag, the archive still loads: that tag is read
                // when the archive is destroyed.
                ia >> make_nvp("graph", g);
            } catch (...) {
                ia.delete_created_pointers();
                throw;
            }
            ia.delete_created_pointers();
        } catch (const std::ios_base::failure&) {
            EXPECT_TRUE(is.fail()) << cut;
        } catch (const archive_exception&) {
        } catch (const lumox::archive::iterators::dataflow_exception&) {
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(stream_failures_test,
                            a_write_that_fails_throws_from_the_save_that_made_it,
                            close_reports_the_last_writes_and_the_flush,
                            a_closed_archive_is_complete_and_its_destructor_adds_nothing,
                            a_stream_that_throws_on_failure_passes_its_exception_through);

}  // namespace lumox_test::stream_failures
