#pragma once
// Text of a fixed-length field, in UTF-8 like every text inside the program:
// assignment cuts to N characters and pads with blanks to N characters, as
// the databank and project fields expect. The field's bytes in a file are
// Windows-1252, one byte a character; the file's reader and writer convert.
#include <cstddef>
#include <string>
#include <string_view>

namespace thermo {

template <std::size_t N>
class FixedText {
public:
    FixedText() : text_(N, ' ') {}
    FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit like a text assignment
    FixedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    void assign(std::string_view s) {
        // Cut after N characters: a UTF-8 character starts at every byte that
        // is no continuation byte (10xxxxxx).
        std::size_t chars = 0, end = 0;
        while (end < s.size()) {
            if ((static_cast<unsigned char>(s[end]) & 0xC0) != 0x80 && chars++ == N) break;
            ++end;
        }
        text_.assign(s.substr(0, end));
        if (chars < N) text_.append(N - chars, ' ');
    }
    static constexpr std::size_t size() { return N; }
    // Whole field, padding included.
    const std::string& str() const { return text_; }
    // Without trailing blanks (and without trailing NULs of foreign files).
    std::string trimmed() const {
        std::size_t n = text_.size();
        while (n > 0 && (text_[n - 1] == ' ' || text_[n - 1] == '\0')) --n;
        return text_.substr(0, n);
    }
    bool blank() const { return trimmed().empty(); }
    bool operator==(const FixedText& o) const { return text_ == o.text_; }

private:
    std::string text_;
};

}  // namespace thermo
