#include "workbench/setup/forms/frmstoffwahl.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/liquidmodels.h"
#include "common/mixturesize.h"
#include "common/numformat.h"
#include "common/units.h"
#include "common/vapourmodels.h"
#include "platform/mdi/formregistry.h"
#include "wbcore/componentload.h"
#include "wbcore/databank.h"
#include "wbcore/mixtureload.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/setup/forms/setupwidgets.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

namespace {

using common::kMaxComponents;
constexpr int kNumberWidth = 6;    // "lfd.#" column of the bank list
constexpr int kFormulaWidth = 12;  // BankFormula

QString Pad(QString s, int width) { return s.leftJustified(width, QLatin1Char(' '), true); }

}  // namespace

frmStoffwahl::frmStoffwahl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmStoffwahl"));
    const QFont mono = wb::FixedPitchFont(QStringLiteral("Courier New"), 9);
    auto* top = new QGridLayout(ScrollingPage(this));
    BuildBankList(top, mono);
    BuildMoveButtons(top);
    BuildSelection(top, mono);
    BuildSearchFrame(top);
    top->setColumnStretch(0, 3);
    top->setColumnStretch(3, 2);
    Form_Load();
}

void frmStoffwahl::BuildBankList(QGridLayout* top, const QFont& mono) {
    StoffListe_ = new QListWidget(this);
    StoffListe_->setObjectName(QStringLiteral("StoffListe"));
    StoffListe_->setFont(mono);
    // The header takes the columns of the rows (bankListRow) in the same
    // fixed-pitch font, indented by the list's frame and text margin.
    auto* Label6 =
        new QLabel(Pad(QStringLiteral("lfd.#"), kNumberWidth) +
                       Pad(QStringLiteral("Formel"), kFormulaWidth) + QStringLiteral(" Stoffname"),
                   this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setFont(mono);
    Label6->setContentsMargins(
        StoffListe_->frameWidth() +
            StoffListe_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StoffListe_) +
            1,
        0, 0, 0);
    top->addWidget(Label6, 0, 0);
    top->addWidget(StoffListe_, 1, 0, 2, 1);
    connect(StoffListe_, &QListWidget::currentRowChanged, this, [this] { Browse(); });
    connect(StoffListe_, &QListWidget::itemDoubleClicked, this, [this] { cmdRightOne_Click(); });
    StoffListe_->installEventFilter(this);
}

void frmStoffwahl::BuildMoveButtons(QGridLayout* top) {
    auto* mid = new QVBoxLayout;
    auto addButton = [&](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(tip);
        b->setFixedWidth(40);
        mid->addWidget(b);
        return b;
    };
    mid->addStretch();
    auto* right = addButton("cmdRightOne", QStringLiteral(">"),
                            QStringLiteral(" markierten Stoff übernehmen "));
    auto* left = addButton("cmdLeftOne", QStringLiteral("<"),
                           QStringLiteral(" markierten Stoff aus Auswahlliste entfernen "));
    auto* leftAll = addButton("cmdLeftAll", QStringLiteral("<<"),
                              QStringLiteral(" alle Stoffe aus Auswahlliste entfernen "));
    mid->addStretch();
    top->addLayout(mid, 1, 1, 2, 1);
    connect(right, &QPushButton::clicked, this, &frmStoffwahl::cmdRightOne_Click);
    connect(left, &QPushButton::clicked, this, &frmStoffwahl::cmdLeftOne_Click);
    connect(leftAll, &QPushButton::clicked, this, &frmStoffwahl::cmdLeftAll_Click);
}

