#pragma once
// A run of a calculation program (GRADUX, OSTRELBATCH) through the fixed
// exchange files of a work folder (held through common::ExchangeLock): what
// to say when a run ended without a result.
#include <filesystem>
#include <string>

namespace wbcore {

// The message of a console program's output that says why it ended: the
// text of its last message box ("[Titel] Text -> OK" in its text output,
// over the lines up to the answer; the title "OK" left out), else its last
// lines; empty when it wrote nothing.
std::string ConsoleMessage(const std::string& output);

// Why a run of program gave no result: ended by a signal or a crash, ended
// with a code other than 0 (and the message it gave), or ended without a
// readable result file.
std::string EndedWithoutResult(const std::string& program, bool crashed, int exitCode,
                               const std::string& output, const std::string& resultFile);

}  // namespace wbcore
