#include "workbench/setup/forms/frmaedit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "common/codepage.h"
#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "common/units.h"
#include "platform/mdi/formregistry.h"
#include "thermo/state.h"
#include "wbcore/componentload.h"
#include "wbcore/privatebank.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/setup/forms/setupwidgets.h"
#include "workbench/setup/substancedata.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

namespace {

struct BoxDef {
    int box;
    int tab;
    const char* frame;  // nullptr: no frame of its own
    const char* caption;
};

// Value boxes in the order of the tabs.
const BoxDef kBoxes[] = {
    {1, 0, nullptr, "Molmasse /kg/kmol "},
    {11, 0, nullptr, "Normal-Siedetemp. /K"},
    {63, 0, nullptr, "Schmelz-T /K "},
    {7, 0, nullptr, "T(cr) /K "},
    {8, 0, nullptr, "p(cr) /kPa "},
    {9, 0, nullptr, "rho(cr) /kg/m^3 "},
    {10, 0, nullptr, "omega "},
    {25, 1, " FROST/KALKW/MILLER", "A "},
    {26, 1, " FROST/KALKW/MILLER", "B "},
    {27, 1, " FROST/KALKW/MILLER", "C "},
    {28, 1, " FROST/KALKW/MILLER", "D "},
    {29, 1, " FROST/KALKW/MILLER", "E "},
    {30, 1, " FROST/KALKW/MILLER", "F "},
    {31, 1, " FROST/KALKW/MILLER", "G "},
    {32, 1, " FROST/KALKW/MILLER", "H "},
    {33, 1, " FROST/KALKW/MILLER", "I "},
    {34, 1, " FROST/KALKW/MILLER", "T(Lo) /K"},
    {35, 1, " FROST/KALKW/MILLER", "T(Hi) /K"},
    {37, 1, "ANTOINE (low-p)", "A"},
    {38, 1, "ANTOINE (low-p)", "B "},
    {39, 1, "ANTOINE (low-p)", "C "},
    {40, 1, "ANTOINE (low-p)", "T(Lo) /K"},
    {41, 1, "ANTOINE (low-p)", "T(Hi) /K"},
    {43, 1, "ANTOINE (high-p)", "A "},
    {44, 1, "ANTOINE (high-p)", "B "},
    {45, 1, "ANTOINE (high-p)", "C  "},
    {46, 1, "ANTOINE (high-p)", "T(Lo)/K"},
    {47, 1, "ANTOINE (high-p)", "T(Hi)/K"},
    {49, 1, " WAGNER ", "A1(1)"},
    {50, 1, " WAGNER ", "A2(3/2)"},
    {51, 1, " WAGNER ", "A3(n3)"},
    {52, 1, " WAGNER ", "Exp n3"},
    {53, 1, " WAGNER ", "A4(n4)"},
    {54, 1, " WAGNER ", "Exp n4 "},
    {55, 1, " WAGNER ", "A5(n5)"},
    {56, 1, " WAGNER ", "Exp n5 "},
    {57, 1, " WAGNER ", "Tcrit/K "},
    {58, 1, " WAGNER ", "pcrit/kPa "},
    {59, 1, " WAGNER ", "T(Lo)/K"},
    {60, 1, " WAGNER ", "T(Hi)/K"},
    {61, 1, " AUGUST ", "A"},
    {62, 1, " AUGUST ", "B "},
    {14, 2, " rho(T) ", "A "},
    {15, 2, " rho(T) ", "B  "},
    {16, 2, " rho(T) ", "C  "},
    {17, 2, " rho(T) ", "D "},
    {18, 2, " rho(T) ", "E  "},
    {19, 2, " rho(T) ", "F "},
    {20, 2, " rho(T) ", "G "},
    {21, 2, " rho(T) ", "T(cr) /K"},
    {22, 2, " rho(T) ", "T(Lo) /K"},
    {23, 2, " rho(T) ", "T(Hi) /K"},
    {3, 3, nullptr, "UNIQUAC-R-Parameter"},
    {4, 3, nullptr, "UNIQUAC-Q-Parameter"},
    {2, 3, nullptr, "WILSON-Volumenparameter  v/ (cm^3/mol)"},
};

// The stored field of box n for component i: a float or a 16-bit limit.
struct FieldRef {
    float* f = nullptr;
    short* s = nullptr;
};

FieldRef Field(thermo::MixtureData& m, std::size_t i, int n) {
    auto& ci = m.ComponentInfo[i];
    auto& d = m.LiquidDensityCoeffs[i];
    auto& fk = m.FrostKalkwarfCoeffs[i];
    auto& al = m.AntoineLowCoeffs[i];
    auto& ah = m.AntoineHighCoeffs[i];
    auto& w = m.WagnerCoeffs[i];
    auto& au = m.AugustCoeffs[i];
    switch (n) {
        case 1:
            return {&m.MolarMass[i]};
        case 11:
            return {&ci.BoilingPointDb};
        case 63:
            return {&ci.MeltingPoint};
        case 7:
            return {&m.CriticalTemperature[i]};
        case 8:
            return {&m.CriticalPressure[i]};
        case 9:
            return {&m.CriticalDensity[i]};
        case 10:
            return {&m.AcentricFactor[i]};
        case 3:
            return {&ci.UniquacR};
        case 4:
            return {&ci.UniquacQ};
        case 2:
            return {&ci.WilsonVolumeDb};
        case 14:
            return {&d.A};
        case 15:
            return {&d.B};
        case 16:
            return {&d.C};
        case 17:
            return {&d.D};
        case 18:
            return {&d.E};
        case 19:
            return {&d.F};
        case 20:
            return {&d.G};
        case 21:
            return {&d.Tc};
        case 22:
            return {nullptr, &d.TLo};
        case 23:
            return {nullptr, &d.THi};
        case 25:
            return {&fk.A};
        case 26:
            return {&fk.B};
        case 27:
            return {&fk.C};
        case 28:
            return {&fk.D};
        case 29:
            return {&fk.E};
        case 30:
            return {&fk.F};
        case 31:
            return {&fk.G};
        case 32:
            return {&fk.H};
        case 33:
            return {&fk.I};
        case 34:
            return {nullptr, &fk.TLo};
        case 35:
            return {nullptr, &fk.THi};
        case 37:
            return {&al.A};
        case 38:
            return {&al.B};
        case 39:
            return {&al.C};
        case 40:
            return {nullptr, &al.TLo};
        case 41:
            return {nullptr, &al.THi};
        case 43:
            return {&ah.A};
        case 44:
            return {&ah.B};
        case 45:
            return {&ah.C};
        case 46:
            return {nullptr, &ah.TLo};
        case 47:
            return {nullptr, &ah.THi};
        case 49:
            return {&w.A1};
        case 50:
            return {&w.A2};
        case 51:
            return {&w.A3};
        case 52:
            return {&w.N3};
        case 53:
            return {&w.A4};
        case 54:
            return {&w.N4};
        case 55:
            return {&w.A5};
        case 56:
            return {&w.N5};
        case 57:
            return {&w.Tc};
        case 58:
            return {&w.Pc};
        case 59:
            return {nullptr, &w.TLo};
        case 60:
            return {nullptr, &w.THi};
        case 61:
            return {&au.A};
        case 62:
            return {&au.B};
        default:
            return {};
    }
}

// The field's name in messages: its caption, with its frame when it has one.
std::string FieldName(const BoxDef& d) {
    std::string name = QString::fromUtf8(d.caption).trimmed().toStdString();
    if (d.frame) name += " (" + QString::fromUtf8(d.frame).trimmed().toStdString() + ")";
    return name;
}

// The count and subgroup number of the group rows, sorted as they are
// stored: largest subgroup number first, empty cells last.
std::pair<std::array<short, 8>, std::array<short, 8>> SortedGroupRows(
    const std::array<QLineEdit*, 15>& boxes) {
    std::array<std::pair<short, short>, 7> cells{};
    for (int c = 1; c <= 7; ++c) {
        std::int16_t cnt = 0, grp = 0;
        common::RoundToInt16(ReadNumber(boxes[2 * c - 1]->text()), cnt);
        common::RoundToInt16(ReadNumber(boxes[2 * c]->text()), grp);
        cells[c - 1] = {cnt, grp};
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        if ((a.second == 0) != (b.second == 0)) return b.second == 0;
        return a.second > b.second;
    });
    std::array<short, 8> counts{}, groups{};
    for (int c = 1; c <= 7; ++c) {
        counts[c] = cells[c - 1].first;
        groups[c] = cells[c - 1].second;
    }
    return {counts, groups};
}

