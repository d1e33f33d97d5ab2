#pragma once
// Helpers of the phase-equilibrium tests: a context with a few components,
// the shipped UNIFAC files and a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "batchsim/batchdata.h"
#include "batchsim/equilibrium.h"
#include "common/testsupport/tempfolder.h"

namespace eqtest {

inline void SetAntoine(batchsim::BatchContext& ctx, int i, double A, double B, double C) {
    ctx.comp.VapourPressureCode[i] = 2;
    ctx.comp.VapourPressureCoeffs[1][i] = A;
    ctx.comp.VapourPressureCoeffs[2][i] = B;
    ctx.comp.VapourPressureCoeffs[3][i] = C;
}

// Antoine constants of the sample databank, lg(p/kPa) = A - B/(C + t/degC).
inline void SetBenzene(batchsim::BatchContext& ctx, int i) {
    SetAntoine(ctx, i, 5.98523, 1184.24, 217.572);
}
inline void SetToluene(batchsim::BatchContext& ctx, int i) {
    SetAntoine(ctx, i, 6.05043, 1327.62, 217.625);
}

// Folder of the shipped parameter files in the source tree.
inline std::filesystem::path BatchDataDir() {
    return std::filesystem::path(OSTREL_SOURCE_DIR) / "data" / "batch";
}

inline void LoadShipped(batchsim::BatchContext& ctx, const std::string& name) {
    ctx.workDir = BatchDataDir();
    std::string message;
    ASSERT_EQ(batchsim::LoadUnifacTables(ctx, name, message), 0) << message;
}

// A group list "count*1000 + subgroup" for component i.
inline void SetGroups(batchsim::BatchContext& ctx, int i, std::initializer_list<int> entries) {
    auto& g = ctx.comp.ComponentGroups[i];
    g[0] = static_cast<int>(entries.size());
    int m = 1;
    for (int e : entries) g[m++] = e;
}

using TempDir = testsupport::TempFolder;

}  // namespace eqtest