void frmStoffwahl::BuildSelection(QGridLayout* top, const QFont& mono) {
    top->addWidget(new QLabel(QStringLiteral("Gemisch-Komponenten"), this), 0, 2, 1, 2);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    for (int k = 0; k < kMaxComponents; ++k) {
        Label3_[k] = new ClickLabel(QStringLiteral("(%1)").arg(k + 1), this);
        Label3_[k]->setObjectName(NumberedName("Label3_", k));
        Label3_[k]->setFont(mono);
        Label3_[k]->setCursor(Qt::PointingHandCursor);
        labels->addWidget(Label3_[k]);
        connect(Label3_[k], &ClickLabel::clicked, this, [this, k] { Label3_Click(k); });
    }
    labels->addStretch();
    top->addLayout(labels, 1, 2);
    lstSelected_ = new QListWidget(this);
    lstSelected_->setObjectName(QStringLiteral("lstSelected"));
    lstSelected_->setFont(mono);
    top->addWidget(lstSelected_, 1, 3);
    connect(lstSelected_, &QListWidget::itemDoubleClicked, this, [this] { cmdLeftOne_Click(); });
    auto* updown = new QVBoxLayout;
    auto* up = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
    up->setObjectName(QStringLiteral("cmdUp"));
    up->setToolTip(QStringLiteral(" Indizierung ändern "));
    auto* down = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    down->setObjectName(QStringLiteral("cmdDown"));
    down->setToolTip(QStringLiteral(" Indizierung ändern "));
    updown->addStretch();
    updown->addWidget(up);
    updown->addWidget(down);
    updown->addStretch();
    top->addLayout(updown, 1, 4);
    connect(up, &QPushButton::clicked, this, &frmStoffwahl::cmdUp_Click);
    connect(down, &QPushButton::clicked, this, &frmStoffwahl::cmdDown_Click);
    auto* Label5 = new QLabel(QStringLiteral("Klick auf Index-Nr. = Stoffdaten zeigen"), this);
    top->addWidget(Label5, 2, 2, 1, 3, Qt::AlignTop);
}

void frmStoffwahl::BuildSearchFrame(QGridLayout* top) {
    fraUnten_ = new QFrame(this);
    fraUnten_->setFrameShape(QFrame::StyledPanel);
    auto* bottom = new QGridLayout(fraUnten_);
    bottom->addWidget(new QLabel(QStringLiteral("Stoffname/CAS-RN:"), fraUnten_), 0, 0);
    NameCombo_ = new QComboBox(fraUnten_);
    NameCombo_->setObjectName(QStringLiteral("NameCombo"));
    NameCombo_->setEditable(true);
    NameCombo_->setInsertPolicy(QComboBox::NoInsert);
    NameCombo_->setMinimumWidth(300);
    NameCombo_->installEventFilter(this);
    NameCombo_->lineEdit()->installEventFilter(this);
    // The editable combo keeps the focus and hands its keys to the line edit
    // by a direct call, which no event filter sees; the line edit's own
    // Return signal comes either way.
    connect(NameCombo_->lineEdit(), &QLineEdit::returnPressed, this, [this] { NameSearch(); });
    bottom->addWidget(NameCombo_, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("KDB-Syst-Nr:"), fraUnten_), 0, 2);
    Text1_ = new QLineEdit(fraUnten_);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setMaxLength(4);
    Text1_->setFixedWidth(60);
    Text1_->installEventFilter(this);
    bottom->addWidget(Text1_, 0, 3);
    // The look-up runs on what the user types, never on the browse's own writes.
    connect(Text1_, &QLineEdit::textEdited, this, [this] { Text1_Change(); });
    Bez4_ = new QLabel(fraUnten_);
    Bez4_->setObjectName(QStringLiteral("Bez4"));
    bottom->addWidget(Bez4_, 0, 4);
    bottom->addWidget(new QLabel(QStringLiteral("Eingabe mit <Enter> bestätigen"), fraUnten_), 1,
                      1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Gemisch OK"), fraUnten_);
    ok->setObjectName(QStringLiteral("GemischOK"));
    auto* esc = new QPushButton(QStringLiteral("&Abbrechen"), fraUnten_);
    esc->setObjectName(QStringLiteral("cmdStoffwahlEsc"));
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), fraUnten_);
    help->setObjectName(QStringLiteral("Hilfe"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    buttons->addWidget(help);
    bottom->addLayout(buttons, 2, 0, 1, 5);
    top->addWidget(fraUnten_, 3, 0, 1, 5);
    connect(ok, &QPushButton::clicked, this, &frmStoffwahl::GemischOK_Click);
    connect(esc, &QPushButton::clicked, this, [this] { CloseForm(this); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 40000); });
}

