#include "workbench_state.h"

#include "common/liquidmodels.h"
#include "common/units.h"
#include "common/vapourmodels.h"
#include "thermo/eos/eos.h"
#include "helpers.h"
#include "resultlog.h"
#include "unifacfiles.h"
#include "workfolder.h"

namespace wbcore {

void ReDimBankArrays(WorkbenchState& ws) {
    const std::size_t size = ws.BankCount > 0 ? static_cast<std::size_t>(ws.BankCount) + 1 : 1;
    ws.BankFormula.assign(size, {});
    ws.BankName.assign(size, {});
    ws.BankCasNo.assign(size, {});
    ws.BankSysNo.assign(size, 0);
}

void InitSessionDefaults(WorkbenchState& ws, const StartupContext& ctx, Dialogs* ui) {
    ws = WorkbenchState{};  // everything not named below starts at 0 or empty
    thermo::ModelState& m = ws.thermo.models;
    thermo::MixtureData& mix = ws.thermo.mix;
    m.ProgramDir = ctx.ProgramDir;
    ws.WorkDir = ctx.WorkDir;
    ProtectProgramFolder(ws);

    ws.ExpPoints.assign(2, {});
    ws.CompBankIndex.assign(3, 0);
    m.PhiPhiConcept = kFalse;
    ws.LastSessionFile = "OSTRELLASTSESSION2.OSC";
    ws.DecimalComma = ctx.DecimalComma ? kTrue : kFalse;

    // The engine reads the parameter files through the program's lookup,
    // which also chooses them.
    m.ParameterFiles = UnifacFileReader();
    ChooseUnifacFiles(m);

    ws.BankLoaded = kFalse;
    ws.McBatch = kTrue;
    mix.NumComponents = 0;
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    ws.DiagramMode = kIsotherm;
    m.VapourModel = common::kIdealGas;

    ws.LogFileName = MakeLogFileName(ws, ui);

    m.RedlichKisterUnit = common::kUnitDimensionless;
    m.WilsonUnit = common::kUnitDimensionless;
    m.NrtlUnit = common::kUnitJoule;
    m.UniquacUnit = common::kUnitJoule;
    m.MixingRuleCode = thermo::kMixVdW;
    m.GeRuleModelCode = common::kNrtl;
    m.EosCode = thermo::kEosSRK;
    ws.FixedTemperature = 298.15;
    ws.TInOffset = common::kT0;
    ws.TOutOffset = common::kT0;
    ws.CalcT = 298.15;
    ws.CalcP = common::kAtm;
    ws.CalcEtaV = 0;
    ws.LnGammaPlot = kTrue;
    ws.Draw3DTieLines = kFalse;
    ws.ExpCaption.clear();
    ws.BatchGraphKind = kBatchGraphHead;
    ws.ListSeparator = ";";
    ws.FuncUnitFactor = 1;
    ws.CompositionBasis = kMoleFractions;
    m.WilsonVolumeFixed = kTrue;
    ws.BatchFractionCount = 5;
    m.UnifacReinit = kTrue;
    ws.CurveSteps = 600;
    ws.FitNotTDependent = kTrue;

    thermo::ReDimComponentArrays(ws.thermo, 2);

    // Files of the user's own start in the work folder; the program folder
    // holds only what the programs read (the sample databank among them).
    const std::string work = ctx.WorkDir.empty() ? ctx.ProgramDir : ctx.WorkDir;
    ws.ProjectDir = work;
    ws.BankDir = ctx.ProgramDir;
    ws.XyDirectory = work;
    ws.Chart2DTemplateDir = work;
    ws.Chart3DTemplateDir = work;
}

thermo::GapState SessionGapState(const WorkbenchState& ws) {
    thermo::GapState gap;
    gap.GapFound = ws.GapFound;
    gap.GapApplicable = ws.GapApplicable;
    gap.DrawRealCurve = ws.DrawRealCurve;
    gap.GapX1 = ws.GapX1;
    gap.GapX2 = ws.GapX2;
    gap.GapY1 = ws.GapY1;
    gap.GapY2 = ws.GapY2;
    gap.GapVapour = ws.GapVapour;
    return gap;
}

float FuncUnitFactorAt(int FuncUnit, double T) {
    if (FuncUnit == kFuncPerR) return static_cast<float>(1.0 / thermo::kR);
    if (FuncUnit == kFuncPerRT && T > 0) return static_cast<float>(1.0 / (thermo::kR * T));
    return 1.0f;
}

}  // namespace wbcore
