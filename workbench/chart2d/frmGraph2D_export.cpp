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

#include "common/units.h"
#include "platform/chart2d/limits.h"
#include "platform/chart2d/serialize.h"
#include "platform/savefile/savefile.h"
#include "wbcore/workfolder.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

using common::kTwipsPerCm;
// TemplateText writes tag and version, and ApplyTemplate accepts only an exact match of both.
// Raising the version therefore makes templates saved earlier unreadable unless the check is
// widened as well.
constexpr const char* kTemplateFormat = "OSTREL-OC2";
constexpr int kTemplateVersion = 1;

// The first value of a template's chart that the window could not have set,
// as a German sentence; empty when all are within reach. The ranges are the
// ones the design windows use; sizes of fonts and the codes are checked by
// the reader of the chart's text form against the same table.
QString TemplateRangeFault(const chart2d::ChartModel& m) {
    QString fault;
    // Once a fault is set, later checks do nothing, so the user reads about the first one only.
    // NaN and infinity count as out of range, whatever the limit says.
    const auto check = [&fault](const chart2d::Limit& l, double v, const QString& of = {}) {
        if (fault.isEmpty() && !(std::isfinite(v) && l.Holds(v)))
            fault = chart2d::OutOfRange(l, v, of);
    };
    const QRectF a = m.layout.chartArea;
    check(chart2d::kAreaLeft, a.left());
    check(chart2d::kAreaTop, a.top());
    check(chart2d::kAreaWidth, a.width());
    check(chart2d::kAreaHeight, a.height());
    const chart2d::Margins& mg = m.layout.margins;
    check(chart2d::kMargin, mg.left, QStringLiteral("links"));
    check(chart2d::kMargin, mg.right, QStringLiteral("rechts"));
    check(chart2d::kMargin, mg.top, QStringLiteral("oben"));
    check(chart2d::kMargin, mg.bottom, QStringLiteral("unten"));
    check(chart2d::kFrameWidth, m.layout.outerBorderWidth);
    // Checks both coordinates of a position and adds the direction to its name, so the sentence
    // tells which of the two is wrong.
    const auto place = [&check](const QString& what, QPointF p) {
        check(chart2d::kPosition, p.x(), what + QStringLiteral(" waagerecht"));
        check(chart2d::kPosition, p.y(), what + QStringLiteral(" senkrecht"));
    };
    place(QStringLiteral("Kopftext"), m.header.pos);
    place(QStringLiteral("Fußtext"), m.footer.pos);
    place(QStringLiteral("Legende"), m.legend.pos);
    for (const auto& [name, axis] :
         {std::pair{"X-Achse", &m.x}, std::pair{"Y-Achse", &m.y}, std::pair{"2. Y-Achse", &m.y2}}) {
        const QString n = QString::fromUtf8(name);
        // Written as a negated "less than" so that NaN is caught too, since any comparison with
        // NaN is false. Equal limits, such as 5 and 5, are a fault as well.
        if (fault.isEmpty() && !(axis->min < axis->max))
            fault = QStringLiteral("Minimum der %1 (%2) ist nicht kleiner als ihr Maximum (%3).")
                        .arg(n)
                        .arg(axis->min, 0, 'g', 6)
                        .arg(axis->max, 0, 'g', 6);
        // Only a visible axis is tested here. For X and Y, ApplyTemplate has already demanded a
        // positive minimum on any logarithmic axis, visible or not, so this matters mainly for the
        // second Y axis.
        if (fault.isEmpty() && axis->logarithmic && axis->visible && !(axis->min > 0))
            fault = QStringLiteral("Die logarithmische %1 beginnt nicht über 0.").arg(n);
        // An automatic spacing is skipped, as its stored value need not be usable. A fixed one
        // must be above 0; the negated test rejects NaN as well.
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
}  // namespace

// --- Menu and print frame ----------------------------------------------------

void frmGraph2D::BuildPictureMenu(QMenuBar* bar) {
    BuildTextMenu();
    QMenu* menu = bar->addMenu(QStringLiteral("  &Bild ..."));
    menu->setObjectName("mnuBildsenden");
    // Opening the menu already clears the design frames away, before any entry is chosen.
    connect(menu, &QMenu::aboutToShow, this, [this] { HideDesignFrames(); });
    const struct {
        const char* text;
        PictureTarget target;
    } items[] = {{"... zur Zwischenablage", PictureTarget::Clipboard},
                 {"... als Bildfile speichern (.PNG, .SVG, .PDF)", PictureTarget::File},
                 {"... zum Drucker", PictureTarget::Printer}};
    int i = 0;
    for (const auto& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.text));
        // The counter is raised before use, so the entries are numbered from 1 in the order of the
        // list.
        a->setObjectName(NumberedName("mnuBild", ++i));
        // The target is copied into the lambda. A reference to item would dangle, because the list
        // is gone once this method returns, long before the entry is clicked.
        connect(a, &QAction::triggered, this, [this, t = item.target] { mnuBild_Click(t); });
    }
    menu->addSeparator();
    QAction* save = menu->addAction(QStringLiteral("... als *.OC2-File speichern"));
    save->setObjectName("mnuSaveOC2");
    connect(save, &QAction::triggered, this, [this] { mnuSaveOC2_Click(); });
    QAction* load = menu->addAction(QStringLiteral("... importieren (*.OC2)"));
    load->setObjectName("mnuLoadOC2");
    connect(load, &QAction::triggered, this, [this] { mnuLoadOC2_Click(); });
}

