#pragma once
// A status bar text shown whole: on one line where the width holds it, else
// wrapped onto two, the second cut with "…" only where two lines do not hold
// it either. text() is the whole text.
#include <QLabel>

namespace wb {

class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void SetText(const QString& text);

    // The lines the text takes at a width (1 or 2).
    int LinesAt(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Takes the lines the text needs at the width it has.
    void Relayout(int width);

    int lines_ = 1;
};

}  // namespace wb
