// Product parameters: matching names and values, bracketing a value between
// the parameter rows, and the corrections those rows give.
#include "velkora/PFlowData.h"

#include "velkora/FlowFieldText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using velkora::flow::cutToKey;
using velkora::flow::fieldText;

namespace {

int compareNoCase(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int comparisonResult(int sign) {
    return sign > 0 ? 1 : (sign < 0 ? FLOW_BAD_PARAMETER : 0);
}

std::string withoutQuotes(const std::string& text) {
    char buffer[FLOW_KEY_CHARS + 1] = {};
    text.copy(buffer, FLOW_KEY_CHARS);
    PFlowData::ParamRemoveQuotes(buffer);
    return buffer;
}

} // namespace

int PFlowData::ParamSetvalue(const char* name, const char* value) {
    const std::string wanted = cutToKey(name);
    for (int block = 0; block < std::min<int>(param_count, 2); ++block) {
        if (compareNoCase(wanted, fieldText(params[block].name, FLOW_PARAM_FIELD)) != 0) continue;
        velkora::flow::copyToField(params[block].value, FLOW_PARAM_FIELD, cutToKey(value));
        ParamIndex(block);
        return 0;
    }
    return FLOW_BAD_PARAMETER;
}

int PFlowData::ParamValueToReal(const char* text, float& value) {
    value = 0;
    if (!text) return FLOW_BAD_PARAMETER;
    const char* begin = text;
    while (*begin == ' ')
        ++begin;
    const char* end = begin;
    int digits = 0;
    int points = 0;
    for (; std::isdigit(static_cast<unsigned char>(*end)) || *end == '.'; ++end)
        (*end == '.' ? points : digits)++;
    for (const char* rest = end; *rest; ++rest)
        if (*rest != ' ') return FLOW_BAD_PARAMETER;
    double number = 0;
    if (digits == 0 || points > 1 ||
        std::from_chars(begin, end, number, std::chars_format::fixed).ptr != end)
        return FLOW_BAD_PARAMETER;
    value = static_cast<float>(number);
    return 0;
}

int PFlowData::ParamValueComp(const char* a, const char* b) {
    float va = 0;
    float vb = 0;
    if (ParamValueToReal(a, va) == 0 && ParamValueToReal(b, vb) == 0)
        return comparisonResult(va > vb ? 1 : (va < vb ? -1 : 0));
    return comparisonResult(compareNoCase(withoutQuotes(cutToKey(a)), withoutQuotes(cutToKey(b))));
}

int PFlowData::ParamRemoveQuotes(char* text) {
    if (!text) return 0;
    int removed = 0;
    if (text[0] == '"') {
        std::memmove(text, text + 1, std::strlen(text));
        removed = 1;
    }
    const size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '"') {
        text[length - 1] = '\0';
        removed = 1;
    }
    return removed;
}

int PFlowData::ParamIndex(int block) {
    if (block < 0 || block > 1) return FLOW_BAD_PARAMETER;
    FlowParamBlock& b = params[block];
    b.index_lo = b.index_hi = 0;
    b.fraction = 0;
    const int rows = Count(b.row_count, FLOW_MAX_PARAM_ROWS);
    if (rows == 0) return FLOW_BAD_PARAMETER;

    std::vector<std::string> rowText(rows);
    std::vector<float> rowValue(rows);
    float value = 0;
    bool numeric = ParamValueToReal(b.value, value) == 0;
    for (int j = 0; j < rows; ++j) {
        rowText[j] = fieldText(b.rows[j].value, FLOW_KEY_CHARS);
        numeric = ParamValueToReal(rowText[j].c_str(), rowValue[j]) == 0 && numeric;
    }

    if (!numeric) {
        for (int j = 0; j < rows; ++j) {
            if (ParamValueComp(rowText[j].c_str(), b.value) == 0) {
                b.index_lo = b.index_hi = static_cast<int16_t>(j);
                return 0;
            }
        }
        return FLOW_BAD_PARAMETER;
    }
    if (value <= rowValue[0]) return 0;
    for (int j = 1; j < rows; ++j) {
        if (rowValue[j] <= rowValue[j - 1]) return -1;
        if (value <= rowValue[j]) {
            b.index_lo = static_cast<int16_t>(j - 1);
            b.index_hi = static_cast<int16_t>(j);
            b.fraction = (value - rowValue[j - 1]) / (rowValue[j] - rowValue[j - 1]);
            return 0;
        }
    }
    b.index_lo = b.index_hi = static_cast<int16_t>(rows - 1);
    return 0;
}

bool PFlowData::ParamHasValue(int block) const {
    return block < param_count && params[block].value[0] != '\0';
}

float PFlowData::ParamRowValue(int block, ParamField field) const {
    const FlowParamBlock& b = params[block];
    auto valueOf = [field](const ParamRow& row) -> float {
        switch (field) {
        case ParamField::DpCoef:
            return row.dp_coef;
        case ParamField::LwCorr:
            return row.lw_corr;
        case ParamField::DLwCorr:
            return row.dlw_corr;
        case ParamField::ThrowFactor:
            break;
        }
        return row.throw_factor;
    };
    const float lo = valueOf(b.rows[std::clamp<int>(b.index_lo, 0, FLOW_MAX_PARAM_ROWS - 1)]);
    const float hi = valueOf(b.rows[std::clamp<int>(b.index_hi, 0, FLOW_MAX_PARAM_ROWS - 1)]);
    return lo + (hi - lo) * b.fraction;
}

float PFlowData::ParamCorrSum(ParamField field) const {
    float sum = 0;
    for (int block = 0; block < 2; ++block)
        if (ParamHasValue(block)) sum += ParamRowValue(block, field);
    return sum;
}

int PFlowData::ParamDpCorr(float q, float& dp) const {
    if (param_count > 0) dp += ParamCorrSum(ParamField::DpCoef) * q * q;
    return 0;
}

void PFlowData::ParamRemoveDpCorr(float q, float& dp) const {
    if (dp < 1e-5f) return;
    float corrected = dp;
    ParamDpCorr(q, corrected);
    if (std::fabs(corrected - dp) > 0.001f && corrected > 1e-5f)
        dp = std::max(dp - (corrected - dp), 1e-5f);
}

int PFlowData::ParamLwCorr(float levels[FLOW_BANDS]) const {
    if (param_count > 0) {
        const float c = ParamCorrSum(ParamField::LwCorr);
        for (int band = 0; band < FLOW_BANDS; ++band)
            levels[band] += c;
    }
    return 0;
}

int PFlowData::ParamDLwCorr(float levels[FLOW_BANDS]) const {
    if (param_count > 0) {
        const float c = ParamCorrSum(ParamField::DLwCorr);
        for (int band = 0; band < FLOW_BANDS; ++band)
            levels[band] += c;
    }
    return 0;
}

int PFlowData::ParamL2Corr(float& length) const {
    if (param_count <= 0) return 0;
    auto factor = [this](int block) {
        if (!ParamHasValue(block)) return 1.0f;
        const float g = ParamRowValue(block, ParamField::ThrowFactor);
        return std::fabs(g) < 1e-5f ? 1.0f : g;
    };
    length = factor(0) * factor(1) * length;
    return 0;
}
