// The 2D diagram window: the chart as picture (clipboard, file, printer) and
// chart templates (*.OC2).
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgGenerator>
#include <QTabWidget>
#include <cmath>
#include <optional>

#include "platform/chart2d/serialize.h"
#include "platform/savefile/savefile.h"
#include "wbcore/workfolder.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/shell/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

constexpr double kTwipsPerCm = 567;
constexpr const char* kTemplateFormat = "OSTREL-OC2";
constexpr int kTemplateVersion = 1;

// A length in cm as typed: decimal point or comma; false when not a number.
bool CmValue(const QLineEdit* box, double& v) {
    QString t = box->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v = t.toDouble(&ok);
    return ok && std::isfinite(v);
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

// The first value of a template's chart that the window could not have set,
// as a German sentence; empty when all are within reach. The chart-area bars
// set left and top 0..200, width 500..1200 and height 300..1000; moving the
// left or top edge keeps the opposite edge, so the size may run 200 beyond.
QString TemplateRangeFault(const chart2d::ChartModel& m) {
    QString fault;
    const auto check = [&fault](const QString& what, double v, double lo, double hi) {
        if (fault.isEmpty() && !(std::isfinite(v) && v >= lo && v <= hi))
            fault = QStringLiteral("%1 (%2) liegt nicht zwischen %3 und %4.")
                        .arg(what)
                        .arg(v, 0, 'g', 6)
                        .arg(lo)
                        .arg(hi);
    };
    const QRectF a = m.layout.chartArea;
    check(QStringLiteral("Linker Rand der Zeichenfläche"), a.left(), 0, 200);
    check(QStringLiteral("Oberer Rand der Zeichenfläche"), a.top(), 0, 200);
    check(QStringLiteral("Breite der Zeichenfläche"), a.width(), 300, 1400);
    check(QStringLiteral("Höhe der Zeichenfläche"), a.height(), 100, 1200);
    const chart2d::Margins& mg = m.layout.margins;
    check(QStringLiteral("Randbreite links"), mg.left, 0, 200);
    check(QStringLiteral("Randbreite rechts"), mg.right, 0, 200);
    check(QStringLiteral("Randbreite oben"), mg.top, 0, 200);
    check(QStringLiteral("Randbreite unten"), mg.bottom, 0, 200);
    check(QStringLiteral("Rahmenbreite"), m.layout.outerBorderWidth, 0, 10);
    const auto font = [&check](const QString& what, const QFont& f) {
        check(QStringLiteral("Schriftgröße (%1)").arg(what),
              f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75, 1, 200);
    };
    const auto place = [&check](const QString& what, QPointF p) {
        check(QStringLiteral("Position (%1) waagerecht").arg(what), p.x(), 0, 1500);
        check(QStringLiteral("Position (%1) senkrecht").arg(what), p.y(), 0, 1500);
    };
    font(QStringLiteral("Kopftext"), m.header.font);
    font(QStringLiteral("Fußtext"), m.footer.font);
    font(QStringLiteral("Legende"), m.legend.font);
    place(QStringLiteral("Kopftext"), m.header.pos);
    place(QStringLiteral("Fußtext"), m.footer.pos);
    place(QStringLiteral("Legende"), m.legend.pos);
    for (const chart2d::Label& l : m.labels) {
        font(QStringLiteral("Kurvenmarke"), l.font);
        check(QStringLiteral("Abstand der Kurvenmarke"), l.offset, -1500, 1500);
    }
    for (const auto& [name, axis] :
         {std::pair{"X-Achse", &m.x}, std::pair{"Y-Achse", &m.y}, std::pair{"2. Y-Achse", &m.y2}}) {
        const QString n = QString::fromUtf8(name);
        font(QStringLiteral("Titel der %1").arg(n), axis->titleFont);
        font(QStringLiteral("Zahlen der %1").arg(n), axis->numberFont);
        if (fault.isEmpty() && !(axis->min < axis->max))
            fault = QStringLiteral("Minimum der %1 (%2) ist nicht kleiner als ihr Maximum (%3).")
                        .arg(n)
                        .arg(axis->min, 0, 'g', 6)
                        .arg(axis->max, 0, 'g', 6);
        if (fault.isEmpty() && axis->logarithmic && axis->visible && !(axis->min > 0))
            fault = QStringLiteral("Die logarithmische %1 beginnt nicht über 0.").arg(n);
        for (const auto& [what, sp] :
             {std::pair{"Gitterabstand", &axis->grid}, std::pair{"Teilstrichabstand", &axis->tick},
              std::pair{"Zahlenabstand", &axis->number}})
            if (fault.isEmpty() && !sp->automatic && !(sp->value > 0))
                fault = QStringLiteral("%1 der %2 (%3) ist nicht größer als 0.")
                            .arg(QString::fromUtf8(what), n)
                            .arg(sp->value, 0, 'g', 6);
    }
    return fault;
}

// Largest rectangle of the canvas' proportions inside r, at r's top left.
QRectF FitInto(const QSizeF& canvas, const QRectF& r) {
    const double s = std::min(r.width() / canvas.width(), r.height() / canvas.height());
    return QRectF(r.topLeft(), canvas * s);
}

}  // namespace

