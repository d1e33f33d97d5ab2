#include "workbench/shell/frmunifinkr.h"

#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/codepage/qtext.h"
#include "platform/fonts/fixedpitch.h"
#include "platform/mdi/placement.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/shell/shellforms.h"

namespace wb {

namespace {

constexpr const char* kLightYellow = "background-color: #FFFFC0;";

QPlainTextEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setStyleSheet(kLightYellow);
    return box;
}

template <class Form>
Form* findIn(QMdiArea* area) {
    if (!area) return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* f = qobject_cast<Form*>(sub->widget())) return f;
    return nullptr;
}

// An MDI child without minimise, maximise and control-box buttons.
QMdiSubWindow* addChild(QMdiArea* area, QWidget* w) {
    QMdiSubWindow* sub =
        area->addSubWindow(w, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

// Widens the window so that the longest line of its text box shows whole
// (the twips width stays the least width; the MDI area bounds the growth).
void FitWidthToText(QWidget* form, QPlainTextEdit* box, int minWidth, bool fixed) {
    int widest = 0;
    const QFontMetrics fm(box->font());
    for (const QString& line : box->toPlainText().split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const QMargins m = form->layout()->contentsMargins();
    const int chrome = m.left() + m.right() + 2 * box->frameWidth() +
                       box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       static_cast<int>(2 * box->document()->documentMargin()) + 4;
    int w = std::max(minWidth, widest + chrome);
    QWidget* frame = form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        frame = sub;
        const QMargins f = sub->contentsMargins();
        w +=
            f.left() + f.right() + 2 * sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        if (QWidget* area = sub->parentWidget(); area && area->width() > minWidth)
            w = std::min(w, area->width());
    }
    if (fixed)
        frame->setFixedWidth(w);
    else
        frame->resize(w, frame->height());
}

}  // namespace

QMdiSubWindow* SubWindowOf(QWidget* w) {
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

void UnloadWindow(QWidget* w) {
    if (!w) return;
    if (QMdiSubWindow* sub = SubWindowOf(w)) {
        sub->close();
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->close();
    }
}

frmUnifInkr::frmUnifInkr(QWidget* parent) : QWidget(parent) {
    setObjectName("frmUnifInkr");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    txtUnifInkr_ = textBox(this, "txtUnifInkr");
    txtUnifInkr_->setFont(
        platform::FixedPitchFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), 8));
    txtUnifInkr_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(txtUnifInkr_);
    cmdEsc_ = new QPushButton(QStringLiteral("Schließen"), this);
    cmdEsc_->setObjectName("cmdEsc");
    layout->addWidget(cmdEsc_);
    connect(cmdEsc_, &QPushButton::clicked, this, &frmUnifInkr::cmdEsc_Click);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &frmUnifInkr::cmdEsc_Click);
}

frmUnifInkr* frmUnifInkr::Instance(QMdiArea* area) {
    if (frmUnifInkr* open = findIn<frmUnifInkr>(area)) return open;
    auto* form = new frmUnifInkr;
    if (!area) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->resize(Px(2340), Px(5592));
        return form;
    }
    QMdiSubWindow* sub = addChild(area, form);
    sub->setFixedSize(Px(2340), Px(5592));
    platform::MoveInsideArea(sub, QPoint(0, 0));  // top and left 1 twip
    return form;
}

void frmUnifInkr::SetTable(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    txtUnifInkr_->setPlainText(text);
    FitWidthToText(this, txtUnifInkr_, Px(2340), true);
}

QString frmUnifInkr::Text() const { return txtUnifInkr_->toPlainText(); }

void frmUnifInkr::cmdEsc_Click() { UnloadWindow(this); }

frmFracText::frmFracText(QWidget* parent) : QWidget(parent) {
    setObjectName("frmFracText");
    setWindowTitle(QStringLiteral("  Destillat-Fraktionen (Molenbrüche)"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    txtFracList_ = textBox(this, "txtFracList");
    // The list's columns line up in a fixed-pitch font.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    txtFracList_->setFont(platform::FixedPitchFont(fixed.family(), fixed.pointSize()));
    txtFracList_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(txtFracList_);
    cmdClose_ = new QPushButton(QStringLiteral("Schließen"), this);
    cmdClose_->setObjectName("cmdClose");
    cmdClose_->setDefault(true);
    layout->addWidget(cmdClose_);
    connect(cmdClose_, &QPushButton::clicked, this, &frmFracText::cmdClose_Click);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &frmFracText::cmdClose_Click);
}

frmFracText* frmFracText::Instance(QMdiArea* area) {
    if (frmFracText* open = findIn<frmFracText>(area)) return open;
    auto* form = new frmFracText;
    if (!area) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->resize(Px(5400), Px(4200));
        return form;
    }
    QMdiSubWindow* sub = addChild(area, form);
    sub->resize(Px(5400), Px(4200));
    return form;
}

void frmFracText::SetList(const QString& text) {
    txtFracList_->setPlainText(platform::LineFeeds(text));
    FitWidthToText(this, txtFracList_, Px(5400), false);
}

QString frmFracText::Text() const { return txtFracList_->toPlainText(); }

void frmFracText::cmdClose_Click() { UnloadWindow(this); }

QWidget* ShowUnifacTable(QMdiArea* area, bool modified) {
    const wbcore::WorkbenchState& ws = WS();
    const auto& m = ws.thermo.models;
    const std::string text =
        UnifacTableText(m.ProgramDir, modified ? m.ModUnifacFile : m.UnifacFile, modified);
    frmUnifInkr* form = frmUnifInkr::Instance(area);
    if (QMdiSubWindow* sub = SubWindowOf(form)) sub->show();
    form->show();
    form->SetTable(modified ? QStringLiteral("Mod-UNIFAC groups") : QStringLiteral("UNIFAC groups"),
                   LineFeeds(Q(text)));
    if (area && SubWindowOf(form)) area->setActiveSubWindow(SubWindowOf(form));
    form->setFocus();
    return form;
}

QWidget* ShowFracText(QMdiArea* area, const QString& text) {
    frmFracText* form = frmFracText::Instance(area);
    form->SetList(text);
    if (QMdiSubWindow* sub = SubWindowOf(form)) sub->show();
    form->show();
    if (area && SubWindowOf(form)) area->setActiveSubWindow(SubWindowOf(form));
    return form;
}

}  // namespace wb
