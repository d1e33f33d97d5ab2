#include "platform/textconsole/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "common/numericlocale.h"
#include "platform/dialogs/germanbuttons.h"
#include "platform/display/displayfallback.h"
#include "platform/fonts/fixedpitch.h"
#include "platform/textconsole/forcedend.h"
#include "platform/textconsole/headless.h"

namespace textconsole {

namespace {

constexpr int kTextColour = 15;
constexpr int kMinRows = 30;
constexpr int kMinColumns = 110;

QColor Colour(int index) { return QColor::fromRgb(PaletteColour(index)); }

QString ToQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

Answer ShowBox(QWidget* parent, const QString& text, const QString& caption, Buttons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, parent);
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    platform::GermanButtons(box);
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            // Closing a question without a button counts as "No".
            return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
}

}  // namespace

GridView::GridView(QWidget* parent) : QWidget(parent) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(platform::FixedPitchFont(fixed.family(), fixed.pointSize()));
    setAutoFillBackground(false);
    // The computing thread only marks the grid changed; the GUI thread repaints.
    refresh_.setInterval(40);
    connect(&refresh_, &QTimer::timeout, this, [this] {
        if (dirty_.exchange(false)) {
            updateGeometry();
            update();
        }
    });
    refresh_.start();
}

void GridView::Touch() { dirty_ = true; }

void GridView::Put(int row, int column, std::string_view text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        grid_.PutText(row, column, text);
    }
    Touch();
}

void GridView::ClearAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        grid_.Clear();
    }
    Touch();
}

void GridView::SetBackgroundIndex(int index) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        background_ = index & 15;
    }
    Touch();
}

int GridView::BackgroundIndex() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return background_;
}

std::string GridView::Row(int row) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return grid_.Row(row);
}

QSize GridView::sizeHint() const {
    const QFontMetrics fm(font());
    int rows = kMinRows, columns = kMinColumns;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rows = std::max(rows, grid_.RowCount());
        columns = std::max(columns, grid_.ColumnCount());
    }
    return {columns * fm.horizontalAdvance(QLatin1Char('M')) + 8, rows * fm.height() + 8};
}

void GridView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    std::lock_guard<std::mutex> lock(mutex_);
    p.fillRect(rect(), Colour(background_));
    p.setPen(Colour(kTextColour));
    for (int r = 1; r <= grid_.RowCount(); ++r) {
        const std::u32string& chars = grid_.RowChars(r);
        p.drawText(4, 4 + (r - 1) * fm.height() + fm.ascent(),
                   QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size())));
    }
}

ConsoleWindow::ConsoleWindow(const QString& abortMenuText, QWidget* parent)
    : QMainWindow(parent), view_(new GridView) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(view_);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    abortAction_ = menuBar()->addAction(abortMenuText);
    abortAction_->setEnabled(true);
    connect(abortAction_, &QAction::triggered, this, [this] { RequestAbort(); });
    // Large enough for the whole text grid even where the window system does
    // not maximise the window (no window manager), within the screen.
    const int frame = 2 * scroll->frameWidth();
    QSize size(view_->sizeHint().width() + frame,
               view_->sizeHint().height() + frame + menuBar()->sizeHint().height());
    if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
    resize(size);
}

void ConsoleWindow::OpenWindow(std::string_view title) {
    const QString t = ToQString(title);
    QMetaObject::invokeMethod(
        this, [this, t] { setWindowTitle(t); }, Qt::QueuedConnection);
}

void ConsoleWindow::SetBackground(int paletteIndex) { view_->SetBackgroundIndex(paletteIndex); }

void ConsoleWindow::Clear() { view_->ClearAll(); }

void ConsoleWindow::PutText(int row, int column, std::string_view text) {
    view_->Put(row, column, text);
}

Answer ConsoleWindow::Ask(std::string_view text, std::string_view caption, Buttons buttons) {
    const QString t = ToQString(text), c = ToQString(caption);
    Answer answer = Answer::Ok;
    auto show = [&] { answer = ShowBox(this, t, c, buttons); };
    if (QThread::currentThread() == thread())
        show();
    else
        QMetaObject::invokeMethod(this, show, Qt::BlockingQueuedConnection);
    // Also in the text output, where the program's caller finds its last
    // message among what the platform prints there.
    WriteBoxLine(std::cerr, caption, text, answer);
    return answer;
}

void ConsoleWindow::RequestAbort() {
    abort_ = true;
    emit abortRequested();
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    if (allowClose_) {
        event->accept();
        return;
    }
    // Closing the window while the run goes on means the abort command.
    RequestAbort();
    event->ignore();
}

int RunConsoleProgram(int& argc, char** argv, const std::string& abortMenuText,
                      const std::function<int(Console&)>& work) {
    InstallEndSignalHandlers();
    if (HeadlessRequested()) {
        HeadlessConsole console(std::cerr);
        return work(console);
    }
    // A display that is named but cannot be reached must not end the program,
    // whether the platform is Qt's choice or QT_QPA_PLATFORM's: then the text
    // console serves as it does without a display.
    platform::DisplayFallback display;
    QApplication app(argc, argv);
    common::ResetNumericLocale();
    if (display.Unreachable()) {
        HeadlessConsole console(std::cerr);
        return work(console);
    }
    ConsoleWindow window(QString::fromStdString(abortMenuText));
    window.showMaximized();
    std::atomic<bool> done{false};
    int result = 0;
    std::thread worker([&] {
        result = work(window);
        done = true;
        QMetaObject::invokeMethod(
            &window,
            [&window] {
                window.AllowClose();
                window.close();
                QApplication::quit();
            },
            Qt::QueuedConnection);
    });
    // The computation ends at its next check after the abort; should it not,
    // the process ends anyway and removes the file being written (a result
    // file is only ever renamed into place after a complete run).
    QObject::connect(&window, &ConsoleWindow::abortRequested, &window, [&done] {
        QTimer::singleShot(5000, [&done] {
            if (!done) ForcedExit(2);
        });
    });
    app.exec();
    worker.join();
    return result;
}

}  // namespace textconsole
