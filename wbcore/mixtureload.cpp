#include "mixtureload.h"

#include "wbcore/databank.h"

namespace wbcore {

bool LoadMixtureFromBank(WorkbenchState& ws, Dialogs& ui) {
    std::vector<short> index(ws.CompBankIndex.begin(), ws.CompBankIndex.end());
    BankRecordSource source = [&ws](int b, DatabankRecord& r) {
        if (!ReadBankRecord(ws, b)) return false;
        r = ws.BankRecord;
        return true;
    };
    ComponentLoadContext ctx{ws.thermo, index, ws.BankRecord, source, ui};
    thermo::Flag ok = thermo::kFalse;
    LoadMixtureData(ctx, ok);
    ws.thermo.mix.DataLoadedOK = ok;
    return ok != thermo::kFalse;
}

MixtureLoader BankMixtureLoader(Dialogs& ui) {
    return [&ui](WorkbenchState& ws) { return LoadMixtureFromBank(ws, ui); };
}

}  // namespace wbcore