QString frmStoffwahl::bankListRow(int i) const {
    const wbcore::WorkbenchState& ws = WS();
    const auto k = static_cast<std::size_t>(i);
    return Pad(QString::number(i), kNumberWidth) + Pad(Q(ws.BankFormula[k].str()), kFormulaWidth) +
           QStringLiteral(" ") + Q(ws.BankName[k].str());
}

void frmStoffwahl::Form_Load() {
    const wbcore::WorkbenchState& ws = WS();
    move(Px(20), Px(20));
    resize(Px(13692), Px(8000));
    selectedCount_ = 0;
    StoffListe_->clear();
    for (ClickLabel* l : Label3_) l->setVisible(false);
    setWindowTitle(
        QStringLiteral("Wahl der Gemischkomponenten (aus %1 Stoffen)").arg(ws.BankCount));
    for (int i = 1; i <= ws.BankCount; ++i) StoffListe_->addItem(bankListRow(i));
    if (StoffListe_->count() > 0) {
        StoffListe_->setCurrentRow(0);
        Browse();
    }
    const int n = ws.thermo.mix.NumComponents;
    for (int i = 1; i <= n && i < static_cast<int>(ws.CompBankIndex.size()); ++i) {
        const int b = ws.CompBankIndex[static_cast<std::size_t>(i)];
        if (b < 1 || b > StoffListe_->count()) continue;
        StoffListe_->setCurrentRow(b - 1);
        cmdRightOne_Click();
    }
    selectionChanged_ = false;
}

void frmStoffwahl::Browse() {
    wbcore::WorkbenchState& ws = WS();
    const int row = StoffListe_->currentRow();
    if (row < 0 || row >= ws.BankCount) return;
    currentBankIndex_ = row + 1;
    const auto k = static_cast<std::size_t>(row + 1);
    wbcore::ReadBankRecord(ws, row + 1);
    NameCombo_->setEditText(Q(ws.BankName[k].trimmed()).trimmed());
    SetSysNoText(std::to_string(ws.BankSysNo[k]));
    Bez4_->setText(QStringLiteral(" CAS-RN: ") + Q(ws.BankRecord.CasNo.str()));
}

void frmStoffwahl::Text1_Change() {
    wbcore::WorkbenchState& ws = WS();
    const QString t = Text1_->text();
    if (t.isEmpty() || t.size() > 4) return;
    const double v = ReadNumber(t);
    std::int16_t sys = 0;
    if (!common::RoundToInt16(v, sys) || sys < 1 || sys >= 2000) return;
    const int p = wbsetup::FindBySysNo(ws, sys);
    if (p > 0) {
        currentBankIndex_ = p;
        NameCombo_->setEditText(Q(ws.BankName[static_cast<std::size_t>(p)].trimmed()));
        const QString typed = Text1_->text();
        StoffListe_->setCurrentRow(p - 1);
        // The user's text stays in the box while typing.
        Text1_->setText(typed);
    } else {
        currentBankIndex_ = StoffListe_->currentRow() + 1;
    }
}

