// The places a save may go, against the program folder P and the work folder
// W: every ordinary target (new, existing, linked within W or elsewhere) is
// allowed; a file of P or of a subfolder of P, a link of any kind to one, a
// file in a folder linked into P, and the open databank are refused. Prints
// the counts and each wrong answer.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "wbcore/workbench_state.h"
#include "wbcore/workfolder.h"
#include "../usage.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    tools::NoArguments(argc, argv, "usage: sweep_write_refusal (no arguments; prints its counts)\n");
    const fs::path root =
        fs::temp_directory_path() / ("ostrel_sweep_" + std::to_string(::getpid()));
    const fs::path P = root / "P", W = root / "W", O = root / "O";
    for (const fs::path& d : {P, W, O, P / "help"}) fs::create_directories(d);
    auto touch = [](const fs::path& f) { std::ofstream(f) << "x"; };
    for (const char* f : {"OSTRELDB.Z05", "MODUNIF4B.PAR", "ostrel_ui", "SYNOM.TXT"}) touch(P / f);
    touch(P / "help" / "index.html");
    touch(O / "bank.Z05");
    for (const char* f : {"a.OSC", "b.EX5", "c.CSV"}) touch(W / f);
    touch(O / "other.OSC");

    wbcore::WorkbenchState ws;
    wbcore::InitSessionDefaults(ws, {P.string(), W.string(), false});
    ws.BankLoaded = wbcore::kTrue;
    ws.BankPath = (O / "bank.Z05").string();

    struct Case {
        fs::path target;
        bool refused;
    };
    std::vector<Case> cases;
    int k = 0;
    auto name = [&](const char* ext) { return "t" + std::to_string(++k) + ext; };
    // Ordinary targets.
    for (const char* ext : {".OSC", ".EX5", ".CSV", ".XY", ".Z05"}) {
        cases.push_back({W / name(ext), false});
        cases.push_back({O / name(ext), false});
        cases.push_back({P / "help" / name(ext), true});
        cases.push_back({W / "hilfe" / name(ext), true});
    }
    for (const char* f : {"a.OSC", "b.EX5", "c.CSV"}) cases.push_back({W / f, false});
    cases.push_back({O / "other.OSC", false});
    // Links that stay out of P: a hard link within W, to O; a symbolic one.
    fs::create_hard_link(W / "a.OSC", W / "a2.OSC");
    fs::create_hard_link(O / "other.OSC", W / "o2.OSC");
    fs::create_symlink(W / "b.EX5", W / "b2.EX5");
    fs::create_directory_symlink(P / "help", W / "hilfe");
    for (const char* f : {"a2.OSC", "o2.OSC", "b2.EX5"}) cases.push_back({W / f, false});
    // A hard or symbolic link to a file of P's subfolder, the file through a linked folder.
    fs::create_hard_link(P / "help" / "index.html", W / "help.OSC");
    fs::create_symlink(P / "help" / "index.html", W / "help2.OSC");
    for (const fs::path& f : {W / "help.OSC", W / "help2.OSC", W / "hilfe" / "index.html"})
        cases.push_back({f, true});
    // Refused: P itself, hard and symbolic links to its files, the open bank and its links.
    for (const char* f : {"OSTRELDB.Z05", "MODUNIF4B.PAR", "ostrel_ui", "SYNOM.TXT", "neu.OSC"})
        cases.push_back({P / f, true});
    for (const char* f : {"OSTRELDB.Z05", "MODUNIF4B.PAR", "ostrel_ui", "SYNOM.TXT"}) {
        fs::create_hard_link(P / f, W / (std::string("hl_") + f + ".OSC"));
        cases.push_back({W / (std::string("hl_") + f + ".OSC"), true});
        fs::create_hard_link(P / f, O / (std::string("hl_") + f + ".EX5"));
        cases.push_back({O / (std::string("hl_") + f + ".EX5"), true});
        fs::create_symlink(P / f, W / (std::string("sl_") + f + ".OSC"));
        cases.push_back({W / (std::string("sl_") + f + ".OSC"), true});
    }
    cases.push_back({O / "bank.Z05", true});
    fs::create_hard_link(O / "bank.Z05", W / "bank2.Z05");
    cases.push_back({W / "bank2.Z05", true});

    int allowed = 0, refused = 0, wrong = 0;
    for (const Case& c : cases) {
        const bool r = !wbcore::WriteRefusal(ws, c.target.string()).empty();
        (r ? refused : allowed)++;
        if (r != c.refused) {
            ++wrong;
            std::printf("wrong: %s %s\n", c.target.string().c_str(), r ? "refused" : "allowed");
        }
    }
    // With P made the work folder, P may be written, its links too.
    ws.WorkDir = P.string();
    int inWork = 0, inWorkRefused = 0;
    for (const Case& c : cases) {
        if (c.target.parent_path() != P && c.target.filename().string().rfind("hl_", 0) != 0)
            continue;
        ++inWork;
        if (!wbcore::WriteRefusal(ws, c.target.string()).empty()) ++inWorkRefused;
    }
    std::printf("cases %zu: allowed %d, refused %d, wrong %d\n", cases.size(), allowed, refused,
                wrong);
    std::printf("P as the work folder: %d targets in or linked into P, refused %d\n", inWork,
                inWorkRefused);
    std::error_code ec;
    fs::remove_all(root, ec);
    return wrong == 0 && inWorkRefused == 0 ? 0 : 1;
}
