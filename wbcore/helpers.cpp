#include "helpers.h"

#include <algorithm>
#include <filesystem>

#include "common/liquidmodels.h"
#include "common/textfile.h"
#include "thermo/solvers/diagramkinds.h"
#include "workbench_state.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace wbcore {

bool FileExists(const std::string& programDir, const std::string& FileName) {
    if (FileName.empty()) return false;
    try {
        const fs::path p =
            IsBareName(FileName) ? fs::path(programDir) / FileName : fs::path(FileName);
        return !common::FindFileNoCase(p).empty();
    } catch (...) {
        return false;
    }
}

bool FilterNumericKey(int& KeyAscii) {
    const int k = KeyAscii;
    const bool accepted = (k >= '0' && k <= '9') || k == 'E' || k == 'e' || k == ',' || k == '-' ||
                          k == '.' || k == 13 || k == 8 || k == 127;
    if (k == ',') KeyAscii = '.';
    return accepted;
}

void ResetProject(WorkbenchState& ws) {
    thermo::ModelState& m = ws.thermo.models;
    m.GEModel = common::kNoLiquidModel;
    m.UnifacReinit = kTrue;
    const int n = ws.thermo.mix.NumComponents;
    auto& codes = ws.thermo.mix.P0EquationCode;
    for (int i = 1; i <= n; ++i) {
        if (i < static_cast<int>(codes.size())) codes[i] = "";
        if (i < static_cast<int>(ws.CompBankIndex.size())) ws.CompBankIndex[i] = 0;
    }
    const int upper = std::min(n, m.BinaryParams.upper());
    for (int i = 1; i <= upper; ++i)
        for (int j = 1; j <= upper; ++j)
            for (int k = 1; k <= 12; ++k) m.BinaryParams(k, i, j) = 0;
}

std::string GibbsCurveRefusal(const WorkbenchState& ws, int DiagramType, int Comp1, int Comp2) {
    if (!thermo::GibbsKind(DiagramType) || ws.thermo.models.PhiPhiConcept != 0) return {};
    // The functions and their derivatives describe components 1 and 2.
    if (!((Comp1 == 1 && Comp2 == 2) || (Comp1 == 2 && Comp2 == 1)))
        return "Diese Funktionen werden nur für die Komponenten 1 und 2 berechnet.";
    // The group-contribution models give derivatives up to order 2 only.
    if (common::GroupContributionModel(ws.thermo.models.GEModel) &&
        thermo::DerivativeOrder(DiagramType) > 2)
        return "Mit UNIFAC-Modellen sind nur Ableitungen bis zur 2. Ordnung berechenbar.";
    return {};
}

}  // namespace wbcore