// Boxes of absolute temperatures, pressures, densities, the molar mass and
// the size parameters: none of them can be below 0.
bool NeverNegative(int box) {
    static const std::set<int> boxes = {1,  2,  3,  4,  7,  8,  9,  11, 21, 22, 23,
                                        34, 35, 40, 41, 46, 47, 57, 58, 59, 60, 63};
    return boxes.count(box) != 0;
}

bool IsExplicitZero(const QString& text) {
    return static_cast<float>(ReadNumber(text)) == thermo::kExplicitZero;
}

}  // namespace

frmAEdit::frmAEdit(int index, SubstanceEditorMemory& memory, QWidget* parent)
    : QWidget(parent), requested_(index), memory_(memory) {
    setObjectName(QStringLiteral("frmAEdit"));
    auto* top = new QVBoxLayout(ScrollingPage(this));
    top->addLayout(BuildNameRow());
    top->addWidget(BuildTabs());
    top->addLayout(BuildButtonRow());
    top->addWidget(BuildDatabankLink());
    top->addWidget(BuildStatusLine());
    Form_Load();
}

// Name, formula and CAS number above the tabs.
QGridLayout* frmAEdit::BuildNameRow() {
    auto* head = new QGridLayout;
    const std::pair<int, const char*> texts[3] = {{0, "Stoffname"}, {64, "Formel"}, {65, "CAS-RN"}};
    for (int k = 0; k < 3; ++k) {
        auto* b = new TextBox(this);
        b->setObjectName(NumberedName("pp_", texts[k].first));
        pp_[texts[k].first] = b;
        head->addWidget(new QLabel(QString::fromUtf8(texts[k].second), this), 0, 2 * k);
        head->addWidget(b, 0, 2 * k + 1);
    }
    pp_[0]->setMinimumWidth(260);
    pp_[0]->setMaxLength(40);
    pp_[64]->setMaxLength(12);
    pp_[65]->setMaxLength(12);
    return head;
}

