#pragma once
// The duty a device is selected by, as options written on the command line
// of `velkora select` and after the flow of an automatic device in a
// project source ("supply auto 100 --max-nr 30 --room-length 6"): one
// table of options, read from words or registered with a command.
#include "velkora/Selection.h"

#include <string>
#include <vector>

namespace velkora::cli {

struct DutyRequest {
    SelectionFilter filter;
    SelectionDuty duty;
    SelectionOrder order = SelectionOrder::Quietest;
};

struct DutyOption {
    const char* name; // without the leading "--"
    const char* value;
    const char* help;
    // Sets the option on the request: "" when done, else why not.
    std::string (*apply)(const std::string& value, DutyRequest& request);
};

// Every duty option, in the order `--help` lists them.
const std::vector<DutyOption>& dutyOptions();

// Reads "--NAME VALUE" pairs into `request`: "" when read, else what is
// wrong (an unknown option, a missing or bad value, options that do not go
// together).
std::string readDutyWords(const std::vector<std::string>& words, DutyRequest& request);

// "" when the options set on `request` go together, else why not.
std::string checkDutyOptions(const DutyRequest& request);

} // namespace velkora::cli
