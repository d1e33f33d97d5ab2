/*
 * Reads the parameter files of the two group-contribution models into the tables of ThermoState
 * and splits group strings into counts and subgroup numbers. Both files have the same build: a
 * count and free-format interaction records, then a count and fixed-column subgroup lines, so one
 * ParamReader carries its position through both halves. The public read functions empty the
 * subgroup tables before they call the file reader. A failure part way leaves the values stored so
 * far, so callers must go by the error code or UnifacTablesOK and not by the contents.
 */
#include "unifac_params.h"

#include <cfloat>
#include <cmath>

#include "common/freeformat.h"
#include "common/numformat.h"
#include "thermo/state.h"

namespace thermo {

namespace {

// A fixed-column field as a leading number; false when it overflows a double.
bool FieldNumber(std::string_view text, double& v) { return common::ScanLeadingNumber(text, v); }

// A fixed-column field rounded (halves to even) into 16 bits.
bool FieldShort(std::string_view text, short& out) {
    // Both steps can fail: the text may overflow a double, or the rounded value may not fit. 12.5
    // gives 12 and 13.5 gives 14, while 40000 is refused.
    double v = 0;
    return FieldNumber(text, v) && common::RoundToInt16(v, out);
}

}  // namespace

// Vectors are indexed by the subgroup number itself, hence the extra element. The three matrices
// of the modified model stay empty until its file is first read, which ReadModFile tests.
UnifacTables::UnifacTables() {
    ModUnifacR.assign(kModUnifacMaxSubgroup + 1, 0.0f);
    ModUnifacQ.assign(kModUnifacMaxSubgroup + 1, 0.0f);
    ModUnifacMainGroup.assign(kModUnifacMaxSubgroup + 1, 0);
    UnifacA.resize(kUnifacMaxMainGroup, kUnifacMaxMainGroup);
    UnifacR.assign(kUnifacMaxSubgroup + 1, 0.0f);
    UnifacQ.assign(kUnifacMaxSubgroup + 1, 0.0f);
    UnifacMainGroup.assign(kUnifacMaxSubgroup + 1, 0);
}

// " 2001, 1015" has the pieces " 2001" and " 1015" and gives the cells (nu 2, k 1) and (nu 1, k
// 15). On a false return the cells split so far remain in the output.
bool SplitGroupString(std::string_view groups, GroupCells& cells) {
    cells = GroupCells{};
    // Pieces of six characters; the code is read from the first five. A piece
    // beyond the end of the text reads as 0.
    for (int p = 0; p < kGroupCells; ++p) {
        // Pieces start at 0, 6, ... 36, so the last one ends with character 41; the sixth
        // character is the separator and is not looked at.
        const std::size_t start = static_cast<std::size_t>(p) * 6;
        const std::string_view piece =
            start < groups.size() ? groups.substr(start, 5) : std::string_view();
        short code = 0;
        if (!FieldShort(piece, code)) return false;
        // Blank pieces are skipped without leaving a gap, so the filled cells are always
        // 0..count-1.
        if (code <= 0) continue;
        // 12003 splits into nu = 12 and k = 3. The 16-bit code limits nu to 32.
        const short nu = static_cast<short>(code / 1000);
        const short k = static_cast<short>(code - 1000 * nu);
        bool merged = false;
        for (int c = 0; c < cells.count; ++c) {
            if (cells.cell[c].k == k) {
                // Seven pieces of at most 32 groups cannot overflow the sum. Merging matters to
                // GroupList::Build, which assigns the count of a cell and does not add it up.
                cells.cell[c].nu = static_cast<short>(cells.cell[c].nu + nu);
                merged = true;
                break;
            }
        }
        // Each piece adds at most one cell, so count cannot pass kGroupCells.
        if (!merged) cells.cell[cells.count++] = GroupCell{nu, k};
    }
    return true;
}

namespace {

// Free-format numbers across lines, then fixed-column lines.
class ParamReader {
public:
    explicit ParamReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // Next free-format token: leading blanks skipped, ends at a comma, a blank
    // or the end of the line; one comma after it is consumed.
    bool Token(std::string& tok) {
        // Blank lines and line ends are passed over here, so a record may spread over several
        // lines.
        for (;;) {
            if (line_ >= lines_.size()) return false;
            const std::string& l = lines_[line_];
            while (col_ < l.size() && (l[col_] == ' ' || l[col_] == '\t')) ++col_;
            if (col_ < l.size()) break;
            ++line_;
            col_ = 0;
        }
        const std::string& l = lines_[line_];
        const std::size_t start = col_;
        while (col_ < l.size() && l[col_] != ',' && l[col_] != ' ' && l[col_] != '\t') ++col_;
        // The token can be empty: "1,,2" yields "1", "" and "2".
        tok = l.substr(start, col_ - start);
        while (col_ < l.size() && (l[col_] == ' ' || l[col_] == '\t')) ++col_;
        // Blanks around one comma belong to the same separator, so "1 , 2" holds two tokens. A
        // comma at the end of a line does not produce an empty token on the next.
        if (col_ < l.size() && l[col_] == ',') ++col_;
        return true;
    }