void frmStoffwahl::NameSearch() {
    wbcore::WorkbenchState& ws = WS();
    const QString text = NameCombo_->currentText();
    if (text.isEmpty()) return;
    int index = currentBankIndex_;
    bool found = false;
    wbsetup::FindSubstance(ws, UI(), Utf8(text), index, found, *this);
    if (found) currentBankIndex_ = index;
    NameCombo_->addItem(text.left(
        text.indexOf(QLatin1Char(';')) < 0 ? text.size() : text.indexOf(QLatin1Char(';'))));
    if (NameCombo_->count() - 1 > 7) NameCombo_->removeItem(0);
    if (found) StoffListe_->setCurrentRow(currentBankIndex_ - 1);
    // The history may have changed the box's text: it shows the substance of
    // the selected row again, as its number and CAS number do.
    Browse();
    NameCombo_->setFocus();
    NameCombo_->lineEdit()->selectAll();
}

void frmStoffwahl::cmdRightOne_Click() {
    selectionChanged_ = true;
    if (StoffListe_->count() == 0) return;
    const int r = StoffListe_->currentRow();
    if (r < 0) return;
    QListWidgetItem* item = StoffListe_->item(r);
    if (item->text().size() < 5) {
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Hinweis",
                         "Dieser Stoff wurde schon gewählt");
        return;
    }
    if (selectedCount_ + 1 > kMaxComponents) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         " maximal " + std::to_string(kMaxComponents) + " Komponenten möglich!");
        return;
    }
    ++selectedCount_;
    Label3_[static_cast<std::size_t>(selectedCount_ - 1)]->setVisible(true);
    lstSelected_->addItem(Pad(QString::number(r + 1), kNumberWidth) +
                          item->text().mid(kNumberWidth + kFormulaWidth));
    item->setText(QString::number(r + 1));
    lstSelected_->setCurrentRow(lstSelected_->count() - 1);
}

void frmStoffwahl::restoreBankRow(int k) {
    if (k < 1 || k > StoffListe_->count()) return;
    StoffListe_->item(k - 1)->setText(bankListRow(k));
}

void frmStoffwahl::cmdLeftOne_Click() {
    selectionChanged_ = true;
    if (lstSelected_->count() == 0) return;
    const int j = std::max(lstSelected_->currentRow(), 0);
    const int k = static_cast<int>(ReadNumber(lstSelected_->item(j)->text().left(4)));
    restoreBankRow(k);
    if (k >= 1 && k <= StoffListe_->count()) {
        StoffListe_->setCurrentRow(k - 1);
        Browse();
    }
    delete lstSelected_->takeItem(j);
    if (lstSelected_->count() > 0)
        lstSelected_->setCurrentRow(std::min(j, lstSelected_->count() - 1));
    --selectedCount_;
    Label3_[static_cast<std::size_t>(selectedCount_)]->setVisible(false);
}

void frmStoffwahl::cmdLeftAll_Click() {
    selectionChanged_ = true;
    int last = -1;
    for (int j = 0; j < lstSelected_->count(); ++j) {
        last = static_cast<int>(ReadNumber(lstSelected_->item(j)->text().left(4)));
        restoreBankRow(last);
    }
    lstSelected_->clear();
    if (last >= 1 && last <= StoffListe_->count()) {
        StoffListe_->setCurrentRow(last - 1);
        Browse();
    }
    selectedCount_ = 0;
    for (ClickLabel* l : Label3_) l->setVisible(false);
}

void frmStoffwahl::cmdUp_Click() {
    selectionChanged_ = true;
    const int j = lstSelected_->currentRow();
    if (j <= 0) return;
    QListWidgetItem* item = lstSelected_->takeItem(j);
    lstSelected_->insertItem(j - 1, item);
    lstSelected_->setCurrentRow(j - 1);
}

void frmStoffwahl::cmdDown_Click() {
    selectionChanged_ = true;
    const int j = lstSelected_->currentRow();
    if (j < 0 || j >= lstSelected_->count() - 1) return;
    QListWidgetItem* item = lstSelected_->takeItem(j);
    lstSelected_->insertItem(j + 1, item);
    lstSelected_->setCurrentRow(j + 1);
}

