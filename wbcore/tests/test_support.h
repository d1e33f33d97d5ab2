/*
 * Lets tests run code that asks the user questions and reads databanks, without a screen or
 * installed data. A test presets the answers in FakeDialogs, passes it where a Dialogs is
 * expected, and afterwards inspects what the code asked or reported. The file helpers write a
 * small databank from a list of substances and read files back as raw bytes or lines. Answers must
 * be set before the call that uses them, since the dialogs return at once.
 */
#pragma once
// Test helpers: scripted dialogs, a temporary folder, a small databank.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/testsupport/tempfolder.h"
#include "common/textfile.h"
#include "wbcore/databank_record.h"
#include "wbcore/dialogs.h"

namespace wbtest {

struct Message {
    wbcore::MsgIcon icon;
    std::string title, text;
};

// Each override records its request and then replies from the preset fields. The recorded fields
// other than the message and question lists and the call counter keep just the latest request.
class FakeDialogs : public wbcore::Dialogs {
public:
    std::vector<Message> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;  // Yes/No answers in turn; Yes when empty
    int inputCalls = 0;
    std::string inputDefault;
    bool inputCancel = false;
    std::string inputAnswer;
    // Open dialog: false = cancel; else FileName/Dir are replaced.
    bool openOk = true;
    std::string openName, openDir, openPattern, openTitle;
    bool saveOk = true;
    std::string savePath;
    wbcore::SaveDialogRequest lastSave;

    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override {
        messages.push_back({icon, title, text});
    }
    bool AskYesNo(const std::string&, const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) return true;
        // Copied before pop_front, which destroys the element that front refers to.
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    bool InputText(const std::string&, const std::string&, std::string& text) override {
        ++inputCalls;
        // text carries the proposed default in and the answer out, so the default has to be saved
        // before it is overwritten. On cancel it stays unchanged.
        inputDefault = text;
        if (inputCancel) return false;
        text = inputAnswer;
        return true;
    }
    bool RunOpenDialog(std::string& FileName, std::string& Dir, const std::string& Pattern,
                       const std::string& Title) override {
        // Recorded before the cancel test, so a test can check the request of a cancelled dialog
        // too.
        openPattern = Pattern;
        openTitle = Title;
        if (!openOk) return false;
        FileName = openName;
        Dir = openDir;
        return true;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest& request, std::string& path) override {
        // Stored even when the dialog is then cancelled; path is left alone in that case.
        lastSave = request;
        if (!saveOk) return false;
        path = savePath;
        return true;
    }
};

// A fresh folder under the system's temporary folder, removed afterwards.
using TempDir = testsupport::TempFolder;

// The text members are plain pointers and must outlive the list; string literals do.
struct Substance {
    const char* formula;
    const char* name;
    const char* cas;
    short sysNo;
    float molarMass;
};

// Writes a databank: record 1 with the count, then one record per substance.
inline void WriteBank(const std::filesystem::path& file, const std::vector<Substance>& subs,
                      int headerCount) {
    std::ofstream out(file, std::ios::binary);
    wbcore::DatabankRecord head;
    head.Formula = "01-01-2024";
    // Taken from the caller and not from subs.size(), so a test can write a header that disagrees
    // with the records.
    head.Number = static_cast<std::int16_t>(headerCount);
    auto bytes = head.toBytes();
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const Substance& s : subs) {
        wbcore::DatabankRecord r;
        r.Formula = s.formula;
        r.NameGerman = s.name;
        r.NameEnglish = s.name;
        r.CasNo = s.cas;
        r.Number = s.sysNo;
        // Index 0 of Values is the molar mass.
        r.Values[0] = s.molarMass;
        bytes = r.toBytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

inline std::vector<Substance> SampleSubstances() {
    // The system numbers 101 to 104 differ from the positions 1 to 4, so mixing up the two shows
    // in a test.
    return {{"C2H6O", "Ethanol;Alkohol", "64-17-5", 101, 46.0684f},
            {"H2O", "Wasser", "7732-18-5", 102, 18.0153f},
            {"C3H6O", "Aceton", "67-64-1", 103, 58.0791f},
            {"CH4O", "Methanol", "67-56-1", 104, 32.0419f}};
}

inline std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode keeps CRLF and the code page bytes as stored. A file that cannot be opened gives
    // an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names of the files (not folders) in folder, sorted.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (!e.is_directory()) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so comparisons need the sort.
    std::sort(names.begin(), names.end());
    return names;
}

// Lines of a text file (none when it cannot be read).
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    common::ReadTextLines(file, lines);
    return lines;
}

// A small file with some content.
inline void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

}  // namespace wbtest