    bool Number(double& v) {
        std::string tok;
        return Token(tok) && common::ParseFreeNumber(tok, v) == common::FreeStatus::Ok;
    }

    bool Int16(short& v) {
        double d = 0;
        return Number(d) && common::RoundToInt16(d, v);
    }

    bool Float(float& v) {
        double d = 0;
        // The range is tested before narrowing, since converting a double beyond the float range
        // is undefined.
        if (!Number(d) || std::fabs(d) > FLT_MAX) return false;
        v = static_cast<float>(d);
        return true;
    }

    // Moves to the line after the one of the last token.
    void SkipRestOfLine() {
        // Token stays on the line of the token it returned, even when that was the last one there,
        // so a single step reaches the next line.
        ++line_;
        col_ = 0;
    }

    // Hands out the whole line whatever the column, so SkipRestOfLine has to come first after
    // free-format reading.
    bool Line(std::string& l) {
        if (line_ >= lines_.size()) return false;
        l = lines_[line_++];
        col_ = 0;
        return true;
    }

private:
    std::vector<std::string> lines_;
    std::size_t line_ = 0, col_ = 0;
};

std::string_view Field(const std::string& line, std::size_t first, std::size_t last) {
    // Columns count from 1 and both ends are included: 3 to 5 are the characters at offsets 2 to
    // 4. Without this test substr would throw on a short line; a field only partly present is cut.
    // The result points into line, which must outlive it.
    if (first > line.size()) return {};
    return std::string_view(line).substr(first - 1, last - first + 1);
}

// Column ranges of R, Q and the main group, which differ between the two files.
struct SubgroupColumns {
    std::size_t rFirst, rLast, qFirst, qLast, mFirst, mLast;
};

// Reads m subgroup lines after the count; k from columns 3-5.
bool ReadSubgroups(ParamReader& rd, const SubgroupColumns& cols, int maxSubgroup, int maxMainGroup,
                   std::vector<float>& R, std::vector<float>& Q, std::vector<short>& mainGroup) {
    short m = 0;
    if (!rd.Int16(m)) return false;
    rd.SkipRestOfLine();
    // Exactly m physical lines are taken, blank ones included; a count of 0 or less reads none and
    // succeeds.
    for (int line = 1; line <= m; ++line) {
        std::string l;
        if (!rd.Line(l)) return false;
        short k = 0, mg = 0;
        if (!FieldShort(Field(l, 3, 5), k)) return false;
        // k indexes tables of maxSubgroup + 1 elements, so 0 is accepted as well.
        if (k < 0 || k > maxSubgroup) return false;
        double r = 0, q = 0;
        if (!FieldNumber(Field(l, cols.rFirst, cols.rLast), r) ||
            !FieldNumber(Field(l, cols.qFirst, cols.qLast), q) || std::fabs(r) > FLT_MAX ||
            std::fabs(q) > FLT_MAX)
            return false;
        if (!FieldShort(Field(l, cols.mFirst, cols.mLast), mg)) return false;
        // An out-of-range main group would index beyond the interaction table later.
        if (mg < 0 || mg > maxMainGroup) return false;
        // Stored only after every field of the line has passed. If a subgroup appears twice, the
        // later line wins.
        R[k] = static_cast<float>(r);
        Q[k] = static_cast<float>(q);
        mainGroup[k] = mg;
    }
    return true;
}

bool ReadModFile(ThermoState& st) {
    UnifacTables& t = st.unifac;
    const ModelState& m = st.models;
    std::vector<std::string> lines;
    if (!m.ParameterFiles.ReadLines(m.ProgramDir, m.ModUnifacFile, lines)) return false;

    // The matrices are allocated once and reused, so the presets below have to be written on each
    // read.
    if (t.ModUnifacA.empty()) {
        t.ModUnifacA.resize(kModUnifacMaxMainGroup, kModUnifacMaxMainGroup);
        t.ModUnifacB.resize(kModUnifacMaxMainGroup, kModUnifacMaxMainGroup);
        t.ModUnifacC.resize(kModUnifacMaxMainGroup, kModUnifacMaxMainGroup);
    }
    for (int n = 1; n <= kModUnifacMaxMainGroup; ++n) {
        for (int k = 1; k <= kModUnifacMaxMainGroup; ++k) {
            // 9000 lies above kModUnifacMissing and marks a pair the file does not give. The
            // diagonal is set to 0 instead, as groups of one main group do not interact specially.
            t.ModUnifacA(n, k) = 9000.0f;
            t.ModUnifacB(n, k) = 0.0f;
            t.ModUnifacC(n, k) = 0.0f;
        }
        t.ModUnifacA(n, n) = 0.0f;
    }

    ParamReader rd(std::move(lines));
    short count = 0;
    if (!rd.Int16(count)) return false;
    // A record holds i, j, then a, b, c for (i, j) and a, b, c for (j, i), eight numbers in all.
    for (int rec = 1; rec <= count; ++rec) {
        short i = 0, j = 0;
        float v[6];
        if (!rd.Int16(i) || !rd.Int16(j)) return false;
        for (float& x : v)
            if (!rd.Float(x)) return false;
        if (i < 0 || i > kModUnifacMaxMainGroup || j < 0 || j > kModUnifacMaxMainGroup)
            return false;
        t.ModUnifacA(i, j) = v[0];
        t.ModUnifacB(i, j) = v[1];
        t.ModUnifacC(i, j) = v[2];
        t.ModUnifacA(j, i) = v[3];
        t.ModUnifacB(j, i) = v[4];
        t.ModUnifacC(j, i) = v[5];
    }
    return ReadSubgroups(rd, SubgroupColumns{19, 26, 29, 35, 37, 39}, kModUnifacMaxSubgroup,
                         kModUnifacMaxMainGroup, t.ModUnifacR, t.ModUnifacQ, t.ModUnifacMainGroup);
}

// Writes no presets of its own: it relies on ReadUnifacParameters having zeroed UnifacA, because a
// pair left at 0 is what InteractionTable takes as missing.
bool ReadOriginalFile(ThermoState& st) {
    UnifacTables& t = st.unifac;
    const ModelState& m = st.models;
    std::vector<std::string> lines;
    if (!m.ParameterFiles.ReadLines(m.ProgramDir, m.UnifacFile, lines)) return false;

    ParamReader rd(std::move(lines));
    short count = 0;
    if (!rd.Int16(count)) return false;
    for (int rec = 1; rec <= count; ++rec) {
        short i = 0, j = 0;
        float aij = 0, aji = 0;
        if (!rd.Int16(i) || !rd.Int16(j) || !rd.Float(aij) || !rd.Float(aji)) return false;
        if (i < 0 || i > kUnifacMaxMainGroup || j < 0 || j > kUnifacMaxMainGroup) return false;
        // A record 1, 5, 900, 150 sets a(1, 5) = 900 and a(5, 1) = 150.
        t.UnifacA(i, j) = aij;
        t.UnifacA(j, i) = aji;
    }
    return ReadSubgroups(rd, SubgroupColumns{19, 25, 28, 34, 36, 38}, kUnifacMaxSubgroup,
                         kUnifacMaxMainGroup, t.UnifacR, t.UnifacQ, t.UnifacMainGroup);
}

}  // namespace

bool UnifacFileExists(const ModelState& models, const std::string& name) {
    return models.ParameterFiles.Has(models.ProgramDir, name);
}

void ReadModUnifacParameters(ThermoState& st, short& Err) {
    UnifacTables& t = st.unifac;
    // Every read starts from empty tables, so that no entry of an earlier
    // file mixes with this one.
    t.ModUnifacR.assign(kModUnifacMaxSubgroup + 1, 0.0f);
    t.ModUnifacQ.assign(kModUnifacMaxSubgroup + 1, 0.0f);
    t.ModUnifacMainGroup.assign(kModUnifacMaxSubgroup + 1, 0);
    // Err is left alone on success, so the caller has to preset it. ModUnifacTablesOK is not
    // changed here.
    if (!ReadModFile(st)) Err = -1;
}

void ReadUnifacParameters(ThermoState& st, short& Err) {
    UnifacTables& t = st.unifac;
    // Cleared before anything is read and set again only once the whole file has been accepted, so
    // a partly filled table is not taken for a good one.
    t.UnifacTablesOK = false;
    t.UnifacR.assign(kUnifacMaxSubgroup + 1, 0.0f);
    t.UnifacQ.assign(kUnifacMaxSubgroup + 1, 0.0f);
    t.UnifacMainGroup.assign(kUnifacMaxSubgroup + 1, 0);
    t.UnifacA.resize(kUnifacMaxMainGroup, kUnifacMaxMainGroup);  // all 0
    if (ReadOriginalFile(st))
        t.UnifacTablesOK = true;
    else
        Err = -1;
}

}  // namespace thermo