// --- Menu and print frame ----------------------------------------------------

void frmGraph2D::BuildPictureMenu(QMenuBar* bar) {
    BuildTextMenu();
    QMenu* menu = bar->addMenu(QStringLiteral("  &Bild ..."));
    menu->setObjectName("mnuBildsenden");
    connect(menu, &QMenu::aboutToShow, this, [this] { HideDesignFrames(); });
    const char* texts[] = {"... zur Zwischenablage",
                           "... als Bildfile speichern (.PNG, .SVG, .PDF)", "... zum Drucker"};
    for (int i = 1; i <= 3; ++i) {
        QAction* a = menu->addAction(QString::fromUtf8(texts[i - 1]));
        a->setObjectName(QStringLiteral("mnuBild%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { mnuBild_Click(i); });
    }
    menu->addSeparator();
    QAction* save = menu->addAction(QStringLiteral("... als *.OC2-File speichern"));
    save->setObjectName("mnuSaveOC2");
    connect(save, &QAction::triggered, this, [this] { mnuSaveOC2_Click(); });
    QAction* load = menu->addAction(QStringLiteral("... importieren (*.OC2)"));
    load->setObjectName("mnuLoadOC2");
    connect(load, &QAction::triggered, this, [this] { mnuLoadOC2_Click(); });
}

void frmGraph2D::BuildPrintFrame() {
    QGroupBox* f = fraPrintIt_;
    f->resize(330, 230);
    auto* layout = new QVBoxLayout(f);

    frGraphFormat_ = new QGroupBox(f);
    frGraphFormat_->setObjectName("frGraphFormat");
    auto* fl = new QHBoxLayout(frGraphFormat_);
    fl->addWidget(new QLabel(QStringLiteral("Grafik-Format"), frGraphFormat_));
    cmbGraphFormat_ = new QComboBox(frGraphFormat_);
    cmbGraphFormat_->setObjectName("cmbGraphFormat");
    cmbGraphFormat_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fl->addWidget(cmbGraphFormat_, 1);
    connect(cmbGraphFormat_, &QComboBox::currentIndexChanged, this,
            [this] { cmbGraphFormat_Click(); });
    layout->addWidget(frGraphFormat_);

    auto box = [f](const char* name, const char* text) {
        QLineEdit* e = new NumberBox(QString::fromUtf8(text), f);
        e->setObjectName(name);
        return e;
    };
    frPrintScaling_ = new QGroupBox(QStringLiteral("Scaling-Methoden "), f);
    frPrintScaling_->setObjectName("frPrintScaling");
    auto* sl = new QGridLayout(frPrintScaling_);
    const char* options[] = {"A4-Format voll", "Vorgabe Höhe", "Vorgabe Breite"};
    for (int i = 2; i <= 4; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(options[i - 2]), frPrintScaling_);
        o->setObjectName(QStringLiteral("optSM%1").arg(i));
        optSM_[static_cast<size_t>(i)] = o;
        sl->addWidget(o, i - 2, 0);
        connect(o, &QRadioButton::clicked, this, [this, i] { optSM_Click(i); });
    }
    lblHeight_ = new QLabel(QStringLiteral("Höhe  ="), frPrintScaling_);
    lblWidth_ = new QLabel(QStringLiteral("Breite ="), frPrintScaling_);
    txtHeight_in_cm_ = box("txtHeight_in_cm", "10");
    txtWidth_in_cm_ = box("txtWidth_in_cm", "15");
    sl->addWidget(lblHeight_, 1, 1);
    sl->addWidget(txtHeight_in_cm_, 1, 2);
    sl->addWidget(new QLabel("cm", frPrintScaling_), 1, 3);
    sl->addWidget(lblWidth_, 2, 1);
    sl->addWidget(txtWidth_in_cm_, 2, 2);
    sl->addWidget(new QLabel("cm", frPrintScaling_), 2, 3);
    layout->addWidget(frPrintScaling_);

    frPrintPos_ = new QGroupBox(QStringLiteral("Position"), f);
    frPrintPos_->setObjectName("frPrintPos");
    auto* pl = new QGridLayout(frPrintPos_);
    txtTop_in_cm_ = box("txtTop_in_cm", "3 ");
    txtLeft_in_cm_ = box("txtLeft_in_cm", "3.5");
    pl->addWidget(new QLabel("Rand oben =", frPrintPos_), 0, 0);
    pl->addWidget(txtTop_in_cm_, 0, 1);
    pl->addWidget(new QLabel("cm", frPrintPos_), 0, 2);
    pl->addWidget(new QLabel("Rand links  =", frPrintPos_), 1, 0);
    pl->addWidget(txtLeft_in_cm_, 1, 1);
    pl->addWidget(new QLabel("cm", frPrintPos_), 1, 2);
    layout->addWidget(frPrintPos_);

    cmdPrint_ = new QPushButton(QStringLiteral("Ausführen"), f);
    cmdPrint_->setObjectName("cmdPrint");
    cmdPrint_Esc_ = new QPushButton(QStringLiteral("Abbrechen"), f);
    cmdPrint_Esc_->setObjectName("cmdPrint_Esc");
    auto* bl = new QHBoxLayout;
    bl->addWidget(cmdPrint_);
    bl->addWidget(cmdPrint_Esc_);
    layout->addLayout(bl);
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrint_Esc_, &QPushButton::clicked, this, [this] { cmdPrint_Esc_Click(); });

    optSM_[4]->setChecked(true);
    optSM_Click(4);
}

