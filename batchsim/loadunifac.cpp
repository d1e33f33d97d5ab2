// UNIFAC group-list files and the readable dump of the mixture's tables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "batchsim/equilibrium.h"
#include "batchsim/fieldcursor.h"
#include "common/fortranio.h"
#include "common/textfile.h"

namespace batchsim {
namespace {

// Fixed 6-column integer fields; a comma ends a field early.
bool ReadGroupFields(std::string_view rec, int count, long* out) {
    FieldCursor fields(rec);
    for (int f = 0; f < count; ++f)
        if (!fields.Int(6, out[f])) return false;
    return true;
}

// Fw.d: right-justified, asterisks when it does not fit.
std::string FormatF(double value, int width, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
    std::string s(buf);
    if (s.size() > static_cast<std::size_t>(width)) return std::string(width, '*');
    return s;
}

std::string Fixed(const std::string& s, std::size_t width) {
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
}

}  // namespace

std::int16_t LOADUNIFAC(BatchContext& ctx, const std::filesystem::path& fileName,
                        std::string& message) {
    message.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        UnifacErrorText(ctx, kEqGroupNotFound, message);
        return kEqGroupNotFound;
    }
    std::vector<std::string> lines;
    if (!common::ReadTextLines(fileName, lines)) {
        UnifacErrorText(ctx, kEqGroupOpen, message);
        return kEqGroupOpen;
    }
    // Read into a copy: a rejected file leaves the group lists as they were.
    GroupTable groups = ctx.comp.ComponentGroups;
    long n = 0;
    if (lines.empty() || !ReadGroupFields(lines[0], 1, &n) || n < 0 || n > kMaxComponents) {
        UnifacErrorText(ctx, kEqGroupRead, message);
        return kEqGroupRead;
    }
    // A file that ends early leaves the lists of the missing components.
    for (long i = 1; i <= n && static_cast<std::size_t>(i) < lines.size(); ++i) {
        long f[kMaxGroupEntries + 1] = {};
        if (!ReadGroupFields(lines[i], 1, f) || f[0] < 0 || f[0] > kMaxGroupEntries ||
            !ReadGroupFields(lines[i], static_cast<int>(f[0]) + 1, f)) {
            UnifacErrorText(ctx, kEqGroupRead, message);
            return kEqGroupRead;
        }
        for (long m = 0; m <= f[0]; ++m) groups[i][m] = static_cast<std::int32_t>(f[m]);
    }
    ctx.comp.ComponentGroups = groups;
    return 0;
}

std::int16_t SAVEUNIFAC(BatchContext& ctx, const std::filesystem::path& fileName, int n,
                        const GroupTable& groups, std::string& message) {
    message.clear();
    std::error_code ec;
    const std::filesystem::path folder = fileName.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        UnifacErrorText(ctx, kEqGroupOpen, message);
        return kEqGroupOpen;
    }
    bool valid = n >= 0 && n <= kMaxComponents;
    std::vector<std::string> lines;
    if (valid) lines.push_back(common::FormatI(n, 6));
    for (int i = 1; valid && i <= n; ++i) {
        const int m = groups[i][0];
        valid = m >= 0 && m <= kMaxGroupEntries;
        std::string rec;
        for (int e = 0; valid && e <= m; ++e) {
            const std::string f = common::FormatI(groups[i][e], 6);
            valid = f.find('*') == std::string::npos;
            rec += f;
        }
        lines.push_back(rec);
    }
    if (!valid || !common::WriteFileAtomic(fileName, common::JoinCrlf(lines))) {
        UnifacErrorText(ctx, kEqGroupWrite, message);
        return kEqGroupWrite;
    }
    return 0;
}

std::int16_t PAROUT(BatchContext& ctx, int n, std::ostream& file) {
    constexpr int kMaxListed = 10;
    const auto& uni = ctx.uni;
    n = std::clamp(n, 0, kMaxComponents);
    int subgroup[kMaxListed + 1] = {};
    int count[kMaxComponents + 1][kMaxListed + 1] = {};
    int listed = 0;
    for (int i = 1; i <= n; ++i) {
        const int entries = std::clamp<int>(ctx.comp.ComponentGroups[i][0], 0, kMaxGroupEntries);
        for (int j = 1; j <= entries; ++j) {
            const int e = ctx.comp.ComponentGroups[i][j];
            const int c = e / 1000;
            const int s = e - 1000 * c;
            int p = 1;
            while (p <= listed && subgroup[p] != s) ++p;
            if (p > listed) {
                if (listed == kMaxListed) return kEqUndefined;
                listed = p;
                subgroup[p] = s;
            }
            count[i][p] = c;
        }
    }
    auto mainGroupOf = [&](int s) {
        if (s < 1 || s > kMaxSubgroups) return kMaxMainGroups;
        const int g = uni.SubgroupMainGroup[s];
        return g >= 1 && g <= kMaxMainGroups ? g : kMaxMainGroups;
    };
    std::vector<int> mains;
    for (int p = 1; p <= listed; ++p) mains.push_back(mainGroupOf(subgroup[p]));
    std::sort(mains.begin(), mains.end());
    mains.erase(std::unique(mains.begin(), mains.end()), mains.end());

    const char* eol = "\r\n";
    file << eol << " SUBGROUP  NO  NAME         R       Q " << std::string(5, ' ') << "COMPONENT"
         << eol << eol;
    for (int p = 1; p <= listed; ++p) {
        const int s = subgroup[p];
        std::string line = std::string(10, ' ') + common::FormatI(s, 3) + "  ";
        if (s == 199 || s < 1 || s > kMaxSubgroups) {
            line += "UNKNOWN " + std::string(18, ' ');
        } else {
            line += Fixed(uni.SubgroupName[s], 11) + " " + FormatF(uni.SubgroupR[s], 7, 4) + " " +
                    FormatF(uni.SubgroupQ[s], 7, 4) + "  ";
        }
        for (int i = 1; i <= n; ++i) line += common::FormatI(count[i][p], 3);
        file << line << eol;
    }
    file << eol << "     GROUP INTERACTION PARAMETER" << eol << "     MAIN GROUP"
         << std::string(24, ' ') << " A" << std::string(11, ' ') << "B" << eol << eol;
    auto pairLine = [&](int m, int k) {
        file << "     " << common::FormatI(m, 5) << common::FormatI(k, 5) << ' '
             << Fixed(uni.MainGroupName[m], 8) << ' ' << Fixed(uni.MainGroupName[k], 8) << ' '
             << FormatF(uni.GroupInteractionA[m][k], 10, 4) << "  "
             << FormatF(uni.GroupInteractionB[m][k], 10, 4) << "  "
             << common::FormatE(uni.GroupInteractionC[m][k], 10, 4) << eol;
    };
    for (std::size_t u = 0; u < mains.size(); ++u)
        for (std::size_t v = u + 1; v < mains.size(); ++v) {
            pairLine(mains[u], mains[v]);
            pairLine(mains[v], mains[u]);
        }
    return 0;
}

}  // namespace batchsim
