// What a loader may allocate for a claimed count: all of it at once where the stream shows or
// knows that it holds the elements, bounded steps where it cannot tell, and a refusal that fails
// the stream, before any allocation, where it knows that it holds too little.
#include "lumox/archive/detail/io/input_extent.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "chunked_buffer.hpp"
#include "lumox/archive/archive_exception.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::archive::detail::input_extent;
using lumox::archive::detail::load_step_bytes;
using lumox::archive::detail::take_in_backed_runs;

/// Shows its text a few characters at a time and tells what a stream buffer may tell: with
/// `seeks`, its position and end; with `knows_end`, that nothing lies beyond its get area
/// (`showmanyc` -1) once the last characters are shown. It reports no count of its own.
class windowed_buffer : public std::streambuf {
public:
    windowed_buffer(std::string text, bool seeks, bool knows_end)
        : text(std::move(text)), seeks(seeks), knows_end(knows_end) {}

protected:
    int_type underflow() override {
        if (next == text.size()) return traits_type::eof();
        const std::size_t size = std::min<std::size_t>(window, text.size() - next);
        setg(&text[0], &text[next], &text[next] + size);
        next += size;
        return traits_type::to_int_type(*gptr());
    }
    std::streamsize showmanyc() override { return knows_end && next == text.size() ? -1 : 0; }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        if (!seeks) return pos_type(-1);
        const off_type here = static_cast<off_type>(next) - (egptr() - gptr());
        const off_type base = dir == std::ios_base::beg   ? 0
                              : dir == std::ios_base::cur ? here
                                                          : static_cast<off_type>(text.size());
        return seekpos(pos_type(base + off), std::ios_base::in);
    }
    pos_type seekpos(pos_type to, std::ios_base::openmode) override {
        const off_type at = to;
        if (!seeks || at < 0 || at > static_cast<off_type>(text.size())) return pos_type(-1);
        next = static_cast<std::size_t>(at);
        setg(&text[0], &text[0] + next, &text[0] + next);
        return to;
    }

private:
    static constexpr std::size_t window = 10;
    std::string text;
    bool seeks;
    bool knows_end;
    std::size_t next = 0;
};

/// A temporary file holding `text`, removed when it goes.
class temporary_file {
public:
    explicit temporary_file(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~temporary_file() { std::remove(path.c_str()); }
    const std::string path = ::testing::TempDir() + "input_extent_test.bin";
};

constexpr std::size_t element = 4;                       // bytes of memory and of input
constexpr std::size_t step = load_step_bytes / element;  // elements per bounded step
constexpr std::size_t held = 100000;                     // elements the inputs below hold
const std::string held_bytes(held* element, 'x');

struct source {
    const char* name;
    std::function<std::unique_ptr<std::streambuf>()> make;
    bool tells;  // shows or knows its length; otherwise only bounded steps are allowed
};

std::vector<source> sources() {
    return {
        {"string buffer", [] { return std::make_unique<std::stringbuf>(held_bytes); }, true},
        {"seekable buffer",
         [] { return std::make_unique<windowed_buffer>(held_bytes, true, false); }, true},
        {"buffer that cannot tell",
         [] { return std::make_unique<lumox_test::chunked_buffer>(held_bytes, 10); }, false},
    };
}

std::size_t backed(std::istream& stream, std::size_t count, std::size_t stored = element) {
    return input_extent(stream).backed_elements(count, element, stored);
}

archive_exception::exception_code refusal(std::istream& stream, std::size_t count) {
    try {
        backed(stream, count);
    } catch (const archive_exception& e) {
        return e.code;
    }
    return archive_exception::no_exception;
}

TEST(input_extent, a_count_is_taken_at_once_refused_or_stepped_by_what_the_stream_tells) {
    for (const source& s : sources()) {
        SCOPED_TRACE(s.name);
        const auto buffer = s.make();
        std::istream stream(buffer.get());
        stream.get();  // the reader has started: one element is no longer whole
        EXPECT_EQ(backed(stream, step), step) << "a count within one step costs no question";
        EXPECT_EQ(backed(stream, held - 1), s.tells ? held - 1 : step);
        if (!s.tells) {
            EXPECT_EQ(backed(stream, held), step);
            EXPECT_EQ(backed(stream, SIZE_MAX), step);
            continue;
        }
        for (const std::size_t claim : {held, SIZE_MAX / 2, SIZE_MAX}) {
            stream.clear();
            EXPECT_EQ(refusal(stream, claim), archive_exception::stream_error) << claim;
            EXPECT_TRUE(stream.fail());
        }
        stream.clear();
        // Asking moved nothing: the reader goes on where it was.
        std::string rest(held_bytes.size() - 1, '\0');
        EXPECT_TRUE(stream.read(&rest[0], static_cast<std::streamsize>(rest.size())));
        EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
    }
}

TEST(input_extent, the_rest_of_a_regular_file_backs_a_count) {
    const temporary_file file(held_bytes);
    std::ifstream stream(file.path, std::ios::binary);
    ASSERT_TRUE(stream.is_open());
    EXPECT_EQ(backed(stream, held), held);
    EXPECT_EQ(refusal(stream, held + 1), archive_exception::stream_error);
}

TEST(input_extent, a_buffer_that_knows_its_end_refuses_beyond_it_without_seeking) {
    windowed_buffer buffer(std::string(10, 'x'), false, true);
    std::istream stream(&buffer);
    stream.get();
    EXPECT_EQ(refusal(stream, step + 1), archive_exception::stream_error);
}

TEST(input_extent, an_element_that_may_read_nothing_still_needs_one_byte) {
    std::istringstream stream(std::string(3 * step, 'x'));
    EXPECT_EQ(backed(stream, 3 * step, 0), 3 * step);
    stream.str(std::string(3 * step - 1, 'x'));
    EXPECT_EQ(refusal(stream, 3 * step), archive_exception::stream_error);
}

TEST(input_extent, runs_cover_the_count_once_at_once_or_in_bounded_steps) {
    for (const source& s : sources()) {
        SCOPED_TRACE(s.name);
        const auto buffer = s.make();
        std::istream stream(buffer.get());
        std::vector<std::size_t> runs;
        std::size_t next = 0;
        take_in_backed_runs(input_extent(stream), held, element, element,
                            [&](std::size_t first, std::size_t size) {
                                EXPECT_EQ(first, next);
                                next += size;
                                runs.push_back(size);
                            });
        EXPECT_EQ(next, held);
        if (s.tells) {
            EXPECT_EQ(runs, std::vector<std::size_t>{held});
        } else {
            for (const std::size_t run : runs) EXPECT_LE(run, step);
        }
    }
    // An input that tells nothing at all, as an archive that cannot ask its source has.
    std::size_t largest = 0;
    take_in_backed_runs(input_extent::unknown(), held, element, element,
                        [&](std::size_t, std::size_t size) { largest = std::max(largest, size); });
    EXPECT_EQ(largest, step);
}

}  // namespace