void frmGraph2D::mnuBild_Click(int Index) {
    cmbGraphFormat_->blockSignals(true);
    cmbGraphFormat_->clear();
    cmbGraphFormat_->blockSignals(false);
    if (chart_->model().layout.plotBackground == QColor(0, 0, 0) && HasUI() &&
        !UI().AskYesNo("WARNUNG",
                       "Sie haben ein schwarzes Zeichenblatt gewählt.\n\nWollen Sie das "
                       "wirklich so drucken?"))
        return;
    printTarget_ = Index;
    HideDesignFrames();
    const bool printer = Index == 3;
    frPrintScaling_->setVisible(printer);
    frPrintPos_->setVisible(printer);
    frGraphFormat_->setVisible(!printer);
    if (printer) {
        fraPrintIt_->setTitle(QStringLiteral("Drucken"));
        pictureFormat_ = 1;
    } else if (Index == 1) {
        fraPrintIt_->setTitle(QStringLiteral("zur Zwischenablage"));
        cmbGraphFormat_->addItems(
            {QStringLiteral("Bitmap-Grafik"), QStringLiteral("Vektor-Grafik")});
        cmbGraphFormat_->setCurrentIndex(1);
    } else {
        fraPrintIt_->setTitle(QStringLiteral("Bildfile schreiben"));
        cmbGraphFormat_->addItems(
            {QStringLiteral("Bitmap (.PNG)"), QStringLiteral("Vektor-Grafik (.SVG)"),
             QStringLiteral("PDF-Dokument (.PDF)"), QStringLiteral("Bitmap (.BMP)")});
        cmbGraphFormat_->setCurrentIndex(1);
    }
    cmbGraphFormat_Click();
    ShowFrame(fraPrintIt_, cmdPrint_Esc_);
    cmdPrint_->setDefault(true);
}

