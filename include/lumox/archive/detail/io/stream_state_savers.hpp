// Scope objects that record a stream's format flags, precision or locale when they are created and
// give them back when they are destroyed: the primitive layers hold them for an archive's lifetime.
#pragma once

#include <ios>
#include <locale>

namespace lumox {
namespace archive {
namespace detail {

/// Restores a stream's format flags.
class ios_flags_saver {
public:
    explicit ios_flags_saver(std::ios_base& stream) : m_stream(stream), m_saved(stream.flags()) {}
    ~ios_flags_saver() { m_stream.flags(m_saved); }
    ios_flags_saver(const ios_flags_saver&) = delete;
    ios_flags_saver& operator=(const ios_flags_saver&) = delete;

private:
    std::ios_base& m_stream;
    const std::ios_base::fmtflags m_saved;
};

/// Restores a stream's precision.
class ios_precision_saver {
public:
    explicit ios_precision_saver(std::ios_base& stream)
        : m_stream(stream), m_saved(stream.precision()) {}
    ~ios_precision_saver() { m_stream.precision(m_saved); }
    ios_precision_saver(const ios_precision_saver&) = delete;
    ios_precision_saver& operator=(const ios_precision_saver&) = delete;

private:
    std::ios_base& m_stream;
    const std::streamsize m_saved;
};

/// Re-imbues a stream with the locale it had when the saver was created.
class ios_locale_saver {
public:
    explicit ios_locale_saver(std::basic_ios<char>& stream)
        : m_stream(stream), m_saved(stream.getloc()) {}
    ~ios_locale_saver() { m_stream.imbue(m_saved); }
    ios_locale_saver(const ios_locale_saver&) = delete;
    ios_locale_saver& operator=(const ios_locale_saver&) = delete;

private:
    std::basic_ios<char>& m_stream;
    const std::locale m_saved;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
