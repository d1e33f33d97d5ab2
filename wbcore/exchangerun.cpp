#include "exchangerun.h"

#include <string_view>
#include <vector>

#include "filetext.h"

namespace wbcore {

std::string ConsoleMessage(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(line.substr(first));
        start = end + 1;
    }
    // A message box of the text console: "[caption] text -> OK", a text of
    // several lines ending at the line with the answer.
    const auto answered = [](const std::string& l) {
        for (const char* a : {" -> OK", " -> Yes", " -> No", " -> Cancel"}) {
            const std::string_view end(a);
            if (l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0)
                return true;
        }
        return false;
    };
    for (std::size_t k = lines.size(); k-- > 0;) {
        const std::string& l = lines[k];
        const std::size_t close = l.find("] ");
        if (l.empty() || l[0] != '[' || close == std::string::npos) continue;
        // A box titled "OK" says all in its text.
        const std::string caption = TrimBlanks(l.substr(1, close - 1));
        std::string text = (caption == "OK" ? std::string() : caption + " ") + l.substr(close + 2);
        std::size_t last = k;
        while (!answered(lines[last]) && last + 1 < lines.size()) ++last;
        if (answered(lines[last]))
            for (std::size_t j = k + 1; j <= last; ++j) text += "\r\n" + lines[j];
        if (const std::size_t arrow = text.rfind(" -> "); arrow != std::string::npos)
            text.erase(arrow);
        return TrimBlanks(text);
    }
    std::string last;
    const std::size_t from = lines.size() > 4 ? lines.size() - 4 : 0;
    for (std::size_t k = from; k < lines.size(); ++k)
        last += (last.empty() ? "" : "\r\n") + lines[k];
    return last;
}

std::string EndedWithoutResult(const std::string& program, bool crashed, int exitCode,
                               const std::string& output, const std::string& resultFile) {
    const std::string head = program + " hat ohne Ergebnis geendet";
    if (crashed)
        return head +
               ": Das Programm wurde beendet, bevor es sein Ergebnis schrieb (von außen "
               "beendet oder abgestürzt).";
    const std::string message = ConsoleMessage(output);
    if (exitCode != 0)
        return head + " (Rückgabewert " + std::to_string(exitCode) + ")" +
               (message.empty() ? std::string(".") : ":\r\n" + message);
    return head + ": Seine Ergebnisdatei " + resultFile + " fehlt oder ist unvollständig." +
           (message.empty() ? std::string() : "\r\n" + message);
}

}  // namespace wbcore