// The five tabs: single values, vapour pressure, liquid density and the
// group increments of the two UNIFAC models.
QTabWidget* frmAEdit::BuildTabs() {
    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    const char* tabNames[5] = {"Einzelwerte", "Dampfdruck", "L-Dichte", "Mod-UNIFAC", "UNIFAC"};
    std::array<QGridLayout*, 5> pages{};
    for (int t = 0; t < 5; ++t) {
        auto* page = new QWidget;
        pages[t] = new QGridLayout(page);
        SSTab1_->addTab(page, QString::fromUtf8(tabNames[t]));
    }
    BuildEquationHead(pages[1]);
    const std::map<QString, QGridLayout*> frameGrids = BuildEquationFrames(pages);
    BuildValueBoxes(pages, frameGrids);
    BuildCorrelateAugust(frameGrids.at(QStringLiteral(" AUGUST ")));
    BuildTabHelp(pages[1], pages[2]);
    BuildGroupFrame(pages[3], true);
    BuildGroupFrame(pages[4], false);
    for (QGridLayout* g : pages) g->setRowStretch(g->rowCount(), 1);
    // Only a frame's caption turns bold for the current equation.
    QFont normal = font();
    normal.setBold(false);
    for (auto& [name, f] : frames_)
        for (QWidget* c : f->findChildren<QWidget*>()) c->setFont(normal);
    return SSTab1_;
}

// Vapour-pressure tab: the current equation's name and formula above the frames.
void frmAEdit::BuildEquationHead(QGridLayout* page) {
    Label5_ = new QLabel(page->parentWidget());
    lblGleichung_ = new QLabel(page->parentWidget());
    lblGleichung_->setObjectName(QStringLiteral("lblGleichung"));
    page->addWidget(Label5_, 0, 0, 1, 3);
    page->addWidget(lblGleichung_, 1, 0, 1, 3);
}

// The frames of the vapour-pressure equations and of the liquid density;
// the grid of each frame by its caption.
std::map<QString, QGridLayout*> frmAEdit::BuildEquationFrames(
    const std::array<QGridLayout*, 5>& pages) {
    const std::pair<const char*, std::pair<int, int>> framePlaces[] = {
        {" FROST/KALKW/MILLER", {2, 0}},
        {"ANTOINE (low-p)", {2, 1}},
        {"ANTOINE (high-p)", {3, 1}},
        {" WAGNER ", {2, 2}},
        {" AUGUST ", {4, 1}},
        {" rho(T) ", {0, 0}}};
    std::map<QString, QGridLayout*> frameGrids;
    for (const auto& [name, place] : framePlaces) {
        const QString key = QString::fromUtf8(name);
        const int tab = key == QLatin1String(" rho(T) ") ? 2 : 1;
        auto* f = new QGroupBox(key, pages[tab]->parentWidget());
        frames_[key] = f;
        frameGrids[key] = new QGridLayout(f);
        frameGrids[key]->setVerticalSpacing(1);
        if (tab == 1 && key == QLatin1String(" WAGNER "))
            pages[1]->addWidget(f, place.first, place.second, 3, 1);
        else if (tab == 1 && key == QLatin1String(" FROST/KALKW/MILLER"))
            pages[1]->addWidget(f, place.first, place.second, 3, 1);
        else
            pages[tab]->addWidget(f, place.first, place.second);
    }
    return frameGrids;
}

