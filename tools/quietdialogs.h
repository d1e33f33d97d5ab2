#pragma once
// Dialogs for the sweeps: every question is answered "No", every message is
// kept only as the last one shown.
#include <string>

#include "wbcore/dialogs.h"

namespace tools {

class QuietDialogs : public wbcore::Dialogs {
public:
    void ShowMessage(wbcore::MsgIcon, const std::string&, const std::string& text) override {
        last = text;
    }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
    bool RunOpenDialog(std::string&, std::string&, const std::string&,
                       const std::string&) override {
        return false;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest&, std::string&) override { return false; }
    std::string last;
};

}  // namespace tools
