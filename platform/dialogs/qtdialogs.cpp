/*
 * Shows the workbench's questions and choices as modal Qt dialogs and hands the answers back as
 * plain values. Message texts pass through boxText, which keeps paths and numbers in one piece,
 * and the buttons are then relabelled by GermanButtons. Open and save share one path: the caller
 * sets the accept and file mode, prepareFileDialog applies the request, and runFileDialog executes
 * the dialog and returns the chosen path. Callers must look at the returned bool, since a
 * cancelled dialog leaves most output arguments as they were, while InputText empties its text.
 */
#include "qtdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>

#include "filepatterns.h"
#include "germanbuttons.h"
#include "platform/fonts/fixedpitch.h"

namespace platform {

namespace {

QMessageBox::Icon qtIcon(wbcore::MsgIcon icon) {
    switch (icon) {
        case wbcore::MsgIcon::Critical:
            return QMessageBox::Critical;
        case wbcore::MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case wbcore::MsgIcon::Information:
            break;
    }
    // Any value without a case of its own also gets the information icon.
    return QMessageBox::Information;
}

// Message lines are joined with CR LF; Qt wants LF. A word holding a
// folder separator is a path, one holding a digit a number (or a quoted
// value): a word joiner after each separator, hyphen, point or sign keeps the
// line breaking of the box out of it, so neither is ever split.
QString boxText(const std::string& text) {
    const QString t = LineFeeds(Q(text));
    QString out;
    out.reserve(t.size() + t.size() / 4);
    // Each round takes one word and the white space after it. Leading white space gives an empty
    // word first, and the white space is copied unchanged, so line feeds and indents stay.
    qsizetype start = 0;
    while (start < t.size()) {
        qsizetype end = start;
        while (end < t.size() && !t[end].isSpace()) ++end;
        const QStringView word = QStringView(t).mid(start, end - start);
        const bool path = word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\'));
        const bool number =
            std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
        for (qsizetype k = 0; k < word.size(); ++k) {
            out += word[k];
            const QChar c = word[k];
            const bool separator =
                c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('-');
            // In a word with a digit every character that is neither letter nor digit counts:
            // "-12.5" gets a joiner after '-' and after '.'. A path without digits gets one only
            // after slashes, backslashes and hyphens. The last character gets none, so the line
            // may still break between words.
            if (k + 1 < word.size() && ((path && separator) || (number && !c.isLetterOrNumber())))
                out += QChar(0x2060);
        }
        while (end < t.size() && t[end].isSpace()) out += t[end++];
        start = end;
    }
    return out;
}

// The file list's size and date in German whatever the machine's locale:
// Qt's model writes them in the system's.
class GermanFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Columns 1 and 3 of QFileSystemModel are size and modification date. Other columns and roles,
    // such as icons and alignment, pass through, as does everything while the source is not a file
    // system model.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        const int column = index.column();
        if (role != Qt::DisplayRole || !files || (column != 1 && column != 3))
            return QIdentityProxyModel::data(index, role);
        // The index belongs to the proxy, and the file model understands only its own.
        const QModelIndex source = mapToSource(index);
        const QLocale german(QLocale::German, QLocale::Germany);
        // Folders show no size.
        if (column == 1)
            return files->isDir(source) ? QString() : german.formattedDataSize(files->size(source));
        return german.toString(files->lastModified(source), QStringLiteral("dd.MM.yyyy HH:mm"));
    }
};

