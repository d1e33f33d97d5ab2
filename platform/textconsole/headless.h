#pragma once
// A console without a window: the screen lines go to a text stream (standard
// error in the program) and questions are answered from a fixed rule.
#include <atomic>
#include <ostream>
#include <set>

#include "platform/textconsole/console.h"

namespace platform {
struct TestProbe;
}

namespace textconsole {

class HeadlessConsole : public Console {
    friend struct ::platform::TestProbe;

public:
    // yesAnswers: how many Yes/No questions are answered Yes before the rest
    // are answered No; OK boxes are acknowledged.
    explicit HeadlessConsole(std::ostream& out, int yesAnswers = 0);
    ~HeadlessConsole() override;

    void OpenWindow(std::string_view title) override;
    void SetBackground(int paletteIndex) override;
    void Clear() override;
    void PutText(int row, int column, std::string_view text) override;
    Answer Ask(std::string_view text, std::string_view caption, Buttons buttons) override;
    bool AbortRequested() const override { return abort_; }
    bool Attended() const override { return false; }

    // Writes the rows changed since the last output.
    void Flush();

private:
    // The abort command (may be given from any thread).
    void RequestAbort() { abort_ = true; }

    std::ostream& out_;
    int yesLeft_;
    int questions_ = 0;
    int lastRow_ = 0;
    std::atomic<bool> abort_{false};
    TextGrid grid_;
    std::set<int> dirty_;
};

// The line a message box leaves in the program's text output, with its
// answer: "[caption] text -> OK". The caller of the program quotes the last
// such line as the program's own message.
void WriteBoxLine(std::ostream& out, std::string_view caption, std::string_view text, Answer a);

// True when the program should run without a window: no DISPLAY and no
// WAYLAND_DISPLAY, or OSTREL_CONSOLE=headless.
bool HeadlessRequested();

}  // namespace textconsole
