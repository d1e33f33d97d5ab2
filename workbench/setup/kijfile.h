#pragma once
// Literature values of the kij of the cubic equations of state: "KIJ_RKS.DAT"
// (Soave-Redlich-Kwong, code 4) and "KIJ_PR.DAT" (Peng-Robinson, code 5).
// Records of two lines: "cas1,cas2,free text," and "kij,free text,".
#include <filesystem>
#include <string>

namespace wbcore {
class Dialogs;
}

namespace wbsetup {

// File name of an equation-of-state code; empty for other codes.
std::string KijFileName(int eosCode);

// The list file: the bare name in the current folder, then in programDir,
// either found without regard to case.
std::filesystem::path KijFile(const std::string& name, const std::string& programDir);

enum class KijSearch { Found, NotFound, Error };

// First record for the pair (casI, casJ) in either order. Error also when the
// file ends inside a record; errorText then holds the cause.
KijSearch FindLiteratureKij(const std::filesystem::path& file, const std::string& casI,
                            const std::string& casJ, float& kij, std::string& errorText);

// The search with its message boxes; true when kij was found.
bool SearchLiteratureKij(int eosCode, const std::string& programDir, const std::string& casI,
                         const std::string& casJ, float& kij, wbcore::Dialogs& ui);

}  // namespace wbsetup