// Clipboard: 1 bitmap, 2 bitmap with SVG; file: 1 PNG, 2 SVG, 3 PDF, 4 BMP.
void frmGraph2D::cmbGraphFormat_Click() {
    const int i = cmbGraphFormat_->currentIndex();
    if (i >= 0) pictureFormat_ = i + 1;
}

void frmGraph2D::optSM_Click(int Index) {
    printScaling_ = Index == 2 ? 5 : Index == 3 ? 3 : 2;
    lblWidth_->setEnabled(Index == 4);
    txtWidth_in_cm_->setEnabled(Index == 4);
    lblHeight_->setEnabled(Index == 3);
    txtHeight_in_cm_->setEnabled(Index == 3);
}

void frmGraph2D::cmdPrint_Esc_Click() {
    fraPrintIt_->hide();
    cancelButton_ = nullptr;
}

void frmGraph2D::cmdPrint_Click() {
    const chart2d::ChartModel& m = chart_->model();
    QString error;
    bool ok = true;
    if (printTarget_ == 1) {
        const QImage image = chart_->toImage(m.layout.canvas.toSize());
        auto* data = new QMimeData;
        data->setImageData(image);
        if (pictureFormat_ == 2) data->setData(QStringLiteral("image/svg+xml"), SvgOf(m));
        QClipboard* cb = QGuiApplication::clipboard();
        ok = !image.isNull() && cb;
        if (ok)
            cb->setMimeData(data);
        else
            delete data;
        if (!ok)
            error = QStringLiteral("Das Bild konnte nicht in die Zwischenablage kopiert werden.");
    } else if (printTarget_ == 2) {
        static const char* exts[] = {"", ".PNG", ".SVG", ".PDF", ".BMP"};
        static const char* filters[] = {"", "PNG-Bild (*.PNG)|*.PNG", "SVG-Grafik (*.SVG)|*.SVG",
                                        "PDF-Dokument (*.PDF)|*.PDF", "Bitmap-file (*.BMP)|*.BMP"};
        const int f = std::clamp(pictureFormat_, 1, 4);
        wbcore::SaveDialogRequest r;
        r.Title = "Speichere Bild-File";
        r.DefaultExt = exts[f];
        r.Filter = filters[f];
        r.InitialName = std::string("*") + exts[f];
        r.OverwritePrompt = true;
        std::string path;
        if (HasUI() && wbcore::ChooseSavePath(WS(), UI(), r, path))
            ok = SavePicture(QString::fromUtf8(path.c_str()), f, error);
    } else if (printTarget_ == 3) {
        double left = 0, top = 0, width = 0, height = 0;
        if (!CmValue(txtLeft_in_cm_, left) || !CmValue(txtTop_in_cm_, top) ||
            !CmValue(txtWidth_in_cm_, width) || !CmValue(txtHeight_in_cm_, height) || left < 0.5 ||
            top < 0.5 || width <= 0 || height <= 0) {
            Message(0, "EINGABE-FEHLER",
                    "Ränder (mindestens 0,5 cm), Breite und Höhe bitte als Zahlen in cm "
                    "eingeben.");
            return;
        }
        wbcore::PrintChoice choice;
        if (!HasUI() || !UI().ChoosePrinter(choice)) {
            fraPrintIt_->hide();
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
    fraPrintIt_->hide();
    cancelButton_ = nullptr;
    if (!ok) Message(0, "FEHLER", error.toStdString());
}

bool frmGraph2D::SavePicture(const QString& path, int format, QString& error) const {
    const chart2d::ChartModel& m = chart_->model();
    // Each picture is made in memory and written whole, or the old file stays.
    if (format == 1 || format == 4)
        return platform::SaveImage(chart_->toImage(m.layout.canvas.toSize()), path,
                                   format == 1 ? "PNG" : "BMP", error);
    QByteArray bytes;
    bool ok = false;
    if (format == 2) {
        bytes = SvgOf(m);
        ok = !bytes.isEmpty();
    } else if (format == 3) {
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

bool frmGraph2D::PrintChart(QPrinter& printer, double leftCm, double topCm, double widthCm,
                            double heightCm, QString& error) const {
    const chart2d::ChartModel& m = chart_->model();
    // Twips per printer pixel; 0.5 cm of the margins is the printer's own.
    const double tpp = 1440.0 / printer.resolution();
    const auto px = [tpp](double cm) {
        return std::round(static_cast<float>(cm * kTwipsPerCm / tpp));
    };
    const double left = px(leftCm - 0.5), top = px(topCm - 0.5);
    const QSizeF canvas = m.layout.canvas;
    QRectF target;
    if (printScaling_ == 5) {
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        target = FitInto(canvas, QRectF(left, top, page.width() - left, page.height() - top));
    } else if (printScaling_ == 3) {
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

// --- Templates ---------------------------------------------------------------

QByteArray frmGraph2D::TemplateText() const {
    QJsonObject o;
    o["format"] = QString::fromLatin1(kTemplateFormat);
    o["version"] = kTemplateVersion;
    o["diagramType"] = WS().DiagramType;
    QJsonArray third;
    for (int s = 0; s <= kCurveSlots; ++s) {
        QJsonArray col;
        for (float v : thirdValues_[static_cast<size_t>(s)]) col.append(static_cast<double>(v));
        third.append(col);
    }
    o["thirdValues"] = third;
    o["chart"] = QJsonDocument::fromJson(chart2d::ToText(chart_->model())).object();
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool frmGraph2D::ApplyTemplate(const QByteArray& text, QString& error) {
    error = QStringLiteral("Vorlage nicht lesbar");
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject o = doc.object();
    if (o["format"].toString() != QLatin1String(kTemplateFormat) ||
        o["version"].toInt(-1) != kTemplateVersion || !o["diagramType"].isDouble() ||
        !o["chart"].isObject() || !o["thirdValues"].isArray())
        return false;
    // Third values: one column per curve slot, finite numbers.
    const QJsonArray third = o["thirdValues"].toArray();
    if (third.size() != kCurveSlots + 1) return false;
    std::array<std::vector<float>, kCurveSlots + 1> values;
    for (int s = 0; s <= kCurveSlots; ++s) {
        const QJsonValue col = third[s];
        if (!col.isArray() || col.toArray().isEmpty() || col.toArray().size() > 2501) return false;
        for (const QJsonValue& v : col.toArray()) {
            if (!v.isDouble() || !std::isfinite(v.toDouble())) return false;
            values[static_cast<size_t>(s)].push_back(static_cast<float>(v.toDouble()));
        }
    }
    chart2d::ChartModel m = chart_->model();
    QString chartError;
    if (!chart2d::FromText(QJsonDocument(o["chart"].toObject()).toJson(), m, chartError)) {
        error += QStringLiteral(":\n") + chartError;
        return false;
    }
    const chart2d::ChartModel& now = chart_->model();
    if (m.groups[0].series.size() != now.groups[0].series.size() ||
        m.groups[1].series.size() != now.groups[1].series.size() ||
        m.labels.size() != now.labels.size())
        return false;
    // The coordinate window it brings: increasing limits, positive on log axes.
    const auto limitsOk = [](const chart2d::Axis& a) {
        return std::isfinite(a.min) && std::isfinite(a.max) && a.min < a.max &&
               (!a.logarithmic || a.min > 0);
    };
    if (!limitsOk(m.x) || !limitsOk(m.y)) {
        error = QStringLiteral("Vorlage nicht lesbar: ungültige Achsengrenzen");
        return false;
    }
    if (const QString fault = TemplateRangeFault(m); !fault.isEmpty()) {
        error = QStringLiteral("Vorlage nicht lesbar:\n") + fault;
        return false;
    }
    if (o["diagramType"].toInt() != WS().DiagramType) {
        error = QStringLiteral(
            "Die Vorlage gehört zu einem anderen Diagrammtyp und wird nicht geladen.");
        return false;
    }
    {
        Batch batch(*chart_);
        chart_->setModel(m);
        thirdValues_ = std::move(values);
        RebuildStateAfterTemplate();
    }
    return true;
}

void frmGraph2D::RebuildStateAfterTemplate() {
    const chart2d::ChartModel& m = chart_->model();
    for (int i = 1; i <= kCurveSlots; ++i) {
        const bool used = !m.groups[0].series[static_cast<size_t>(i - 1)].points.empty();
        curveSlotFree_[static_cast<size_t>(i)] = !used;
        mnuSubDelKurv_[static_cast<size_t>(i)]->setEnabled(used);
        if (used) {
            mnuDelTotal_->setEnabled(true);
            mnuSubDelKurv_[0]->setEnabled(true);
            mnuDelKurv_->setEnabled(true);
        }
    }
    currentPointSet_ = 0;
    for (int i = 1; i <= kPointSets; ++i) {
        const bool used = !m.groups[1].series[static_cast<size_t>(i - 1)].points.empty();
        pointSetFree_[static_cast<size_t>(i)] = !used;
        tabPunkte_->setTabVisible(i - 1, used);
        mnusubDelPoints_[static_cast<size_t>(i)]->setEnabled(used);
        if (used) {
            currentPointSet_ = i;
            tabPunkte_->setTabText(i - 1, QStringLiteral("P. %1").arg(i));
            tabPunkte_->setCurrentIndex(i - 1);
            mnuDelTotal_->setEnabled(true);
            mnuDelPoints_->setEnabled(true);
        }
    }
    wbcore::CoordWindowRec& w = WS().CoordinateWindow;
    w = {static_cast<float>(m.x.min), static_cast<float>(m.y.min), static_cast<float>(m.x.max),
         static_cast<float>(m.y.max)};
    ApplyCoordinateWindow();
    for (int i : {1, 0, 1, 0}) optScaling_Click(i);
    ShowDesignState();
}

void frmGraph2D::mnuSaveOC2_Click() {
    HideDesignFrames();
    if (!HasUI()) return;
    wbcore::WorkbenchState& ws = WS();
    wbcore::SaveDialogRequest r;
    r.Title = "Speichern dieser Diagrammgestaltung";
    r.Filter = "Diagramm-File (*.oc2)|*.oc2";
    r.DefaultExt = ".oc2";
    r.InitialDir = ws.Chart2DTemplateDir;
    r.OverwritePrompt = true;
    std::string path;
    if (!wbcore::ChooseSavePath(ws, UI(), r, path)) return;
    const QString file = QString::fromUtf8(path.c_str());
    const QByteArray text = TemplateText();
    QString error;
    if (!platform::WriteFileAtomic(file, text, error)) {
        Message(0, "FEHLER",
                "Die Diagrammvorlage konnte nicht gespeichert werden.\r\n" + error.toStdString());
        return;
    }
    ws.Chart2DTemplateDir = QFileInfo(file).absolutePath().toStdString() + "/";
}

void frmGraph2D::mnuLoadOC2_Click() {
    HideDesignFrames();
    if (!HasUI()) return;
    wbcore::WorkbenchState& ws = WS();
    if (ws.TemplateHintPending) {
        Message(1, "einmaliger Hinweis",
                "WICHTIG:\r\nLaden Sie das OC2-Diagrammfile nur in ein Diagramm\r\n"
                "des gleichen Typs (z. B. ein OC2-T-x-Diagramm nur dann,\r\n"
                "wenn das aktuelle Diagramm vom Typ T-x ist).");
        ws.TemplateHintPending = wbcore::kFalse;
    }
    wbcore::FileDialogRequest r;
    r.Title = "Laden einer abgespeicherten Diagrammvorlage";
    r.Filter = "Diagramm-File (*.oc2)|*.oc2";
    r.DefaultExt = ".oc2";
    r.InitialDir = ws.Chart2DTemplateDir;
    std::string path;
    if (!UI().OpenFileDialog(r, path) || path.empty()) return;
    const QString name = QString::fromUtf8(path.c_str());
    ws.Chart2DTemplateDir = QFileInfo(name).absolutePath().toStdString() + "/";
    QFile file(name);
    QString error = QStringLiteral("Vorlage nicht lesbar");
    // Templates are small; anything beyond a few megabytes is not one of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024 ||
        !ApplyTemplate(file.readAll(), error))
        Message(0, "FEHLER", error.toStdString());
}

}  // namespace wb
