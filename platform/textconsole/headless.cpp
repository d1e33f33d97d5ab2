#include "platform/textconsole/headless.h"

#include <cstdlib>
#include <cstring>

namespace textconsole {

HeadlessConsole::HeadlessConsole(std::ostream& out, int yesAnswers)
    : out_(out), yesLeft_(yesAnswers) {}

HeadlessConsole::~HeadlessConsole() { Flush(); }

void HeadlessConsole::OpenWindow(std::string_view title) {
    Flush();
    out_ << "== " << title << " ==\n";
}

void HeadlessConsole::SetBackground(int) {}

void HeadlessConsole::Clear() {
    Flush();
    grid_.Clear();
    lastRow_ = 0;
}

void HeadlessConsole::PutText(int row, int column, std::string_view text) {
    // A row above the last one written starts a new picture: show the last.
    if (row < lastRow_) Flush();
    lastRow_ = row;
    grid_.PutText(row, column, text);
    dirty_.insert(row);
}

void HeadlessConsole::Flush() {
    for (int row : dirty_) out_ << grid_.Row(row) << '\n';
    dirty_.clear();
    out_.flush();
}

Answer HeadlessConsole::Ask(std::string_view text, std::string_view caption, Buttons buttons) {
    Flush();
    Answer a = Answer::Ok;
    if (buttons != Buttons::Ok) {
        ++questions_;
        a = yesLeft_ > 0 ? Answer::Yes : Answer::No;
        if (yesLeft_ > 0) --yesLeft_;
    }
    WriteBoxLine(out_, caption, text, a);
    return a;
}

void WriteBoxLine(std::ostream& out, std::string_view caption, std::string_view text, Answer a) {
    static const char* const kNames[] = {"OK", "Yes", "No", "Cancel"};
    out << "[" << caption << "] " << text << " -> " << kNames[static_cast<int>(a)] << '\n';
    out.flush();
}

bool HeadlessRequested() {
    const char* mode = std::getenv("OSTREL_CONSOLE");
    if (mode && std::strcmp(mode, "headless") == 0) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(w && *w);
}

}  // namespace textconsole
