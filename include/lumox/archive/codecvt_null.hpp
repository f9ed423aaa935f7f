// The pass-through conversion facet installed on archive streams, so that a file stream buffer
// writes and reads the archive's bytes unchanged.
#pragma once

#include <cstddef>
#include <cwchar>
#include <locale>
#include <memory>

#include "lumox/archive/detail/io/stream_state_savers.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

template <class Char>
class codecvt_null;

/// A `char` conversion facet that declares that no conversion takes place.
template <>
class LUMOX_API codecvt_null<char> : public std::codecvt<char, char, std::mbstate_t> {
public:
    /// `no_locale_manage` 0 lets the locales holding the facet delete it.
    explicit codecvt_null(std::size_t no_locale_manage = 0)
        : std::codecvt<char, char, std::mbstate_t>(no_locale_manage) {}
    ~codecvt_null() override = default;

protected:
    bool do_always_noconv() const noexcept override { return true; }
};

/// A new locale made of `l` with `f` in place of its facet of the same kind; the caller owns it.
/// The locale takes `f` over; if building it fails, `f` is deleted here.
template <class Facet>
std::locale* add_facet(const std::locale& l, Facet* f) {
    std::unique_ptr<Facet> unowned(f);
    std::locale* result = new std::locale(l, f);
    unowned.release();
    return result;
}

namespace detail {

/// The locale state of a primitive layer: records the stream's locale and, unless `no_codecvt`,
/// imbues the classic locale plus `codecvt_null<char>` until the archive goes away.
class archive_locale_holder {
public:
    archive_locale_holder(std::basic_ios<char>& stream, bool no_codecvt) : m_locale_saver(stream) {
        if (!no_codecvt) {
            m_archive_locale.reset(add_facet(std::locale::classic(), new codecvt_null<char>));
            stream.imbue(*m_archive_locale);
        }
    }

private:
    // Declared first so that it is destroyed last: the stream gives up the archive's locale
    // before that locale is deleted.
    std::unique_ptr<std::locale> m_archive_locale;
    ios_locale_saver m_locale_saver;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
