// Pictures and PDFs are written whole or not at all.
#include "platform/savefile/savefile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "common/tests/filesizelimit.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

QImage Picture() {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawLine(0, 0, 399, 299);
    return image;
}

}  // namespace

TEST(SaveFile, ImageReplacesOldFileWhole) {
    QTemporaryDir dir;
    const QString file = dir.filePath("bild.png");
    QString error;
    ASSERT_TRUE(platform::WriteFileAtomic(file, "alt", error));
    ASSERT_TRUE(platform::SaveImage(Picture(), file, "PNG", error)) << error.toStdString();
    QImage back;
    ASSERT_TRUE(back.load(file));
    EXPECT_EQ(back.size(), QSize(400, 300));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"bild.png"});
}

TEST(SaveFile, FailedWritesKeepOldFileAndNameIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath("bild.png");
    QString error;
    ASSERT_TRUE(platform::WriteFileAtomic(file, "alt", error));
    QFile(dir.filePath("datei")).open(QIODevice::WriteOnly);
    {
        // Full disk: the write stops part-way.
        common::testing::FileSizeLimit limit(1024);
        EXPECT_FALSE(platform::SaveImage(Picture(), file, "BMP", error));
    }
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_TRUE(error.contains("Datei zu groß")) << error.toStdString();
    EXPECT_EQ(Bytes(file), "alt");
    // A path that cannot be written, also not by root.
    const QString blocked = dir.filePath("datei/bild.png");
    EXPECT_FALSE(platform::SaveImage(Picture(), blocked, "PNG", error));
    EXPECT_EQ(error.toStdString(), "Die Datei " + blocked.toStdString() +
                                       " konnte nicht geschrieben werden:\r\nEin Teil des "
                                       "Pfades ist kein Ordner.");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"bild.png", "datei"}));
}

TEST(SaveFile, OnlyWholePdfIsCommitted) {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawLine(0, 0, 100, 100);
    }
    EXPECT_TRUE(platform::IsCompletePdf(pdf));
    EXPECT_FALSE(platform::IsCompletePdf(pdf.left(pdf.size() - 8)));
    EXPECT_FALSE(platform::IsCompletePdf(QByteArray()));

    QTemporaryDir dir;
    const QString file = dir.filePath("druck.pdf");
    QString error;
    ASSERT_TRUE(platform::WriteFileAtomic(file, "alt", error));
    const struct {
        const char* name;
        QByteArray printed;
        bool ended;
        bool ok;
    } cases[] = {
        {"ganz", pdf, true, true},
        {"abgeschnitten", pdf.left(pdf.size() / 2), true, false},
        {"Drucker-Fehler", pdf, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::WriteFileAtomic(file, "alt", error));
        platform::PdfFileStage stage(file);
        ASSERT_FALSE(stage.StagingPath().isEmpty());
        QFile out(stage.StagingPath());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.printed);
        out.close();
        EXPECT_EQ(stage.Commit(c.ended, error), c.ok);
        EXPECT_EQ(Bytes(file), c.ok ? pdf : QByteArray("alt"));
        if (!c.ok) {
            EXPECT_TRUE(error.contains(file));
        }
    }
}
