// The archive layer of the text output archive: the separators between tokens and the written
// form of each item of the engine's bookkeeping.
#pragma once

#include <cassert>
#include <string>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_oarchive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/oserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class text_oarchive_impl;

/// Separates tokens by single spaces and starts object numbers on a new line; everything else
/// takes the generic route to the primitive save of `Archive`.
template <class Archive>
class LUMOX_API basic_text_oarchive : public detail::common_oarchive<Archive> {
public:
    /// Everything without a form of its own: application values, strings, and the version,
    /// class numbers and tracking flag as plain decimal tokens.
    template <class T>
    void save_override(T& t, int) {
        archive::save(*this->This(), t);
    }
    /// Object numbers and references start a new line, which keeps a text archive readable.
    void save_override(const object_id_type& t, int) { save_on_new_line(t.t); }
    void save_override(const object_reference_type& t, int) { save_on_new_line(t.t); }
    /// The class number of an object saved by value is implied by the order of the archive.
    void save_override(const class_id_optional_type&, int) {}
    /// The key in the string form; no limit on output, the reader takes up to 127 characters.
    void save_override(const class_name_type& t, int) {
        const std::string key(t);
        *this->This() << key;
    }

    /// Writes the signature and the library version.
    void init();

protected:
    enum { none, eol, space } delimiter;

    explicit basic_text_oarchive(unsigned int flags)
        : detail::common_oarchive<Archive>(flags), delimiter(none) {}
    ~basic_text_oarchive() override = default;

    /// Writes what must come before the next token: nothing first, then a space, or a line break
    /// after an object number or binary data.
    void newtoken() {
        switch (delimiter) {
            case eol:
                writer().put('\n');
                delimiter = space;
                return;
            case none:
                delimiter = space;
                return;
            case space:
                writer().put(' ');
                return;
        }
        assert(false && "delimiter out of range");
    }
    /// Makes the next token start on a new line; writes nothing yet.
    void newline() noexcept { delimiter = eol; }
    /// The separator that `newtoken` would write now, NUL for none.
    char pending_separator() const noexcept {
        return delimiter == eol ? '\n' : delimiter == space ? ' ' : '\0';
    }
    /// Records that the pending separator went out together with the token after it.
    void separator_written() noexcept { delimiter = space; }

private:
    // The writer under this layer, reached without the most-derived class, since the header is
    // written while that class is not yet constructed.
    text_oarchive_impl<Archive>& writer() noexcept {
        return static_cast<text_oarchive_impl<Archive>&>(*this);
    }

    void save_on_new_line(unsigned int number) {
        newline();
        this->This()->save(number);
    }
};

}  // namespace archive
}  // namespace lumox
