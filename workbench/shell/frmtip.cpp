#include "workbench/shell/frmtip.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>

#include "common/textfile.h"
#include "platform/mdi/placement.h"
#include "platform/mdi/toolwindow.h"
#include "wbcore/filetext.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/shell/frmunifinkr.h"
#include "workbench/shell/shellforms.h"
#include "workbench/widgets/scrollingpage.h"
#include "workbench/widgets/widgetkit.h"

namespace fs = std::filesystem;

namespace wb {

namespace {

constexpr const char* kChkCaption =
    "Dieses Fenster  bei jedem Start anzeigen     (Das Fenster bleibt  immer über den "
    "Hauprmenüpunkt \"Hilfe\" zugänglich.) ";

// A small light bulb on white.
class TipPicture : public QWidget {
public:
    explicit TipPicture(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF glass(12, 10, 26, 26);
        p.setPen(QPen(QColor(150, 120, 0), 1.2));
        p.setBrush(QColor(255, 230, 90));
        QPainterPath bulb;
        bulb.arcMoveTo(glass, 235);
        bulb.arcTo(glass, 235, 290);
        bulb.lineTo(31, 42);
        bulb.lineTo(19, 42);
        bulb.closeSubpath();
        p.drawPath(bulb);
        p.setBrush(QColor(170, 170, 170));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawRect(QRectF(19, 42, 12, 4));
        p.drawRect(QRectF(20, 46, 10, 3));
        p.setPen(QPen(QColor(150, 120, 0), 1));
        p.drawLine(QPointF(22, 41), QPointF(23, 30));
        p.drawLine(QPointF(28, 41), QPointF(27, 30));
    }
};

}  // namespace

frmTip::frmTip(QWidget* parent) : QWidget(parent) {
    setObjectName("frmTip");
    setWindowTitle(QStringLiteral("  30 Tipps zur Arbeit mit Ostrel"));
    BuildTipArea();
    BuildCheckRow();
    BuildButtons();
    BuildLayout();
}

// The bulb picture with the title and the tip's text on white.
void frmTip::BuildTipArea() {
    picture_ = new TipPicture(this);
    picture_->setObjectName("picTip");

    lblTipdesTages_ = new QLabel(QStringLiteral("Tipp des Tages:"), picture_);
    lblTipdesTages_->setObjectName("lblTipdesTages");
    QFont bold = lblTipdesTages_->font();
    bold.setBold(true);
    bold.setPointSize(10);
    lblTipdesTages_->setFont(bold);

    lblTipText_ = new QLabel(picture_);
    lblTipText_->setObjectName("lblTipText");
    lblTipText_->setWordWrap(true);
    lblTipText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText_->setAutoFillBackground(true);
    QPalette white = lblTipText_->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblTipText_->setPalette(white);
    lblTipText_->setFont(QFont(QStringLiteral("Arial"), 9));
}

// The check box with its caption as a label that wraps; a click on the
// caption toggles the box.
void frmTip::BuildCheckRow() {
    chkLoadTipsAtStartup_ = new QCheckBox(this);
    chkLoadTipsAtStartup_->setObjectName("chkLoadTipsAtStartup");
    chkLoadTipsAtStartup_->setAccessibleName(QString::fromUtf8(kChkCaption));
    chkCaption_ = new QLabel(QString::fromUtf8(kChkCaption), this);
    chkCaption_->setObjectName("lblLoadTipsAtStartup");
    chkCaption_->setWordWrap(true);
    chkCaption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkCaption_->installEventFilter(this);
    connect(chkLoadTipsAtStartup_, &QCheckBox::toggled, this, &frmTip::chkLoadTipsAtStartup_Click);
}

void frmTip::BuildButtons() {
    cmdOK_ = new QPushButton(QStringLiteral("Schließen"), this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setDefault(true);
    cmdOK_->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #C0FFC0; border: 1px solid #708070; padding: 2px; }"
        "QPushButton:pressed { background-color: #A0E0A0; }"));

    cmdTipsZeigen_ = new QPushButton(QStringLiteral("Tipps zeigen"), this);
    cmdTipsZeigen_->setObjectName("cmdTipsZeigen");
    cmdNextTip_ = new QPushButton(QStringLiteral("Nächster Tipp"), this);
    cmdNextTip_->setObjectName("cmdNextTip");
    // Both stand in the same place; only one of them shows at a time.
    connect(cmdTipsZeigen_, &QPushButton::clicked, this, &frmTip::cmdTipsZeigen_Click);
    connect(cmdNextTip_, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmTip::cmdOK_Click);
}

