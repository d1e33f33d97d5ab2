/*
 * Puts a picture of the chart on the clipboard, into a file or on the printer. Open sets the
 * target, fills the format list for it and shows the groups it needs; the controls' signals then
 * keep pictureFormat_ and printScale_ current. cmdPrint_Click reads these together with the number
 * fields, draws the chart anew from its style and data, and closes the frame. LoadDefaults fills
 * the number fields and chooses the scaling.
 */
#include "workbench/chart3d/graph3dpictureframe.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "common/units.h"
#include "platform/savefile/savefile.h"
#include "wbcore/workfolder.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace c3 = platform::chart3d;

namespace {

// The view box equals the size, so one SVG unit is one pixel of the chart's layout.
QByteArray SvgOf(const c3::SurfaceChart* chart, QSize size) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setSize(size);
    gen.setViewBox(QRect(QPoint(0, 0), size));
    gen.setTitle(QStringLiteral("3D-Diagramm"));
    QPainter p(&gen);
    c3::RenderCanvas(p, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size), chart->Style(),
                     chart->Data());
    // The generator writes its document when painting ends, so bytes must not be read before this.
    p.end();
    return bytes;
}

}  // namespace

// The builders create the controls that LoadDefaults and Open later use without a check. Widgets
// made without a parent get this frame as theirs through the layout and are deleted with it.
Graph3DPictureFrame::Graph3DPictureFrame(Graph3DHost& host, QWidget* parent)
    : Graph3DFrame(host, parent, "fraPrintIt", false) {
    auto* v = new QVBoxLayout(this);
    printCaption_ = new QLabel(QStringLiteral("Bild drucken/speichern"));
    printCaption_->setObjectName(QStringLiteral("fraPrintItCaption"));
    v->addWidget(printCaption_);
    v->addWidget(BuildFormatFrame());
    v->addWidget(BuildScalingFrame());
    v->addWidget(BuildPositionFrame());
    v->addLayout(BuildButtons());
}

QWidget* Graph3DPictureFrame::BuildFormatFrame() {
    fraFormat_ = new QFrame;
    auto* fl = new QHBoxLayout(fraFormat_);
    fl->addWidget(new QLabel(QStringLiteral("Grafik-Format")));
    cmbGraphFormat_ = new QComboBox;
    cmbGraphFormat_->setObjectName(QStringLiteral("cmbGraphFormat"));
    cmbGraphFormat_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fl->addWidget(cmbGraphFormat_);
    connect(cmbGraphFormat_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An emptied list reports -1; the last format then stays.
        if (i < 0) return;
        // Two entries mean the clipboard list, where the position gives the code 1 or 3. The file
        // list has four and takes the code from the entry, so its third gives 6.
        if (cmbGraphFormat_->count() == 2)
            pictureFormat_ = i == 0 ? 1 : 3;
        else
            pictureFormat_ = cmbGraphFormat_->itemData(i).toInt();
    });
    return fraFormat_;
}

QWidget* Graph3DPictureFrame::BuildScalingFrame() {
    auto* sc = new QGroupBox(QStringLiteral("Scaling-Methoden "));
    fraScaling_ = sc;
    auto* sl = new QGridLayout(sc);
    optSM3_ = new QRadioButton(QStringLiteral("Vorgabe Höhe"));
    optSM3_->setObjectName(QStringLiteral("optSM(3)"));
    optSM4_ = new QRadioButton(QStringLiteral("Vorgabe Breite"));
    optSM4_->setObjectName(QStringLiteral("optSM(4)"));
    txtHeight_ = new NumberBox(this);
    txtHeight_->setObjectName(QStringLiteral("txtHeight_in_cm"));
    txtWidth_ = new NumberBox(this);
    txtWidth_->setObjectName(QStringLiteral("txtWidth_in_cm"));
    sl->addWidget(optSM3_, 0, 0);
    sl->addWidget(optSM4_, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("Höhe  =")), 1, 0);
    sl->addWidget(txtHeight_, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("cm")), 1, 2);
    sl->addWidget(new QLabel(QStringLiteral("Breite =")), 2, 0);
    sl->addWidget(txtWidth_, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("cm")), 2, 2);
    // The two buttons share a parent and exclude each other, so one switch calls both handlers.
    // Each acts on being switched on alone, and the code and the enabled field change once. The
    // disabled side is ignored in printing and worked out from the chart's proportions.
    connect(optSM3_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        printScale_ = 3;
        txtHeight_->setEnabled(true);
        txtWidth_->setEnabled(false);
    });
    connect(optSM4_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        printScale_ = 2;
        txtHeight_->setEnabled(false);
        txtWidth_->setEnabled(true);
    });
    return sc;
}

