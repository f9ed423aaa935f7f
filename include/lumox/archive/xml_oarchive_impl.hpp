// The XML output archive assembled over its most-derived class: the text primitive writer
// first, then the XML format layer with the engine; escaped strings and base64 data.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>

#include "lumox/archive/basic_text_oprimitive.hpp"
#include "lumox/archive/basic_xml_oarchive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

class xml_oarchive;

/// Joins the text primitive writer and the XML format layer for `Archive`, and writes the header
/// on construction unless `omit_header` is given. The writer comes first, so it is still usable
/// when the root end tag is written at destruction.
template <class Archive>
class LUMOX_API xml_oarchive_impl : public basic_text_oprimitive<std::ostream>,
                                    public basic_xml_oarchive<Archive> {
public:
    /// Numbers, characters and booleans in the text primitive writer's form.
    using basic_text_oprimitive<std::ostream>::save;
    /// The characters of `s` up to its NUL, escaped.
    void save(const char* s);
    /// All characters of `s`, NUL bytes included, escaped.
    void save(const std::string& s);
    /// The wide characters of `ws` up to its NUL, escaped and converted to multibyte.
    void save(const wchar_t* ws);
    /// All wide characters of `ws`, escaped and converted to multibyte.
    void save(const std::wstring& ws);
    /// Closes the open start tag, then writes the bytes in base64 on lines of their own.
    void save_binary(const void* address, std::size_t count);
    /// Closes the open start tag, if any; called before every primitive value.
    void end_preamble();
    /// Writes the root end tag unless `omit_header`, flushes the stream and throws
    /// `archive_exception` `stream_error` if any write failed; then the document is complete
    /// and the destructor writes nothing. Nothing may be saved after it.
    void close();
    /// Closes the open start tag, if any, and saves `t`: the characters of `end_preamble()` and
    /// `save(t)`. A number that the stream buffer takes straight into its put area goes out with
    /// the `>` in one copy, unless `Archive` is an application's own archive, whose
    /// `end_preamble` and `save` may be its own and are always called.
    template <class T>
    void save_after_preamble(const T& t) {
        if constexpr (std::is_same_v<Archive, xml_oarchive>) {
            if (this->pending_preamble && this->put_directly_after('>', t)) {
                this->pending_preamble = false;
                return;
            }
        }
        this->This()->end_preamble();
        this->This()->save(t);
    }

protected:
    xml_oarchive_impl(std::ostream& stream, unsigned int flags);
    /// Writes the root end tag unless `omit_header` or `close()` wrote it; errors are
    /// discarded, so a program that must know that the document is complete calls `close()`.
    ~xml_oarchive_impl() override;

private:
    friend class basic_xml_oarchive<Archive>;

    /// Writes [begin, end) with the characters that markup reserves as references: `&`, `<`
    /// and `>` always, the two quotes when `escape_quotes`.
    void write_escaped(const char* begin, const char* end, bool escape_quotes);
    /// Writes the wide characters [begin, end), escaped and converted to the multibyte encoding
    /// of the process-wide locale.
    void write_wide(const wchar_t* begin, const wchar_t* end);
    /// Writes the root end tag, once, unless `omit_header`.
    void write_root_end();

    bool root_ended = false;
};

}  // namespace archive
}  // namespace lumox