void frmStoffwahl::Label3_Click(int k) {
    wbcore::WorkbenchState& ws = WS();
    if (k < 0 || k >= lstSelected_->count()) return;
    const int b = static_cast<int>(ReadNumber(lstSelected_->item(k)->text().left(5)));
    std::vector<short> index(ws.CompBankIndex.begin(), ws.CompBankIndex.end());
    wbcore::BankRecordSource source = [&ws](int bank, wbcore::DatabankRecord& r) {
        if (!wbcore::ReadBankRecord(ws, bank)) return false;
        r = ws.BankRecord;
        return true;
    };
    wbcore::ComponentLoadContext ctx{ws.thermo, index, ws.BankRecord, source, UI()};
    wbcore::LoadComponentData(ctx, 0, b);
    if (SetupLink* setup = Links().setup) setup->ShowSubstanceEditor(0);
}

void frmStoffwahl::GemischOK_Click() {
    wbcore::WorkbenchState& ws = WS();
    MainLink* main = Links().main;
    if (selectedCount_ < 2) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Mindestens 2 Stoffe wählen!");
        if (main) main->MixtureRefused();
        return;
    }
    if (selectionChanged_) {
        thermo::ThermoState& st = ws.thermo;
        const int n = selectedCount_;
        st.mix.NumComponents = n;
        selectionChanged_ = false;
        ws.CompBankIndex.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 1; i <= n; ++i)
            ws.CompBankIndex[static_cast<std::size_t>(i)] =
                static_cast<int>(ReadNumber(lstSelected_->item(i - 1)->text().left(5)));
        thermo::ReDimComponentArrays(st, n);
        for (int i = 1; i <= n; ++i) st.mix.FeedAmounts[static_cast<std::size_t>(i)] = 0;
        st.models.GEModel = common::kNoLiquidModel;
        st.models.VapourModel = common::kIdealGas;
        st.models.UnifacReinit = thermo::kTrue;
        ws.FixedTemperature = 298.15;
        ws.FixedPressure = common::kAtm;
        ws.FixedX2 = 0.5f;
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        wbcore::LoadMixtureFromBank(ws, UI());
        Session().Announce(SessionChange::Mixture);
    }
    const bool ok = ws.thermo.mix.DataLoadedOK != thermo::kFalse;
    CloseForm(this);
    if (main) {
        main->MixtureAccepted(ok);  // menus and the substance menu
        if (ok && Links().setup) Links().setup->ShowModelWindow();
    }
}

void frmStoffwahl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int h = height() - Px(2800);
    StoffListe_->setMinimumHeight(h > 0 ? std::min(h, Px(3000)) : Px(3000));
}

void frmStoffwahl::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (placed_) return;
    placed_ = true;
    // Left 20, top 20, 13692 x 8000 twips, for the MDI frame around the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->move(Px(20), Px(20));
        sub->resize(Px(13692), Px(8000));
    }
}

bool frmStoffwahl::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && (watched == Text1_ || watched == StoffListe_)) {
            cmdRightOne_Click();
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn &&
        (watched == Text1_ || watched == NameCombo_ || watched == NameCombo_->lineEdit())) {
        QLineEdit* edit = watched == Text1_ ? Text1_ : NameCombo_->lineEdit();
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, e);
}

void frmStoffwahl::SetSysNoText(const std::string& text) {
    const bool old = Text1_->blockSignals(true);
    Text1_->setText(QString::fromStdString(text));
    Text1_->blockSignals(old);
}

void frmStoffwahl::SetNameText(const std::string& utf8) { NameCombo_->setEditText(Q(utf8)); }

void frmStoffwahl::SelectBankRow(int row) {
    if (row >= 0 && row < StoffListe_->count()) StoffListe_->setCurrentRow(row);
}

int frmStoffwahl::SelectedBankRow() const { return StoffListe_->currentRow(); }

// Chooses from the session's databank.
bool frmStoffwahl::ClosesOn(SessionChange change) {
    // A new mixture closes the window from its own "Gemisch OK".
    return change == SessionChange::Bank || change == SessionChange::Project;
}

}  // namespace wb
