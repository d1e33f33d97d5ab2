#include "componentload.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "common/numformat.h"
#include "common/textfile.h"
#include "common/units.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/properties/virial.h"

namespace wbcore {

namespace {

using thermo::FixedText;
using thermo::kPresent;

constexpr char kCrLf[] = "\r\n";
constexpr double kTWilson = 298.15;  // K, temperature of the Wilson volumes
// UNIQUAC r and q from the van der Waals volume (value 4) and area (value 5)
// of the databank when r and q themselves are missing.
constexpr double kVolumeToR = 65.919578114700073;
constexpr double kAreaToQ = 4e-9;

bool FitsSingle(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

// Int(x*10000 + 0.5)/10000 on the stored 32-bit value.
bool Round4(double x, float& out) {
    return common::RoundToSingle(std::floor(x * 10000.0 + 0.5) / 10000.0, out);
}

// Temperature limit to a 16-bit integer, halves to even.
bool ToLimit(double v, short& out) { return common::RoundToInt16(v, out); }

bool IsKnownCode(std::string_view c) {
    return c == "AUG" || c == "AHP" || c == "ALP" || c == "WAG" || c == "FRO";
}

// One component slot: every step works on the record buffer; a step that
// meets a value that does not fit leaves its target as it was and reports.
class SlotLoader {
public:
    SlotLoader(ComponentLoadContext& ctx, int slot) : ctx_(ctx), m_(ctx.st.mix), i_(slot) {}

    void Run(int bankIndex) {
        DatabankRecord rec;
        if (!ctx_.ReadRecord || !ctx_.ReadRecord(bankIndex, rec)) {
            // Without its record the slot stays as it was: going on with the
            // buffer would load the previous substance under this slot.
            Report();
            return;
        }
        ctx_.BankRecord = rec;
        const DatabankRecord& r = ctx_.BankRecord;
        thermo::ComponentInfoRec& info = m_.ComponentInfo[i_];

        info.Formula = r.Formula.str();
        const std::string_view german = r.NameGerman.str();
        info.Name = german.substr(0, german.find(';'));
        info.CasNo = r.CasNo.str();
        info.ModUnifacGroups = r.ModUnifacGroups.str();
        info.UnifacGroups = r.UnifacGroups.str();

        Step({1, 10, 91, 93}, [&] {
            info.WilsonVolumeDb = V(1);
            info.BoilingPointDb = V(10);
            info.MeltingPoint = V(93) < kPresent ? V(91) : V(93);
            return true;
        });
        Step({2, 3, 4, 5}, [&] {
            float rr = V(2), q = V(3);
            if (V(2) < kPresent && !Round4(V(4) * kVolumeToR, rr)) return false;
            if (V(3) < kPresent && !Round4(V(5) * kAreaToQ, q)) return false;
            info.UniquacR = rr;
            info.UniquacQ = q;
            return true;
        });
        Step({0}, [&] { return Round4(V(0), m_.MolarMass[i_]); });
        Step({6}, [&] {
            if (!Round4(V(6), m_.CriticalTemperature[i_])) return false;
            const float tc = m_.CriticalTemperature[i_];
            if (static_cast<float>(m_.TcMax) < tc) m_.TcMax = tc;
            return true;
        });
        Step({7}, [&] {
            if (!Round4(V(7), m_.CriticalPressure[i_])) return false;
            const float pc = m_.CriticalPressure[i_];
            if (static_cast<float>(m_.PcMax) < pc) m_.PcMax = pc;
            return true;
        });
        Step({8, 9}, [&] {
            m_.CriticalDensity[i_] = V(8);
            m_.AcentricFactor[i_] = V(9);
            if (std::fabs(V(9)) < kPresent) m_.AllAcentricKnown = thermo::kFalse;
            return true;
        });
        Step({36, 37, 38, 39, 40}, [&] { return Antoine(36, m_.AntoineLowCoeffs[i_]); });
        Step({42, 43, 44, 45, 46}, [&] { return Antoine(42, m_.AntoineHighCoeffs[i_]); });
        Step({23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}, [&] {
            thermo::FrostKalkwarfRec f;
            float* fields[] = {&f.Spare, &f.A, &f.B, &f.C, &f.D, &f.E, &f.F, &f.G, &f.H, &f.I};
            for (int k = 0; k < 10; ++k) *fields[k] = V(23 + k);
            if (!ToLimit(V(33), f.TLo) || !ToLimit(V(34), f.THi)) return false;
            m_.FrostKalkwarfCoeffs[i_] = f;
            return true;
        });
        Step({47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59}, [&] {
            thermo::WagnerRec w;
            float* fields[] = {&w.Spare, &w.A1, &w.A2, &w.A3, &w.N3, &w.A4,
                               &w.N4,    &w.A5, &w.N5, &w.Tc, &w.Pc};
            for (int k = 0; k < 11; ++k) *fields[k] = V(47 + k);
            if (!ToLimit(V(58), w.TLo) || !ToLimit(V(59), w.THi)) return false;
            m_.WagnerCoeffs[i_] = w;
            return true;
        });
        ChooseCode();
        Step({12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, [&] {
            thermo::LiquidDensityRec d;
            float* fields[] = {&d.Spare, &d.A, &d.B, &d.C, &d.D, &d.E, &d.F, &d.G, &d.Tc};
            for (int k = 0; k < 9; ++k) *fields[k] = V(12 + k);
            if (!ToLimit(V(21), d.TLo) || !ToLimit(V(22), d.THi)) return false;
            m_.LiquidDensityCoeffs[i_] = d;
            return true;
        });
        Step({1}, [&] { return WilsonVolume(); });
        Step({95, 96, 97, 98, 99, 100, 101, 102, 103, 104}, [&] {
            thermo::VapHeatRec h;
            h.Spare = V(95);
            float* fields[] = {&h.A, &h.B, &h.C, &h.D, &h.E, &h.F, &h.Tc};
            for (int k = 0; k < 7; ++k) *fields[k] = V(96 + k);
            if (!ToLimit(V(103), h.TLo) || !ToLimit(V(104), h.THi)) return false;
            m_.VapHeatCoeffs[i_] = h;
            return true;
        });
    }

private:
    float V(int k) const { return ctx_.BankRecord.Values[k]; }

    template <class F>
    void Step(std::initializer_list<int> values, F&& body) {
        bool ok = true;
        for (int k : values) ok = ok && std::isfinite(V(k));
        if (!ok || !body()) Report();
    }

    void Report() {
        ShowAboutComponent(ctx_.Messages, MsgIcon::Exclamation, "Warnung",
                           "Fehlerhaften Datenbankwert für ", m_.ComponentInfo[i_].Name,
                           std::string(" gefunden;") + kCrLf + "bitte an Autoren berichten");
    }

    bool Antoine(int k0, thermo::AntoineRec& target) {
        thermo::AntoineRec a;
        a.A = V(k0);
        a.B = V(k0 + 1);
        a.C = V(k0 + 2);
        if (!ToLimit(V(k0 + 3), a.TLo) || !ToLimit(V(k0 + 4), a.THi)) return false;
        target = a;
        return true;
    }

    // A code already chosen (e.g. from a project) stays; otherwise the last
    // present of AUG, AHP, ALP, WAG, FRO.
    void ChooseCode() {
        FixedText<3>& code = m_.P0EquationCode[i_];
        if (IsKnownCode(thermo::CodeView(code))) return;
        if (m_.AugustCoeffs[i_].A > kPresent) code = "AUG";
        if (m_.AntoineHighCoeffs[i_].TLo > kPresent) code = "AHP";
        if (m_.AntoineLowCoeffs[i_].TLo > kPresent) code = "ALP";
        if (m_.WagnerCoeffs[i_].TLo > kPresent) code = "WAG";
        if (std::abs(m_.FrostKalkwarfCoeffs[i_].TLo) > kPresent) code = "FRO";
    }

    // A missing databank Wilson volume comes from the liquid density at
    // 298.15 K. Only this slot's density is needed, so only it is evaluated:
    // the slots loaded after it are still empty at this point.
    bool WilsonVolume() {
        if (V(1) > kPresent) {
            m_.WilsonVolumes[i_] = V(1);
        } else {
            const double rho = thermo::LiquidDensity(m_.LiquidDensityCoeffs[i_], kTWilson);
            const double v = m_.MolarMass[i_] / rho;
            const bool ok = rho >= 1e-10 && FitsSingle(v * 1000.0);
            m_.VLiqOK = ok ? thermo::kTrue : thermo::kFalse;
            if (ok) {
                ctx_.st.work.VLiq[i_] = static_cast<float>(v);
                m_.WilsonVolumes[i_] = ctx_.st.work.VLiq[i_] * 1000.0f;
                ctx_.BankRecord.Values[1] = m_.WilsonVolumes[i_];
            }
        }
        if (ctx_.BankRecord.Values[1] < kPresent) m_.WilsonVolKnown = thermo::kFalse;
        return true;
    }

    ComponentLoadContext& ctx_;
    thermo::MixtureData& m_;
    int i_;
};

}  // namespace

void ShowAboutComponent(Dialogs& ui, MsgIcon icon, const std::string& title,
                        const std::string& before, const thermo::FixedText<40>& name,
                        const std::string& after) {
    ui.ShowMessage(icon, title, before + name.str() + after);
}

void LoadComponentData(ComponentLoadContext& ctx, int slot, int bankIndex) {
    if (slot < 0 || slot >= static_cast<int>(ctx.st.mix.ComponentInfo.size())) return;
    int b = bankIndex;
    if (slot > 0)
        b = slot < static_cast<int>(ctx.CompBankIndex.size()) ? ctx.CompBankIndex[slot] : -1;
    SlotLoader(ctx, slot).Run(b);
}

void LoadMixtureData(ComponentLoadContext& ctx, thermo::Flag& OK) {
    thermo::ThermoState& st = ctx.st;
    thermo::MixtureData& m = st.mix;
    const int n = m.NumComponents;
    OK = thermo::kTrue;
    m.AllAcentricKnown = thermo::kTrue;
    m.WilsonVolKnown = thermo::kTrue;
    m.TcMax = 0;
    m.PcMax = 0;
    for (int i = 1; i <= n; ++i) LoadComponentData(ctx, i, i);

    for (int i = 1; i <= n; ++i) {
        const bool critical =
            !(m.CriticalTemperature[i] < kPresent) && !(m.CriticalPressure[i] < kPresent);
        const bool equation = m.AntoineLowCoeffs[i].TLo != 0 || m.AntoineHighCoeffs[i].TLo != 0 ||
                              m.FrostKalkwarfCoeffs[i].TLo != 0 || m.WagnerCoeffs[i].TLo != 0;
        if (!critical && !equation) {
            ShowAboutComponent(ctx.Messages, MsgIcon::Critical, "keine Berechnung möglich",
                               std::string("Für eine Komponente wurde weder eine "
                                           "Dampfdruckgleichung noch T(cr) und p(cr) gefunden:") +
                                   kCrLf,
                               m.ComponentInfo[i].Name, "");
            OK = thermo::kFalse;
            break;
        }
    }
    if (OK == thermo::kFalse) return;

    short status = 0;
    thermo::CrossCriticalConstants(st, n, m.TcIJ, m.PcIJ, m.OmegaIJ, status);
    m.AllCriticalKnown = status == 0 ? thermo::kTrue : thermo::kFalse;
    ComputeBoilingTemperatures(st);

    // Fallback line ln(p/kPa) = A + B/T through (Tb, 101.325 kPa) and (Tc, pc).
    for (int i = 1; i <= n; ++i) {
        thermo::AntoineRec& aug = m.AugustCoeffs[i];
        const float tc = m.CriticalTemperature[i], pc = m.CriticalPressure[i];
        if (pc * tc <= kPresent) {
            aug.A = 0;
            continue;
        }
        const double tb = m.BoilingTemperature[i];
        const double b = tb * tc * std::log(pc / common::kAtm) / (tb - tc);
        const float B = static_cast<float>(b);
        const double a = std::log(pc) - B / static_cast<double>(tc);
        short lo = 0, hi = 0;
        // No line through Tb = Tc, nor with signs that have no logarithm.
        if (!FitsSingle(b) || !FitsSingle(a) || !ToLimit(tb, lo) || !ToLimit(tc, hi)) {
            aug.A = 0;
            continue;
        }
        aug.A = static_cast<float>(a);
        aug.B = B;
        aug.TLo = lo;
        aug.THi = hi;
    }
}

void ComputeBoilingTemperatures(thermo::ThermoState& st) {
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        short dt = 0;
        std::string source;
        st.mix.BoilingTemperature[i] =
            thermo::NormalBoilingT(st, i, st.mix.P0EquationCode[i], dt, source);
    }
}

bool ParseGroupString(std::string_view groupString, std::array<short, 8>& counts,
                      std::array<short, 8>& groups) {
    std::string s(groupString);
    s += ',';
    bool ok = true;
    for (int k = 1; k <= 7; ++k) {
        std::string cell = s.substr(0, 5);
        std::erase(cell, '\r');  // skipped like a blank
        double v = 0;
        short code = 0;
        // A cell is a 16-bit value: 33 or more groups of a kind do not fit.
        if (!common::ScanLeadingNumber(cell, v) || !common::RoundToInt16(v, code)) {
            code = 0;
            ok = false;
        }
        counts[k] = static_cast<short>(code / 1000);
        groups[k] = static_cast<short>(code % 1000);
        s = s.size() > 6 ? s.substr(6) : std::string();
    }
    return ok;
}

bool FormatGroupString(const std::array<short, 8>& counts, const std::array<short, 8>& groups,
                       thermo::FixedText<41>& groupString) {
    std::string s;
    for (int k = 1; k <= 7; ++k) {
        const int code = counts[k] * 1000 + groups[k];
        if (counts[k] < 0 || groups[k] < 0 || groups[k] > 999 || code > 32767) return false;
        char cell[16];
        std::snprintf(cell, sizeof cell, "%05d", code);
        if (k > 1) s += ',';
        s += cell;
    }
    groupString = s;
    return true;
}

}  // namespace wbcore