// The texts beside the bulb, the check row, the buttons; the twips size is
// the least size.
void frmTip::BuildLayout() {
    auto* pl = new QVBoxLayout(picture_);
    pl->setContentsMargins(Px(840), Px(120), Px(240), Px(120));
    pl->addWidget(lblTipdesTages_);
    pl->addWidget(lblTipText_, 1);
    lblTipText_->setMinimumHeight(Px(1560));
    auto* top = new QVBoxLayout(ScrollingPage(this));
    top->setContentsMargins(Px(120), Px(120), Px(120), Px(120));
    top->addWidget(picture_, 1);
    auto* check = new QHBoxLayout;
    check->addWidget(chkLoadTipsAtStartup_, 0, Qt::AlignTop);
    check->addWidget(chkCaption_, 1);
    top->addLayout(check);
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(Px(1580));
    buttons->addWidget(cmdTipsZeigen_);
    buttons->addWidget(cmdNextTip_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    for (QPushButton* b : {cmdTipsZeigen_, cmdNextTip_, cmdOK_})
        b->setMinimumWidth(std::max(Px(1680), b->sizeHint().width()));
    top->addLayout(buttons);
    SetLeastSize(this, QSize(Px(6120), Px(3720)));
}

bool frmTip::Form_Load(bool TipsFromMenu) {
    tipsFile_ = QString::fromUtf8(kTipsFileName);
    cmdNextTip_->setVisible(true);
    lblTipdesTages_->setVisible(true);

    const int show = QSettings()
                         .value(QString::fromUtf8(kTipsSettingKey), QStringLiteral("1"))
                         .toString()
                         .trimmed()
                         .toInt();
    if (show != 0 || TipsFromMenu) {
        chkLoadTipsAtStartup_->setChecked(true);
        random_.seed(
            static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        cmdTipsZeigen_Click();
        return true;
    }
    return false;
}

void frmTip::cmdTipsZeigen_Click() {
    cmdNextTip_->setVisible(true);
    cmdOK_->setVisible(true);
    lblTipdesTages_->setVisible(true);
    cmdTipsZeigen_->setVisible(false);
    QPalette pal = lblTipText_->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    lblTipText_->setPalette(pal);

    const std::string dir = WS().thermo.models.ProgramDir;
    fs::path file = common::FindFileNoCase(fs::path(dir), Utf8(tipsFile_));
    if (file.empty()) file = fs::path(dir) / Utf8(tipsFile_);
    if (!LoadTips(Q(file.string())))
        lblTipText_->setText(QStringLiteral("Die Datei ") + tipsFile_ +
                             QStringLiteral(" wurde nicht gefunden \n\n"));

    // Uniform over 1..count (1 when the list is empty).
    const int count = TipCount();
    current_ = count > 0 ? std::uniform_int_distribution<int>(1, count)(random_) : 1;
    DisplayCurrentTip();
}

bool frmTip::LoadTips(const QString& sFile) {
    if (sFile.isEmpty() || !QFileInfo(sFile).isFile()) return false;
    std::vector<std::string> lines;
    if (!wbcore::ReadAnsiLines(fs::path(Utf8(sFile)), lines)) return false;
    for (const std::string& line : lines) tips_.push_back(Q(line));
    ShowNextTip();
    return true;
}

void frmTip::ShowNextTip() {
    ++current_;
    if (current_ > TipCount()) current_ = 1;
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip() {
    if (tips_.empty()) return;
    lblTipText_->setText(tips_[static_cast<std::size_t>(current_ - 1)]);
}

void frmTip::cmdNextTip_Click() {
    ShowNextTip();
    lblTipdesTages_->setVisible(false);
}

void frmTip::cmdOK_Click() { UnloadWindow(this); }

void frmTip::chkLoadTipsAtStartup_Click(bool checked) {
    QSettings settings;
    settings.setValue(QString::fromUtf8(kTipsSettingKey),
                      checked ? QStringLiteral("1") : QStringLiteral("0"));
    settings.sync();
}

bool frmTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chkCaption_ && event->type() == QEvent::MouseButtonRelease) {
        chkLoadTipsAtStartup_->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// "Schließen" is the window's cancel button: Esc closes it.
void frmTip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

// Keeps a child window whole inside its area when the area changes size: at
// start-up the tip is placed before the main window has its size.
class KeepInsideArea : public QObject {
public:
    explicit KeepInsideArea(QMdiSubWindow* sub) : QObject(sub), sub_(sub) {
        sub->mdiArea()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) platform::MoveInsideArea(sub_, sub_->pos());
        return false;
    }

private:
    QMdiSubWindow* sub_;
};

}  // namespace

QWidget* ShowTips(QMdiArea* area, bool TipsFromMenu) {
    if (area) {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* open = qobject_cast<frmTip*>(sub->widget())) {
                sub->show();
                area->setActiveSubWindow(sub);
                sub->raise();
                return open;
            }
    }
    auto* form = new frmTip;
    if (!form->Form_Load(TipsFromMenu)) {
        delete form;
        return nullptr;
    }
    // A quarter of the screen's width and height from the top left.
    QPoint at(0, 0);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        at = QPoint(screen->size().width() / 4, screen->size().height() / 4);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        platform::MakeFixedToolWindow(sub, false);
        sub->show();
        platform::MoveInsideArea(sub, at);
        new KeepInsideArea(sub);
        area->setActiveSubWindow(sub);
    } else {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->move(at);
        form->show();
    }
    return form;
}

}  // namespace wb
