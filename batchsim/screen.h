#pragma once
// The simulator's text window as its routines use it: the platform's text
// console (text at a row and column, a background colour, modal message
// boxes, the abort command), and a scripted one for tests.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textconsole/console.h"

namespace batchsim {

using Screen = textconsole::Console;
using BoxButtons = textconsole::Buttons;
using BoxAnswer = textconsole::Answer;

// A screen for tests: records what was shown and answers from a script.
// Without a scripted answer, Yes/No questions are answered No and OK boxes OK.
class ScriptedScreen : public Screen {
public:
    struct Box {
        std::string text, caption;
        BoxButtons buttons;
    };
    std::deque<BoxAnswer> answers;
    std::vector<Box> boxes;
    std::vector<std::string> texts;  // "row,column:text", everything ever written
    std::map<std::pair<int, int>, std::string> visible;  // (row, column): what Clear left
    std::vector<std::string> titles;
    bool abort = false;
    bool attended = true;  // false: answers by rule, as the console without a display

    void OpenWindow(std::string_view title) override { titles.emplace_back(title); }
    void SetBackground(int) override {}
    void Clear() override { visible.clear(); }
    void PutText(int row, int column, std::string_view text) override {
        visible[{row, column}] = std::string(text);
        if (texts.size() < 100000)
            texts.push_back(std::to_string(row) + "," + std::to_string(column) + ":" +
                            std::string(text));
    }
    BoxAnswer Ask(std::string_view text, std::string_view caption, BoxButtons buttons) override {
        boxes.push_back({std::string(text), std::string(caption), buttons});
        if (!answers.empty()) {
            BoxAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
    }
    bool AbortRequested() const override { return abort; }
    bool Attended() const override { return attended; }
};

}  // namespace batchsim