// The margins stay plain text until cmdPrint_Click reads them, and matter for the printer alone,
// the target for which Open shows this group.
QWidget* Graph3DPictureFrame::BuildPositionFrame() {
    auto* pos = new QGroupBox(QStringLiteral("Position"));
    fraPosition_ = pos;
    auto* pl = new QGridLayout(pos);
    txtTop_ = new NumberBox(this);
    txtTop_->setObjectName(QStringLiteral("txtTop_in_cm"));
    txtLeft_ = new NumberBox(this);
    txtLeft_->setObjectName(QStringLiteral("txtLeft_in_cm"));
    pl->addWidget(new QLabel(QStringLiteral("Rand oben =")), 0, 0);
    pl->addWidget(txtTop_, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("cm")), 0, 2);
    pl->addWidget(new QLabel(QStringLiteral("Rand links  =")), 1, 0);
    pl->addWidget(txtLeft_, 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("cm")), 1, 2);
    return pos;
}

QLayout* Graph3DPictureFrame::BuildButtons() {
    auto* row = new QHBoxLayout;
    auto* run = Named<QPushButton>(this, "cmdPrint", "Ausführen");
    auto* esc = Named<QPushButton>(this, "cmdPrint_Esc", "Abbrechen");
    row->addWidget(run);
    row->addWidget(esc);
    connect(run, &QPushButton::clicked, this, &Graph3DPictureFrame::cmdPrint_Click);
    // Cancelling just hides the frame: margins, size and scaling stay for the next opening, while
    // Open sets the format afresh.
    connect(esc, &QPushButton::clicked, this, &QWidget::hide);
    return row;
}

void Graph3DPictureFrame::LoadDefaults() {
    txtTop_->setText(QStringLiteral("3"));
    txtLeft_->setText(QStringLiteral("4"));
    txtHeight_->setText(QStringLiteral("10"));
    txtWidth_->setText(QStringLiteral("15"));
    // Switching this button on runs its toggled handler, which sets width scaling and disables the
    // height field. For a chart of 1200 x 800 the width of 15 cm gives just the 10 cm entered as
    // height.
    optSM4_->setChecked(true);
    move(0, 0);
}

// An index outside 1 to 3 leaves the frame as it was. The entries are added with signals on: the
// first one becomes current and sets format 1, then setCurrentIndex sets the real default, 3 for
// the clipboard and 6 for a file.
void Graph3DPictureFrame::Open(int Index) {
    if (Index < 1 || Index > 3) return;
    cmbGraphFormat_->blockSignals(true);
    cmbGraphFormat_->clear();
    cmbGraphFormat_->blockSignals(false);
    pictureTarget_ = Index;
    if (Index == 3) {
        fraScaling_->show();
        fraPosition_->show();
        fraFormat_->hide();
        printCaption_->setText(QStringLiteral("Drucken"));
        // The list stays empty for the printer and sends no signal, so the format is set by hand.
        pictureFormat_ = 1;
    } else if (Index == 1) {
        fraScaling_->hide();
        fraPosition_->hide();
        fraFormat_->show();
        printCaption_->setText(QStringLiteral("zur Zwischenablage"));
        cmbGraphFormat_->addItem(QStringLiteral("Bitmap-Grafik"), 1);
        cmbGraphFormat_->addItem(QStringLiteral("Vektor-Grafik"), 3);
        cmbGraphFormat_->setCurrentIndex(1);
    } else {
        fraScaling_->hide();
        fraPosition_->hide();
        fraFormat_->show();
        printCaption_->setText(QStringLiteral("Bildfile schreiben"));
        cmbGraphFormat_->addItem(QStringLiteral("Bitmap (.BMP)"), 1);
        cmbGraphFormat_->addItem(QStringLiteral("Bitmap (.PNG)"), 5);
        cmbGraphFormat_->addItem(QStringLiteral("Vektor-Grafik (.SVG)"), 6);
        cmbGraphFormat_->addItem(QStringLiteral("PDF-Dokument (.PDF)"), 7);
        cmbGraphFormat_->setCurrentIndex(2);
    }
    ShowFloating();
}

