#include "workbench/chart2d/graph2dpictureframe.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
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
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/units.h"
#include "platform/savefile/savefile.h"
#include "wbcore/workfolder.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using common::kTwipsPerCm;

// A length in cm as typed: decimal point or comma; false when not a number.
bool CmValue(const QLineEdit* box, double& v) {
    v = ReadNumber(box->text());
    return IsCompleteNumber(box->text());
}

QByteArray SvgOf(const chart2d::ChartModel& m) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size = m.layout.canvas.toSize();
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Diagramm"));
    QPainter p;
    if (!p.begin(&svg)) return {};
    chart2d::render(m, p, QRectF(QPointF(0, 0), m.layout.canvas));
    p.end();
    return bytes;
}

// A length box in cm.
QLineEdit* CmBox(QWidget* parent, const char* name, const char* text) {
    QLineEdit* e = new NumberBox(QString::fromUtf8(text), parent);
    e->setObjectName(name);
    return e;
}

QRectF FitInto(const QSizeF& canvas, const QRectF& r) {
    const double s = std::min(r.width() / canvas.width(), r.height() / canvas.height());
    return QRectF(r.topLeft(), canvas * s);
}

// The formats of the lists, in their order: the clipboard's, the picture files'.
struct FormatItem {
    PictureFormat format;
    const char* item;
    const char* ext;     // of a file
    const char* filter;  // of the file dialog
};
constexpr FormatItem kClipboardFormats[] = {{PictureFormat::Png, "Bitmap-Grafik", "", ""},
                                            {PictureFormat::Svg, "Vektor-Grafik", "", ""}};
constexpr FormatItem kFileFormats[] = {
    {PictureFormat::Png, "Bitmap (.PNG)", ".PNG", "PNG-Bild (*.PNG)|*.PNG"},
    {PictureFormat::Svg, "Vektor-Grafik (.SVG)", ".SVG", "SVG-Grafik (*.SVG)|*.SVG"},
    {PictureFormat::Pdf, "PDF-Dokument (.PDF)", ".PDF", "PDF-Dokument (*.PDF)|*.PDF"},
    {PictureFormat::Bmp, "Bitmap (.BMP)", ".BMP", "Bitmap-file (*.BMP)|*.BMP"}};

const FormatItem& FileFormat(PictureFormat f) {
    for (const FormatItem& i : kFileFormats)
        if (i.format == f) return i;
    return kFileFormats[0];
}

}  // namespace

Graph2DPictureFrame::Graph2DPictureFrame(Graph2DFrameHost& host, chart2d::ChartView& chart,
                                         QWidget* parent)
    : QGroupBox(QStringLiteral("Bild drucken/speichern"), parent), host_(host), chart_(chart) {
    setObjectName("fraPrintIt");
    setGeometry(QRect(QPoint(0, 0), QSize(300, 150)));
    setAutoFillBackground(true);
    hide();
    resize(330, 230);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildFormatFrame());
    layout->addWidget(BuildScalingFrame());
    layout->addWidget(BuildPositionFrame());
    layout->addLayout(BuildButtons());
    optSM_[4]->setChecked(true);
    optSM_Click(4);
}

QWidget* Graph2DPictureFrame::BuildFormatFrame() {
    frGraphFormat_ = new QGroupBox(this);
    frGraphFormat_->setObjectName("frGraphFormat");
    auto* fl = new QHBoxLayout(frGraphFormat_);
    fl->addWidget(new QLabel(QStringLiteral("Grafik-Format"), frGraphFormat_));
    cmbGraphFormat_ = new QComboBox(frGraphFormat_);
    cmbGraphFormat_->setObjectName("cmbGraphFormat");
    cmbGraphFormat_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fl->addWidget(cmbGraphFormat_, 1);
    connect(cmbGraphFormat_, &QComboBox::currentIndexChanged, this,
            [this] { cmbGraphFormat_Click(); });
    return frGraphFormat_;
}

QWidget* Graph2DPictureFrame::BuildScalingFrame() {
    frPrintScaling_ = new QGroupBox(QStringLiteral("Scaling-Methoden "), this);
    frPrintScaling_->setObjectName("frPrintScaling");
    auto* sl = new QGridLayout(frPrintScaling_);
    const char* options[] = {"A4-Format voll", "Vorgabe Höhe", "Vorgabe Breite"};
    for (int i = 2; i <= 4; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(options[i - 2]), frPrintScaling_);
        o->setObjectName(NumberedName("optSM", i));
        optSM_[static_cast<size_t>(i)] = o;
        sl->addWidget(o, i - 2, 0);
        connect(o, &QRadioButton::clicked, this, [this, i] { optSM_Click(i); });
    }
    lblHeight_ = new QLabel(QStringLiteral("Höhe  ="), frPrintScaling_);
    lblWidth_ = new QLabel(QStringLiteral("Breite ="), frPrintScaling_);
    txtHeight_in_cm_ = CmBox(this, "txtHeight_in_cm", "10");
    txtWidth_in_cm_ = CmBox(this, "txtWidth_in_cm", "15");
    sl->addWidget(lblHeight_, 1, 1);
    sl->addWidget(txtHeight_in_cm_, 1, 2);
    sl->addWidget(new QLabel("cm", frPrintScaling_), 1, 3);
    sl->addWidget(lblWidth_, 2, 1);
    sl->addWidget(txtWidth_in_cm_, 2, 2);
    sl->addWidget(new QLabel("cm", frPrintScaling_), 2, 3);
    return frPrintScaling_;
}