void frmGraph2D::mnuBild_Click(PictureTarget target) {
    // The question comes for each of the three targets, but only if the plot area is exactly
    // opaque black, as cmdFullBlack_Click sets it. A "No" ends the call before any frame is hidden
    // or opened.
    if (chart_->model().layout.plotBackground == QColor(0, 0, 0) &&
        !UI().AskYesNo("WARNUNG",
                       "Sie haben ein schwarzes Zeichenblatt gewählt.\n\nWollen Sie das "
                       "wirklich so drucken?"))
        return;
    HideDesignFrames();
    // The frame gets its target before it is shown. The run button becomes the default last, so
    // that Enter starts the output although ShowFrame was given the cancel button.
    fraPrintIt_->Open(target);
    ShowFrame(fraPrintIt_, fraPrintIt_->CancelButton());
    fraPrintIt_->RunButton()->setDefault(true);
}

// --- Templates ---------------------------------------------------------------

QByteArray frmGraph2D::TemplateText() const {
    QJsonObject o;
    o["format"] = QString::fromUtf8(kTemplateFormat);
    o["version"] = kTemplateVersion;
    o["diagramType"] = WS().DiagramType;
    QJsonArray third;
    // Index 0 is written along with the curve slots, which makes kCurveSlots + 1 columns.
    // ApplyTemplate demands exactly this number, so both loops must change together.
    for (int s = 0; s <= kCurveSlots; ++s) {
        QJsonArray col;
        // JSON numbers are doubles. Every finite float fits into a double exactly, so the cast
        // back on loading gives the same value.
        for (float v : thirdValues_[static_cast<size_t>(s)]) col.append(static_cast<double>(v));
        third.append(col);
    }
    o["thirdValues"] = third;
    // The chart's text form is parsed again so that it sits in the file as a nested object and not
    // as one long quoted string. ApplyTemplate turns it back into text for the chart reader.
    o["chart"] = QJsonDocument::fromJson(chart2d::ToText(chart_->model())).object();
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Checks everything on local copies and changes the window only after the last check has passed.
// On false, the chart, the third values and the menus are as before, and error holds a sentence
// for the user.
bool frmGraph2D::ApplyTemplate(const QByteArray& text, QString& error) {
    // Preset for all the early exits below that give no reason of their own; checks with more to
    // say extend or replace it.
    error = QStringLiteral("Vorlage nicht lesbar");
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject o = doc.object();
    // A missing version, or one that is no whole number, reads as -1 and so cannot match. The type
    // tests matter because QJsonValue turns a wrong type silently into a default value.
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
        // Each column needs 1 to 2501 values. An empty one is refused, even for a slot without a
        // curve.
        if (!col.isArray() || col.toArray().isEmpty() || col.toArray().size() > 2501) return false;
        for (const QJsonValue& v : col.toArray()) {
            if (!v.isDouble() || !std::isfinite(v.toDouble())) return false;
            values[static_cast<size_t>(s)].push_back(static_cast<float>(v.toDouble()));
        }
    }
    // The reader works on a copy of the current chart, so a failure halfway through does not reach
    // the chart on screen.
    chart2d::ChartModel m = chart_->model();
    QString chartError;
    if (!chart2d::FromText(QJsonDocument(o["chart"].toObject()).toJson(), m, chartError)) {
        error += QStringLiteral(":\n") + chartError;
        return false;
    }
    const chart2d::ChartModel& now = chart_->model();
    // Curve slots and labels are addressed by index, as in RebuildStateAfterTemplate. A template
    // with fewer series would lead those accesses past the end, so the counts must equal those of
    // the open chart.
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
    // The type is compared last, so a damaged template is reported as unreadable even if it also
    // belongs to another diagram type.
    if (o["diagramType"].toInt() != WS().DiagramType) {
        error = QStringLiteral(
            "Die Vorlage gehört zu einem anderen Diagrammtyp und wird nicht geladen.");
        return false;
    }
    {
        // Model, third values and dependent state change within one batch. The model has to be set
        // first, because RebuildStateAfterTemplate reads everything from the chart.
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
        // Slots count from 1, the series from 0: slot 3 is series[2]. A slot counts as used when
        // its series has at least one point.
        const bool used = !m.groups[0].series[static_cast<size_t>(i - 1)].points.empty();
        curveSlotFree_[static_cast<size_t>(i)] = !used;
        gap_->SlotReused(i);
        mnuSubDelKurv_[static_cast<size_t>(i)]->setEnabled(used);
        if (used) {
            // One used slot is enough for the entries that concern the curves as a whole; entry 0
            // of mnuSubDelKurv_ belongs to no single slot.
            mnuDelTotal_->setEnabled(true);
            mnuSubDelKurv_[0]->setEnabled(true);
            mnuDelKurv_->setEnabled(true);
        }
    }
    points_->ShowLoaded();
    // A reference into the workbench state, so the assignment stores the loaded axis limits there
    // in the order x min, y min, x max, y max. It has to happen before ApplyCoordinateWindow,
    // which is passed no limits.
    wbcore::CoordWindowRec& w = WS().CoordinateWindow;
    w = {static_cast<float>(m.x.min), static_cast<float>(m.y.min), static_cast<float>(m.x.max),
         static_cast<float>(m.y.max)};
    ApplyCoordinateWindow();
    fraTabs_->RunScaling({1, 0, 1, 0});
    // Comes after the scaling, so that the tabs are refreshed from the final state.
    fraTabs_->ShowState();
}

