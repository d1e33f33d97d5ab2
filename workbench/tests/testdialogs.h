#pragma once
// Scripted dialogs for the window tests: every box is recorded, and every
// question or dialog takes its answer from a queue. A dialog asked with an
// empty queue is recorded in `unexpected` and cancelled.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wbcore/dialogs.h"
#include "workbench/services/appstate.h"

namespace wbtest {

struct ShownMessage {
    wbcore::MsgIcon icon;
    std::string title, text;
    bool columns = false;  // lined up in columns (ShowColumns)
};

class ScriptedDialogs : public wbcore::Dialogs {
public:
    std::vector<ShownMessage> messages;
    std::vector<std::pair<std::string, std::string>> questions;  // title, text
    std::vector<std::string> defaultNo;             // titles of the questions whose default is No
    std::deque<wbcore::Answer> answers;             // Yes/No(/Cancel) questions
    std::deque<std::optional<std::string>> inputs;  // input box; nullopt = cancel
    // The workbench's open dialog: name and folder; nullopt = cancel.
    std::deque<std::optional<std::pair<std::string, std::string>>> openAnswers;
    std::vector<std::string> openPatterns;
    std::vector<std::pair<std::string, std::string>> openStarts;  // name, folder offered
    // System open and save dialogs: full path; nullopt = cancel.
    std::deque<std::optional<std::string>> files;
    std::vector<wbcore::FileDialogRequest> fileRequests;
    // Colour, font and printer dialogs: the choice; nullopt = cancel.
    std::deque<std::optional<std::uint32_t>> colors;
    std::deque<std::optional<wbcore::FontChoice>> fonts;
    std::deque<std::optional<wbcore::PrintChoice>> printers;
    std::vector<std::string> unexpected;

    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override {
        messages.push_back({icon, title, text});
    }
    void ShowColumns(const std::string& title, const std::string& text) override {
        messages.push_back({wbcore::MsgIcon::Information, title, text, true});
    }
    bool AskYesNo(const std::string& title, const std::string& text) override {
        return ask(title, text, false) == wbcore::Answer::Yes;
    }
    bool AskYesNoDefaultNo(const std::string& title, const std::string& text) override {
        defaultNo.push_back(title);
        return ask(title, text, false) == wbcore::Answer::Yes;
    }
    wbcore::Answer AskYesNoCancel(const std::string& title, const std::string& text) override {
        return ask(title, text, true);
    }
    bool InputText(const std::string&, const std::string& prompt, std::string& text) override {
        if (inputs.empty()) {
            unexpected.push_back("input: " + prompt);
            text.clear();
            return false;
        }
        const auto a = inputs.front();
        inputs.pop_front();
        text = a.value_or(std::string());
        return a.has_value();
    }
    bool RunOpenDialog(std::string& FileName, std::string& Dir, const std::string& Pattern,
                       const std::string& Title) override {
        openPatterns.push_back(Pattern);
        openStarts.emplace_back(FileName, Dir);
        if (openAnswers.empty()) {
            unexpected.push_back("open dialog: " + Title);
            return false;
        }
        const auto a = openAnswers.front();
        openAnswers.pop_front();
        if (!a) return false;
        FileName = a->first;
        Dir = a->second;
        return true;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest& request, std::string& path) override {
        return file(request, path);
    }
    bool OpenFileDialog(const wbcore::FileDialogRequest& request, std::string& path) override {
        return file(request, path);
    }

    bool ChooseColor(std::uint32_t& rgb) override { return take(colors, "colour dialog", rgb); }
    bool ChooseFont(wbcore::FontChoice& font) override { return take(fonts, "font dialog", font); }
    bool ChoosePrinter(wbcore::PrintChoice& choice) override {
        return take(printers, "printer dialog", choice);
    }

    // Texts of the boxes shown with this title.
    std::vector<std::string> TextsTitled(const std::string& title) const {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (m.title == title) out.push_back(m.text);
        return out;
    }

private:
    template <class T>
    bool take(std::deque<std::optional<T>>& queue, const char* what, T& value) {
        if (queue.empty()) {
            unexpected.push_back(what);
            return false;
        }
        const auto a = queue.front();
        queue.pop_front();
        if (!a) return false;
        value = *a;
        return true;
    }
    wbcore::Answer ask(const std::string& title, const std::string& text, bool withCancel) {
        questions.emplace_back(title, text);
        if (answers.empty()) {
            unexpected.push_back("question: " + text);
            return withCancel ? wbcore::Answer::Cancel : wbcore::Answer::No;
        }
        const wbcore::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool file(const wbcore::FileDialogRequest& request, std::string& path) {
        fileRequests.push_back(request);
        if (files.empty()) {
            unexpected.push_back("file dialog: " + request.Title);
            return false;
        }
        const auto a = files.front();
        files.pop_front();
        if (!a) return false;
        path = *a;
        return true;
    }
};

// Installs dialogs as wb::UI() for the lifetime of the scope.
class UiScope {
public:
    explicit UiScope(wbcore::Dialogs& d) { wb::SetUI(&d); }
    ~UiScope() { wb::SetUI(nullptr); }
    UiScope(const UiScope&) = delete;
    UiScope& operator=(const UiScope&) = delete;
};

}  // namespace wbtest