// The list's columns as wide as their texts, the name taking what is left;
// the dialog wide enough for a name and all columns.
void sizeFileDialog(QFileDialog& dlg) {
    // "treeView" is the object name inside Qt's own file dialog, which exists because
    // prepareFileDialog turns the native one off. If the view is not found, the columns keep Qt's
    // widths and only the dialog is sized.
    if (auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* h = view->header();
        // Otherwise the last section would take the spare width meant for the name in column 0.
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < h->count(); ++c)
            h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    const QFontMetrics fm(dlg.font());
    // At least 110 letters x wide and 30 text lines high: with an x of 8 pixels and lines of 16
    // that is 880 by 480. The screen's free area then limits the result.
    QSize size = dlg.sizeHint().expandedTo(
        QSize(fm.horizontalAdvance(QLatin1Char('x')) * 110, fm.height() * 30));
    if (const QScreen* screen = dlg.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    dlg.resize(size);
}

// The accept mode must be set before this call, because the label of the accept button is chosen
// from it.
void prepareFileDialog(QFileDialog& dlg, const wbcore::FileDialogRequest& r) {
    // This goes first: the proxy model, the name of the list view and the column sizing belong to
    // Qt's own dialog and have no effect on a native one.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog is the proxy's parent and deletes it.
    dlg.setProxyModel(new GermanFileColumns(&dlg));
    dlg.setWindowTitle(Q(r.Title));
    const QStringList filters = QtNameFilters(Q(r.Filter));
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    // "*.Z05" finds "bank.z05" too: the files come from systems without case.
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    dlg.setDefaultSuffix(DefaultSuffix(Q(r.DefaultExt)));
    QString dir = Q(r.InitialDir);
    const QFileInfo name(Q(r.InitialName));
    // The folder of an absolute name wins over InitialDir: with "/daten/bank.Z05" and InitialDir
    // "/tmp" the dialog starts in "/daten" with "bank.Z05" selected.
    if (name.isAbsolute()) dir = name.absolutePath();
    // An empty or vanished folder is passed over, and the dialog starts where Qt puts it. The
    // folder is set before the file is selected, because the bare file name is looked up in it.
    if (!dir.isEmpty() && QDir(dir).exists()) dlg.setDirectory(dir);
    if (!r.InitialName.empty()) dlg.selectFile(name.fileName());
    dlg.setLabelText(QFileDialog::Accept, dlg.acceptMode() == QFileDialog::AcceptSave
                                              ? QStringLiteral("Speichern")
                                              : QStringLiteral("Öffnen"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    sizeFileDialog(dlg);
}

// path is written only on success; after a cancel it still holds the caller's value.
bool runFileDialog(QFileDialog& dlg, std::string& path) {
    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return false;
    path = S(QDir::toNativeSeparators(files.first()));
    return true;
}

}  // namespace

// Needs the application object, since the translator is installed there. The translator is static
// because Qt keeps only a pointer to it. Once it holds texts, later calls return at once and do
// not install it twice.
bool InstallGermanQtTexts() {
    static QTranslator texts;
    if (!texts.isEmpty()) return true;
    if (!texts.load(QStringLiteral("qtbase_de"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&texts);
}

void QtDialogs::ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                            const std::string& text) {
    // parent_ is a QPointer: once the parent window is destroyed it reads as null, and the box
    // opens without a parent.
    QMessageBox box(qtIcon(icon), Q(title), boxText(text), QMessageBox::Ok, parent_);
    GermanButtons(box);
    box.exec();
}

void QtDialogs::ShowColumns(const std::string& title, const std::string& text) {
    // Kept as preformatted text: the box never wraps its lines, which would
    // break the columns.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // An application font given in pixels has point size -1; FixedPitchFont then keeps the default
    // size.
    const QFont font = FixedPitchFont(fixed.family(), QApplication::font().pointSize());
    // Escaping lets '<' and '&' in the text show as themselves. Both places are filled by one arg
    // call, so a "%1" inside the text is not taken for a place to fill.
    const QString html = QStringLiteral("<pre style=\"font-family:'%1'\">%2</pre>")
                             .arg(font.family(), LineFeeds(Q(text)).toHtmlEscaped());
    QMessageBox box(QMessageBox::Information, Q(title), html, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::RichText);
    GermanButtons(box);
    // This is the name Qt gives the box's text label. The font set here also carries the point
    // size, which the style in the HTML leaves open.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setFont(font);
    box.exec();
}

bool QtDialogs::AskYesNo(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, Q(title), boxText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    GermanButtons(box);
    // Whatever ends the box other than the Yes button counts as no.
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::AskYesNoDefaultNo(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, Q(title), boxText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    // Enter now answers No, so a hasty key press does not confirm.
    box.setDefaultButton(QMessageBox::No);
    GermanButtons(box);
    return box.exec() == QMessageBox::Yes;
}

wbcore::Answer QtDialogs::AskYesNoCancel(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, Q(title), boxText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    // Escape and closing the window count as Cancel, not as No.
    box.setEscapeButton(QMessageBox::Cancel);
    GermanButtons(box);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return wbcore::Answer::Yes;
        case QMessageBox::No:
            return wbcore::Answer::No;
        default:
            return wbcore::Answer::Cancel;
    }
}

// text is the proposal going in and the answer coming out. A cancel empties it, so a caller that
// still needs the old value must keep a copy. An empty text confirmed with OK returns true, and
// only the result tells the two apart.
bool QtDialogs::InputText(const std::string& title, const std::string& prompt, std::string& text) {
    QInputDialog dlg(parent_);
    dlg.setWindowTitle(Q(title));
    dlg.setLabelText(boxText(prompt));
    dlg.setTextValue(Q(text));
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dlg.exec() != QDialog::Accepted) {
        text.clear();
        return false;
    }
    text = S(dlg.textValue());
    return true;
}

// FileName and Dir are both the start values and the results; a cancel leaves them unchanged.
bool QtDialogs::RunOpenDialog(std::string& FileName, std::string& Dir, const std::string& Pattern,
                              const std::string& Title) {
    wbcore::FileDialogRequest r;
    r.Title = Title;
    const std::string pattern = Pattern.empty() ? "*.*" : Pattern;
    // The pattern serves as its own description: "*.Z05" becomes "*.Z05|*.Z05", which
    // QtNameFilters turns into "*.Z05 (*.Z05)".
    r.Filter = pattern + "|" + pattern;
    r.InitialDir = Dir;
    r.InitialName = FileName;
    std::string path;
    if (!OpenFileDialog(r, path)) return false;
    const QFileInfo info(Q(path));
    FileName = S(info.fileName());
    Dir = S(QDir::toNativeSeparators(info.absolutePath()));
    return true;
}

bool QtDialogs::SaveFileDialog(const wbcore::SaveDialogRequest& request, std::string& path) {
    QFileDialog dlg(parent_);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of the request's: it switches the question before overwriting
    // off.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    prepareFileDialog(dlg, request);
    return runFileDialog(dlg, path);
}

bool QtDialogs::OpenFileDialog(const wbcore::FileDialogRequest& request, std::string& path) {
    QFileDialog dlg(parent_);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that exists can be accepted.
    dlg.setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(dlg, request);
    return runFileDialog(dlg, path);
}

// rgb holds red, green and blue as 0xRRGGBB without alpha. Qt's value carries alpha in the top
// byte, so pure red comes back as 0xFFFF0000 and is masked to 0xFF0000.
bool QtDialogs::ChooseColor(std::uint32_t& rgb) {
    const QColor c =
        QColorDialog::getColor(QColor::fromRgb(rgb & 0xFFFFFFu), parent_, QStringLiteral("Farbe"));
    // An invalid colour is Qt's sign for a cancel; rgb then stays as it was.
    if (!c.isValid()) return false;
    rgb = c.rgb() & 0xFFFFFFu;
    return true;
}

bool QtDialogs::ChooseFont(wbcore::FontChoice& font) {
    QFont start(Q(font.Name));
    // Qt refuses point sizes of zero or less, so such a size leaves the default in place.
    if (font.Size > 0) start.setPointSizeF(font.Size);
    start.setBold(font.Bold);
    start.setItalic(font.Italic);
    start.setUnderline(font.Underline);
    start.setStrikeOut(font.Strikethru);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, start, parent_, QStringLiteral("Schriftart"));
    // The choice is written back only after OK, so a cancel changes no part of it.
    if (!ok) return false;
    font.Name = S(f.family());
    font.Size = f.pointSizeF();
    font.Bold = f.bold();
    font.Italic = f.italic();
    font.Underline = f.underline();
    font.Strikethru = f.strikeOut();
    return true;
}

// On success OutputFile tells where the print goes: a path means a file, an empty one the printer
// in PrinterName. A cancel on either route returns false and leaves choice unchanged.
bool QtDialogs::ChoosePrinter(wbcore::PrintChoice& choice) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer on this machine: the print goes to a PDF file.
        wbcore::SaveDialogRequest r;
        r.Title = "Kein Drucker vorhanden: als PDF-Datei drucken";
        r.Filter = "PDF-Dokument (*.PDF)|*.PDF";
        r.DefaultExt = ".PDF";
        r.InitialDir = S(QDir::currentPath());
        std::string path;
        if (!SaveFileDialog(r, path)) return false;
        // An old printer name must not remain beside the file; Copies keeps its value on this
        // route.
        choice.PrinterName.clear();
        choice.OutputFile = path;
        return true;
    }
    QPrinter printer;
    if (!choice.PrinterName.empty()) printer.setPrinterName(Q(choice.PrinterName));
    // A count of zero or less is shown as one copy.
    printer.setCopyCount(choice.Copies > 0 ? choice.Copies : 1);
    QPrintDialog dlg(&printer, parent_);
    dlg.setWindowTitle(QStringLiteral("Drucken"));
    if (dlg.exec() != QDialog::Accepted) return false;
    choice.Copies = printer.copyCount();
    choice.PrinterName = S(printer.printerName());
    choice.OutputFile = S(printer.outputFileName());
    return true;
}

}  // namespace platform
