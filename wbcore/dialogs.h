#pragma once
// What the file logic asks of the windows: message boxes, questions, the
// comment input box and the file, colour, font and printer dialogs. Texts
// passed here are UTF-8.
#include <cstdint>
#include <string>

namespace wbcore {

enum class MsgIcon { Critical, Exclamation, Information };

// Answer of a question with Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

struct SaveDialogRequest {
    std::string Title;
    std::string Filter;      // e.g. "Datenfile (*.EX5)|*.EX5"
    std::string DefaultExt;  // e.g. ".EX5"
    std::string InitialName;
    std::string InitialDir;
    bool OverwritePrompt = true;  // save dialog only
};

// The system open dialog takes the same request.
using FileDialogRequest = SaveDialogRequest;

struct FontChoice {
    std::string Name;
    double Size = 10;
    bool Bold = false, Italic = false, Underline = false, Strikethru = false;
};

struct PrintChoice {
    int Copies = 1;
    std::string PrinterName;  // empty: the default printer
    std::string OutputFile;   // not empty: print to this PDF file
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Message box with an OK button.
    virtual void ShowMessage(MsgIcon icon, const std::string& title, const std::string& text) = 0;
    // Information box whose lines are lined up in columns with blanks; a
    // window shows it in a fixed-pitch font.
    virtual void ShowColumns(const std::string& title, const std::string& text) {
        ShowMessage(MsgIcon::Information, title, text);
    }
    // Warning box with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
    // The same with No as the default button (Enter keeps what "Ja" would lose).
    virtual bool AskYesNoDefaultNo(const std::string& title, const std::string& text) {
        return AskYesNo(title, text);
    }
    // Warning box with Yes, No and Cancel.
    virtual Answer AskYesNoCancel(const std::string& title, const std::string& text) {
        return AskYesNo(title, text) ? Answer::Yes : Answer::No;
    }
    // Input box; text holds the default and receives the answer. False when cancelled.
    virtual bool InputText(const std::string& title, const std::string& prompt,
                           std::string& text) = 0;
    // The workbench's own open dialog with previews. FileName and Dir hold the
    // start values and receive the chosen name and folder; false when cancelled.
    virtual bool RunOpenDialog(std::string& FileName, std::string& Dir, const std::string& Pattern,
                               const std::string& Title) = 0;
    // System save dialog; path receives the chosen full path. False when cancelled.
    virtual bool SaveFileDialog(const SaveDialogRequest& request, std::string& path) = 0;
    // System open dialog for an existing file; path receives the chosen full
    // path. False when cancelled.
    virtual bool OpenFileDialog(const FileDialogRequest&, std::string&) { return false; }
    // Colour dialog starting from rgb (0xRRGGBB); false when cancelled.
    virtual bool ChooseColor(std::uint32_t&) { return false; }
    // Font dialog starting from font; false when cancelled.
    virtual bool ChooseFont(FontChoice&) { return false; }
    // Printer dialog; false when cancelled.
    virtual bool ChoosePrinter(PrintChoice&) { return false; }
};

}  // namespace wbcore
