// Output stream buffers that show how an archive writes: one without a put area, so that every
// character goes through `overflow`, and one whose put area holds a chosen number of characters.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

namespace lumox_test {

/// A buffer without a put area: every character goes through `overflow` on its own.
class unbuffered_output : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
};

/// A buffer whose put area holds `window` characters (at least one); each overflow moves them to
/// `text`, so that as the window varies, tags and values meet the end of the area at every offset.
class windowed_output : public std::streambuf {
public:
    explicit windowed_output(std::size_t window) : area(window) { restart(); }
    std::string text;

protected:
    int_type overflow(int_type c) override {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        text.append(pbase(), pptr());
        restart();
        return 0;
    }

private:
    void restart() { setp(area.data(), area.data() + area.size()); }
    std::vector<char> area;
};

}  // namespace lumox_test