QWidget* Graph2DPictureFrame::BuildPositionFrame() {
    frPrintPos_ = new QGroupBox(QStringLiteral("Position"), this);
    frPrintPos_->setObjectName("frPrintPos");
    auto* pl = new QGridLayout(frPrintPos_);
    txtTop_in_cm_ = CmBox(this, "txtTop_in_cm", "3 ");
    txtLeft_in_cm_ = CmBox(this, "txtLeft_in_cm", "3.5");
    pl->addWidget(new QLabel("Rand oben =", frPrintPos_), 0, 0);
    pl->addWidget(txtTop_in_cm_, 0, 1);
    pl->addWidget(new QLabel("cm", frPrintPos_), 0, 2);
    pl->addWidget(new QLabel("Rand links  =", frPrintPos_), 1, 0);
    pl->addWidget(txtLeft_in_cm_, 1, 1);
    pl->addWidget(new QLabel("cm", frPrintPos_), 1, 2);
    return frPrintPos_;
}

QLayout* Graph2DPictureFrame::BuildButtons() {
    cmdPrint_ = new QPushButton(QStringLiteral("Ausführen"), this);
    cmdPrint_->setObjectName("cmdPrint");
    cmdPrint_Esc_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdPrint_Esc_->setObjectName("cmdPrint_Esc");
    auto* bl = new QHBoxLayout;
    bl->addWidget(cmdPrint_);
    bl->addWidget(cmdPrint_Esc_);
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrint_Esc_, &QPushButton::clicked, this, [this] { cmdPrint_Esc_Click(); });
    return bl;
}

void Graph2DPictureFrame::Open(PictureTarget target) {
    cmbGraphFormat_->blockSignals(true);
    cmbGraphFormat_->clear();
    cmbGraphFormat_->blockSignals(false);
    listed_.clear();
    target_ = target;
    const bool printer = target == PictureTarget::Printer;
    frPrintScaling_->setVisible(printer);
    frPrintPos_->setVisible(printer);
    frGraphFormat_->setVisible(!printer);
    const auto list = [this](const auto& formats) {
        for (const FormatItem& f : formats) {
            cmbGraphFormat_->addItem(QString::fromUtf8(f.item));
            listed_.push_back(f.format);
        }
        cmbGraphFormat_->setCurrentIndex(1);  // the vector graphics
    };
    if (printer) {
        setTitle(QStringLiteral("Drucken"));
        format_ = PictureFormat::Png;
    } else if (target == PictureTarget::Clipboard) {
        setTitle(QStringLiteral("zur Zwischenablage"));
        list(kClipboardFormats);
    } else {
        setTitle(QStringLiteral("Bildfile schreiben"));
        list(kFileFormats);
    }
    cmbGraphFormat_Click();
}

void Graph2DPictureFrame::cmbGraphFormat_Click() {
    const int i = cmbGraphFormat_->currentIndex();
    if (i >= 0 && i < static_cast<int>(listed_.size())) format_ = listed_[static_cast<size_t>(i)];
}

// Options 2 to 4: the whole page, the height given, the width given.
void Graph2DPictureFrame::optSM_Click(int Index) {
    scaling_ = Index == 2   ? PrintScaling::WholePage
               : Index == 3 ? PrintScaling::GivenHeight
                            : PrintScaling::GivenWidth;
    lblWidth_->setEnabled(Index == 4);
    txtWidth_in_cm_->setEnabled(Index == 4);
    lblHeight_->setEnabled(Index == 3);
    txtHeight_in_cm_->setEnabled(Index == 3);
}

void Graph2DPictureFrame::cmdPrint_Esc_Click() {
    hide();
    host_.FrameClosed();
}