void frmGraph2D::mnuSaveOC2_Click() {
    HideDesignFrames();
    wbcore::WorkbenchState& ws = WS();
    wbcore::SaveDialogRequest r;
    r.Title = "Speichern dieser Diagrammgestaltung";
    r.Filter = "Diagramm-File (*.oc2)|*.oc2";
    r.DefaultExt = ".oc2";
    r.InitialDir = ws.Chart2DTemplateDir;
    // Here the dialog asks about overwriting; there is no question of its own further down, unlike
    // in the curve export.
    r.OverwritePrompt = true;
    std::string path;
    if (!wbcore::ChooseSavePath(ws, UI(), r, path)) return;
    const QString file = QString::fromUtf8(path.c_str());
    const QByteArray text = TemplateText();
    QString error;
    // On failure the user gets the reason, and the template directory stays the old one.
    if (!platform::WriteFileAtomic(file, text, error)) {
        Message(wbcore::MsgIcon::Critical, "FEHLER",
                "Die Diagrammvorlage konnte nicht gespeichert werden.\r\n" + error.toStdString());
        return;
    }
    // absolutePath has no trailing slash for an ordinary folder, so one is added: "/d/a.oc2"
    // leaves "/d/".
    ws.Chart2DTemplateDir = QFileInfo(file).absolutePath().toStdString() + "/";
}

void frmGraph2D::mnuLoadOC2_Click() {
    HideDesignFrames();
    wbcore::WorkbenchState& ws = WS();
    // The flag is cleared after the message, so the hint appears on the first load only, even if
    // the file dialog is then cancelled.
    if (memory_.TemplateHintPending) {
        Message(wbcore::MsgIcon::Exclamation, "einmaliger Hinweis",
                "WICHTIG:\r\nLaden Sie das OC2-Diagrammfile nur in ein Diagramm\r\n"
                "des gleichen Typs (z. B. ein OC2-T-x-Diagramm nur dann,\r\n"
                "wenn das aktuelle Diagramm vom Typ T-x ist).");
        memory_.TemplateHintPending = false;
    }
    wbcore::FileDialogRequest r;
    r.Title = "Laden einer abgespeicherten Diagrammvorlage";
    r.Filter = "Diagramm-File (*.oc2)|*.oc2";
    r.DefaultExt = ".oc2";
    r.InitialDir = ws.Chart2DTemplateDir;
    std::string path;
    // An empty path is treated like Cancel, and the remembered directory does not change.
    if (!UI().OpenFileDialog(r, path) || path.empty()) return;
    const QString name = QString::fromUtf8(path.c_str());
    // Unlike when saving, the directory is stored before the file is opened, so it is kept even if
    // the template is refused.
    ws.Chart2DTemplateDir = QFileInfo(name).absolutePath().toStdString() + "/";
    QFile file(name);
    QString error = QStringLiteral("Vorlage nicht lesbar");
    // A template is text: its settings and marks take kilobytes, and even one
    // with many thousand marks stays far below 64 MiB; a larger file is not a
    // template and is not read into memory.
    constexpr qint64 kMaxTemplateBytes = qint64{64} << 20;
    // The order matters: the size is asked only of an open file, and readAll runs only once the
    // size is accepted. If opening or size fails, the preset text is shown; otherwise
    // ApplyTemplate supplies the reason.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTemplateBytes ||
        !ApplyTemplate(file.readAll(), error))
        Message(wbcore::MsgIcon::Critical, "FEHLER", error.toStdString());
}

}  // namespace wb