// The value boxes pp_n with their captions, in their frame or on their tab.
void frmAEdit::BuildValueBoxes(const std::array<QGridLayout*, 5>& pages,
                               const std::map<QString, QGridLayout*>& frameGrids) {
    std::array<int, 5> rows{};
    std::map<QString, int> frameRows;
    for (const BoxDef& d : kBoxes) {
        auto* b = new NumberBox(this);
        b->setObjectName(NumberedName("pp_", d.box));
        b->setFixedWidth(110);
        pp_[d.box] = b;
        auto* label = new QLabel(QString::fromUtf8(d.caption), this);
        if (d.frame) {
            const QString key = QString::fromUtf8(d.frame);
            const int r = frameRows[key]++;
            frameGrids.at(key)->addWidget(label, r, 0);
            frameGrids.at(key)->addWidget(b, r, 1);
        } else {
            const int r = rows[d.tab]++;
            pages[d.tab]->addWidget(label, r, 0);
            pages[d.tab]->addWidget(b, r, 1);
        }
        connect(b, &QLineEdit::textChanged, this, [this] { editorChanged_ = true; });
    }
}

// The August constants anew from the critical point and the boiling point.
void frmAEdit::BuildCorrelateAugust(QGridLayout* frame) {
    auto* august =
        new QPushButton(QStringLiteral("neu berechnen"), frames_[QStringLiteral(" AUGUST ")]);
    august->setObjectName(QStringLiteral("cmdCorrelateAUGUST"));
    august->setToolTip(QStringLiteral(" aus kritischem Punkt und Normalsiedepunkt "));
    frame->addWidget(august, 2, 0, 1, 2);
    connect(august, &QPushButton::clicked, this, &frmAEdit::cmdCorrelateAUGUST_Click);
}

// The help buttons of the vapour-pressure and density tabs, and the density
// formula.
void frmAEdit::BuildTabHelp(QGridLayout* vapourPage, QGridLayout* densityPage) {
    auto* cmdP0Help = new QPushButton(QStringLiteral("Hilfe"), vapourPage->parentWidget());
    vapourPage->addWidget(cmdP0Help, 5, 0, Qt::AlignLeft);
    auto* cmdRhoHelp = new QPushButton(QStringLiteral("Hilfe"), densityPage->parentWidget());
    densityPage->addWidget(
        new QLabel(QStringLiteral("A = 0: rho = B / C^(1 + (1 - T/Tc)^D)\nA <> 0: rho = "
                                  "A + B T + C T^2 + D T^3 + G (1 - T/Tc)^(1/3)"),
                   densityPage->parentWidget()),
        0, 1, Qt::AlignTop);
    densityPage->addWidget(cmdRhoHelp, 1, 0, Qt::AlignLeft);
    connect(cmdP0Help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 32440); });
    connect(cmdRhoHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 3333); });
}

// Group increments of Mod-UNIFAC (pu_) or original UNIFAC (po_): seven rows
// "count mal Gruppe # number", the group table and help.
void frmAEdit::BuildGroupFrame(QGridLayout* page, bool mod) {
    auto* f = new QGroupBox(mod ? QStringLiteral(" Inkrementierung Mod-UNIFAC (Dortmund) ")
                                : QStringLiteral(" Inkrementierung Original--UNIFAC "),
                            page->parentWidget());
    auto* g = new QGridLayout(f);
    g->setVerticalSpacing(1);
    auto& boxes = mod ? pu_ : po_;
    for (int c = 1; c <= 7; ++c) {
        // The original UNIFAC boxes take every key.
        boxes[2 * c - 1] = mod ? static_cast<QLineEdit*>(new NumberBox(f)) : new TextBox(f);
        boxes[2 * c] = mod ? static_cast<QLineEdit*>(new NumberBox(f)) : new TextBox(f);
        boxes[2 * c - 1]->setObjectName(
            QStringLiteral("%1_%2").arg(mod ? "pu" : "po").arg(2 * c - 1));
        boxes[2 * c]->setObjectName(QStringLiteral("%1_%2").arg(mod ? "pu" : "po").arg(2 * c));
        boxes[2 * c - 1]->setFixedWidth(50);
        boxes[2 * c]->setFixedWidth(60);
        g->addWidget(boxes[2 * c - 1], c, 0);
        g->addWidget(new QLabel(QStringLiteral("mal Gruppe #"), f), c, 1);
        g->addWidget(boxes[2 * c], c, 2);
        // Group edits count as changes too, so they are not lost unasked.
        for (QLineEdit* b : {boxes[2 * c - 1], boxes[2 * c]})
            connect(b, &QLineEdit::textChanged, this, [this] { editorChanged_ = true; });
    }
    auto* table = new QPushButton(QStringLiteral("Gruppen-Tabelle"), f);
    table->setObjectName(mod ? QStringLiteral("cmdUNIFTab") : QStringLiteral("cmdOUnifTab"));
    auto* help = new QPushButton(QStringLiteral("Hilfe"), f);
    g->addWidget(table, 8, 0, 1, 2);
    g->addWidget(help, 8, 2);
    page->addWidget(f, 0, 2, 8, 1);
    connect(table, &QPushButton::clicked, this, [mod] {
        if (MainLink* m = Links().main) m->ShowUnifacTable(mod);
    });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 32920); });
}