// Runs the chosen target and closes the frame at the end, also after a cancelled dialog or a
// reported error. A chart without a size yet is drawn as 1200 x 800.
void Graph3DPictureFrame::cmdPrint_Click() {
    c3::SurfaceChart* c = chart();
    const QSize size = c->size().isEmpty() ? QSize(1200, 800) : c->size();
    if (pictureTarget_ == 1) {
        auto* mime = new QMimeData;
        mime->setImageData(c->ToImage(size));
        // The bitmap is there in both formats, so a program that can't read SVG still finds a
        // picture to paste.
        if (pictureFormat_ == 3) mime->setData(QStringLiteral("image/svg+xml"), SvgOf(c, size));
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(mime);
    } else if (pictureTarget_ == 2) {
        wbcore::SaveDialogRequest r;
        r.Title = "Speichere Bild-File";
        switch (pictureFormat_) {
            case 1:
                r.DefaultExt = ".BMP";
                r.Filter = "Bitmap-file (*.BMP)|*.BMP";
                break;
            case 5:
                r.DefaultExt = ".PNG";
                r.Filter = "PNG-file (*.PNG)|*.PNG";
                break;
            case 7:
                r.DefaultExt = ".PDF";
                r.Filter = "PDF-file (*.PDF)|*.PDF";
                break;
            // Covers code 6, the SVG entry.
            default:
                r.DefaultExt = ".SVG";
                r.Filter = "SVG-file (*.SVG)|*.SVG";
                break;
        }
        r.InitialName = "*" + r.DefaultExt;
        std::string path;
        // A cancelled dialog skips the writing without a message.
        if (wbcore::ChooseSavePath(WS(), UI(), r, path)) {
            // Each picture is made in memory and written whole, or the old file stays.
            const QString file = QString::fromStdString(path);
            QString error;
            bool ok = false;
            if (pictureFormat_ == 1 || pictureFormat_ == 5) {
                ok = platform::SaveImage(c->ToImage(size), file,
                                         pictureFormat_ == 1 ? "BMP" : "PNG", error);
            } else {
                QByteArray bytes;
                bool made = false;
                if (pictureFormat_ == 7) {
                    QBuffer buf(&bytes);
                    buf.open(QIODevice::WriteOnly);
                    QPdfWriter pdf(&buf);
                    // Page size and orientation have to be set before the painter begins, or the
                    // first page would not have them.
                    pdf.setPageSize(QPageSize(QPageSize::A4));
                    pdf.setPageOrientation(QPageLayout::Landscape);
                    QPainter p;
                    if (p.begin(&pdf)) {
                        const QRect page = p.viewport();
                        // The smaller ratio keeps the whole chart on the page in its proportions.
                        // A chart of 1000 x 800 on a page of 3000 x 2000 gives 3 and 2.5, so it is
                        // drawn 2500 x 2000 from the upper left corner.
                        const double f = std::min(page.width() / double(size.width()),
                                                  page.height() / double(size.height()));
                        c3::RenderCanvas(p, QRectF(0, 0, size.width() * f, size.height() * f),
                                         QSizeF(size), c->Style(), c->Data());
                        // Ending the painter completes the PDF in the buffer, so it has to come
                        // before the check of the bytes.
                        made = p.end() && platform::IsCompletePdf(bytes);
                    }
                } else {
                    bytes = SvgOf(c, size);
                    made = !bytes.isEmpty();
                }
                // Nothing is written unless the picture was made. Both ways of failing leave their
                // text in error for the one message below.
                if (made)
                    ok = platform::WriteFileAtomic(file, bytes, error);
                else
                    error =
                        QStringLiteral("Das Bild für %1 konnte nicht erzeugt werden.").arg(file);
            }
            if (!ok) UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler", error.toStdString());
        }
    } else if (pictureTarget_ == 3) {
        wbcore::PrintChoice choice;
        if (UI().ChoosePrinter(choice)) {
            QPrinter printer(QPrinter::HighResolution);
            if (!choice.PrinterName.empty())
                printer.setPrinterName(QString::fromStdString(choice.PrinterName));
            // Printed to a file: the PDF replaces the target only when whole.
            std::optional<platform::PdfFileStage> stage;
            // The printer writes to the staging path and the stage is committed after painting, so
            // it has to outlive the painter declared further down.
            if (!choice.OutputFile.empty()) {
                stage.emplace(QString::fromStdString(choice.OutputFile));
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(stage->StagingPath());
            }
            printer.setCopyCount(std::max(1, choice.Copies));
            // Centimetres to printer pixels; the margin counts from 0.5 cm.
            const double tppX = 1440.0 / printer.logicalDpiX(),
                         tppY = 1440.0 / printer.logicalDpiY();
            auto px = [](double v, double tpp) {
                return static_cast<int>(std::nearbyint(static_cast<float>(v * common::kTwipsPerCm / tpp)));
            };
            // A margin below 0.5 cm gives a negative start, left of or above the origin.
            const int left = px(ReadNumber(txtLeft_->text()) - 0.5, tppX);
            const int top = px(ReadNumber(txtTop_->text()) - 0.5, tppY);
            int w = px(ReadNumber(txtWidth_->text()), tppX);
            int h = px(ReadNumber(txtHeight_->text()), tppY);
            // Height over width, so the side not given follows from the other: a chart of 1200 x
            // 800 has 0.667, and a height of 10 cm makes a width of 15 cm. This replaces the
            // number read from the disabled field.
            const double aspect = size.height() / double(std::max(1, size.width()));
            if (printScale_ == 2)
                h = static_cast<int>(w * aspect);
            else
                w = static_cast<int>(h / aspect);
            QPainter p;
            if (!p.begin(&printer)) {
                UI().ShowMessage(
                    wbcore::MsgIcon::Critical, "FEHLER",
                    "Der Drucker ist nicht bereit; das Diagramm wurde nicht gedruckt.");
            } else {
                if (w > 0 && h > 0)
                    c3::RenderCanvas(p, QRectF(left, top, w, h), QSizeF(size), c->Style(),
                                     c->Data());
                // Ending the painter finishes the job, and its result decides what follows, so it
                // has to precede the commit.
                const bool printed = p.end();
                QString error;
                // Commit is told whether painting succeeded. Its own error text goes first; the
                // general message covers a failed job where there is no stage or the commit
                // reports nothing.
                if (stage && !stage->Commit(printed, error))
                    UI().ShowMessage(
                        wbcore::MsgIcon::Critical, "FEHLER",
                        "Das Diagramm wurde nicht gedruckt.\r\n" + error.toStdString());
                else if (!printed)
                    UI().ShowMessage(wbcore::MsgIcon::Critical, "FEHLER",
                                     "Beim Drucken ist ein Fehler aufgetreten.");
            }
        }
    }
    hide();
}

}  // namespace wb
