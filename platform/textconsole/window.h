#pragma once
// The text window in Qt: a character grid in the program's main window, the
// abort command in its menu bar, modal message boxes. The Console methods may
// be called from the computing thread; drawing and boxes happen on the GUI
// thread.
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "platform/textconsole/console.h"

class QAction;

namespace platform {
struct TestProbe;
}

namespace textconsole {

class GridView : public QWidget {
    Q_OBJECT
    friend struct ::platform::TestProbe;

public:
    explicit GridView(QWidget* parent = nullptr);
    void Put(int row, int column, std::string_view text);
    void ClearAll();
    void SetBackgroundIndex(int index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int BackgroundIndex() const;
    std::string Row(int row) const;
    void Touch();
    mutable std::mutex mutex_;
    TextGrid grid_;
    int background_ = 0;
    std::atomic<bool> dirty_{false};
    QTimer refresh_;
};

class ConsoleWindow : public QMainWindow, public Console {
    Q_OBJECT
    friend struct ::platform::TestProbe;

public:
    explicit ConsoleWindow(const QString& abortMenuText, QWidget* parent = nullptr);

    void OpenWindow(std::string_view title) override;
    void SetBackground(int paletteIndex) override;
    void Clear() override;
    void PutText(int row, int column, std::string_view text) override;
    Answer Ask(std::string_view text, std::string_view caption, Buttons buttons) override;
    bool AbortRequested() const override { return abort_; }

    void RequestAbort();
    // Once the computation has ended the window closes without asking.
    void AllowClose() { allowClose_ = true; }

signals:
    void abortRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    GridView* view_;
    QAction* abortAction_;
    std::atomic<bool> abort_{false};
    bool allowClose_ = false;
};

// Runs work on a computing thread with the text window, or in this thread
// with a headless console when HeadlessRequested(). Returns work's result.
int RunConsoleProgram(int& argc, char** argv, const std::string& abortMenuText,
                      const std::function<int(Console&)>& work);

}  // namespace textconsole
