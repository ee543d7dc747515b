#include "SelectionJson.h"

#include "NumberFormat.h"
#include "SelectionText.h"

#include <cmath>
#include <cstdio>

namespace velkora::cli {
namespace {

// A JSON string: quotes, backslashes and control characters escaped, bytes
// beyond ASCII (catalogue texts are code page 1252) as the Latin-1
// characters nearest them.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string number(double value, int decimals) {
    return std::isfinite(value) ? fixed(value, decimals) : "null";
}

std::string optional(const std::optional<double>& value, int decimals) {
    return value ? number(*value, decimals) : "null";
}

const char* kindName(SelectionKind kind) {
    switch (kind) {
    case SelectionKind::Supply:
        return "supply";
    case SelectionKind::Exhaust:
        return "exhaust";
    case SelectionKind::Damper:
        return "damper";
    case SelectionKind::Any:
        break;
    }
    return "any";
}

void writeDuty(std::ostream& out, const DutyRequest& request, const SelectionResult& result) {
    const SelectionDuty& d = request.duty;
    out << "  \"duty\": {\"flow_l_s\": " << (d.flow > 0 ? number(d.flow, 2) : "null")
        << ", \"velocity_m_s\": " << (d.velocity > 0 ? number(d.velocity, 2) : "null")
        << ", \"kind\": \"" << kindName(request.filter.kind)
        << "\", \"pressure_pa\": " << number(d.pressure, 1)
        << ", \"max_dp_pa\": " << optional(d.maxPressureDrop, 1)
        << ", \"max_lwa\": " << optional(d.maxLwA, 1) << ", \"max_lpa\": " << optional(d.maxLpA, 1)
        << ", \"max_nr\": " << optional(d.maxNR, 1) << ", \"max_nc\": " << optional(d.maxNC, 1)
        << ", \"throw_min_m\": " << optional(result.minThrow, 2)
        << ", \"throw_max_m\": " << optional(result.maxThrow, 2)
        << ",\n    \"summary\": " << quoted(dutySummary(request, result)) << "},\n";
}

void writeFigures(std::ostream& out, const SelectionCandidate& c) {
    const FlowOperatingPoint& p = c.point;
    out << ", \"dp_pa\": " << number(p.dp, 1);
    const auto sound = [&](double value) { return c.hasSound ? number(value, 1) : "null"; };
    out << ", \"lwa\": " << sound(p.lwa) << ", \"lpa\": " << sound(p.lpa)
        << ", \"nr\": " << sound(c.nr) << ", \"nc\": " << sound(c.nc)
        << ", \"throw_m\": " << (p.throw_length > 0 ? number(p.throw_length, 2) : "null")
        << ", \"damper_position\": " << (p.has_position ? number(p.position, 1) : "null");
}

void writeCandidate(std::ostream& out, const SelectionCandidate& c, size_t rank) {
    out << "    {\"rank\": " << rank << ", \"code\": " << quoted(c.code)
        << ", \"class\": " << quoted(c.classId) << ", \"fits\": " << (c.fits() ? "true" : "false")
        << ", \"flow\": " << number(c.recordFlow, 2) << ", \"flow_unit\": \"" << flowUnit(c)
        << "\", \"duct_area_m2\": " << number(c.ductArea, 4)
        << ", \"room_attenuation_db\": " << number(c.roomAttenuation, 1);
    if (c.hasFigures) writeFigures(out, c);
    out << ",\n     \"misses\": [";
    for (size_t i = 0; i < c.misses.size(); ++i) {
        const SelectionMiss& m = c.misses[i];
        out << (i ? ",\n       " : "\n       ") << "{\"limit\": \"" << Selection_LimitName(m.limit)
            << "\", \"value\": " << number(m.value, 2) << ", \"bound\": " << number(m.bound, 2)
            << ", \"excess\": " << number(m.excess, 2) << ", \"text\": " << quoted(missText(c, m))
            << "}";
    }
    out << "]}";
}

} // namespace

void writeSelectionJson(std::ostream& out, const DutyRequest& request,
                        const SelectionResult& result) {
    out << "{\n";
    writeDuty(out, request, result);
    out << "  \"fitting\": " << result.fitting << ",\n  \"candidates\": [";
    for (size_t i = 0; i < result.candidates.size(); ++i) {
        out << (i ? ",\n" : "\n");
        writeCandidate(out, result.candidates[i], i + 1);
    }
    out << "\n  ]\n}\n";
}

} // namespace velkora::cli
