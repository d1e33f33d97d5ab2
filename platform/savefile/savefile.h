#pragma once
// Files the Qt windows write: the content is made in memory and written whole
// through common::WriteFileAtomic, or not at all; a failure is a German text
// that names the file and the cause.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>

class QImage;

namespace platform {

std::filesystem::path LocalPath(const QString& path);

// Writes bytes to path (temporary file beside it, flushed, renamed). On
// failure error says in German which file could not be written and why, and
// the old file is left as it was.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString& error);

// The image encoded in memory ("PNG", "BMP"), then written as above.
bool SaveImage(const QImage& image, const QString& path, const char* format, QString& error);

// True for a whole PDF document: the header and the end-of-file mark.
bool IsCompletePdf(const QByteArray& bytes);

// A PDF that QPrinter writes by file name: the printer writes into a private
// temporary folder (StagingPath), Commit checks the document and writes it
// to the target through the atomic write.
class PdfFileStage {
public:
    explicit PdfFileStage(const QString& target);
    QString StagingPath() const;
    // printed: the painter ended without error. False with error set when the
    // document is incomplete or cannot be written.
    bool Commit(bool printed, QString& error);

private:
    QString target_;
    QTemporaryDir dir_;
};

}  // namespace platform
