#pragma once
// Pictures of windows for looking at by hand. They are written only when
// OSTREL_SHOTS is set (to any value), into one temporary folder per test run
// that is named on stderr once.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace wbtest {

// The folder of this run; empty when pictures are off.
inline QString ShotFolder() {
    static const QString folder = [] {
        if (qEnvironmentVariableIsEmpty("OSTREL_SHOTS")) return QString();
        static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ostrel-shots-XXXXXX"));
        dir.setAutoRemove(false);
        if (!dir.isValid()) return QString();
        std::fprintf(stderr, "pictures in %s\n", qPrintable(dir.path()));
        return dir.path();
    }();
    return folder;
}

inline bool ShotsWanted() { return !ShotFolder().isEmpty(); }

// Saves the picture under file when pictures are on.
inline void Shot(const QImage& picture, const QString& file) {
    if (ShotsWanted()) picture.save(ShotFolder() + QLatin1Char('/') + file);
}
inline void Shot(const QPixmap& picture, const QString& file) {
    if (ShotsWanted()) picture.save(ShotFolder() + QLatin1Char('/') + file);
}
inline void Shot(QWidget* widget, const QString& file) {
    if (ShotsWanted()) Shot(widget->grab(), file);
}

// How many pixels differ from the most common colour: text, lines and frames
// drawn on a plain background.
inline int InkPixels(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y)];
    int most = 0;
    for (int c : counts) most = std::max(most, c);
    return img.width() * img.height() - most;
}

}  // namespace wbtest
