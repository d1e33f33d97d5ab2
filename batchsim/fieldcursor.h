#pragma once
// Fixed fields of a record read left to right; a comma ends a numeric field
// early and the next field starts right after it.
#include <string>
#include <string_view>

#include "common/fortranio.h"

namespace batchsim {

class FieldCursor {
public:
    explicit FieldCursor(std::string_view record) : rec_(record) {}
    std::string_view Numeric(std::size_t width) {
        if (pos_ >= rec_.size()) return {};
        std::string_view f = rec_.substr(pos_, width);
        const std::size_t comma = f.find(',');
        if (comma != std::string_view::npos) {
            f = f.substr(0, comma);
            pos_ += comma + 1;
        } else {
            pos_ += width;
        }
        return f;
    }
    std::string Text(std::size_t width) {
        std::string s =
            common::ReadFortranText(rec_, static_cast<int>(pos_) + 1, static_cast<int>(width));
        pos_ += width;
        return s;
    }
    void Skip(std::size_t width) { pos_ += width; }
    // Nothing but blanks after the fields read.
    bool RestBlank() const { return common::BlankFrom(rec_, static_cast<int>(pos_) + 1); }
    bool Int(std::size_t width, long& v) {
        const std::string_view f = Numeric(width);
        return common::ReadFortranInt(f, 1, static_cast<int>(f.size()), v);
    }
    // decimals: implied decimals of a number without a point.
    bool Real(std::size_t width, int decimals, double& v) {
        const std::string_view f = Numeric(width);
        return common::ReadFortranReal(f, 1, static_cast<int>(f.size()), decimals, v);
    }

private:
    std::string_view rec_;
    std::size_t pos_ = 0;
};

}  // namespace batchsim