// Below the tabs: change of substance, apply, close and help.
QHBoxLayout* frmAEdit::BuildButtonRow() {
    auto* bottom = new QHBoxLayout;
    cmdUp_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
    cmdUp_->setObjectName(QStringLiteral("cmdUp"));
    cmdDown_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    cmdDown_->setObjectName(QStringLiteral("cmdDown"));
    Label56_ = new QLabel(QStringLiteral("Stoff wechseln"), this);
    bottom->addWidget(cmdUp_);
    bottom->addWidget(cmdDown_);
    bottom->addWidget(Label56_);
    bottom->addWidget(new QLabel(QStringLiteral("<> = leer"), this));
    bottom->addStretch();
    Frame2_ = new QGroupBox(QStringLiteral(" für diesen Stoff "), this);
    auto* f2 = new QHBoxLayout(Frame2_);
    auto* ok = new QPushButton(QStringLiteral("Übernehmen von Änderungen"), Frame2_);
    ok->setObjectName(QStringLiteral("OK"));
    f2->addWidget(ok);
    bottom->addWidget(Frame2_);
    auto* esc = new QPushButton(QStringLiteral("Schließen"), this);
    esc->setObjectName(QStringLiteral("esc"));
    esc->setToolTip(
        QStringLiteral(" Achtung, evtl. Änderungen gehen ohne \"Übernehmen\" verloren "));
    esc->setShortcut(Qt::Key_Escape);
    auto* cmdHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    bottom->addWidget(esc);
    bottom->addWidget(cmdHelp);
    connect(ok, &QPushButton::clicked, this, [this] { ApplySubstanceEdits(); });
    connect(esc, &QPushButton::clicked, this, &frmAEdit::esc_Click);
    connect(cmdUp_, &QPushButton::clicked, this, &frmAEdit::cmdUp_Click);
    connect(cmdDown_, &QPushButton::clicked, this, &frmAEdit::cmdDown_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 18870); });
    return bottom;
}

// The link that applies the edits and saves the private Z05 databank.
ClickLabel* frmAEdit::BuildDatabankLink() {
    WriteDataBaseZ05_ = new ClickLabel(
        QStringLiteral("Änderungen übernehmen und geänderte Daten in spezielles Z05-Datenbank-File "
                       "speichern => Klick "),
        this);
    WriteDataBaseZ05_->setObjectName(QStringLiteral("WriteDataBaseZ05"));
    WriteDataBaseZ05_->setToolTip(
        QStringLiteral(" Mini-Datenbank *.Z05 enthält nur die Komponenten dieses Projekts  "));
    WriteDataBaseZ05_->setCursor(Qt::PointingHandCursor);
    WriteDataBaseZ05_->setStyleSheet(QStringLiteral("color: #000080; text-decoration: underline"));
    connect(WriteDataBaseZ05_, &ClickLabel::clicked, this, &frmAEdit::WriteDataBaseZ05_Click);
    return WriteDataBaseZ05_;
}

// The status line: a sunken line that wraps rather than cutting its text.
QLabel* frmAEdit::BuildStatusLine() {
    StatusBar3_ = new QLabel(this);
    StatusBar3_->setObjectName(QStringLiteral("StatusBar3"));
    StatusBar3_->setFrameShape(QFrame::StyledPanel);
    StatusBar3_->setFrameShadow(QFrame::Sunken);
    StatusBar3_->setWordWrap(true);
    return StatusBar3_;
}

QLineEdit* frmAEdit::Box(int n) const {
    const auto it = pp_.find(n);
    return it == pp_.end() ? nullptr : it->second;
}

