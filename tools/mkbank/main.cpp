// mkbank TABLE.tsv OUTPUT.Z05: writes the databank file from the substance table.
#include <iostream>

#include "banktable.h"
#include "common/textfile.h"
#include "../usage.h"

int main(int argc, char** argv) {
    static const char kUsage[] = "usage: mkbank TABLE.tsv OUTPUT.Z05\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    if (argc != 3) tools::RefuseArguments("two files expected", kUsage);
    std::vector<std::string> lines;
    if (!common::ReadTextLines(argv[1], lines)) {
        std::cerr << "mkbank: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<wbcore::DatabankRecord> records;
    std::string error;
    if (!mkbank::ParseSubstanceTable(lines, records, error)) {
        std::cerr << "mkbank: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!common::WriteFileAtomic(argv[2], mkbank::BuildDatabank(records))) {
        std::cerr << "mkbank: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
