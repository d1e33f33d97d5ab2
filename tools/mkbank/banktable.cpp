#include "banktable.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "common/codepage.h"
#include "common/textfile.h"

namespace mkbank {

namespace {

// Column name -> property value index of the record.
const std::map<std::string, int>& ValueColumns() {
    static const std::map<std::string, int> columns = {
        {"M", 0},        {"VWilson", 1}, {"UniquacR", 2}, {"UniquacQ", 3}, {"VdwVolume", 4},
        {"VdwArea", 5},  {"Tc", 6},      {"Pc", 7},       {"RhoCrit", 8},  {"Omega", 9},
        {"Tb", 10},      {"DensA", 13},  {"DensB", 14},   {"DensC", 15},   {"DensD", 16},
        {"DensE", 17},   {"DensF", 18},  {"DensG", 19},   {"DensTc", 20},  {"DensTLo", 21},
        {"DensTHi", 22}, {"FkA", 24},    {"FkB", 25},     {"FkC", 26},     {"FkD", 27},
        {"FkE", 28},     {"FkF", 29},    {"FkG", 30},     {"FkH", 31},     {"FkI", 32},
        {"FkTLo", 33},   {"FkTHi", 34},  {"AntA", 36},    {"AntB", 37},    {"AntC", 38},
        {"AntTLo", 39},  {"AntTHi", 40}, {"AhpA", 42},    {"AhpB", 43},    {"AhpC", 44},
        {"AhpTLo", 45},  {"AhpTHi", 46}, {"WagA1", 48},   {"WagA2", 49},   {"WagA3", 50},
        {"WagN3", 51},   {"WagA4", 52},  {"WagN4", 53},   {"WagA5", 54},   {"WagN5", 55},
        {"WagTc", 56},   {"WagPc", 57},  {"WagTLo", 58},  {"WagTHi", 59},  {"Tm", 93},
        {"HvA", 96},     {"HvB", 97},    {"HvC", 98},     {"HvD", 99},     {"HvE", 100},
        {"HvF", 101},    {"HvTc", 102},  {"HvTLo", 103},  {"HvTHi", 104},
    };
    return columns;
}

const std::set<std::string>& TextColumns() {
    static const std::set<std::string> columns = {
        "No", "NameEnglish", "NameGerman", "Formula", "CasNo", "ModUnifacGroups", "UnifacGroups"};
    return columns;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

bool ParseNumber(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    const auto res = std::from_chars(s.data(), end, v);
    // Stored as float32: larger magnitudes would become infinity.
    return res.ec == std::errc() && res.ptr == end && std::isfinite(v) &&
           std::fabs(v) <= std::numeric_limits<float>::max();
}

// Text for a fixed field, stored in Windows-1252; fails when it is too long
// or a character has no Windows-1252 form.
template <std::size_t N>
bool PutText(const std::string& utf8, thermo::FixedText<N>& field, std::string& why) {
    if (!common::AnsiCanHold(utf8)) {
        why = "character outside Windows-1252";
        return false;
    }
    if (common::Utf8ToAnsi(utf8).size() > N) {
        why = "longer than " + std::to_string(N) + " characters";
        return false;
    }
    field = utf8;
    return true;
}

}  // namespace

bool IsValidGroupString(const std::string& s) {
    if (s.empty()) return true;
    if (s.size() > 41 || (s.size() + 1) % 6 != 0) return false;
    for (std::size_t cell = 0; cell * 6 < s.size(); ++cell) {
        int v = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            const char c = s[cell * 6 + k];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (cell * 6 + 5 < s.size() && s[cell * 6 + 5] != ',') return false;
        if (v / 1000 == 0 || v % 1000 == 0) return false;
    }
    return true;
}

bool ParseSubstanceTable(const std::vector<std::string>& lines,
                         std::vector<wbcore::DatabankRecord>& records, std::string& error) {
    records.clear();
    std::vector<std::string> header;
    std::set<int> numbers;
    for (std::size_t ln = 0; ln < lines.size(); ++ln) {
        const std::string& line = lines[ln];
        const std::string where = "line " + std::to_string(ln + 1);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = SplitTabs(line);
        if (header.empty()) {
            std::set<std::string> seen;
            for (const std::string& name : cells) {
                if (!TextColumns().count(name) && !ValueColumns().count(name)) {
                    error = where + ": unknown column \"" + name + "\"";
                    return false;
                }
                if (!seen.insert(name).second) {
                    error = where + ": column \"" + name + "\" twice";
                    return false;
                }
            }
            if (!seen.count("No") || !seen.count("NameGerman") || !seen.count("CasNo")) {
                error = where + ": the columns No, NameGerman and CasNo are required";
                return false;
            }
            header = cells;
            continue;
        }
        if (cells.size() != header.size()) {
            error = where + ": " + std::to_string(cells.size()) + " cells, header has " +
                    std::to_string(header.size());
            return false;
        }
        wbcore::DatabankRecord r;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string& name = header[c];
            const std::string& cell = cells[c];
            const std::string at = where + ", column " + name + ": ";
            std::string why;
            bool ok = true;
            if (name == "No") {
                double v = 0;
                ok = ParseNumber(cell, v) && v == std::floor(v) && v >= 1 && v <= 32767;
                if (ok && !numbers.insert(static_cast<int>(v)).second) {
                    error = at + "system number used twice";
                    return false;
                }
                r.Number = static_cast<std::int16_t>(v);
                why = "not a system number 1..32767";
            } else if (name == "NameEnglish") {
                ok = PutText(cell, r.NameEnglish, why);
            } else if (name == "NameGerman") {
                ok = !cell.empty() && PutText(cell, r.NameGerman, why);
                if (cell.empty()) why = "empty";
            } else if (name == "Formula") {
                ok = PutText(cell, r.Formula, why);
            } else if (name == "CasNo") {
                ok = !cell.empty() && PutText(cell, r.CasNo, why);
                if (cell.empty()) why = "empty";
            } else if (name == "ModUnifacGroups" || name == "UnifacGroups") {
                ok = IsValidGroupString(cell);
                why = "not a group string of five-digit cells";
                if (ok) {
                    if (name == "ModUnifacGroups")
                        r.ModUnifacGroups = cell;
                    else
                        r.UnifacGroups = cell;
                }
            } else if (!cell.empty()) {
                double v = 0;
                ok = ParseNumber(cell, v);
                why = "not a number";
                // Temperature limits are read back as 16-bit integers.
                if (ok && (EndsWith(name, "TLo") || EndsWith(name, "THi")) &&
                    (v != std::floor(v) || v < 0 || v > 32767)) {
                    ok = false;
                    why = "temperature limit must be a whole number of kelvins";
                }
                if (ok) r.Values[ValueColumns().at(name)] = static_cast<float>(v);
            }
            if (!ok) {
                error = at + why + " (\"" + cell + "\")";
                return false;
            }
        }
        records.push_back(r);
    }
    if (header.empty() || records.empty()) {
        error = "no substances in the table";
        return false;
    }
    if (records.size() > 32767) {
        error = "too many substances for a 16-bit count";
        return false;
    }
    return true;
}

std::string BuildDatabank(const std::vector<wbcore::DatabankRecord>& records) {
    std::string out;
    out.reserve(wbcore::kBankRecordLength * (records.size() + 1));
    auto append = [&out](const wbcore::DatabankRecord& r) {
        const auto bytes = r.toBytes();
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    wbcore::DatabankRecord head;
    head.Number = static_cast<std::int16_t>(records.size());
    append(head);
    for (const wbcore::DatabankRecord& r : records) append(r);
    return out;
}

}  // namespace mkbank