void frmAEdit::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    thermo::MixtureData& m = ws.thermo.mix;
    index_ = requested_;
    if (index_ < 0 || index_ >= static_cast<int>(m.ComponentInfo.size())) index_ = 0;
    viewOnly_ = index_ == 0;
    const auto i = static_cast<std::size_t>(index_);
    move(Px(300), Px(300));
    if (i >= m.ComponentInfo.size()) return;
    const auto& ci = m.ComponentInfo[i];
    ShowTitle();
    SSTab1_->setCurrentIndex(std::clamp(memory_.Tab, 0, 4));

    lblGleichung_->clear();
    QString l5 = QStringLiteral("Aktuelle Dampfdruckgleichung:  ");
    for (auto& [name, f] : frames_) {
        QFont font = f->font();
        font.setBold(false);
        f->setFont(font);
    }
    const std::string code = i < m.P0EquationCode.size() ? m.P0EquationCode[i].str() : "";
    struct Eq {
        const char *code, *name, *formula, *frame;
    } eqs[] = {{"ALP", "Antoine (low-p)", "lg(p/kPa) = A - B/(C + t/°C)", "ANTOINE (low-p)"},
               {"AHP", "Antoine (high-p)", "lg(p/kPa) = A - B/(C + t/°C)", "ANTOINE (high-p)"},
               {"FRO", "Frost/Kalkwarf/Miller",
                "lg(p/kPa) = A + B/(C + t/°C) + D lg(T) + E p/T^(2 + F) + G*T + H*T^I",
                " FROST/KALKW/MILLER"},
               {"WAG", "Wagner", "ln(p/pcr) = [sum(i) Ai(ni) (1 - Tred)^ni]/Tred", " WAGNER "},
               {"AUG", "August", "ln(p/kPa) = A + B/T", " AUGUST "}};
    for (const Eq& e : eqs)
        if (code == e.code) {
            l5 += QString::fromUtf8(e.name);
            lblGleichung_->setText(QString::fromUtf8(e.formula));
            QGroupBox* f = frames_[QString::fromUtf8(e.frame)];
            QFont font = f->font();
            font.setBold(true);
            f->setFont(font);
        }
    Label5_->setText(l5);

    cmdUp_->setEnabled(!viewOnly_);
    cmdDown_->setEnabled(!viewOnly_);
    Label56_->setEnabled(!viewOnly_);
    Frame2_->setVisible(!viewOnly_);
    StatusBar3_->setText(
        viewOnly_
            ? QStringLiteral(" von dieser Stelle ist keine Änderung der Daten möglich; "
                             "gehen Sie dazu über \"Modelle\" oder über \"Daten/Stoffdaten...\"\"")
            : QStringLiteral("  Alle Änderungen sind temporär; nach neuer \"Stoffwahl\" sind "
                             "wieder die Originaldaten verfügbar"));

    pp_[0]->setText(Q(ci.Name.str()).trimmed());
    pp_[65]->setText(Q(ci.CasNo.str()).trimmed());
    pp_[64]->setText(Q(ci.Formula.str()).trimmed());
    for (const BoxDef& d : kBoxes) {
        if (d.box == 61 || d.box == 62) continue;
        const FieldRef r = Field(m, i, d.box);
        pp_[d.box]->setText(r.f ? PlainText(*r.f) : PlainText(r.s ? *r.s : 0));
    }
    cmdCorrelateAUGUST_Click();
    for (const BoxDef& d : kBoxes) {
        QLineEdit* b = pp_[d.box];
        if (IsExplicitZero(b->text()))
            b->setText(QStringLiteral(" 0"));
        else if (ReadNumber(b->text()) == 0)
            b->setText(QStringLiteral("<>"));
    }
    ShowGroupRows(ci);
    editorChanged_ = false;
}

void frmAEdit::ShowGroupRows(const thermo::ComponentInfoRec& ci) {
    for (const bool mod : {true, false}) {
        std::array<short, 8> counts{}, groups{};
        wbcore::ParseGroupString(mod ? ci.ModUnifacGroups.str() : ci.UnifacGroups.str(), counts,
                                 groups);
        auto& boxes = mod ? pu_ : po_;
        for (int c = 1; c <= 7; ++c) {
            boxes[2 * c - 1]->setText(PlainText(counts[c]));
            boxes[2 * c]->setText(PlainText(groups[c]));
        }
    }
}

