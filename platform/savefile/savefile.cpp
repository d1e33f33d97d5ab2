#include "savefile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <system_error>

#include "common/textfile.h"

namespace platform {

std::filesystem::path LocalPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString& error) {
    std::error_code ec;
    if (common::WriteFileAtomic(
            LocalPath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())), ec)) {
        error.clear();
        return true;
    }
    error = QString::fromStdString(common::WriteFailureText(LocalPath(path), ec));
    return false;
}

bool SaveImage(const QImage& image, const QString& path, const char* format, QString& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format) ||
        bytes.isEmpty()) {
        error = QStringLiteral("Das Bild für %1 konnte nicht erzeugt werden.").arg(path);
        return false;
    }
    return WriteFileAtomic(path, bytes, error);
}

bool IsCompletePdf(const QByteArray& bytes) {
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

PdfFileStage::PdfFileStage(const QString& target) : target_(target) {}

QString PdfFileStage::StagingPath() const {
    return dir_.isValid() ? dir_.filePath(QStringLiteral("print.pdf")) : QString();
}

bool PdfFileStage::Commit(bool printed, QString& error) {
    QFile staged(StagingPath());
    QByteArray bytes;
    if (dir_.isValid() && staged.open(QIODevice::ReadOnly)) bytes = staged.readAll();
    if (!printed || !IsCompletePdf(bytes)) {
        error = QStringLiteral("Das PDF-Dokument für %1 konnte nicht erzeugt werden.").arg(target_);
        return false;
    }
    return WriteFileAtomic(target_, bytes, error);
}

}  // namespace platform
