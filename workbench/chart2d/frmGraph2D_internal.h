#pragma once
// Helpers shared by the source files of the 2D window.
#include <QString>
#include <string>

#include "platform/chart2d/chartview.h"

namespace wb::graph2d {

// Chart batch that ends on every path out of a handler: one repaint.
class Batch {
public:
    explicit Batch(chart2d::ChartView& v) : v_(v) { v_.beginUpdate(); }
    ~Batch() { v_.endUpdate(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    chart2d::ChartView& v_;
};

// Texts cross into Qt here: the state holds Latin-1, messages are UTF-8.
inline QString L1(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}
inline QString U8(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

}  // namespace wb::graph2d