void Graph2DPictureFrame::cmdPrint_Click() {
    const chart2d::ChartModel& m = chart_.model();
    QString error;
    bool ok = true;
    if (target_ == PictureTarget::Clipboard) {
        const QImage image = chart_.toImage(m.layout.canvas.toSize());
        auto* mime = new QMimeData;
        mime->setImageData(image);
        if (format_ == PictureFormat::Svg) mime->setData(QStringLiteral("image/svg+xml"), SvgOf(m));
        QClipboard* cb = QGuiApplication::clipboard();
        ok = !image.isNull() && cb;
        if (ok)
            cb->setMimeData(mime);
        else
            delete mime;
        if (!ok)
            error = QStringLiteral("Das Bild konnte nicht in die Zwischenablage kopiert werden.");
    } else if (target_ == PictureTarget::File) {
        const FormatItem& f = FileFormat(format_);
        wbcore::SaveDialogRequest r;
        r.Title = "Speichere Bild-File";
        r.DefaultExt = f.ext;
        r.Filter = f.filter;
        r.InitialName = std::string("*") + f.ext;
        r.OverwritePrompt = true;
        std::string path;
        if (wbcore::ChooseSavePath(WS(), UI(), r, path))
            ok = SavePicture(QString::fromUtf8(path.c_str()), f.format, error);
    } else if (target_ == PictureTarget::Printer) {
        double left = 0, top = 0, width = 0, height = 0;
        if (!CmValue(txtLeft_in_cm_, left) || !CmValue(txtTop_in_cm_, top) ||
            !CmValue(txtWidth_in_cm_, width) || !CmValue(txtHeight_in_cm_, height) || left < 0.5 ||
            top < 0.5 || width <= 0 || height <= 0) {
            host_.Message(wbcore::MsgIcon::Critical, "EINGABE-FEHLER",
                          "Ränder (mindestens 0,5 cm), Breite und Höhe bitte als Zahlen in cm "
                          "eingeben.");
            return;
        }
        wbcore::PrintChoice choice;
        if (!UI().ChoosePrinter(choice)) {
            hide();
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setCopyCount(std::max(1, choice.Copies));
        // Printed to a file: the PDF replaces the target only when whole.
        std::optional<platform::PdfFileStage> stage;
        if (!choice.OutputFile.empty()) {
            stage.emplace(QString::fromUtf8(choice.OutputFile.c_str()));
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(stage->StagingPath());
        } else if (!choice.PrinterName.empty()) {
            printer.setPrinterName(QString::fromUtf8(choice.PrinterName.c_str()));
        }
        ok = PrintChart(printer, left, top, width, height, error);
        if (stage) ok = stage->Commit(ok, error);
    }
    hide();
    host_.FrameClosed();
    if (!ok) host_.Message(wbcore::MsgIcon::Critical, "FEHLER", error.toStdString());
}

bool Graph2DPictureFrame::SavePicture(const QString& path, PictureFormat format,
                                      QString& error) const {
    const chart2d::ChartModel& m = chart_.model();
    // Each picture is made in memory and written whole, or the old file stays.
    if (format == PictureFormat::Png || format == PictureFormat::Bmp)
        return platform::SaveImage(chart_.toImage(m.layout.canvas.toSize()), path,
                                   format == PictureFormat::Png ? "PNG" : "BMP", error);
    QByteArray bytes;
    bool ok = false;
    if (format == PictureFormat::Svg) {
        bytes = SvgOf(m);
        ok = !bytes.isEmpty();
    } else if (format == PictureFormat::Pdf) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(QStringLiteral("Diagramm"));
        QPainter p;
        if (p.begin(&pdf)) {
            const QRectF page(0, 0, pdf.width(), pdf.height());
            chart2d::render(m, p, FitInto(m.layout.canvas, page));
            ok = p.end() && platform::IsCompletePdf(bytes);
        }
    }
    if (!ok) {
        error = QStringLiteral("Das Bild für %1 konnte nicht erzeugt werden.").arg(path);
        return false;
    }
    return platform::WriteFileAtomic(path, bytes, error);
}

bool Graph2DPictureFrame::PrintChart(QPrinter& printer, double leftCm, double topCm, double widthCm,
                                     double heightCm, QString& error) const {
    const chart2d::ChartModel& m = chart_.model();
    // Twips per printer pixel; 0.5 cm of the margins is the printer's own.
    const double tpp = 1440.0 / printer.resolution();
    const auto px = [tpp](double cm) {
        return std::round(static_cast<float>(cm * kTwipsPerCm / tpp));
    };
    const double left = px(leftCm - 0.5), top = px(topCm - 0.5);
    const QSizeF canvas = m.layout.canvas;
    QRectF target;
    if (scaling_ == PrintScaling::WholePage) {
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        target = FitInto(canvas, QRectF(left, top, page.width() - left, page.height() - top));
    } else if (scaling_ == PrintScaling::GivenHeight) {
        const double h = px(heightCm);
        target = QRectF(left, top, h * canvas.width() / canvas.height(), h);
    } else {
        const double w = px(widthCm);
        target = QRectF(left, top, w, w * canvas.height() / canvas.width());
    }
    QPainter p;
    if (!p.begin(&printer)) {
        error = QStringLiteral("Der Drucker ist nicht bereit; das Diagramm wurde nicht gedruckt.");
        return false;
    }
    chart2d::render(m, p, target);
    if (!p.end()) {
        error = QStringLiteral("Beim Drucken ist ein Fehler aufgetreten.");
        return false;
    }
    return true;
}

}  // namespace wb