void frmAEdit::cmdCorrelateAUGUST_Click() {
    const float tc = static_cast<float>(ReadNumber(pp_[7]->text()));
    const float pc = static_cast<float>(ReadNumber(pp_[8]->text()));
    const float tb = static_cast<float>(ReadNumber(pp_[11]->text()));
    float A = 0, B = 0;
    if (tc * pc * tb > 1e-6f && tb != tc) {
        // ln(p/kPa) = A + B/T through (Tb, 101.325 kPa) and (Tc, pc).
        B = thermo::ToSingle(static_cast<double>(tc) * tb * std::log(pc / common::kAtm) /
                             (tb - tc));
        A = thermo::ToSingle(std::log(static_cast<double>(pc)) - B / static_cast<double>(tc));
    }
    pp_[61]->setText(PlainText(A));
    pp_[62]->setText(PlainText(B));
}

void frmAEdit::ShowTitle() {
    const thermo::MixtureData& m = WS().thermo.mix;
    const auto i = static_cast<std::size_t>(index_);
    if (i >= m.ComponentInfo.size()) return;
    setWindowTitle(QStringLiteral(" Stoffdaten ") + Q(m.ComponentInfo[i].Name.trimmed()) +
                   QStringLiteral(" (%1)").arg(index_));
}

bool frmAEdit::ApplySubstanceEdits() {
    if (viewOnly_) return false;
    wbcore::WorkbenchState& ws = WS();
    thermo::ThermoState& st = ws.thermo;
    thermo::MixtureData& m = st.mix;
    const auto i = static_cast<std::size_t>(index_);
    if (i >= m.ComponentInfo.size()) return false;
    // A text that is no number (pasted), or a number the record cannot hold,
    // is refused rather than stored as zero or dropped.
    const auto refuse = [&](int tab, QLineEdit* box, const std::string& text) {
        SSTab1_->setCurrentIndex(tab);
        box->setFocus();
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Eingabefehler",
                         text + "\r\nNichts wurde übernommen.");
        return false;
    };
    // The databank holds its texts in Windows-1252.
    const std::pair<int, const char*> texts[] = {{0, "Stoffname"}, {64, "Formel"}, {65, "CAS-RN"}};
    for (const auto& [box, name] : texts) {
        const std::vector<std::string> unheld =
            common::AnsiUnheldCharacters(Utf8(pp_[box]->text()));
        if (unheld.empty()) continue;
        std::string list;
        for (const std::string& c : unheld) list += (list.empty() ? "„" : " „") + c + "“";
        return refuse(0, pp_[box],
                      std::string("Im Feld \"") + name +
                          "\" stehen Zeichen, die die Datenbank nicht speichern kann: " + list);
    }
    for (const BoxDef& d : kBoxes) {
        const QString t = pp_[d.box]->text().trimmed();
        if (t.isEmpty() || t == QLatin1String("<>")) continue;
        if (!HasLeadingNumber(t))
            return refuse(d.tab, pp_[d.box],
                          "Keine Zahl im Feld \"" + FieldName(d) + "\": " + t.toStdString());
        const FieldRef r = Field(m, i, d.box);
        const std::string problem =
            wbsetup::StoredValueProblem(ReadNumber(t), r.s != nullptr, NeverNegative(d.box));
        if (!problem.empty())
            return refuse(d.tab, pp_[d.box],
                          problem + " im Feld \"" + FieldName(d) + "\": " + t.toStdString());
    }
    for (const bool mod : {true, false}) {
        const auto& boxes = mod ? pu_ : po_;
        const int tab = mod ? 3 : 4;
        const std::string where =
            std::string("der Gruppen-Inkrementierung ") + (mod ? "Mod-UNIFAC" : "UNIFAC");
        for (int k = 1; k <= 14; ++k) {
            const QString t = boxes[k]->text().trimmed();
            if (!t.isEmpty() && !HasLeadingNumber(t))
                return refuse(tab, boxes[k],
                              "Keine Zahl in Zeile " + std::to_string((k + 1) / 2) + " " + where +
                                  ": " + t.toStdString());
        }
        for (int c = 1; c <= 7; ++c) {
            QLineEdit* count = boxes[2 * c - 1];
            QLineEdit* group = boxes[2 * c];
            bool groupAtFault = false;
            const std::string problem = wbsetup::GroupRowProblem(
                ReadNumber(count->text()), ReadNumber(group->text()), &groupAtFault);
            if (!problem.empty())
                return refuse(tab, groupAtFault ? group : count,
                              "Zeile " + std::to_string(c) + " " + where + " (" +
                                  count->text().trimmed().toStdString() + " mal Gruppe #" +
                                  group->text().trimmed().toStdString() + "): " + problem);
        }
    }
    // The group strings are formed before anything is written.
    thermo::FixedText<41> groupStrings[2];
    for (const bool mod : {true, false}) {
        const auto [counts, groups] = SortedGroupRows(mod ? pu_ : po_);
        if (!wbcore::FormatGroupString(counts, groups, groupStrings[mod ? 0 : 1]))
            return refuse(mod ? 3 : 4, (mod ? pu_ : po_)[1],
                          std::string("Die Gruppen-Inkrementierung ") +
                              (mod ? "Mod-UNIFAC" : "UNIFAC") + " ist nicht darstellbar.");
    }
    st.models.UnifacReinit = thermo::kTrue;
    st.models.GEModel = common::kNoLiquidModel;
    for (const BoxDef& d : kBoxes) {
        QLineEdit* b = pp_[d.box];
        const QString t = b->text().trimmed();
        if (t.isEmpty())
            b->setText(QStringLiteral("<>"));
        else if (t != QLatin1String("<>") && ReadNumber(t) == 0)
            b->setText(QStringLiteral("1E-37"));
    }
    auto& ci = m.ComponentInfo[i];
    ci.Name = Utf8(pp_[0]->text());
    ci.CasNo = Utf8(pp_[65]->text());
    ci.Formula = Utf8(pp_[64]->text());
    ShowTitle();
    // Every value was checked above to fit its field.
    for (const BoxDef& d : kBoxes) {
        const FieldRef r = Field(m, i, d.box);
        const double v = ReadNumber(pp_[d.box]->text());
        if (r.f) {
            common::RoundToSingle(v, *r.f);
        } else if (r.s) {
            std::int16_t s = 0;
            if (common::RoundToInt16(v, s)) *r.s = s;
        }
    }
    // What follows from the data is formed anew.
    wbsetup::RederiveMixtureData(st);
    if (index_ >= 1) {
        std::int16_t lo = 0, hi = 0;
        if (common::RoundToInt16(m.BoilingTemperature[i], lo)) m.AugustCoeffs[i].TLo = lo;
        if (common::RoundToInt16(m.CriticalTemperature[i], hi)) m.AugustCoeffs[i].THi = hi;
    }
    ci.ModUnifacGroups = groupStrings[0];
    ci.UnifacGroups = groupStrings[1];
    // The rows show the order in which they are stored.
    ShowGroupRows(ci);
    for (const BoxDef& d : kBoxes)
        if (IsExplicitZero(pp_[d.box]->text())) pp_[d.box]->setText(QStringLiteral(" 0"));
    editorChanged_ = false;
    // Every picture and result of the old data (and of the gE model just
    // reset) is gone with it.
    Session().Announce(SessionChange::Models);
    return true;
}

