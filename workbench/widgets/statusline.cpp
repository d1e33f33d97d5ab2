#include "workbench/widgets/statusline.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

namespace wb {

namespace {

// The text laid out in lines of `width`; at most `most` lines are made.
int LayOut(QTextLayout& layout, int width, int most) {
    layout.beginLayout();
    int n = 0;
    for (; n < most; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
    }
    layout.endLayout();
    return n;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

int StatusLine::LinesAt(int width) const {
    const QRect inside = QRect(0, 0, width, 100).marginsRemoved(contentsMargins());
    if (fontMetrics().horizontalAdvance(text()) <= inside.width()) return 1;
    return 2;
}

QSize StatusLine::sizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(text()) + m.left() + m.right(),
            lines_ * fontMetrics().height() + m.top() + m.bottom()};
}

QSize StatusLine::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {0, lines_ * fontMetrics().height() + m.top() + m.bottom()};
}

void StatusLine::SetText(const QString& text) {
    setText(text);
    Relayout(width());
}

void StatusLine::Relayout(int width) {
    if (const int n = LinesAt(width); n != lines_) {
        lines_ = n;
        updateGeometry();
    }
}

void StatusLine::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        lines_ = 0;
        Relayout(width());
    }
}

void StatusLine::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    Relayout(e->size().width());
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    const QFontMetrics fm = fontMetrics();
    if (LinesAt(width()) == 1) {
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text());
        return;
    }
    QTextLayout layout(text(), font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    const int n = LayOut(layout, r.width(), 2);
    const int top = r.top() + std::max(0, (r.height() - 2 * fm.height()) / 2);
    for (int i = 0; i < n; ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = text().mid(line.textStart(), i + 1 < n ? line.textLength() : -1);
        if (i + 1 == n) part = fm.elidedText(part.trimmed(), Qt::ElideRight, r.width());
        p.drawText(QPoint(r.left(), top + i * fm.height() + fm.ascent()), part);
    }
}

}  // namespace wb