void frmAEdit::esc_Click() {
    if (editorChanged_ &&
        !UI().AskYesNo("Warnung",
                       "Die Änderungen an den Werten gehen hier verloren.\r\n\r\nTrotzdem "
                       "schließen?"))
        return;
    leaving_ = true;
    const bool reopenModels = requested_ > 0;
    CloseForm(this);
    if (reopenModels)
        if (SetupLink* setup = Links().setup) setup->ShowModelWindow();
}

void frmAEdit::changeSubstance(int index) {
    requested_ = index;
    leaving_ = true;  // changing the substance discards unapplied edits
    if (!Links().setup) {
        Form_Load();
        leaving_ = false;
        return;
    }
    // Built anew once this handler has returned.
    QTimer::singleShot(0, qApp, [index] {
        if (SetupLink* setup = Links().setup) setup->ShowSubstanceEditor(index);
    });
}

void frmAEdit::cmdDown_Click() {
    const int n = WS().thermo.mix.NumComponents;
    if (index_ + 1 > n) {
        QApplication::beep();
        requested_ = n;
        return;
    }
    changeSubstance(index_ + 1);
}

void frmAEdit::cmdUp_Click() {
    if (index_ <= 1) {
        QApplication::beep();
        requested_ = 1;
        return;
    }
    changeSubstance(index_ - 1);
}

void frmAEdit::WriteDataBaseZ05_Click() {
    if (viewOnly_) return;
    if (!ApplySubstanceEdits()) return;
    wbcore::WriteZ05Databank(WS(), UI());
}

void frmAEdit::closeEvent(QCloseEvent* e) {
    if (editorChanged_ && !leaving_ &&
        !UI().AskYesNo("Warnung",
                       "Die Änderungen an den Werten gehen hier verloren.\r\n\r\nTrotzdem "
                       "schließen?")) {
        e->ignore();
        return;
    }
    memory_.Tab = SSTab1_->currentIndex();
    QWidget::closeEvent(e);
}

// Edits a substance of the session's mixture.
bool frmAEdit::ClosesOn(SessionChange change) {
    if (!ReplacesMixture(change)) return false;
    leaving_ = true;  // the edits belong to a mixture that is gone
    return true;
}

}  // namespace wb
